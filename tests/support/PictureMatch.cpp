#include "PictureMatch.h"

#include "pictures/PictureManifest.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

namespace picture_match
{
namespace
{
// Same decoder, same pixels: the tolerance only absorbs rounding in the screen's path.
constexpr int channelTolerance = 1;

// A picture's pixel and the screen's there: an opaque pixel shows as it is; one partly
// transparent shows its own colour, scaled by its alpha, plus some of whatever lies
// beneath, so the screen is at least the scaled colour and at most that plus the rest.
bool Differs (std::uint32_t own, std::uint32_t seen)
{
    const int alpha = static_cast<int> (own >> 24);
    const int slack = alpha == 255 ? channelTolerance : channelTolerance + 2; // premultiplying rounds
    for (int shift : { 16, 8, 0 })
    {
        const int scaled = static_cast<int> ((own >> shift) & 0xff) * alpha / 255;
        const int shown = static_cast<int> ((seen >> shift) & 0xff);
        if (shown < scaled - slack || shown > scaled + (255 - alpha) + slack)
            return true;
    }
    return false;
}

// Faint edge pixels say too little about what lies beneath to count.
bool Counts (std::uint32_t own) { return (own >> 24) >= 96; }
} // namespace

Pixels::Pixels (const juce::Image& image) : width (image.getWidth()), height (image.getHeight())
{
    // Read straight from the bitmap: a screenshot has two million pixels, and a probe
    // reads several hundred pictures.
    argb.resize (static_cast<size_t> (width * height));
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    auto out = argb.begin();
    for (int y = 0; y < height; ++y)
    {
        const auto* pixel = data.getLinePointer (y);
        for (int x = 0; x < width; ++x, pixel += data.pixelStride)
        {
            if (data.pixelFormat == juce::Image::RGB)
            {
                *out++ = reinterpret_cast<const juce::PixelRGB*> (pixel)->getInARGBMaskOrder();
            }
            else if (data.pixelFormat == juce::Image::ARGB)
            {
                auto p = *reinterpret_cast<const juce::PixelARGB*> (pixel);
                p.unpremultiply();
                *out++ = p.getInARGBMaskOrder();
            }
            else
            {
                *out++ = static_cast<std::uint32_t> (*pixel) << 24;
            }
        }
    }
}

int CountedPixels (const Pixels& pixels) { return static_cast<int> (std::count_if (pixels.argb.begin(), pixels.argb.end(), Counts)); }

std::vector<Candidate> LoadCandidates (const juce::File& uiDir, const std::vector<int>& languages, const std::string& prefix)
{
    struct Job
    {
        const pictures::PictureSpec* picture;
        int language;
        juce::File file;
        std::optional<Candidate> loaded;
    };
    std::vector<Job> jobs;
    for (int language : languages)
        for (const auto& p : pictures::AllPictures())
            if (p.path.rfind (prefix, 0) == 0)
                jobs.push_back ({ &p, language, uiDir.getChildFile (pictures::LanguageFolder (language)).getChildFile (p.path), {} });

    // Decoding several hundred files is most of a probe's time; the files are independent.
    std::atomic<size_t> next { 0 };
    const auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
        {
            auto& job = jobs[i];
            auto image = juce::ImageFileFormat::loadFrom (job.file);
            if (! image.isValid())
                continue;
            Pixels pixels (image);
            const auto counted = CountedPixels (pixels);
            job.loaded = Candidate { job.picture->path, job.language, std::move (image), std::move (pixels), counted };
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < juce::jlimit (1u, 4u, std::thread::hardware_concurrency()); ++t)
        workers.emplace_back (work);
    work();
    for (auto& w : workers)
        w.join();

    std::vector<Candidate> out;
    for (auto& job : jobs)
        if (job.loaded)
            out.push_back (std::move (*job.loaded));
    return out;
}

double Mismatch (const Pixels& image, juce::Point<int> corner, const Candidate& candidate, double giveUpAbove)
{
    const auto& own = candidate.pixels;
    if (candidate.countedPixels == 0 || corner.x < 0 || corner.y < 0 || corner.x + own.width > image.width
        || corner.y + own.height > image.height)
        return 1.0;

    const auto limit = static_cast<int> (giveUpAbove * candidate.countedPixels);
    int differing = 0;
    for (int y = 0; y < own.height; ++y)
        for (int x = 0; x < own.width; ++x)
        {
            const auto c = own.at (x, y);
            if (Counts (c) && Differs (c, image.at (corner.x + x, corner.y + y)) && ++differing > limit)
                return 1.0;
        }
    return static_cast<double> (differing) / candidate.countedPixels;
}

double Mismatch (const juce::Image& image, juce::Point<int> corner, const Candidate& candidate)
{
    return Mismatch (Pixels (image), corner, candidate);
}

const Candidate* BestAt (const juce::Image& image, juce::Point<int> corner, const std::vector<Candidate>& candidates, double maxMismatch)
{
    return BestAt (Pixels (image), corner, candidates, maxMismatch);
}

const Candidate* BestAt (const Pixels& image, juce::Point<int> corner, const std::vector<Candidate>& candidates, double maxMismatch)
{
    constexpr double same = 1e-9;
    const auto bestWithin = [&] (double limit) {
        const Candidate* best = nullptr;
        double bestMismatch = limit;
        for (const auto& c : candidates)
        {
            const double m = Mismatch (image, corner, c, best != nullptr ? bestMismatch + same : limit);
            if (m > limit)
                continue;
            if (best == nullptr || m < bestMismatch - same || (m <= bestMismatch + same && c.countedPixels > best->countedPixels))
            {
                best = &c;
                bestMismatch = m;
            }
        }
        return best;
    };

    // Most places show one picture whole: looking for a near-exact match first lets every
    // wrong picture give up at its first few differing pixels.
    constexpr double nearExact = 0.05;
    const auto* best = bestWithin (std::min (nearExact, maxMismatch));
    if (best == nullptr && maxMismatch > nearExact)
        best = bestWithin (maxMismatch);
    return best;
}

std::vector<Found> FindAll (const juce::Image& picture, const std::vector<Candidate>& candidates, double maxMismatch)
{
    const Pixels image (picture);
    std::map<std::string, Found> found;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (const auto* best = BestAt (image, { x, y }, candidates, maxMismatch))
            {
                const double m = Mismatch (image, { x, y }, *best);
                auto& f = found[best->path];
                if (f.path.empty() || m < f.mismatch)
                    f = { best->path, { x, y }, m };
            }

    // A control's states have one size and one shows at a time: where two of them were
    // found overlapping, the weaker is the better one seen a little off its place.
    std::vector<Found> sorted;
    for (auto& entry : found)
        sorted.push_back (entry.second);
    std::sort (sorted.begin(), sorted.end(), [] (const Found& a, const Found& b) { return a.mismatch < b.mismatch; });
    const auto bounds = [&] (const Found& f) {
        for (const auto& c : candidates)
            if (c.path == f.path)
                return c.image.getBounds() + f.corner;
        return juce::Rectangle<int>();
    };
    std::vector<Found> out;
    for (const auto& f : sorted)
    {
        const auto area = bounds (f);
        const bool shadow = std::any_of (out.begin(), out.end(), [&] (const Found& kept) {
            const auto keptArea = bounds (kept);
            return keptArea.getWidth() == area.getWidth() && keptArea.getHeight() == area.getHeight() && keptArea.intersects (area);
        });
        if (! shadow)
            out.push_back (f);
    }
    return out;
}
} // namespace picture_match
