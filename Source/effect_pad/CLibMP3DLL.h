#pragma once

#include "effect_pad/EffectPlayer.h"

#include <memory>

/** Plays one effect file at a time through the shared audio device manager. A new Load
    always replaces what was loaded; nothing is mixed or queued. Message thread only. */
class CLibMP3DLL : public EffectPlayer
{
public:
    CLibMP3DLL();
    ~CLibMP3DLL() override;

    bool Load (const juce::String& path) override;
    bool Play() override;
    bool Stop() override;
    bool SetVolume (juce::int64 volume) override;

    /** The transport gain for a volume: 0 below -9999, else (volume + 10000) / 10000. */
    static float GainFor (juce::int64 volume);

    /** The transport's gain, or -1 with nothing loaded (tests). */
    float getGainForTesting() const;

    /** How many stops so far waited for the audio thread to acknowledge them (tests). */
    int getAcknowledgedStopsForTesting() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CLibMP3DLL)
};
