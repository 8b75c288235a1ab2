#include "effect_pad/EffectLog.h"
#include "effect_pad/HotKeyManager.h"

#include "platform/Permissions.h"
#include "shell/AppAlert.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
void showMicrophoneExplanation()
{
    ShowAppAlert (juce::MessageBoxIconType::WarningIcon,
                  InLanguage ("Microphone Permission", "麦克风权限"),
                  InLanguage ("Recording requires microphone access. Please enable it in System Settings > Privacy & Security > Microphone",
                              "录音功能需要麦克风权限。请前往系统设置 > 隐私与安全性 > 麦克风开启权限"),
                  InLanguage ("Go to Settings", "去设置"));
    openMicrophoneSettings();
}
} // namespace

bool hasListenEventAccess() { return platform::GetPermissionProvider().canListenToKeys(); }

// Linux desktops have no settings page for these permissions: X11 asks for none, and
// any program may open the microphone. The openers say so and do nothing else.
void openListenEventSettings() { effect_log::Write ("HK: no input monitoring settings on this desktop"); }

void openMicrophoneSettings() { effect_log::Write ("HK: no microphone privacy settings on this desktop"); }

int getMacMicrophonePermission() { return platform::GetPermissionProvider().microphoneAuthorisation(); }

void HotKeyManager::requestMacMicrophonePermission()
{
    juce::MessageManager::getInstance();
    juce::MessageManager::callAsync (showMicrophoneExplanation);
}
