// The online list fetch against servers on 127.0.0.1: fallback, status, body rules,
// the request itself, cancelling, and a certificate that must be refused.
#include "CapturedLog.h"
#include "PresetServers.h"
#include "preset_test_support.h"
#include "presets/PresetDownload.h"
#include "shell/SafeXml.h"

#include <future>
#include <thread>

using namespace presets;

namespace
{
// A list document with one category of microphone-sized items under named keys. Tests tell servers
// apart by this category's name.
std::string ValidList (const std::string& name = "Rock") { return ListXml (CategoryXml (name, ItemsFor (kMicParameterCount, false))); }

// Every fetch here asks for this path; the first test checks it reaches the server unchanged.
const juce::String kEnglishPath = "/OlvanqUploadFile/D8Ido/list_qd4_en.xml";

/** Only ends a test that hangs: nothing here takes a fraction of it when it works. */
constexpr auto kHungTest = std::chrono::seconds (120);

/** Polls until `done`, or until kHungTest has passed (false). */
bool PollUntil (const std::function<bool()>& done)
{
    // The limit is fixed once, so it bounds the whole poll, not each try.
    const auto giveUp = std::chrono::steady_clock::now() + kHungTest;
    // The condition is checked before the clock, so one already met returns without sleeping.
    while (! done())
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        // The short sleep keeps the poll from spinning a core while the server thread records its
        // request.
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return true;
}

/** A fetch on a thread of its own, so a test can act while it runs. */
struct FetchOnThread
{
    // Holds the fetched root; get() can be called only once, after ended().
    std::future<std::unique_ptr<juce::XmlElement>> result;

    // std::launch::async forces a thread of its own, so the test can cancel while the fetch runs.
    // Destroying the future waits for that thread to finish.
    explicit FetchOnThread (std::function<std::unique_ptr<juce::XmlElement>()> fetch)
        : result (std::async (std::launch::async, std::move (fetch)))
    {}

    /** Whether the fetch has ended, waiting up to kHungTest for it. */
    bool ended() { return result.wait_for (kHungTest) == std::future_status::ready; }
};
} // namespace

TEST (PresetDownload, FallsBackToTheSecondServerWithTheExactRequest)
{
    // The second server's category is named "Rock", so a non-null result with that name means the
    // fetch fell back to it.
    TestHttpServer second ({ 200, ValidList() });
    PresetFetcher fetcher;
    const auto root = fetcher.FetchOnlineXml (kEnglishPath, { RefusedServer(), ServerAt (second) });
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getChildElement (0)->getAttributeValue (0), "Rock");

    // Each head the server recorded; exactly one shows the fetch asked it once.
    const auto heads = second.requests();
    ASSERT_EQ (heads.size(), 1u);
    // trim drops the blank line ending the head, leaving the request line and the headers.
    const auto lines = juce::StringArray::fromLines (juce::String (heads[0]).trim());
    // The Host query parameter carries the host and the server's own port, with the colon
    // percent-encoded as %3A.
    EXPECT_EQ (lines[0], "GET /OlvanqUploadFile/D8Ido/list_qd4_en.xml?Host=127.0.0.1%3A" + juce::String (second.port()) + " HTTP/1.1");
    // Only what the HTTP client itself sends: no headers of our own.
    for (int i = 1; i < lines.size(); ++i)
    {
        // Header names are matched in lower case, since HTTP treats them without regard to case.
        const auto name = lines[i].upToFirstOccurrenceOf (":", false, false).toLowerCase();
        EXPECT_TRUE (name == "host" || name == "user-agent" || name == "accept") << lines[i];
    }
}

