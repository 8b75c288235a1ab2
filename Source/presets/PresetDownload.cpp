#include "presets/PresetDownload.h"
#include "presets/PresetFiles.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace presets
{
PresetServers PresetServers::Defaults()
{
    // The only place the shipped preset servers are named.
    return { { "https", "presets.olvanq.com" }, { "https", "presets2.olvanq.com" } };
}

bool PresetServers::FromUrls (const juce::String& urls, PresetServers& result)
{
    juce::StringArray parts;
    parts.addTokens (urls, ",", {});
    parts.trim();
    if (parts.size() != 2)
        return false;

    PresetServer servers[2];
    for (int i = 0; i < 2; ++i)
    {
        const auto& url = parts[i];
        const auto scheme = url.upToFirstOccurrenceOf ("://", false, false);
        const auto host = url.fromFirstOccurrenceOf ("://", false, false).trimCharactersAtEnd ("/");
        if ((scheme != "http" && scheme != "https") || host.isEmpty() || host.containsAnyOf ("/?#@ "))
            return false;
        servers[i] = { scheme, host };
    }
    result = { servers[0], servers[1] };
    return true;
}

juce::String OnlineDocumentPath (int languageFlag)
{
    return languageFlag == 0 ? "/OlvanqUploadFile/D8Ido/list_qd4.xml" : "/OlvanqUploadFile/D8Ido/list_qd4_en.xml";
}

juce::URL OnlineDocumentUrl (const PresetServer& server, const juce::String& path)
{
    return juce::URL (server.scheme + "://" + server.host + path).withParameter ("Host", server.host);
}

PresetFetcher::PresetFetcher() = default;

void PresetFetcher::cancel()
{
    cancelled = true;
    endStream();
}

void PresetFetcher::endStream()
{
    const juce::ScopedLock sl (streamLock);
    if (currentStream != nullptr)
        currentStream->cancel();
}

namespace
{
/** Ends the fetch's stream when the deadline passes first, from a thread of its own: a
    read blocks until its whole count has arrived, which at the slowest rate the client
    tolerates (100 bytes a second) takes minutes for one large piece. */
class DeadlineWatch
{
public:
    DeadlineWatch (int deadlineMs, std::function<void()> endStreamToUse)
        : endStream (std::move (endStreamToUse)), thread ([this, deadlineMs] { watch (deadlineMs); })
    {}

    ~DeadlineWatch()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        wake.notify_all();
        thread.join();
    }

    bool passed() const { return deadlinePassed.load(); }

private:
    void watch (int deadlineMs)
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (wake.wait_for (lock, std::chrono::milliseconds (deadlineMs), [this] { return finished; }))
            return;
        deadlinePassed = true;
        endStream();
    }

    std::function<void()> endStream;
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    std::atomic<bool> deadlinePassed { false };
    std::thread thread; // last: it starts once everything it uses is there
};
} // namespace

std::unique_ptr<juce::XmlElement> PresetFetcher::FetchXmlFromHost (const juce::String& path, const PresetServer& server)
{
    if (cancelled)
        return {};

    auto stream = std::make_unique<juce::WebInputStream> (OnlineDocumentUrl (server, path), false);
    stream->withConnectionTimeout (kConnectTimeoutMs);
    {
        // Published before connecting, so that cancel() can also end the connection attempt.
        const juce::ScopedLock sl (streamLock);
        currentStream = stream.get();
    }
    struct Unpublish
    {
        PresetFetcher& owner;
        ~Unpublish()
        {
            const juce::ScopedLock sl (owner.streamLock);
            owner.currentStream = nullptr;
        }
    } unpublish { *this };
    const DeadlineWatch deadline (overallDeadlineMs, [this] { endStream(); });

    if (cancelled || ! stream->connect (nullptr) || cancelled || deadline.passed())
        return {};

    // An error page is no document: the next server gets its chance.
    const int status = stream->getStatusCode();
    if (status < 200 || status > 299)
        return {};

    // Read straight into the body in large pieces: JUCE's stream moves what it has buffered
    // along at every read, so small pieces would make reading quadratic in the body's size.
    // The body grows geometrically, so it is not copied whole at every piece either. A stop
    // request and the deadline end the stream, which ends a read waiting for more.
    std::vector<char> body;
    while (! stream->isExhausted())
    {
        if (cancelled || deadline.passed())
            return {};
        const auto had = body.size();
        const auto piece = std::min<std::size_t> (kReadPieceBytes, kMaxBodyBytes + 1 - had);
        body.resize (had + piece);
        const int got = stream->read (body.data() + had, (int) piece);
        body.resize (had + (std::size_t) std::max (got, 0));
        if (body.size() > kMaxBodyBytes)
            return {};
        if (got <= 0)
            break;
    }
    if (cancelled || deadline.passed() || stream->isError())
        return {};

    // Trailing line ends, blanks and tabs go; the parser then takes the whole text.
    auto size = body.size();
    const auto* bytes = body.data();
    while (size > 0 && (bytes[size - 1] == '\r' || bytes[size - 1] == '\n' || bytes[size - 1] == ' ' || bytes[size - 1] == '\t'))
        --size;
    if (size == 0)
        return {};
    return ParseXmlBytes (bytes, size, "online preset list");
}

std::unique_ptr<juce::XmlElement> PresetFetcher::FetchOnlineXml (const juce::String& path, const PresetServers& servers)
{
    if (auto root = FetchXmlFromHost (path, servers.first))
        return root;
    return FetchXmlFromHost (path, servers.second);
}
} // namespace presets
