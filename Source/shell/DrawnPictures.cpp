/*
 * Collects the images a component would draw by painting it into a LowLevelGraphicsContext that
 * draws nothing. The context keeps only an integer origin and a clip list in the component's
 * pixels, which saveState and restoreState push and pop. drawImage notes an image when its bounds
 * still meet that clip and its pixel data is not in the list yet. PicturesDrawnBy builds the
 * context over the component's local bounds, paints through a Graphics on it and returns what was
 * noted.
 */
#include "shell/DrawnPictures.h"

#include <vector>

namespace
{
/** Keeps the clip of a software renderer, as rectangles in the component's own pixels,
    and the images drawn inside it. Only moves are followed: the panel has no rotated or
    scaled component, and under such a transform the noted set is only approximate. */
class PictureNotingContext final : public juce::LowLevelGraphicsContext
{
public:
    // The clip starts as the component's local bounds, so nothing painted outside them is ever
    // noted.
    explicit PictureNotingContext (juce::Rectangle<int> area) { state.clip = area; }

    juce::Array<juce::Image> pictures;

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> delta) override { state.origin += delta; }
    void addTransform (const juce::AffineTransform& t) override
    {
        // Rotations and scales change nothing here, so under them the origin and clip stay as they
        // were.
        if (t.isOnlyTranslation())
            state.origin += juce::Point<float> (t.getTranslationX(), t.getTranslationY()).roundToInt();
    }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }

    bool clipToRectangle (const juce::Rectangle<int>& r) override
    {
        state.clip.clipTo (r + state.origin);
        return ! state.clip.isEmpty();
    }
    bool clipToRectangleList (const juce::RectangleList<int>& list) override
    {
        auto moved = list;
        moved.offsetAll (state.origin);
        state.clip.clipTo (moved);
        return ! state.clip.isEmpty();
    }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override { state.clip.subtract (r + state.origin); }
    void clipToPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        // A path clip is reduced to its bounding box, so the noted set may include a picture the
        // path itself would hide.
        clipToRectangle (path.getBoundsTransformed (t).getSmallestIntegerContainer());
    }
    void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t) override
    {
        clipToRectangle (image.getBounds().toFloat().transformedBy (t).getSmallestIntegerContainer());
    }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return state.clip.intersects (r + state.origin); }
    juce::Rectangle<int> getClipBounds() const override { return state.clip.getBounds() - state.origin; }
    bool isClipEmpty() const override { return state.clip.isEmpty(); }

    void saveState() override { saved.push_back (state); }
    void restoreState() override
    {
        // A restore with no matching save is ignored instead of emptying the stack.
        if (saved.empty())
            return;
        state = saved.back();
        saved.pop_back();
    }
    // A layer acts as a save and restore pair, so clips set inside it end with the layer.
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }

    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>&) override {}
    void setFont (const juce::Font& newFont) override { font = newFont; }
    const juce::Font& getFont() override { return font; }
    void drawGlyph (int, const juce::AffineTransform&) override {}

    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        // Example: a 10x10 image moved by (5,5) gives the area (5,5,10,10); with the origin at
        // (20,0) it is tested against the clip at (25,5,10,10).
        const auto area = image.getBounds().toFloat().transformedBy (t).getSmallestIntegerContainer();
        if (! state.clip.intersects (area + state.origin))
            return;
        // Duplicates are found by their pixel-data object, so two Images sharing one buffer count
        // once, and the first draw fixes the order.
        for (const auto& known : pictures)
            if (known.getPixelData() == image.getPixelData())
                return;
        pictures.add (image);
    }

private:
    struct State
    {
        juce::Point<int> origin;
        juce::RectangleList<int> clip;
    };

    State state;
    std::vector<State> saved;
    juce::Font font;
};
} // namespace

juce::Array<juce::Image> PicturesDrawnBy (juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    PictureNotingContext context (component.getLocalBounds());
    {
        // The Graphics lives in its own scope, so it is gone before the context's pictures are
        // read.
        juce::Graphics g (context);
        component.paintEntireComponent (g, false);
    }
    return context.pictures;
}
