#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

/** The output stream of a take's file. It does not buffer: each write the audio writers
    make (a block of frames at a time, on the recorder's thread) goes to the disk at once,
    so a write that reports success is in the file, and the writers' own counts (the WAV
    header's frame count) never claim more than the file holds. A write the disk refuses
    in part is cut back out of the file, sets the failure flag and calls onFailure once;
    the file then holds exactly the writes that succeeded. */
class TakeFileStream : public juce::OutputStream
{
public:
    /** Opens the file for writing, emptied; null when it cannot be opened. */
    static std::unique_ptr<TakeFileStream> Open (const juce::File& file, std::atomic<bool>& failedFlag, std::function<void()> onFailure);

    ~TakeFileStream() override;

    void flush() override {}
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override;

private:
    TakeFileStream (int descriptor, std::atomic<bool>& failedFlag, std::function<void()> onFailure);

    int fd;
    juce::int64 position = 0;
    juce::int64 size = 0; // of the file: the end of the furthest write that succeeded
    std::atomic<bool>& failed;
    std::function<void()> failureCallback;

    JUCE_DECLARE_NON_COPYABLE (TakeFileStream)
};
