#pragma once

#include "shell/PanelContent.h"

/** Stands in for the device pages in the shell's window tests: a main panel of their size
    and no hot keys. */
PanelContent PlaceholderContent();