TEST (PresetDownload, WhichAnswersLetTheSecondServerBeAsked)
{
    // Well-formed but with another root; the fetch takes it as is and does not check the tag.
    const std::string otherRoot = "<?xml version=\"1.0\"?><other_list><category/></other_list>";
    struct Case
    {
        const char* what;
        TestHttpServer::Reply first;
        bool secondAsked;
        juce::String rootTag; // of the result; empty for none
    };
    // A 404 is refused even when its body is a valid list; only a 200 with a well-formed,
    // non-blank body stops the fetch from asking the second server.
    const Case cases[] = {
        { "a document with another root is used as it is", { 200, otherRoot }, false, "other_list" },
        { "an error status is no document", { 404, ValidList ("Error") }, true, "effect_d8ido_list" },
        { "a server error likewise", { 503, otherRoot }, true, "effect_d8ido_list" },
        { "an empty body", { 200, "" }, true, "effect_d8ido_list" },
        { "blank lines only", { 200, "\r\n \t\n" }, true, "effect_d8ido_list" },
        { "not well-formed", { 200, "<effect_d8ido_list><category>" }, true, "effect_d8ido_list" },
    };
    for (const auto& c : cases)
    {
        // Fresh servers and fetcher for each case, so request counts start at zero. The second
        // always answers with a valid list.
        TestHttpServer first (c.first), second ({ 200, ValidList ("Second") });
        PresetFetcher fetcher;
        const auto root = fetcher.FetchOnlineXml (kEnglishPath, { ServerAt (first), ServerAt (second) });
        // Checked before the ASSERT, so the count is still reported when the root is null.
        EXPECT_EQ (second.requests().size(), c.secondAsked ? 1u : 0u) << c.what;
        ASSERT_NE (root, nullptr) << c.what;
        EXPECT_EQ (root->getTagName(), c.rootTag) << c.what;
    }

    // Neither server gives a document.
    TestHttpServer broken ({ 500, "" });
    PresetFetcher fetcher;
    // With no document from either server, the fetch gives null.
    EXPECT_EQ (fetcher.FetchOnlineXml (kEnglishPath, { RefusedServer(), ServerAt (broken) }), nullptr);
}

TEST (PresetDownload, ChunkedBodyWithMarkAndMultiByteNamesAcrossReads)
{
    // Pad so that the second name's first character straddles the 4096-byte read.
    const std::string prefix = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<effect_d8ido_list>\n"
                               + CategoryXml ("摇滚", ItemsFor (kMicParameterCount, false));
    std::string padding = "<!--";
    const std::string opening = "<category description=\"";
    // Grows the padding until prefix, padding, the 3-byte "-->" and the opening tag total 4095
    // bytes. The second name's first character then takes bytes 4095-4097, across the 4096-byte
    // boundary.
    while (prefix.size() + padding.size() + 3 + opening.size() != 4095)
        padding += "x";
    padding += "-->";
    std::string body =
        prefix + padding + CategoryXml ("中文名字", ItemsFor (kMicParameterCount, false)) + "</effect_d8ido_list>\r\n\r\n \t \n";
    // Confirms the arithmetic: the character's three UTF-8 bytes start at 4095.
    ASSERT_EQ (body.substr (4095, 3), "中");

    // Language 1, so the names below take "_ONLINE". FillFromOnlineDocument also writes its file
    // into these folders.
    PresetFolders folders (1);
    // The reply's third field sets the chunk size: 7 splits the body everywhere, 4096 matches the
    // read, and 100000 sends it in one chunk.
    for (std::size_t chunk : { std::size_t (7), std::size_t (4096), std::size_t (100000) })
    {
        TestHttpServer server ({ 200, body, chunk });
        PresetFetcher fetcher;
        const auto root = fetcher.FetchXmlFromHost (kEnglishPath, ServerAt (server));
        ASSERT_NE (root, nullptr) << chunk;
        PresetList listA (kListACapacity);
        EXPECT_EQ (FillFromOnlineDocument (*root, listA), 2);
        // Both multi-byte names come through whole, after the byte-order mark.
        EXPECT_EQ (listA.names, juce::StringArray (juce::String::fromUTF8 ("摇滚_ONLINE"), juce::String::fromUTF8 ("中文名字_ONLINE")));
    }
}

