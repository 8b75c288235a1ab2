#pragma once

namespace platform
{
/** Starts the desktop's sound settings (pavucontrol, else GNOME's sound panel) as a
    fixed program with an argument array, never through a shell, and leaves no zombie
    behind. Logs a line when neither is installed. Returns whether one was started. */
bool OpenSoundSettings();
} // namespace platform
