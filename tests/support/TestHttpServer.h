#pragma once

// A plain HTTP server on 127.0.0.1 in the test's own process: it records each request's
// head and answers with a scripted status and a chunked body, or stalls.
#include <juce_core/juce_core.h>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <string>
#include <vector>

class TestHttpServer : private juce::Thread
{
public:
    struct Reply
    {
        int status = 200;
        std::string body;
        std::size_t chunkSize = 1000;
        bool stall = false;   // accept, read the request, then send nothing
        bool trickle = false; // send the head, then one blank every 5 ms, without end
    };

    explicit TestHttpServer (Reply replyToSend) : juce::Thread ("test http server"), reply (std::move (replyToSend))
    {
        // A client that stops reading and hangs up (a fetch past its size cap) must end a
        // send with an error, not end the test program with SIGPIPE.
        std::signal (SIGPIPE, SIG_IGN);
        listener.createListener (0, "127.0.0.1");
        startThread();
    }

    ~TestHttpServer() override
    {
        signalThreadShouldExit();
        listener.close();
        stopThread (5000);
    }

    int port() const { return listener.getBoundPort(); }
    juce::String host() const { return "127.0.0.1:" + juce::String (port()); }
    juce::String url() const { return "http://" + host(); }

    std::vector<std::string> requests() const
    {
        std::lock_guard<std::mutex> lock (mutex);
        return heads;
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr)
                return;
            serve (*client);
        }
    }

    void serve (juce::StreamingSocket& client)
    {
        std::string head;
        char c;
        while (head.find ("\r\n\r\n") == std::string::npos && head.size() < 65536)
        {
            if (client.waitUntilReady (true, 2000) != 1 || client.read (&c, 1, false) != 1)
                return;
            head.push_back (c);
        }
        {
            std::lock_guard<std::mutex> lock (mutex);
            heads.push_back (head);
        }

        if (reply.stall)
        {
            while (! threadShouldExit())
                wait (50);
            return;
        }

        std::string out = "HTTP/1.1 " + std::to_string (reply.status) + " Scripted\r\n"
                          + "Content-Type: text/xml\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        if (reply.trickle)
        {
            client.write (out.data(), (int) out.size());
            while (! threadShouldExit() && client.write ("1\r\n \r\n", 6) == 6)
                wait (5);
            return;
        }
        for (std::size_t at = 0; at < reply.body.size(); at += reply.chunkSize)
        {
            const auto part = reply.body.substr (at, reply.chunkSize);
            out += juce::String::toHexString ((int) part.size()).toStdString() + "\r\n" + part + "\r\n";
        }
        out += "0\r\n\r\n";
        // One send may take only part of a large body. A client may take seconds to make
        // room for the next part (JUCE's stream copies its buffer along at every small
        // read, which a sanitized build makes slow), so the server waits up to 30 s for it,
        // in short steps that also see a stop request.
        for (std::size_t sent = 0; sent < out.size() && ! threadShouldExit();)
        {
            int waitedMs = 0;
            while (client.waitUntilReady (false, 100) != 1)
                if (threadShouldExit() || (waitedMs += 100) >= 30000)
                    return;
            const int n = client.write (out.data() + sent, (int) std::min<std::size_t> (out.size() - sent, 1 << 16));
            if (n <= 0)
                return;
            sent += (std::size_t) n;
        }
    }

    juce::StreamingSocket listener;
    Reply reply;
    mutable std::mutex mutex;
    std::vector<std::string> heads;
};
