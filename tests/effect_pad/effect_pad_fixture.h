/*
 * Shared fixture for the effect-pad tests. PadTest points the app roots at temporary folders,
 * collects log lines and installs a fresh hot-key manager whose listener factory makes
 * FakeKeyTaps. Each FakeKeyTap shares one State with the test, so Inject can deliver key events
 * and the test can read start and stop counts. makeGrid builds a grid whose RecordingPlayer writes
 * loads, plays, stops and volumes into the shared Log. TearDown takes down the hooks SetUp
 * installs, then resets the dialogs, the environment and the roots.
 */
#pragma once

#include "FixedPermissions.h"
#include "MessageDrain.h"
#include "effect_pad/EffectLog.h"
#include "effect_pad/EffectPlayer.h"
#include "effect_pad/EnumPanel.h"
#include "effect_pad/HotKeyManager.h"
#include "effect_pad/PadDialogs.h"
#include "platform/KeyTap.h"
#include "platform/Permissions.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace effect_pad_test
{
/** Stands in for the X11 listener: a test injects key events as X would report them. */
class FakeKeyTap : public platform::KeyTap
{
public:
    // Held through a shared_ptr, so the test can still read the counts after the manager has
    // destroyed the tap. Setting resolves or starts to false makes the matching call fail.
    struct State
    {
        bool resolves = true;
        bool starts = true;
        int startCalls = 0;
        int stopCalls = 0;
        bool running = false;
        Callback callback;
    };

    explicit FakeKeyTap (std::shared_ptr<State> s) : state (std::move (s)) {}

    bool resolve() override { return state->resolves; }
    bool start (Callback cb) override
    {
        ++state->startCalls;
        // A refused start is still counted, but it leaves running false and the callback unset.
        if (! state->starts)
            return false;
        state->callback = std::move (cb);
        state->running = true;
        return true;
    }
    void stop() override
    {
        ++state->stopCalls;
        state->running = false;
        state->callback = nullptr;
    }
    bool isRunning() const override { return state->running; }

private:
    std::shared_ptr<State> state;
};

/** The X event of a key as the listener maps it: keysyms of levels 0 and 1, X state. */
inline void Inject (FakeKeyTap::State& state, unsigned keycode, unsigned long level0, unsigned long level1, unsigned xState, bool isDown)
{
    platform::KeyEvent event;
    event.keycode = keycode;
    // The key comes from the keysyms of levels 0 and 1, and the modifiers from the X state, the
    // same way the listener maps them.
    event.key = platform::HotKeyKeyForKeysyms (level0, level1);
    event.mods = platform::HotKeyModsForState (xState);
    event.isDown = isDown;
    // An event sent while the tap is stopped or never started is dropped.
    if (state.callback)
        state.callback (event);
}

/** Records what the grid asks of its player. */
class RecordingPlayer : public EffectPlayer
{
public:
    struct Log
    {
        juce::StringArray loads;
        juce::Array<juce::int64> volumes;
        int plays = 0;
        int stops = 0;
    };

    explicit RecordingPlayer (std::shared_ptr<Log> l) : log (std::move (l)) {}

    bool Load (const juce::String& path) override
    {
        log->loads.add (path);
        // Every call reports success, so this player never steers a grid onto its failure paths.
        return true;
    }
    bool Play() override
    {
        ++log->plays;
        return true;
    }
    bool Stop() override
    {
        ++log->stops;
        return true;
    }
    bool SetVolume (juce::int64 v) override
    {
        log->volumes.add (v);
        return true;
    }

private:
    std::shared_ptr<Log> log;
};

/** Temporary data and resources folders, a fake listener behind a fresh hot-key manager,
    the log lines, and the language. */
class PadTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::TemporaryFile dataHolder, resourcesHolder;
    // The same State reaches every FakeKeyTap the factory builds, including those made after
    // resetForTesting.
    std::shared_ptr<FakeKeyTap::State> tap = std::make_shared<FakeKeyTap::State>();
    std::shared_ptr<RecordingPlayer::Log> played = std::make_shared<RecordingPlayer::Log>();
    juce::StringArray logLines;

    void SetUp() override
    {
        dataHolder.getFile().createDirectory();
        resourcesHolder.getFile().createDirectory();
        // soundDir and settingDir resolve under these roots, so they are created only after this
        // call.
        SetAppRootsForTesting (dataHolder.getFile(), resourcesHolder.getFile());
        SetLanguage (1);
        soundDir().createDirectory();
        settingDir().createDirectory();
        effect_log::SetSinkForTesting ([this] (const juce::String& line) { logLines.add (line); });
        HotKeyManager::resetForTesting();
        // The factory captures this, so TearDown clears it before the fixture is destroyed.
        HotKeyManager::setTapFactoryForTesting ([this] (platform::KeyTap::Log) { return std::make_unique<FakeKeyTap> (tap); });
        platform::SetPermissionProviderForTesting (std::make_shared<FixedPermissions> (true));
    }

    void TearDown() override
    {
        HotKeyManager::resetForTesting();
        HotKeyManager::setTapFactoryForTesting (nullptr);
        effect_log::SetSinkForTesting (nullptr);
        platform::SetPermissionProviderForTesting (nullptr);
        pad_dialogs::Reset();
        ResetEnvironmentForTesting();
        SetAppRootsForTesting ({}, {});
    }

    static juce::File soundDir() { return juce::File (GetSoundDir()); }
    static juce::File settingDir() { return juce::File (GetSettingDir()); }

    // Creates any subfolders in the relative path before writing the file.
    static void touch (const juce::String& relative, const juce::String& content = "x")
    {
        auto f = soundDir().getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (content);
    }

    std::unique_ptr<enum_panel> makeGrid() { return std::make_unique<enum_panel> (std::make_unique<RecordingPlayer> (played)); }

    static juce::File mapFile() { return settingDir().getChildFile ("hotkey_en.xml"); }

    // Counts the captured log lines that start with the given prefix.
    int countLines (const juce::String& prefix) const
    {
        int n = 0;
        for (const auto& l : logLines)
            if (l.startsWith (prefix))
                ++n;
        return n;
    }

    /** Runs the message loop until everything posted so far has been handled, with what
        that posts in turn. */
    static void pump() { EXPECT_TRUE (DrainMessages()) << "the message loop never ran dry"; }
};
} // namespace effect_pad_test
