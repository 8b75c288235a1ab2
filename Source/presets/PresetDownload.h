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
    /** The largest reply read. A list of as many presets as the panel keeps (2048, each
        with all 67 parameters) takes about 5 MiB, so this leaves room for any layout of
        such a list, while the worst document the XML guard admits at this size still
        parses in a fraction of a second: a stop or the deadline is never held up long by
        the parse, which cannot be interrupted (kMaxReplyParts bounds it too). */
    static constexpr std::size_t kMaxBodyBytes = 8u << 20;
    /** The most elements, attributes and texts a reply may hold (the XML guard's count).
        The parser's time goes with this count more than with the bytes: a list of 2048
        presets with all their parameters holds about 280,000, and the guard's bound for
        other documents is twice this one. */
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
