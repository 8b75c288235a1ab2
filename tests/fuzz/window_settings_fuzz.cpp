// libFuzzer target: the window settings as the panel opens them. Besides memory errors and
// runaway work in the framework's parser, it checks what the next start relies on:
// whatever the check admits, the framework saves, and the next start reads back whole,
// the same values, without a word.
#include "shell/WindowSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{
/** Counts the lines logged while it exists. */
struct CountingLog : juce::Logger
{
    CountingLog() { juce::Logger::setCurrentLogger (this); }
    ~CountingLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String&) override { ++lines; }
    int lines = 0;
};

/** The values, with each that reads as XML in one written form: the framework holds an
    element's text as it read it until a save writes the element again. */
juce::StringPairArray Normalised (const juce::StringPairArray& values)
{
    juce::StringPairArray out;
    for (int i = 0; i < values.size(); ++i)
    {
        const auto value = values.getAllValues()[i];
        const auto xml = value.trimStart().startsWithChar ('<') ? juce::parseXML (value) : nullptr;
        out.set (values.getAllKeys()[i],
                 xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : value);
    }
    return out;
}

/** A folder of its own for one run, in memory where there is such a file system (each run
    saves), removed at the end of the run: the fuzzer ends without running destructors. */
struct Folder
{
    Folder()
    {
        const juce::File shm ("/dev/shm");
        const auto parent = shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
        folder = parent.getChildFile ("window_settings_fuzz-" + juce::String ((int) ::getpid()));
        folder.createDirectory();
    }
    ~Folder() { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const Folder folder;
    auto options = window_settings::OptionsIn (folder.folder);
    options.millisecondsBeforeSaving = -1; // saved here, by hand
    const auto file = options.getDefaultFile();
    file.replaceWithData (data, size);

    juce::StringPairArray held;
    {
        CountingLog log;
        auto settings = window_settings::Open (options);
        if (! settings->save())
            std::abort();
        held = settings->getAllProperties();
    }

    CountingLog log;
    const auto again = window_settings::Open (options);
    if (log.lines != 0 || Normalised (again->getAllProperties()) != Normalised (held))
        std::abort();
    return 0;
}