TEST (PresetDownload, AReplyHoldsAtMostItsOwnBoundOfParts)
{
    // The root and its texts count; as many parts as allowed are read, one more is not.
    auto withParts = [] (std::size_t parts) {
        // The root is one part, so parts - 1 empty children give exactly parts parts.
        std::string body = "<effect_d8ido_list>";
        for (std::size_t i = 1; i < parts; ++i)
            body += "<a/>";
        return body + "</effect_d8ido_list>";
    };
    for (const auto parts : { PresetFetcher::kMaxReplyParts, PresetFetcher::kMaxReplyParts + 1 })
    {
        // A 1 << 20 byte chunk sends each body in one piece.
        TestHttpServer server ({ 200, withParts (parts), 1 << 20 });
        CapturedLog log;
        PresetFetcher fetcher;
        const auto root = fetcher.FetchXmlFromHost (kEnglishPath, ServerAt (server));
        if (parts == PresetFetcher::kMaxReplyParts)
        {
            ASSERT_NE (root, nullptr);
            // At the bound, every child is kept.
            EXPECT_EQ ((std::size_t) root->getNumChildElements(), parts - 1);
            EXPECT_TRUE (log.lines().isEmpty());
        }
        else
        {
            // One past the bound gives null and exactly one line naming the server and the guard's
            // reason.
            EXPECT_EQ (root, nullptr);
            EXPECT_EQ (
                log.lines(),
                juce::StringArray ("online preset list from " + server.url() + " refused: too many elements; read as not well formed."));
        }
    }
    // The fetcher's bound must stay below safe_xml::kMaxParts, so the test above exercises the
    // fetcher's own, tighter bound.
    static_assert (PresetFetcher::kMaxReplyParts < safe_xml::kMaxParts);
}

// A trickle passes the client's low-speed limit for ever and a stalled server holds the
// connection until the test ends, so each of these fetches ends only by what it tests; a
// large read piece waits far longer than the test for a trickle to fill it.
TEST (PresetDownload, CancelEndsAFetchWhileItConnectsOrReads)
{
    TestHttpServer::Reply stall, trickle;
    // A stalled server sends no head; a trickling one sends its body slowly, without end.
    stall.stall = true;
    trickle.trickle = true;
    for (const auto& reply : { stall, trickle })
    {
        SCOPED_TRACE (reply.stall ? "stalled before the head" : "trickling the body");
        TestHttpServer server (reply);
        PresetFetcher fetcher;
        // 1000 * 1000 ms is far past kHungTest's 120 s, so only cancel() can end these fetches.
        fetcher.overallDeadlineMs = 1000 * 1000;
        // The same server twice: any attempt made after the cancel would show up as a second
        // request at the check below.
        FetchOnThread fetch ([&] { return fetcher.FetchOnlineXml (kEnglishPath, { ServerAt (server), ServerAt (server) }); });
        // Waits until the request has arrived, so the cancel lands while the fetch connects or
        // reads.
        ASSERT_TRUE (PollUntil ([&] { return ! server.requests().empty(); }));

        // Captures only from here on, so the check covers what the cancel logs.
        CapturedLog log;
        fetcher.cancel();
        ASSERT_TRUE (fetch.ended());
        EXPECT_EQ (fetch.result.get(), nullptr);
        EXPECT_EQ (server.requests().size(), 1u);                                 // a cancelled fetch asks no further server
        EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n"); // a stop is no failure
    }
}

TEST (PresetDownload, AFirstServerPastItsHalfOfTheDeadlineLeavesTheSecondItsTurn)
{
    TestHttpServer::Reply trickle;
    trickle.trickle = true;
    TestHttpServer first (trickle), second ({ 200, ValidList ("Second") });
    PresetFetcher fetcher;
    // With 1000 ms overall, the first server's half is 500 ms, after which the second is asked.
    fetcher.overallDeadlineMs = 1000;
    FetchOnThread fetch ([&] { return fetcher.FetchOnlineXml (kEnglishPath, { ServerAt (first), ServerAt (second) }); });
    ASSERT_TRUE (fetch.ended());
    const auto root = fetch.result.get();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getChildElement (0)->getAttributeValue (0), "Second");
    // The first server was asked once before its share ran out.
    EXPECT_EQ (first.requests().size(), 1u);
}

