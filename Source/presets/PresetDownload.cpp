#include "presets/PresetDownload.h"
#include "platform/BlockedCallWake.h"
#include "presets/PresetFiles.h"
#include "shell/SafeXml.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace presets
{
namespace
{
const char* const kPastDeadline = "no whole reply before the deadline";
} // namespace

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

void PresetFetcher::endStream()
{
    const juce::ScopedLock sl (streamLock);
    if (currentStream != nullptr)
        currentStream->cancel();
}

/** Watches the network part of one fetch from a thread of its own. At a stop request or
    at the deadline it ends the stream: a read blocks until its whole count has arrived,
    which at the slowest rate the client tolerates (100 bytes a second) takes minutes for
    one large piece. The HTTP client then still waits in a select that only its own timer
    ends (up to a second), so the watch also wakes the fetching thread out of it, again
    and again until the network part is over. */
class PresetFetcher::NetworkWatch
{
public:
    NetworkWatch (PresetFetcher& ownerToUse, Clock::time_point deadlineToUse)
        : owner (ownerToUse), deadline (deadlineToUse), fetchThread (platform::WakeableThread::current()), thread ([this] { watch(); })
    {
        const juce::ScopedLock sl (owner.streamLock);
        owner.currentWatch = this;
    }

    ~NetworkWatch()
    {
        {
            const juce::ScopedLock sl (owner.streamLock);
            owner.currentWatch = nullptr;
        }
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        wake.notify_all();
        thread.join();
    }

    /** Makes the watch look at the stop request again (cancel() sets it first). */
    void poke()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
        }
        wake.notify_all();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        wake.wait_until (lock, deadline, [this] { return finished || owner.isCancelled(); });
        if (finished)
            return;

        lock.unlock();
        owner.endStream();
        lock.lock();
        while (! finished)
        {
            fetchThread.wake();
            wake.wait_for (lock, std::chrono::milliseconds (10), [this] { return finished; });
        }
    }

    PresetFetcher& owner;
    const Clock::time_point deadline;
    const platform::WakeableThread fetchThread;
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    std::thread thread; // last: it starts once everything it uses is there
};

void PresetFetcher::cancel()
{
    cancelled = true;
    endStream();
    const juce::ScopedLock sl (streamLock);
    if (currentWatch != nullptr)
        currentWatch->poke();
}

std::unique_ptr<juce::XmlElement> PresetFetcher::Failed (const PresetServer& server, const juce::String& why) const
{
    if (! cancelled)
        juce::Logger::writeToLog ("online preset list from " + server.scheme + "://" + server.host + ": " + why);
    return {};
}

std::unique_ptr<juce::XmlElement> PresetFetcher::FetchXmlFromHost (const juce::String& path, const PresetServer& server)
{
    return FetchUntil (path, server, Clock::now() + std::chrono::milliseconds (overallDeadlineMs));
}

std::unique_ptr<juce::XmlElement> PresetFetcher::FetchOnlineXml (const juce::String& path, const PresetServers& servers)
{
    const auto start = Clock::now();
    const auto whole = std::chrono::milliseconds (overallDeadlineMs);
    if (auto root = FetchUntil (path, servers.first, start + whole / 2))
        return root;
    return FetchUntil (path, servers.second, start + whole);
}

std::unique_ptr<juce::XmlElement> PresetFetcher::FetchUntil (const juce::String& path, const PresetServer& server,
                                                             Clock::time_point deadline)
{
    // A first server that took all the time leaves the second unasked.
    if (cancelled || Clock::now() >= deadline)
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

    // The network part, with its watch: why it gave no body, or nothing.
    std::vector<char> body;
    const auto failure = [&]() -> juce::String {
        const NetworkWatch watch (*this, deadline);

        if (cancelled || ! stream->connect (nullptr) || cancelled || Clock::now() >= deadline)
            return Clock::now() >= deadline ? kPastDeadline : "no connection";

        // An error page is no document: the next server gets its chance.
        const int status = stream->getStatusCode();
        if (status < 200 || status > 299)
            return status == 0 ? juce::String ("no answer") : "status " + juce::String (status);

        // Read straight into the body in large pieces: JUCE's stream moves what it has
        // buffered along at every read, so small pieces would make reading quadratic in the
        // body's size. The body grows geometrically, so it is not copied whole at every
        // piece either. A stop request and the deadline end the stream, which ends a read
        // waiting for more.
        while (! stream->isExhausted())
        {
            if (cancelled || Clock::now() >= deadline)
                return kPastDeadline;
            const auto had = body.size();
            const auto piece = std::min<std::size_t> (kReadPieceBytes, kMaxBodyBytes + 1 - had);
            body.resize (had + piece);
            const int got = stream->read (body.data() + had, (int) piece);
            body.resize (had + (std::size_t) std::max (got, 0));
            if (body.size() > kMaxBodyBytes)
                return "a reply larger than " + juce::String ((juce::int64) kMaxBodyBytes) + " bytes";
            if (got <= 0)
                break;
        }
        if (cancelled || Clock::now() >= deadline)
            return kPastDeadline;
        if (stream->isError())
            return "the transfer broke off";
        return {};
    }();
    // Logged only now: the watch has ended, so no wake can cut the log's write short.
    if (failure.isNotEmpty())
        return Failed (server, failure);
    return ReadReply (server, body, deadline);
}

std::unique_ptr<juce::XmlElement> PresetFetcher::ReadReply (const PresetServer& server, const std::vector<char>& body,
                                                            Clock::time_point deadline)
{
    // Trailing line ends, blanks and tabs go; the parser then takes the whole text.
    auto size = body.size();
    const auto* bytes = body.data();
    while (size > 0 && (bytes[size - 1] == '\r' || bytes[size - 1] == '\n' || bytes[size - 1] == ' ' || bytes[size - 1] == '\t'))
        --size;
    // Read as the preset file is, with the reply's own bounds.
    const auto checked = CheckXmlBytes (bytes, size, kMaxBodyBytes, kMaxReplyParts);
    if (checked.refusal != nullptr)
    {
        if (! cancelled)
            safe_xml::LogRefusal (("online preset list from " + server.scheme + "://" + server.host).toRawUTF8(), checked.refusal);
        return {};
    }
    if (checked.text.isEmpty())
        return Failed (server, "an empty reply");
    if (beforeParseForTesting)
        beforeParseForTesting (*this);
    auto root = juce::XmlDocument::parse (checked.text);
    if (cancelled)
        return {};
    if (root == nullptr)
        return Failed (server, Clock::now() >= deadline ? juce::String (kPastDeadline) : juce::String ("not a well-formed document"));
    // Read past the deadline, the reply is no longer wanted: the page has given up on it.
    if (Clock::now() >= deadline)
        return Failed (server, juce::String (kPastDeadline));
    return root;
}
} // namespace presets
