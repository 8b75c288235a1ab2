// Figures for the sound-effect pad (not a test): the time from a hot key's key event,
// injected through a listener double, to the first audible sample (|x| > 1e-3) pulled
// from the paced fake audio device, over 50 presses (the 50 ms pause between stopping
// and loading is included); and the time to rebuild the grid from 500 effect files.
#include "FakeAudioDevice.h"
#include "effect_pad/EnumPanel.h"
#include "effect_pad/HotKeyManager.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Shared between the main loop and the block observer. main sets it before a press; the observer
// clears it and stamps heardAt on the first loud sample.
std::atomic<bool> armed { false };
std::atomic<double> heardAt { 0.0 };

// The callback is static so Press can reach the tap the manager's factory made without holding a
// pointer to it.
class InjectingTap : public platform::KeyTap
{
public:
    bool resolve() override { return true; }
    bool start (Callback cb) override
    {
        callback = std::move (cb);
        return true;
    }
    void stop() override { callback = nullptr; }
    bool isRunning() const override { return callback != nullptr; }

    static inline Callback callback;
};

void Press (bool down)
{
    platform::KeyEvent event;
    event.keycode = 38;
    event.key = 'A';
    event.isDown = down;
    // Calls the stored callback directly, so startTap must have run first; an empty std::function
    // throws when called.
    InjectingTap::callback (event);
}

double Median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    // Example: {1, 3, 5, 7} has an even size, so the median is (3 + 5) / 2 = 4.
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <effect mp3> [resources folder with the pictures]\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::TemporaryFile dataHolder, resourcesHolder;
    dataHolder.getFile().createDirectory();
    // Pictures come from the folder given as the second argument, or else from an empty temporary
    // folder.
    SetAppRootsForTesting (dataHolder.getFile(), argc > 2 ? juce::File (juce::String (argv[2])) : resourcesHolder.getFile());
    SetLanguage (1);
    const juce::File sounds (GetSoundDir());
    sounds.createDirectory();
    juce::File (juce::String (argv[1])).copyFileTo (sounds.getChildFile ("beep.mp3"));

    SetAudioDeviceManagerFactoryForTesting ([] { return std::make_unique<fake_audio::FakeAudioDeviceManager>(); });
    // Scans each block pulled from the fake device. Only the first sample above 1e-3 after arming
    // is timed, because disarming makes later blocks return at once.
    fake_audio::SetBlockObserver ([] (const float* const* out, int channels, int frames) {
        if (! armed)
            return;
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                if (std::abs (out[c][i]) > 1.0e-3f)
                {
                    heardAt = juce::Time::getMillisecondCounterHiRes();
                    armed = false;
                    return;
                }
    });
    HotKeyManager::setTapFactoryForTesting ([] (platform::KeyTap::Log) { return std::make_unique<InjectingTap>(); });

    std::vector<double> latencies;
    {
        enum_panel grid;
        grid.setVolume (50);
        grid.hotKeysEnabled = true;
        grid.setHotKey (1, "beep", 0x410000);
        HotKeyManager::getInstance()->startTap();
        GetAudioDeviceManager();

        for (int press = 0; press < 50; ++press)
        {
            heardAt = 0.0;
            armed = true;
            const auto start = juce::Time::getMillisecondCounterHiRes();
            Press (true);
            // Pumps the loop 1 ms at a time for up to 2 s. A press not heard by then is left out
            // of the latencies and makes the exit code 1.
            while (armed && juce::Time::getMillisecondCounterHiRes() - start < 2000.0)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            if (! armed)
                latencies.push_back (heardAt - start);
            // Disarms even after a timeout, so a late sample cannot be stamped during the next
            // press's setup.
            armed = false;
            Press (false);
            // The 0.3 s effect ends before the next press, so nothing audible is left over.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        }

        // 500 placeholder files with text content, timed below as grid tiles during reloads.
        for (int i = 0; i < 500; ++i)
            sounds.getChildFile ("effect " + juce::String (i) + ".mp3").replaceWithText ("x");

        std::vector<double> reloads;
        for (int run = 0; run < 5; ++run)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            grid.reloadAllSounds();
            reloads.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }

        std::printf ("hot key to first audible sample: %d of 50 heard, median %.1f ms, max %.1f ms"
                     " (includes the 50 ms pause)\n",
                     (int) latencies.size(),
                     latencies.empty() ? 0.0 : Median (latencies),
                     latencies.empty() ? 0.0 : *std::max_element (latencies.begin(), latencies.end()));
        std::printf ("reloadAllSounds with %d tiles: median %.1f ms, max %.1f ms over 5 runs\n",
                     grid.getTileCount(),
                     Median (reloads),
                     *std::max_element (reloads.begin(), reloads.end()));
        HotKeyManager::getInstance()->stopTap();
    }

    // Start-up with a hand-made map of some 253,000 distinct items (about 10 MB), first
    // with one tile, then with the 500 above.
    {
        // Builds the map by appending items until the text reaches 10,000,000 bytes.
        std::string text ("<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey>");
        int items = 0;
        for (; text.size() < 10u * 1000 * 1000; ++items)
            text += "<item file=\"5.ZRnzA\"  key=\"" + std::to_string (((0x100 + items / 8) << 16) | (items & 7)) + "\" />";
        text += "</hotkey>";
        const juce::File map (GetSettingDir() + "hotkey_en.xml");
        map.getParentDirectory().createDirectory();
        map.replaceWithData (text.data(), text.size());
        // The first pass moves the 500 effect files out to the data folder, so the grid starts
        // with one tile; the second moves them back.
        for (const bool manyTiles : { false, true })
        {
            if (! manyTiles)
                for (int i = 0; i < 500; ++i)
                    sounds.getChildFile ("effect " + juce::String (i) + ".mp3")
                        .moveFileTo (dataHolder.getFile().getChildFile (juce::String (i)));
            else
                for (int i = 0; i < 500; ++i)
                    dataHolder.getFile()
                        .getChildFile (juce::String (i))
                        .moveFileTo (sounds.getChildFile ("effect " + juce::String (i) + ".mp3"));
            HotKeyManager::resetForTesting();
            const auto start = juce::Time::getMillisecondCounterHiRes();
            enum_panel grid;
            std::printf ("grid start with a %d-byte map of %d items and %d tiles: %.0f ms\n",
                         (int) map.getSize(),
                         items,
                         grid.getTileCount(),
                         juce::Time::getMillisecondCounterHiRes() - start);
        }
    }

    // The observer is removed before the audio device manager is released, and the roots are
    // cleared last.
    fake_audio::SetBlockObserver (nullptr);
    HotKeyManager::resetForTesting();
    ReleaseAudioDeviceManager();
    SetAppRootsForTesting ({}, {});
    // Succeeds only when all 50 presses were heard within their 2 s limit.
    return latencies.size() == 50 ? 0 : 1;
}
