/*
 * Builds, once per process, the fixed table of every picture the panel draws, and answers lookups
 * against it by relative path. Builder appends entries in call order: add for a single picture,
 * states for a folder of numbered state pictures whose numbers StateEntries maps to faces, and
 * slider for a folder holding track and thumb pictures. AllPictures keeps the built list in a
 * function-local static. FindPicture indexes that same list by path on its first call, so the
 * index holds pointers into the list and both last until the process ends. Paths are compared
 * after doubled slashes are collapsed.
 */
#include "pictures/PictureManifest.h"

#include <unordered_map>

namespace pictures
{
namespace
{

// Which picture of a four-picture folder stands for which state depends on the look
// that draws the control.
enum class StateSet
{
    ModeButton, // 1 disabled, 2 off, 3 mouse over, 4 on
    HardSet,    // 1 disabled, 2 pressed, 3 at rest, 4 mouse over
    // Folders of this set have no picture 2, so StateEntries yields three entries for it and the
    // table lists three files per folder.
    FlatTile,   // 1 at rest (and disabled), 3 mouse over, 4 pressed; no 2
    ComboBox,   // 1 disabled, 2 at rest, 3 kept but never shown, 4 pressed
};

// One pairing of a file number with a face: number is the digit in the file name inside a state
// folder, and face is the state that file is listed under.
struct StateEntry
{
    int number;
    Face face;
};

// Built by value rather than assigned into an empty vector: GCC 12 at -O3 warns
// (falsely) about a null memmove inside std::vector's assignment.
std::vector<StateEntry> StateEntries (StateSet set)
{
    // Each case lists its pairings in ascending file number, so states() appends a folder's files
    // in that order; for example, ModeButton on "on/" gives on/1.png Disabled, on/2.png Rest,
    // on/3.png Hover and on/4.png On.
    switch (set)
    {
        case StateSet::ModeButton:
            return { { 1, Face::Disabled }, { 2, Face::Rest }, { 3, Face::Hover }, { 4, Face::On } };
        case StateSet::HardSet:
            return { { 1, Face::Disabled }, { 2, Face::Pressed }, { 3, Face::Rest }, { 4, Face::Hover } };
        case StateSet::FlatTile:
            return { { 1, Face::Rest }, { 3, Face::Hover }, { 4, Face::Pressed } };
        case StateSet::ComboBox:
            return { { 1, Face::Disabled }, { 2, Face::Rest }, { 3, Face::Hover }, { 4, Face::Pressed } };
    }
    // Reached only for a value outside the four enumerators; the empty list makes states() add
    // nothing.
    return {};
}

// Accumulates PictureSpec entries in the order they are added; buildList returns the vector once
// every folder is in.
struct Builder
{
    std::vector<PictureSpec> list;

    // Fills every field of a fresh PictureSpec and appends a copy. The returned reference points
    // into list, so a later add may invalidate it when the vector grows.
    PictureSpec& add (std::string path, int w, int h, Kind kind, Face face = Face::Plain, std::string en = {}, std::string cn = {},
                      Icon icon = Icon::None, int detail = 0)
    {
        PictureSpec p;
        p.path = std::move (path);
        p.width = w;
        p.height = h;
        p.kind = kind;
        p.face = face;
        p.icon = icon;
        p.captionEn = std::move (en);
        p.captionCn = std::move (cn);
        p.detail = detail;
        list.push_back (p);
        return list.back();
    }

    // Expands one state folder into one entry per StateEntries pairing, all sharing size, kind,
    // captions, icon and detail. The folder must end with its separator, because the number is
    // appended directly. For example, "pair/" with HardSet adds pair/1.png Disabled, pair/2.png
    // Pressed, pair/3.png Rest and pair/4.png Hover.
    void states (const std::string& folder, int w, int h, Kind kind, StateSet set, const std::string& en, const std::string& cn,
                 Icon icon = Icon::None, int detail = 0, const std::string& ext = ".png")
    {
        for (const auto& e : StateEntries (set))
            add (folder + std::to_string (e.number) + ext, w, h, kind, e.face, en, cn, icon, detail);
    }

