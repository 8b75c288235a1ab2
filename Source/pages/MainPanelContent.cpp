#include "effect_pad/HotKeyManager.h"
#include "pages/LeftPanel.h"
#include "shell/MainContent.h"

std::unique_ptr<juce::Component> CreateMainPanelContent() { return std::make_unique<left_panel>(); }

void StartGlobalHotKeys() { HotKeyManager::getInstance()->startTap(); }

void StopGlobalHotKeys()
{
    if (auto* manager = HotKeyManager::getInstanceWithoutCreating())
        manager->stopTap();
}
