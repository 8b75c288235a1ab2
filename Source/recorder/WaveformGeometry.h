#pragma once

#include <optional>

// The arithmetic of the waveform views, apart from any component so it can be checked
// on its own. An empty or reversed range (end <= start) has no cursor and no seek.

/** Seconds the live view spans for a take of this length: at least 30, so a short take
    grows from the left edge and a long one is squeezed to fit. */
double LiveViewSpanSeconds (double takeLengthSeconds);

/** Left edge of the 1.5-pixel play cursor centred on the position, or none for an empty range. */
std::optional<float> CursorLeft (double positionSeconds, double rangeStart, double rangeEnd, float viewWidth);

/** Playback position for a click at x, never below 0; none for an empty range or view. */
std::optional<double> SeekSeconds (float x, float viewWidth, double rangeStart, double rangeEnd);
