#pragma once

/** The X class (WM_CLASS) of every window of the panel, in every language: the desktop
    entry's name, so docks group the windows with its launcher. */
inline constexpr const char* panelWindowClass = "olvanq-panel";

/** A second start asks the desktop to bring the running panel's window forward: the one
    of the process `pid`, the instance lock's holder. Nothing happens when that window
    cannot be found. */
void BringRunningPanelForward (long pid);
