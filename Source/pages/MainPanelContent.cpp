/*
 * Builds the shell's panel content: a factory for the main panel and hot-key start and stop
 * callbacks.
 */
#include "pages/MainPanelContent.h"
#include "effect_pad/HotKeyManager.h"
#include "pages/LeftPanel.h"

PanelContent MainPanelContent()
{
    PanelContent content;
    content.createMainPanel = [] { return std::make_unique<left_panel>(); };
    content.startGlobalHotKeys = [] { HotKeyManager::getInstance()->startTap(); };
    content.stopGlobalHotKeys = [] {
        // Stopping never creates the manager just to stop it.
        if (auto* manager = HotKeyManager::getInstanceWithoutCreating())
            manager->stopTap();
    };
    return content;
}
