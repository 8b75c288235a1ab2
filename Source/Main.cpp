#include "shell/PanelMain.h"
#include "shell/PluginHostApp.h"

static juce::JUCEApplicationBase* CreatePanelApplication() { return new PluginHostApp(); }

int main (int argc, char* argv[]) { return RunPanelApplication (argc, argv, CreatePanelApplication); }
