/*
 * Starts the panel application by passing RunPanelApplication a factory that builds PluginHostApp
 * around MainPanelContent.
 */
#include "pages/MainPanelContent.h"
#include "shell/PanelMain.h"
#include "shell/PluginHostApp.h"

static juce::JUCEApplicationBase* CreatePanelApplication() { return new PluginHostApp (MainPanelContent()); }

int main (int argc, char* argv[]) { return RunPanelApplication (argc, argv, CreatePanelApplication); }
