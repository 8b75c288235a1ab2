/*
 * Converts between seconds and pixel positions for the waveform views.
 */
#include "recorder/WaveformGeometry.h"

#include <algorithm>

double LiveViewSpanSeconds (double takeLengthSeconds) { return std::max (takeLengthSeconds, 30.0); }

std::optional<float> CursorLeft (double positionSeconds, double rangeStart, double rangeEnd, float viewWidth)
{
    const auto span = rangeEnd - rangeStart;

    // Written negated so that a NaN span also gives no cursor.
    if (! (span > 0.0))
        return std::nullopt;

    // Subtracting 0.75 centres the 1.5-pixel cursor: 5 s in a 0–10 s range on a 200-pixel view
    // gives 99.25.
    return (float) (viewWidth * (positionSeconds - rangeStart) / span) - 0.75f;
}

std::optional<double> SeekSeconds (float x, float viewWidth, double rangeStart, double rangeEnd)
{
    const auto span = rangeEnd - rangeStart;

    if (! (span > 0.0) || ! (viewWidth > 0.0f))
        return std::nullopt;

    return std::max (0.0, rangeStart + (double) (x / viewWidth) * span);
}
