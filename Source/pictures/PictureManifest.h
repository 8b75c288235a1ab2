#pragma once

#include <string>
#include <vector>

// The one list of every picture the panel draws. The picture maker draws from it, the
// code that loads pictures names files from it, and the tests check the built folders
// against it. Plain C++ so the list can be read without the GUI framework.
namespace pictures
{

/** What a picture shows; the maker has one drawing routine per kind. */
enum class Kind
{
    TitleBar,
    WideSwitch,      // the title bar's narrow/wide switch
    PanelBackground, // left column and the pad column
    StripBackground, // the device-control strip
    PageBackground,  // one of the six pages
    StatusLine,      // connection state text
    Device,          // the microphone
    Battery,
    Wireless,      // transmitter and receiver state
    CaptionButton, // a button face with a caption
    IconButton,    // a button face with an icon and a caption (navigation, modes, transport)
    Swatch,        // a light colour
    Toggle,        // a small slide switch
    Speaker,       // the mute button
    Track,
    Thumb,
    ComboFace,
    TileFace, // the pad's effect tiles, text drawn by the look
    TileDelete,
    TileMenu
};

/** How the control looks in the state this picture stands for. */
enum class Face
{
    Plain, // a single picture with no state
    Disabled,
    Rest,
    Hover,
    On,
    Pressed
};

/** Symbols the maker can draw on buttons and pages. */
enum class Icon
{
    None,
    Modes,
    Record,
    Light,
    Equaliser,
    Presets,
    About, // navigation
    Preset,
    Game,
    Broadcast,
    Conference,
    Sing,
    Custom, // voice modes
    LightOff,
    LightOn,
    Breath,
    Cycle, // light modes
    Rec,
    Stop,
    Pause,
    Resume,
    Play,
    Save, // recorder transport
    Refresh,
    Import
};

struct PictureSpec
{
    std::string path; // relative to ui/<language>/, e.g. "PANEL/title1.jpg"
    int width = 0;
    int height = 0;
    Kind kind = Kind::CaptionButton;
    Face face = Face::Plain;
    Icon icon = Icon::None;
    std::string captionEn; // UTF-8
    std::string captionCn; // UTF-8
    int detail = 0;        // battery level, swatch colour (0xRRGGBB), orientation of tracks (1 vertical)
};

enum Language
{
    Chinese = 0,
    English = 1
};

/** "qdcn" or "qden". */
const char* LanguageFolder (int language);

const std::vector<PictureSpec>& AllPictures();

/** Looks a picture up by its relative path; doubled separators are ignored, as the file
    system ignores them. Null when the panel draws no such picture. */
const PictureSpec* FindPicture (const std::string& relativePath);

bool IsJpeg (const PictureSpec& picture);

} // namespace pictures