    // Adds six entries for one slider folder. Two track faces, 1 disabled and 2 at rest, are sized
    // trackW by trackH. Four thumb faces, th1 to th4, are sized thumbW by thumbH. All six carry
    // the orientation in detail.
    void slider (const std::string& folder, int trackW, int trackH, int thumbW, int thumbH, bool vertical)
    {
        // detail is 1 for vertical and 0 for horizontal, and the thumb entries get it as well as
        // the tracks.
        const int orientation = vertical ? 1 : 0;
        add (folder + "1.png", trackW, trackH, Kind::Track, Face::Disabled, {}, {}, Icon::None, orientation);
        add (folder + "2.png", trackW, trackH, Kind::Track, Face::Rest, {}, {}, Icon::None, orientation);
        add (folder + "th1.png", thumbW, thumbH, Kind::Thumb, Face::Disabled, {}, {}, Icon::None, orientation);
        add (folder + "th2.png", thumbW, thumbH, Kind::Thumb, Face::Rest, {}, {}, Icon::None, orientation);
        add (folder + "th3.png", thumbW, thumbH, Kind::Thumb, Face::Hover, {}, {}, Icon::None, orientation);
        add (folder + "th4.png", thumbW, thumbH, Kind::Thumb, Face::Pressed, {}, {}, Icon::None, orientation);
    }
};

// The order of calls fixes the order of AllPictures. If a path appeared twice, FindPicture's index
// would keep only the first, since emplace leaves an existing key alone.
std::vector<PictureSpec> buildList()
{
    Builder b;
    // Most state folders use the mode-button numbering. The pair, refresh, save, combo and tile
    // folders name their own set below.
    const auto mode = StateSet::ModeButton;

    // Backgrounds and the title bar.
    b.add ("PANEL/bk.jpg", 1390, 574, Kind::PanelBackground);
    b.add ("PANEL/bk1.jpg", 822, 328, Kind::StripBackground);
    b.add ("PANEL/title.jpg", 1390, 34, Kind::TitleBar, Face::Plain, "olvanqPanel", "欧梵克控制面板");
    b.add ("PANEL/title1.jpg", 1008, 34, Kind::TitleBar, Face::Plain, "olvanqPanel", "欧梵克控制面板");

    // Connection state under the device picture; detail: 0 none, 1 connecting, 2 connected.
    b.add ("PANEL/noconnect.png", 120, 12, Kind::StatusLine, Face::Plain, "Not connected", "未连接", Icon::None, 0);
    // All three connecting pictures carry detail 1; they differ only in path and in the number of
    // dots in the caption.
    b.add ("PANEL/connecting.png", 120, 12, Kind::StatusLine, Face::Plain, "Connecting.", "连接中.", Icon::None, 1);
    b.add ("PANEL/connecting1.png", 120, 12, Kind::StatusLine, Face::Plain, "Connecting..", "连接中..", Icon::None, 1);
    b.add ("PANEL/connecting2.png", 120, 12, Kind::StatusLine, Face::Plain, "Connecting...", "连接中...", Icon::None, 1);
    b.add ("PANEL/connect.png", 120, 12, Kind::StatusLine, Face::Plain, "Connected", "已连接", Icon::None, 2);
    // Both connected pictures carry detail 2; the RL one differs by path and caption.
    b.add ("PANEL/rl7connect.png", 120, 12, Kind::StatusLine, Face::Plain, "Connected (RL)", "已连接 (RL)", Icon::None, 2);
    // The device has two faces, On and Disabled, but no state folder, so each face is added
    // singly.
    b.add ("PANEL/qd4.png", 118, 165, Kind::Device, Face::On);
    b.add ("PANEL/qd4off.png", 118, 165, Kind::Device, Face::Disabled);

    // Page backgrounds; the caption is the page's heading.
    b.add ("PANEL/hd.jpg", 822, 238, Kind::PageBackground, Face::Plain, "Voice mode", "声音模式", Icon::Modes);
    b.add ("PANEL/eq.jpg", 822, 238, Kind::PageBackground, Face::Plain, "EQ presets", "均衡预设", Icon::Equaliser);
    b.add ("PANEL/led.jpg", 822, 238, Kind::PageBackground, Face::Plain, "Light", "灯光", Icon::Light);
    b.add ("PANEL/zdy.jpg", 822, 238, Kind::PageBackground, Face::Plain, "Online presets", "在线预设", Icon::Presets);
    b.add ("PANEL/about.jpg", 822, 238, Kind::PageBackground, Face::Plain, "About", "关于", Icon::About);
    b.add ("PANEL/rec.jpg", 822, 238, Kind::PageBackground, Face::Plain, "Recorder", "录音", Icon::Record);

    // These two files are added singly as Hover and Rest because no StateSet maps 3 to Hover
    // together with 4 to Rest.
    b.add ("title/tx/3.png", 30, 34, Kind::WideSwitch, Face::Hover);
    b.add ("title/tx/4.png", 30, 34, Kind::WideSwitch, Face::Rest);

    // Adds battery/1.png to battery/6.png, each with its level, 1 to 6, in detail.
    for (int level = 1; level <= 6; ++level)
        b.add ("battery/" + std::to_string (level) + ".png", 28, 14, Kind::Battery, Face::Plain, {}, {}, Icon::None, level);

    b.states ("on/", 44, 28, Kind::CaptionButton, mode, "ON", "开");
    b.states ("off/", 44, 28, Kind::CaptionButton, mode, "OFF", "关");
    b.states ("tog/", 33, 18, Kind::Toggle, mode, {}, {});
    // Pair uses the HardSet numbering, so pair/2.png is its pressed face rather than an off face.
    b.states ("pair/", 90, 28, Kind::CaptionButton, StateSet::HardSet, "Pair", "配对");
    b.states ("laba/", 18, 16, Kind::Speaker, mode, {}, {});
    b.states ("dondge/1/", 86, 28, Kind::CaptionButton, mode, "Low", "低");
    b.states ("dondge/2/", 86, 28, Kind::CaptionButton, mode, "Medium", "中");
    b.states ("dondge/3/", 86, 28, Kind::CaptionButton, mode, "High", "高");
    b.states ("denoise/1/", 129, 28, Kind::CaptionButton, mode, "NR low", "降噪 弱");
    b.states ("denoise/2/", 129, 28, Kind::CaptionButton, mode, "NR high", "降噪 强");
    b.states ("denoise/AI1/", 129, 28, Kind::CaptionButton, mode, "AI NR 1", "AI 降噪 1");
    b.states ("denoise/AI2/", 129, 28, Kind::CaptionButton, mode, "AI NR 2", "AI 降噪 2");

    b.states ("Navigation/fast/", 164, 40, Kind::IconButton, mode, "Voice mode", "声音模式", Icon::Modes);
    b.states ("Navigation/rec/", 164, 40, Kind::IconButton, mode, "Recorder", "录音", Icon::Record);
    b.states ("Navigation/rgb/", 164, 40, Kind::IconButton, mode, "Light", "灯光", Icon::Light);
    b.states ("Navigation/eq/", 164, 40, Kind::IconButton, mode, "EQ", "均衡", Icon::Equaliser);
    b.states ("Navigation/zdy/", 164, 40, Kind::IconButton, mode, "Presets", "预设", Icon::Presets);
    b.states ("Navigation/about/", 164, 40, Kind::IconButton, mode, "About", "关于", Icon::About);

    // detail: 0 closed or unlinked, 1 working or linked, 2 pairing.
    b.add ("wirestate/head_close.png", 100, 15, Kind::Wireless, Face::Plain, "TX off", "发射器 关闭", Icon::None, 0);
    b.add ("wirestate/head_work.png", 100, 15, Kind::Wireless, Face::Plain, "TX on", "发射器 工作", Icon::None, 1);
    b.add ("wirestate/head_pair.png", 100, 15, Kind::Wireless, Face::Plain, "TX pairing", "发射器 配对中", Icon::None, 2);
    b.add ("wirestate/main_connected.png", 100, 15, Kind::Wireless, Face::Plain, "RX linked", "接收器 已连接", Icon::None, 1);
    b.add ("wirestate/main_unconnect.png", 100, 15, Kind::Wireless, Face::Plain, "RX not linked", "接收器 未连接", Icon::None, 0);
    b.add ("wirestate/main_pair.png", 100, 15, Kind::Wireless, Face::Plain, "RX pairing", "接收器 配对中", Icon::None, 2);

    // Tracks fill the slider less one thumb radius at each end; the EQ track is the
    // whole slider, as its look draws it at the slider's origin.
    b.slider ("volVsliser/", 12, 108, 12, 12, true);
    b.slider ("volHsliser/", 108, 12, 12, 12, false);
    b.slider ("volBIGsliser/", 432, 12, 12, 12, false);
    b.slider ("hxslider/", 200, 50, 54, 50, false);

    b.states ("mode/Preset/", 262, 94, Kind::IconButton, mode, "Preset", "预设", Icon::Preset);
    b.states ("mode/game/", 262, 94, Kind::IconButton, mode, "Game", "游戏", Icon::Game);
    b.states ("mode/Broadcast/", 262, 94, Kind::IconButton, mode, "Broadcast", "直播", Icon::Broadcast);
    b.states ("mode/Conference/", 262, 94, Kind::IconButton, mode, "Conference", "会议", Icon::Conference);
    b.states ("mode/sing/", 262, 94, Kind::IconButton, mode, "Sing", "唱歌", Icon::Sing);
    b.states ("mode/Custom/", 262, 94, Kind::IconButton, mode, "Custom", "自定义", Icon::Custom);

    b.states ("eq/eq/", 82, 26, Kind::CaptionButton, mode, "Default", "默认");
    b.states ("eq/MaleBass/", 82, 26, Kind::CaptionButton, mode, "Male bass", "男低音");
    b.states ("eq/MaleMidtone/", 82, 26, Kind::CaptionButton, mode, "Male mid", "男中音");
    b.states ("eq/MaleTreble/", 82, 26, Kind::CaptionButton, mode, "Male treble", "男高音");
    b.states ("eq/FemaleBass/", 82, 26, Kind::CaptionButton, mode, "Female bass", "女低音");
    b.states ("eq/FemaleMidtone/", 82, 26, Kind::CaptionButton, mode, "Female mid", "女中音");
    b.states ("eq/FemaleTreble/", 82, 26, Kind::CaptionButton, mode, "Female treble", "女高音");
    b.states ("eq/Stream/", 82, 26, Kind::CaptionButton, mode, "Stream", "直播");
    b.states ("eq/Radio/", 82, 26, Kind::CaptionButton, mode, "Radio", "电台");
    b.states ("eq/Performance/", 82, 26, Kind::CaptionButton, mode, "Stage", "演出");
    b.states ("eq/Commentary/", 82, 26, Kind::CaptionButton, mode, "Commentary", "解说");

    b.states ("RGBLight/off/", 74, 74, Kind::IconButton, mode, "Off", "关闭", Icon::LightOff);
    b.states ("RGBLight/on/", 74, 74, Kind::IconButton, mode, "On", "常亮", Icon::LightOn);
    b.states ("RGBLight/Breath/", 74, 74, Kind::IconButton, mode, "Breath", "呼吸", Icon::Breath);
    b.states ("RGBLight/Cycle/", 74, 74, Kind::IconButton, mode, "Cycle", "循环", Icon::Cycle);
    // For swatches, detail holds the colour as 0xRRGGBB; states passes it on, so all four faces of
    // a colour share it.
    b.states ("RGBLight/White/", 60, 60, Kind::Swatch, mode, "White", "白", Icon::None, 0xF4F4F4);
    b.states ("RGBLight/SkyBlue/", 60, 60, Kind::Swatch, mode, "Sky blue", "天蓝", Icon::None, 0x4FC3F7);
    b.states ("RGBLight/Green/", 60, 60, Kind::Swatch, mode, "Green", "绿", Icon::None, 0x3DDC68);
    b.states ("RGBLight/Blue/", 60, 60, Kind::Swatch, mode, "Blue", "蓝", Icon::None, 0x3A6BFF);
    b.states ("RGBLight/Yellow/", 60, 60, Kind::Swatch, mode, "Yellow", "黄", Icon::None, 0xFFD43B);
    b.states ("RGBLight/Purple/", 60, 60, Kind::Swatch, mode, "Purple", "紫", Icon::None, 0xB05CFF);
    b.states ("RGBLight/Red/", 60, 60, Kind::Swatch, mode, "Red", "红", Icon::None, 0xFF4141);
    b.states ("RGBLight/Orange/", 60, 60, Kind::Swatch, mode, "Orange", "橙", Icon::None, 0xFF8C1A);

    b.states ("refresh/", 102, 30, Kind::IconButton, StateSet::HardSet, "Refresh", "刷新", Icon::Refresh);
    b.states ("saveSelf/", 102, 30, Kind::IconButton, StateSet::HardSet, "Save", "保存", Icon::Save);
    // The combo-face folder holds JPEG files, so ext replaces the default ".png"; IsJpeg is true
    // for these four entries.
    b.states ("efflist/", 230, 30, Kind::ComboFace, StateSet::ComboBox, {}, {}, Icon::None, 0, ".jpg");
    b.states ("import/", 98, 30, Kind::IconButton, mode, "Import", "导入", Icon::Import);

    b.states ("record/rec/", 82, 26, Kind::IconButton, mode, "Record", "录音", Icon::Rec);
    b.states ("record/stop/", 82, 26, Kind::IconButton, mode, "Stop", "停止", Icon::Stop);
    b.states ("record/pause/", 82, 26, Kind::IconButton, mode, "Pause", "暂停", Icon::Pause);
    b.states ("record/Resume/", 82, 26, Kind::IconButton, mode, "Resume", "继续", Icon::Resume);
    b.states ("record/play/", 82, 26, Kind::IconButton, mode, "Play", "播放", Icon::Play);
    b.states ("record/save/", 82, 26, Kind::IconButton, mode, "Save", "保存", Icon::Save);

    // The tile folders use FlatTile, so each adds only files 1, 3 and 4.
    b.states ("tx/", 71, 44, Kind::TileFace, StateSet::FlatTile, {}, {});
    b.states ("txdel/", 21, 22, Kind::TileDelete, StateSet::FlatTile, {}, {});
    b.states ("txdown/", 21, 22, Kind::TileMenu, StateSet::FlatTile, {}, {});

    return b.list;
}

// Collapses each run of slashes to one, so "PANEL//bk.jpg" becomes "PANEL/bk.jpg". A leading slash
// is kept, so "/PANEL/bk.jpg" still finds nothing. No other character is changed.
std::string normalise (const std::string& path)
{
    std::string out;
    for (char c : path)
        if (! (c == '/' && ! out.empty() && out.back() == '/'))
            out += c;
    return out;
}

} // namespace

// Any value other than Chinese, including English and out-of-range numbers, gives the English
// folder.
const char* LanguageFolder (int language) { return language == Chinese ? "qdcn" : "qden"; }

const std::vector<PictureSpec>& AllPictures()
{
    // Built on the first call; C++ static initialisation ensures that concurrent first calls build
    // it only once.
    static const std::vector<PictureSpec> list = buildList();
    return list;
}

// The returned pointer points into AllPictures' list and stays valid for the rest of the process.
const PictureSpec* FindPicture (const std::string& relativePath)
{
    // The pages ask for every picture they show while the window is being built.
    static const auto byPath = [] {
        std::unordered_map<std::string, const PictureSpec*> index;
        for (const auto& p : AllPictures())
            index.emplace (p.path, &p);
        return index;
    }();

    // Only the query is normalised, not the stored keys; every path buildList forms has single
    // separators, so the two match.
    const auto found = byPath.find (normalise (relativePath));
    return found != byPath.end() ? found->second : nullptr;
}

// Compares only the last four characters with lower-case ".jpg", so a path shorter than four
// characters is not JPEG, and neither is ".JPG" or ".jpeg".
bool IsJpeg (const PictureSpec& picture)
{
    const auto& path = picture.path;
    return path.size() >= 4 && path.compare (path.size() - 4, 4, ".jpg") == 0;
}

} // namespace pictures
