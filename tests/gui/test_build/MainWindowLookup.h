#pragma once

#include "shell/MainHostWindow.h"

/** The panel's main window among the top-level windows, or null before it is made. */
inline MainHostWindow* FindMainHostWindow()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<MainHostWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            return window;

    return nullptr;
}
