#include "shell/PluginHostApp.h"

START_JUCE_APPLICATION (PluginHostApp)
