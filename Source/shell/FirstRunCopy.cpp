#include "shell/FirstRunCopy.h"
#include "platform/AtomicFile.h"
#include "shell/AppPaths.h"

#include <juce_core/juce_core.h>

namespace
{
void log (const char* utf8Text) { juce::Logger::writeToLog (juce::String::fromUTF8 (utf8Text)); }

void logFailure (const juce::File& source, const juce::File& target)
{
    juce::Logger::writeToLog ("copy failed: " + source.getFullPathName() + " -> " + target.getFullPathName());
}

// Through a temporary file and a rename, so that a kill or a full disk never leaves a
// half-written file that later starts would take for the user's own.
bool copyFileSafely (const juce::File& source, const juce::File& target)
{
    juce::MemoryBlock bytes;

    if (! source.existsAsFile() || ! source.loadFileAsData (bytes))
        return false;

    const auto result = platform::ReplaceFileContent (target, bytes.getData(), bytes.getSize());

    if (result.failed())
        juce::Logger::writeToLog ("cannot write " + target.getFullPathName() + ": " + result.getErrorMessage());

    return result.wasOk();
}

// Files first, then subfolders, stopping at the first failure, as a folder copy does.
bool copyFolderSafely (const juce::File& source, const juce::File& target)
{
    if (! source.isDirectory() || ! target.createDirectory())
        return false;

    for (const auto& file : source.findChildFiles (juce::File::findFiles, false))
        if (! copyFileSafely (file, target.getChildFile (file.getFileName())))
            return false;

    for (const auto& folder : source.findChildFiles (juce::File::findDirectories, false))
        if (! copyFolderSafely (folder, target.getChildFile (folder.getFileName())))
            return false;

    return true;
}

// The done line follows the attempt either way; a failure adds a line of its own.
void copyFile (const juce::File& source, const juce::File& target, const char* doneLine)
{
    const bool copied = copyFileSafely (source, target);
    log (doneLine);

    if (! copied)
        logFailure (source, target);
}

void copyFolder (const juce::File& source, const juce::File& target, const char* doneLine = nullptr)
{
    const bool copied = copyFolderSafely (source, target);

    if (doneLine != nullptr)
        log (doneLine);

    if (! copied)
        logFailure (source, target);
}

// Earlier versions copied straight into the target, so a kill during the copy left an
// empty file that no later start replaced. No settings file is ever empty on purpose.
void restoreIfLeftEmpty (const juce::File& source, const juce::File& target)
{
    if (target.existsAsFile() && target.getSize() == 0 && source.getSize() > 0)
    {
        juce::Logger::writeToLog (target.getFileName() + " was left empty by an interrupted copy; restoring it from the template");
        if (! copyFileSafely (source, target))
            logFailure (source, target);
    }
}
} // namespace

void CopyTemplatesOnFirstRun()
{
    const auto resources = GetResourcesDir();
    const auto data = GetAppDataDir();

    juce::Logger::writeToLog (juce::String::fromUTF8 ("启动拷贝：Bundle Resources路径 = ") + resources.getFullPathName());
    juce::Logger::writeToLog (juce::String::fromUTF8 ("启动拷贝：沙盒根目录 = ") + data.getFullPathName());

    const auto settingTemplates = resources.getChildFile ("setting");
    juce::Logger::writeToLog (juce::String::fromUTF8 ("模板ini目录是否存在：") + (settingTemplates.isDirectory() ? "1" : "0"));

    const auto settings = data.getChildFile ("setting");

    if (settings.isDirectory())
    {
        const struct
        {
            const char* name;
            const char* line;
        } files[] = {
            { "hotkey_cn.xml", "copy file1" },
            { "set.ini", "copy file2" },
            { "hotkey_en.xml", "copy file3" },
        };

        // What interrupted writes left here (the settings, the hot-key maps, the preset
        // lists) goes in the same look at the folder.
        platform::RemoveStaleTemporaryFilesIn (settings);

        for (const auto& file : files)
        {
            const auto target = settings.getChildFile (file.name);

            // The usual case, a file with content, costs one question to the file system.
            if (target.getSize() > 0)
                continue;

            if (! target.exists())
                copyFile (settingTemplates.getChildFile (file.name), target, file.line);
            else
                restoreIfLeftEmpty (settingTemplates.getChildFile (file.name), target);
        }
    }
    else
    {
        log ("首次启动：复制ini模板到沙盒");
        copyFolder (settingTemplates, settings);
    }

    const auto wav = data.getChildFile ("wav");

    if (! wav.isDirectory())
    {
        log ("首次启动：复制wav模板到沙盒");
        copyFolder (resources.getChildFile ("wav"), wav);
    }

    const auto sound = data.getChildFile ("sound");
    const auto soundTemplates = resources.getChildFile ("sound");

    if (sound.isDirectory())
    {
        if (! sound.getChildFile ("qdcn").isDirectory())
        {
            copyFolder (soundTemplates.getChildFile ("qdcn"), sound.getChildFile ("qdcn"), "copy dir cn");
        }

        if (! sound.getChildFile ("qden").isDirectory())
        {
            copyFolder (soundTemplates.getChildFile ("qden"), sound.getChildFile ("qden"), "copy dir en");
        }
    }
    else
    {
        copyFolder (soundTemplates, sound);
    }
}

void RemoveLeftoverImports()
{
    const auto sound = GetAppDataDir().getChildFile ("sound");

    for (const auto* language : { "qdcn", "qden" })
        platform::RemoveStaleTemporaryFilesIn (sound.getChildFile (language));
}
