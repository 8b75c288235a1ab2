#pragma once
// Fetching the online preset list: the two preset servers and one cancellable fetch.

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace presets
{
struct PresetServer
{
    juce::String scheme; // "https" for the shipped servers
    juce::String host;   // a host name, with ":port" where one is needed
};

/** The first and the second preset server, asked in that order. */
struct PresetServers
{
    PresetServer first, second;

    /** The servers the panel ships with. */
    static PresetServers Defaults();

    /** "URL1,URL2", each "scheme://host[:port]"; false when the text is not of that form. */
    static bool FromUrls (const juce::String& urls, PresetServers& result);
};

/** "/OlvanqUploadFile/D8Ido/list_qd4.xml" (language 0) or ".../list_qd4_en.xml" (1). */
juce::String OnlineDocumentPath (int languageFlag);

/** The request URL for one server: scheme, host and path, with the host again in the
    `Host` query parameter. */
juce::URL OnlineDocumentUrl (const PresetServer& server, const juce::String& path);

/** Fetches the online list document. One fetch runs at a time on the calling thread;
    cancel() may be called from any other thread and makes the fetch give up at once.
    Each fetch from a server that gives no document logs one line saying why (the XML
    guard's line when it refused the reply); a cancelled fetch logs nothing. */
class PresetFetcher
{
public:
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kDeadlineMs = 60000;
    /** The largest reply read. The parse that follows cannot be interrupted, so this and
        kMaxReplyParts keep it short: the worst reply the XML guard admits within both takes
        a fraction of a second (long attribute names cost JUCE's parser most, about 40 ms
        a MiB on the development machine), and neither a stop nor the deadline waits long
        for it. A preset takes about 2.5 KiB with all 67 parameters and 0.7 KiB with the
        microphone's 17, so this holds some 1,600 full presets, far more than a list shown
        in one drop-down box has. */
    static constexpr std::size_t kMaxBodyBytes = 4u << 20;
    /** The most elements, attributes and texts a reply may hold (the XML guard's count):
        the parser's time goes with this count as much as with the bytes. A list of 2048
        full presets holds about 280,000; the guard's bound for other documents is twice
        this one. */
    static constexpr std::size_t kMaxReplyParts = 1u << 19;
    static constexpr std::size_t kReadPieceBytes = 64u << 10;

    PresetFetcher();

    /** The root element from one server, or none (no connection, a status other than
        2xx, an empty or oversized body, a fetch past the deadline, or no well-formed
        document). It has the whole deadline. */
    std::unique_ptr<juce::XmlElement> FetchXmlFromHost (const juce::String& path, const PresetServer& server);

    /** The first server's document, else the second's, all within one deadline: the first
        server has until half of it has passed, so that a first server that hangs still
        leaves the second its turn, and the second until the deadline. */
    std::unique_ptr<juce::XmlElement> FetchOnlineXml (const juce::String& path, const PresetServers& servers);

    void cancel();
    bool isCancelled() const noexcept { return cancelled.load(); }

    /** Runs on the fetching thread as the parse of a reply starts (tests hold a fetch
        there). */
    static inline std::function<void (PresetFetcher&)> beforeParseForTesting;

    /** The whole of one fetch, from the first connection to the end of the reading of the
        last reply, must end within this time; past it the fetch gives up at once (a parse
        under way first ends: kMaxBodyBytes keeps that short). */
    int overallDeadlineMs = kDeadlineMs;

private:
    using Clock = std::chrono::steady_clock;
    class NetworkWatch;

    std::unique_ptr<juce::XmlElement> FetchUntil (const juce::String& path, const PresetServer& server, Clock::time_point deadline);
    std::unique_ptr<juce::XmlElement> ReadReply (const PresetServer& server, const std::vector<char>& body, Clock::time_point deadline);
    /** Logs the one line for a fetch that gave nothing, unless it was cancelled. */
    std::unique_ptr<juce::XmlElement> Failed (const PresetServer& server, const juce::String& why) const;
    /** Ends the stream being read, if any, so that a read waiting for more returns. */
    void endStream();

    std::atomic<bool> cancelled { false };
    juce::CriticalSection streamLock;
    juce::WebInputStream* currentStream = nullptr;
    NetworkWatch* currentWatch = nullptr; // under streamLock

    JUCE_DECLARE_NON_COPYABLE (PresetFetcher)
};
} // namespace presets
