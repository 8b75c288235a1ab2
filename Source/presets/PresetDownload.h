#pragma once
// Fetching the online preset list: the two preset servers and one cancellable fetch.

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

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
    cancel() may be called from any other thread and makes the fetch give up at once. */
class PresetFetcher
{
public:
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr std::size_t kMaxBodyBytes = 16u << 20;
    static constexpr std::size_t kReadPieceBytes = 64u << 10;

    PresetFetcher();

    /** The root element from one server, or none (no connection, a status other than
        2xx, an empty or oversized body, a fetch past the deadline, or no well-formed
        document). */
    std::unique_ptr<juce::XmlElement> FetchXmlFromHost (const juce::String& path, const PresetServer& server);

    /** The first server's document, else the second's. */
    std::unique_ptr<juce::XmlElement> FetchOnlineXml (const juce::String& path, const PresetServers& servers);

    void cancel();
    bool isCancelled() const noexcept { return cancelled.load(); }

    /** The whole of one fetch from one server, connection included, must end within this
        time; past it the fetch gives up at once. */
    int overallDeadlineMs = 60000;

private:
    /** Ends the stream being read, if any, so that a read waiting for more returns. */
    void endStream();

    std::atomic<bool> cancelled { false };
    juce::CriticalSection streamLock;
    juce::WebInputStream* currentStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PresetFetcher)
};
} // namespace presets
