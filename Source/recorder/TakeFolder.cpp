/*
 * Names a take from local time and clears the recording folder before a new take. The folder's
 * contents are deleted only when it passes the ownership check below.
 */
#include "recorder/TakeFolder.h"

juce::String TakeBaseName (juce::Time localTime)
{
    return "data" + juce::String (localTime.getMonth()) + juce::String (localTime.getDayOfMonth()) + juce::String (localTime.getHours())
           + juce::String (localTime.getMinutes()) + juce::String (localTime.getSeconds());
}

void EmptyWavFolder (const juce::File& wavFolder, const juce::File& dataFolder, const juce::File& previousWav,
                     const juce::File& previousFlac)
{
    jassert (wavFolder.isAChildOf (dataFolder));

    // The folder must be exactly dataFolder/wav and not a link, and an empty data path also
    // refuses.
    const bool isOwnFolder =
        wavFolder == dataFolder.getChildFile ("wav") && ! wavFolder.isSymbolicLink() && ! dataFolder.getFullPathName().isEmpty();

    if (! isOwnFolder)
    {
        juce::Logger::writeToLog ("Not emptying " + wavFolder.getFullPathName() + ": it is a link or not the data folder's wav folder");
        previousWav.deleteFile();
        previousFlac.deleteFile();
        return;
    }

    if (! wavFolder.isDirectory())
        wavFolder.createDirectory();

    // The listing is recursive but never follows links, so the target of a linked sub-folder is
    // never searched.
    const auto entries = wavFolder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no);

    for (const auto& entry : entries)
        entry.deleteFile();
}
