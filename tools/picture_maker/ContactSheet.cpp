/*
 * Builds one overview image of every picture in the manifest, read from a language folder. A first
 * pass loads each picture and gives it a cell in rows that fill from left to right and wrap at the
 * sheet's width; a second pass paints the cells and writes each picture's path under it. A picture
 * whose loaded size differs from its spec gets an orange frame; one that fails to load gets a red
 * frame.
 */
#include "ContactSheet.h"
#include "Style.h"

#include "pictures/PictureManifest.h"

namespace
{
constexpr int kSheetWidth = 1440;
constexpr int kGap = 10;
constexpr int kLabelHeight = 14;

struct Cell
{
    const pictures::PictureSpec* picture;
    juce::Image image;
    juce::Rectangle<int> area;
};
} // namespace

juce::Image makeContactSheet (const juce::File& languageDir)
{
    std::vector<Cell> cells;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const auto& p : pictures::AllPictures())
    {
        Cell cell { &p, juce::ImageFileFormat::loadFrom (languageDir.getChildFile (p.path)), {} };
        // A cell is at least 90 px wide so the path caption has room under narrow pictures, and 14
        // px taller than its picture for that caption.
        const int w = juce::jmax (p.width, 90), h = p.height + kLabelHeight;
        // Wraps when the cell and the gap after it would pass the sheet's width: at x 1300 a cell
        // 200 px wide needs 1510, so it starts a new row.
        if (x + w + kGap > kSheetWidth)
        {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        cell.area = { x, y, w, h };
        x += w + kGap;
        rowHeight = juce::jmax (rowHeight, h);
        cells.push_back (cell);
    }

    // The height only follows from the laid-out rows, so the sheet is made after the layout.
    juce::Image sheet (juce::Image::RGB, kSheetWidth, y + rowHeight + kGap, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff3b3f46)); // mid grey, so dark pictures and transparency both show
    for (const auto& cell : cells)
    {
        const auto& p = *cell.picture;
        // The picture is drawn at its spec size, not the cell's, so a frame marks exactly where
        // the picture should be.
        const juce::Rectangle<int> slot (cell.area.getX(), cell.area.getY(), p.width, p.height);
        if (cell.image.isValid())
        {
            g.drawImageAt (cell.image, slot.getX(), slot.getY());
            if (cell.image.getWidth() != p.width || cell.image.getHeight() != p.height)
            {
                g.setColour (juce::Colours::orange);
                g.drawRect (slot, 2);
            }
        }
        else
        {
            g.setColour (juce::Colours::red);
            g.drawRect (slot, 2);
        }
        g.setColour (juce::Colour (0xffc8ccd2));
        g.setFont (style::captionFont (11.0f));
        g.drawText (juce::String (p.path),
                    cell.area.getX(),
                    slot.getBottom() + 1,
                    cell.area.getWidth() + kGap,
                    kLabelHeight - 1,
                    juce::Justification::centredLeft,
                    true);
    }
    return sheet;
}
