#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pictures a component would draw if it were painted now, with its visible children,
    in the order it would draw them, each once. The component paints into a context that
    draws nothing and only notes the images; a picture clipped away entirely (outside its
    parent, or under an opaque sibling) is left out. Painting this way reads no pixels, so
    a picture not decoded yet stays so. Message thread only. */
juce::Array<juce::Image> PicturesDrawnBy (juce::Component& component);
