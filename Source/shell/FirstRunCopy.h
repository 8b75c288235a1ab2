#pragma once

/** Copies the templates from the resources folder into the data folder wherever they
    are missing. Never replaces anything that exists, so the user's settings, hot keys
    and imported sounds survive every start. Logs each step. */
void CopyTemplatesOnFirstRun();

/** Removes the copies that interrupted imports left in both sound folders. Nothing shows
    them, so it waits until the window has drawn. */
void RemoveLeftoverImports();
