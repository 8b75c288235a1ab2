#include "looks/PictureLoader.h"

#include "looks/PictureFolder.h"
#include "pictures/PictureManifest.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace
{
/** Pixels decoded from a picture file the first time anyone reads or draws them, or
    ahead of that on a worker thread. */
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

    /** The pixels, decoded on the first call. A call while another thread decodes them
        waits for that decoding rather than starting its own. */
    const juce::Image& decoded()
    {
        std::call_once (decodedOnce, [this] { decode(); });
        return pixels;
    }

private:
    void decode()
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

    const juce::File file;
    std::once_flag decodedOnce;
    juce::Image pixels;
};

/** The threads that decode pictures ahead of their first drawing, kept until shutdown. */
class DecodeWorkers : private juce::DeletedAtShutdown
{
public:
    ~DecodeWorkers() override { clearSingletonInstance(); }

    void add (const juce::Image& picture, PixelsOnFirstUse& pixels)
    {
        // The job holds the picture, so its pixels outlive the job.
        pool.addJob ([picture, &pixels] { pixels.decoded(); });
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (DecodeWorkers)

private:
    // The message thread keeps one core for building the window.
    juce::ThreadPool pool { juce::jlimit (1, 4, juce::SystemStats::getNumCpus() - 1) };
};

JUCE_IMPLEMENT_SINGLETON (DecodeWorkers)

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

std::function<void (const juce::String&)>& requestObserver()
{
    static std::function<void (const juce::String&)> observer;
    return observer;
}
} // namespace

void DecodeAhead (juce::Array<juce::Image> pictures)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The largest first: the frame waits for the slowest of them.
    std::stable_sort (pictures.begin(), pictures.end(), [] (const juce::Image& a, const juce::Image& b) {
        return a.getWidth() * a.getHeight() > b.getWidth() * b.getHeight();
    });

    for (const auto& picture : pictures)
        if (auto* pixels = dynamic_cast<PixelsOnFirstUse*> (picture.getPixelData()))
            DecodeWorkers::getInstance()->add (picture, *pixels);
}

void ObservePictureRequestsForTesting (std::function<void (const juce::String&)> observer) { requestObserver() = std::move (observer); }

juce::Image LoadPicture (const juce::String& relativeName)
{
    if (requestObserver())
        requestObserver() (relativeName);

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
