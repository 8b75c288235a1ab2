#pragma once

#include <juce_core/juce_core.h>

/** What the effect grid asks of its player; tests put a recording player in its place. */
class EffectPlayer
{
public:
    virtual ~EffectPlayer() = default;

    virtual bool Load (const juce::String& path) = 0;
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual bool SetVolume (juce::int64 volume) = 0;
};
