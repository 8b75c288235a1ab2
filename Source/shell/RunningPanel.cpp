/*
 * Brings forward the window of process pid that carries the panel's X class.
 */
#include "shell/RunningPanel.h"
#include "platform/WindowActivation.h"

void BringRunningPanelForward (long pid) { platform::BringWindowForward (pid, panelWindowClass); }
