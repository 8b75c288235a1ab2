#pragma once

/** Copies the templates from the resources folder into the data folder wherever they
    are missing. Never replaces anything that exists, so the user's settings, hot keys
    and imported sounds survive every start. Logs each step. */
void CopyTemplatesOnFirstRun();
