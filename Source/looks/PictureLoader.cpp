#include "looks/PictureLoader.h"

#include "looks/PictureFolder.h"
#include "pictures/PictureManifest.h"

#include <unordered_map>

namespace
{
/** Pixels decoded from a picture file the first time anyone reads or draws them. */
class PixelsOnFirstUse : public juce::ImagePixelData
{
public:
    PixelsOnFirstUse (const juce::File& fileToDecode, juce::Image::PixelFormat format, int w, int h)
        : ImagePixelData (format, w, h), file (fileToDecode)
    {}

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        return decoded().getPixelData()->createLowLevelContext();
    }

    Ptr clone() override { return decoded().getPixelData()->clone(); }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData (juce::Image::BitmapData& data, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        decoded().getPixelData()->initialiseBitmapData (data, x, y, mode);
    }

private:
    const juce::Image& decoded()
    {
        if (! pixels.isValid())
        {
            pixels = juce::ImageFileFormat::loadFrom (file);

            // The size and format were promised before decoding; a file that breaks the
            // promise still gives pixels of that shape, and says so.
            if (pixels.getWidth() != width || pixels.getHeight() != height)
            {
                juce::Logger::writeToLog ("Picture " + file.getFullPathName() + " is unreadable or not " + juce::String (width) + "x"
                                          + juce::String (height) + "; drawn empty");
                pixels = juce::Image (pixelFormat, width, height, true, juce::SoftwareImageType());
            }
            else if (pixels.getFormat() != pixelFormat)
            {
                pixels = pixels.convertedToFormat (pixelFormat);
            }
        }
        return pixels;
    }

    const juce::File file;
    juce::Image pixels;
};

/** Every picture handed out, by file, so each file is decoded once. */
class PictureStore : private juce::DeletedAtShutdown
{
public:
    ~PictureStore() override { clearSingletonInstance(); }

    juce::Image get (const juce::String& path, const pictures::PictureSpec& picture)
    {
        const auto known = images.find (path);
        if (known != images.end())
            return known->second;

        // The path is built from the absolute resources folder, so it needs no parsing.
        const auto file = juce::File::createFileWithoutCheckingPath (path);
        if (! file.existsAsFile())
            return {};

        // The maker writes photographs as JPEG (no alpha) and everything else as PNG with alpha.
        const auto format = pictures::IsJpeg (picture) ? juce::Image::RGB : juce::Image::ARGB;
        juce::Image image (new PixelsOnFirstUse (file, format, picture.width, picture.height));
        images.emplace (path, image);
        return image;
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (PictureStore)

private:
    struct PathHash
    {
        size_t operator() (const juce::String& path) const noexcept { return (size_t) path.hash(); }
    };

    // Asked about a hundred times while the window is built, so hashed rather than sorted.
    std::unordered_map<juce::String, juce::Image, PathHash> images;
};

JUCE_IMPLEMENT_SINGLETON (PictureStore)
} // namespace

juce::Image LoadPicture (const juce::String& relativeName)
{
    const auto name = relativeName.trimCharactersAtStart ("/");
    const auto* picture = pictures::FindPicture (name.toStdString());
    if (picture == nullptr)
    {
        juce::Logger::writeToLog ("No picture named \"" + relativeName + "\" in the picture list");
        jassertfalse;
        return {};
    }

    const auto folder = PictureFolder();
    if (folder.isEmpty())
    {
        juce::Logger::writeToLog ("No picture folder set; \"" + relativeName + "\" drawn empty");
        jassertfalse;
        return {};
    }

    // The list's own spelling of the name, so "a//b.png" and "a/b.png" are one picture.
    return PictureStore::getInstance()->get (folder + juce::String (picture->path), *picture);
}
