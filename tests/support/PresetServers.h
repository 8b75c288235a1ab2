#pragma once

// The preset servers as the preset tests name them: one of the test's own HTTP servers,
// or an address where nothing listens.
#include "TestHttpServer.h"
#include "presets/PresetDownload.h"

inline presets::PresetServer ServerAt (const TestHttpServer& server) { return { "http", server.host() }; }

/** A port that was just bound and released: connecting to it is refused. */
inline presets::PresetServer RefusedServer()
{
    juce::StreamingSocket socket;
    socket.createListener (0, "127.0.0.1");
    const int port = socket.getBoundPort();
    socket.close();
    return { "http", "127.0.0.1:" + juce::String (port) };
}
