/*
 * Supplies the hot-key manager's platform-facing pieces on Linux: the alert shown when global key
 * listening cannot work, the permission queries forwarded to the platform provider, and the
 * microphone request. The request posts an explanation box to the message loop, and the box then
 * calls the settings opener, which on this desktop only writes a log line.
 */
#include "effect_pad/EffectLog.h"
#include "effect_pad/HotKeyManager.h"

#include "platform/Permissions.h"
#include "shell/AppAlert.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Runs from the message loop, posted by requestMacMicrophonePermission; the settings opener is
// called once the alert call has returned.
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

KeyListeningAlert keyListeningUnavailableAlert()
{
    // Nothing can be granted here: the user needs another kind of session, so the alert
    // says which and how to choose it, and its button only closes it.
    KeyListeningAlert alert;
    alert.title = InLanguage ("Global Hot Keys Unavailable", "全局快捷键不可用");
    alert.button = InLanguage ("OK", "确定");

    // The Wayland text is chosen whenever the session is Wayland; any other reason the listener is
    // unavailable is told as a missing RECORD extension.
    if (platform::IsWaylandSession())
        alert.text = InLanguage ("This desktop session runs on Wayland, where the panel cannot hear keys pressed in other windows. "
                                 "Global hot keys need an X11 session (not Wayland) whose X server has the RECORD extension.\n\n"
                                 "To use them, log out, choose an Xorg session on the login screen (for GNOME, \"GNOME on Xorg\" "
                                 "under the gear button), log in again and switch hot keys on.",
                                 "当前桌面会话运行在 Wayland 上，本程序无法接收在其他窗口中按下的按键。全局快捷键需要 X11 会话"
                                 "（不是 Wayland），且其 X 服务器带有 RECORD 扩展。\n\n"
                                 "如需使用，请注销，在登录界面选择 Xorg 会话（GNOME 下为齿轮按钮中的“GNOME on Xorg”），"
                                 "重新登录后再开启快捷键。");
    else
        alert.text = InLanguage ("The X server of this session has no RECORD extension, which the panel needs to hear keys pressed in "
                                 "other windows. Global hot keys need an X11 session (not Wayland) whose X server has RECORD.\n\n"
                                 "To use them, start the X server with RECORD enabled (a usual Xorg session has it; "
                                 "\"xdpyinfo | grep RECORD\" shows whether it is there), then switch hot keys on again.",
                                 "当前会话的 X 服务器没有 RECORD 扩展，本程序需要它来接收在其他窗口中按下的按键。全局快捷键需要 X11 会话"
                                 "（不是 Wayland），且其 X 服务器带有 RECORD 扩展。\n\n"
                                 "如需使用，请启动带有 RECORD 扩展的 X 服务器（常规的 Xorg 会话自带该扩展；"
                                 "“xdpyinfo | grep RECORD”可查看是否具备），然后再开启快捷键。");
    return alert;
}

// Both permission queries ask the platform provider on every call; nothing is cached here.
bool hasListenEventAccess() { return platform::GetPermissionProvider().canListenToKeys(); }

// Linux desktops have no settings page for the microphone: any program may open it. The
// opener says so and does nothing else.
void openMicrophoneSettings() { effect_log::Write ("HK: no microphone privacy settings on this desktop"); }

int getMacMicrophonePermission() { return platform::GetPermissionProvider().microphoneAuthorisation(); }

void HotKeyManager::requestMacMicrophonePermission()
{
    // getInstance creates the message manager when none exists yet, so the posted call has a queue
    // to land in.
    juce::MessageManager::getInstance();
    // Posted rather than shown at once, so the caller returns before the alert appears.
    juce::MessageManager::callAsync (showMicrophoneExplanation);
}
