#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** The one way the panel loads its pictures: by their name under the language's UI
    folder (PictureFolder.h), as the picture list spells it (a doubled separator is harmless).

    A name missing from the list is a programming error: it is logged and asserts in
    debug builds, and gives an empty image. A listed picture whose file is missing also
    gives an empty image, so the control draws nothing there.

    The file is not decoded here: the image has the listed size at once and its pixels
    are read from the file the first time something draws it, so the window can show
    before the pictures of pages nobody has opened are decoded. Decoded pictures are kept
    until the framework shuts down. */
juce::Image LoadPicture (const juce::String& relativeName);

/** Starts decoding these pictures from LoadPicture on worker threads, the largest first,
    so that a frame about to draw them finds them ready. Whoever draws one first while a
    worker decodes it waits for that decoding instead of starting another; one no worker
    has reached yet is decoded by whoever draws it. Other images are left alone. Message
    thread only. */
void DecodeAhead (juce::Array<juce::Image> pictures);

/** Tests see every name asked for, listed or not, on the thread that asked; an empty
    function stops it. */
void ObservePictureRequestsForTesting (std::function<void (const juce::String& relativeName)> observer);