TEST (PresetDownload, TwoSlowServersShareOneDeadlineAndEachLogsOneLine)
{
    // Both send for ever; the fetch ends by the one deadline. How far each got before its
    // share of it passed is the machine's affair: each server was asked at most once and
    // logged at most one line, in order.
    TestHttpServer::Reply trickle;
    trickle.trickle = true;
    TestHttpServer first (trickle), second (trickle);
    CapturedLog log;
    PresetFetcher fetcher;
    // 400 ms split between the two; both trickle, so the deadline ends the fetch.
    fetcher.overallDeadlineMs = 400;
    FetchOnThread fetch ([&] { return fetcher.FetchOnlineXml (kEnglishPath, { ServerAt (first), ServerAt (second) }); });
    ASSERT_TRUE (fetch.ended());
    EXPECT_EQ (fetch.result.get(), nullptr);
    // At most once each: the second may never be reached before the deadline passes.
    EXPECT_LE (first.requests().size(), 1u);
    EXPECT_LE (second.requests().size(), 1u);
    const juce::StringArray lines ("online preset list from " + first.url() + ": no whole reply before the deadline",
                                   "online preset list from " + second.url() + ": no whole reply before the deadline");
    const auto logged = log.lines();
    // One or two lines, matched in order, so a single line must be the first server's.
    ASSERT_FALSE (logged.isEmpty());
    ASSERT_LE (logged.size(), 2);
    for (int i = 0; i < logged.size(); ++i)
        EXPECT_EQ (logged[i], lines[i]);
}

TEST (PresetDownload, EachFailedFetchLogsOneLineSayingWhy)
{
    TestHttpServer::Reply trickle;
    trickle.trickle = true;
    std::string oversized = ValidList();
    // Inserts kMaxBodyBytes blanks near the end, so the body is longer than the cap by the whole
    // list's length.
    oversized.insert (oversized.size() - 22, std::string (PresetFetcher::kMaxBodyBytes, ' '));
    struct Case
    {
        const char* what;
        TestHttpServer::Reply reply;
        juce::String line; // after "online preset list from <url>"
    };
    // The cap's case stands for every body past it: the fetch stops reading there.
    const Case cases[] = {
        { "an error status", { 404, ValidList() }, ": status 404" },
        { "an empty body", { 200, "\r\n" }, ": an empty reply" },
        { "a body past the cap",
          { 200, oversized, 1 << 20 },
          ": a reply larger than " + juce::String ((juce::int64) PresetFetcher::kMaxBodyBytes) + " bytes" },
        { "the deadline", trickle, ": no whole reply before the deadline" },
        { "a byte-order mark and line ends only", { 200, "\xEF\xBB\xBF\r\n" }, ": an empty reply" },
        // The guard's own line is the one line.
        { "refused by the guard", { 200, "<effect_d8ido_list>" }, " refused: cut off inside an element; read as not well formed." },
    };
    for (const auto& c : cases)
    {
        // A fresh server and log for each case, so each one's single line stands alone.
        TestHttpServer server (c.reply);
        CapturedLog log;
        PresetFetcher fetcher;
        // Only the deadline's own case meets it; the others end long before it.
        fetcher.overallDeadlineMs = c.reply.trickle ? 300 : PresetFetcher::kDeadlineMs;
        EXPECT_EQ (fetcher.FetchXmlFromHost (kEnglishPath, ServerAt (server)), nullptr) << c.what;
        // Exactly one line: the prefix, then the case's reason. In the guard's case its line takes
        // the place of the fetcher's.
        EXPECT_EQ (log.lines(), juce::StringArray ("online preset list from " + server.url() + c.line)) << c.what;
    }

    // Nothing listens: no answer at all.
    const auto refused = RefusedServer();
    CapturedLog log;
    PresetFetcher fetcher;
    EXPECT_EQ (fetcher.FetchXmlFromHost (kEnglishPath, refused), nullptr);
    // With no connection there is no status, so the line names the server by scheme and host and
    // says "no answer".
    EXPECT_EQ (log.lines(), juce::StringArray ("online preset list from http://" + refused.host + ": no answer"));
}

