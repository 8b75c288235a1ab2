#include "presets/PresetDownload.h"
#include "presets/PresetFiles.h"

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
    const juce::ScopedLock sl (streamLock);
    if (currentStream != nullptr)
        currentStream->cancel();
}

std::unique_ptr<juce::XmlElement> PresetFetcher::FetchXmlFromHost (const juce::String& path, const PresetServer& server)
{
    if (cancelled)
        return {};

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) overallDeadlineMs;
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

    if (cancelled || ! stream->connect (nullptr) || cancelled)
        return {};

    // An error page is no document: the next server gets its chance.
    const int status = stream->getStatusCode();
    if (status < 200 || status > 299)
        return {};

    // A read returns only when its whole count has arrived, so the pieces are kept small
    // enough that the deadline and a stop request are seen within a few seconds even when
    // the server sends at the slowest rate the client tolerates (100 bytes a second).
    // Grown geometrically: a block grown by each piece's size is copied whole at every piece
    // when the allocator cannot extend it in place, which makes a large list quadratic.
    std::vector<char> body;
    char buffer[512];
    while (! stream->isExhausted())
    {
        if (cancelled || juce::Time::getMillisecondCounter() > deadline)
            return {};
        const int got = stream->read (buffer, (int) sizeof (buffer));
        if (got <= 0)
            break;
        if (body.size() + (std::size_t) got > kMaxBodyBytes)
            return {};
        body.insert (body.end(), buffer, buffer + got);
    }
    if (cancelled || stream->isError())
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
