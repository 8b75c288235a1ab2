#pragma once

#include "shell/PanelContent.h"

/** The panel's own content for the shell: the main panel with its device pages, and the
    sound-effect pad's global hot keys. */
PanelContent MainPanelContent();