TEST (PresetDownload, SelfSignedCertificateIsRefused)
{
    // The TLS server is a Python script using a certificate made by openssl; the test skips
    // without both.
    const juce::File python ("/usr/bin/python3"), openssl ("/usr/bin/openssl");
    if (! python.existsAsFile() || ! openssl.existsAsFile())
        GTEST_SKIP() << "python3 and openssl are needed for the TLS server";

    // The temporary file provides a unique path, which is then made into a directory.
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    folder.createDirectory();
    const auto key = folder.getChildFile ("key.pem"), cert = folder.getChildFile ("cert.pem");
    juce::ChildProcess makeCert;
    // A self-signed certificate whose subject and alternative name match the host the fetch asks,
    // so the refusal can only come from its signer.
    ASSERT_TRUE (makeCert.start (juce::StringArray { openssl.getFullPathName(),
                                                     "req",
                                                     "-x509",
                                                     "-newkey",
                                                     "rsa:2048",
                                                     "-nodes",
                                                     "-keyout",
                                                     key.getFullPathName(),
                                                     "-out",
                                                     cert.getFullPathName(),
                                                     "-days",
                                                     "1",
                                                     "-subj",
                                                     "/CN=127.0.0.1",
                                                     "-addext",
                                                     "subjectAltName=IP:127.0.0.1" }));
    makeCert.waitForProcessToFinish (30000);
    // Success is judged by the certificate file existing, not by the process's exit code.
    ASSERT_TRUE (cert.existsAsFile());

    folder.getChildFile ("OlvanqUploadFile/D8Ido").createDirectory();
    const auto list = ValidList ("Secure");
    // Laid out so the served path matches kEnglishPath. If the certificate were accepted, the
    // result would be named "Secure".
    folder.getChildFile ("OlvanqUploadFile/D8Ido/list_qd4_en.xml").replaceWithData (list.data(), list.size());
    // Serves the folder over TLS on a free port, prints the port, then handles at most two
    // requests, waiting up to 20 s for each.
    const juce::String script = "import http.server, ssl, sys, functools\n"
                                "h = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
                                "s = http.server.HTTPServer(('127.0.0.1', 0), h)\n"
                                "c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); c.load_cert_chain(sys.argv[2], sys.argv[3])\n"
                                "s.socket = c.wrap_socket(s.socket, server_side=True)\n"
                                "print(s.server_address[1], flush=True)\n"
                                "s.timeout = 20; s.handle_request(); s.handle_request()\n";
    juce::ChildProcess tls;
    ASSERT_TRUE (tls.start (juce::StringArray { python.getFullPathName(),
                                                "-c",
                                                script,
                                                folder.getFullPathName(),
                                                cert.getFullPathName(),
                                                key.getFullPathName() },
                            juce::ChildProcess::wantStdOut));
    juce::String portLine;
    char c;
    // Reads the script's output one byte at a time, up to the newline after the port.
    while (tls.readProcessOutput (&c, 1) == 1 && c != '\n')
        portLine += c;
    ASSERT_GT (portLine.getIntValue(), 0);

    TestHttpServer plain ({ 200, ValidList ("Plain") });
    PresetFetcher fetcher;
    // The first entry is the TLS server, the second the plain one.
    const auto root = fetcher.FetchOnlineXml (kEnglishPath, { { "https", "127.0.0.1:" + portLine.trim() }, ServerAt (plain) });
    ASSERT_NE (root, nullptr);
    // "Plain", with exactly one request to the plain server, shows the TLS server was refused and
    // the fetch fell back.
    EXPECT_EQ (root->getChildElement (0)->getAttributeValue (0), "Plain");
    EXPECT_EQ (plain.requests().size(), 1u);
    // The script may still be waiting on its second handle_request, so it is killed.
    tls.kill();
}

TEST (PresetDownload, ServersFromUrls)
{
    PresetServers servers;
    // Two URLs separated by a comma, with a blank allowed after it.
    ASSERT_TRUE (PresetServers::FromUrls ("http://127.0.0.1:8080, https://example.test", servers));
    EXPECT_EQ (servers.first.scheme, "http");
    EXPECT_EQ (servers.first.host, "127.0.0.1:8080");
    EXPECT_EQ (servers.second.scheme, "https");
    EXPECT_EQ (servers.second.host, "example.test");
    // Language 0's path lacks the "_en" of kEnglishPath, and the Host query parameter repeats host
    // and port.
    EXPECT_EQ (OnlineDocumentUrl (servers.first, OnlineDocumentPath (0)).toString (true),
               "http://127.0.0.1:8080/OlvanqUploadFile/D8Ido/list_qd4.xml?Host=127.0.0.1%3A8080");

    // Refused: empty input, a single URL, a scheme other than http or https, a path after the
    // host, no scheme, and more than two URLs.
    for (const char* bad : { "", "http://a", "ftp://a,http://b", "http://a/path,http://b", "a,b", "http://a,http://b,http://c" })
        EXPECT_FALSE (PresetServers::FromUrls (bad, servers)) << bad;

    const auto shipped = PresetServers::Defaults();
    // The default servers both use https.
    EXPECT_EQ (shipped.first.scheme, "https");
    EXPECT_EQ (shipped.second.scheme, "https");
}
