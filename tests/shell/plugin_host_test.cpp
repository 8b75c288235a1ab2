// The plug-in host skeleton without a window: the internal format and the menus as the
// window builds them.
#include "MenuModelDump.h"
#include "shell/HostMenus.h"
#include "shell/InternalPluginFormat.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets a JUCE GUI initialiser and one InternalPluginFormat.
class InternalFormatTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    InternalPluginFormat format;
};

TEST_F (InternalFormatTest, ListsTheThreeIoTypesInOrder)
{
    juce::OwnedArray<juce::PluginDescription> types;
    format.listInternalTypes (types);

    ASSERT_EQ (types.size(), 3);
    EXPECT_EQ (types[0]->name, "Audio Input");
    EXPECT_EQ (types[1]->name, "Audio Output");
    EXPECT_EQ (types[2]->name, "MIDI Input");
    for (auto* type : types)
        EXPECT_EQ (type->pluginFormatName, "Internal");
}

// Each listed description must create a processor with the same name and leave the error empty.
// The unlisted name "Reverb" gives nullptr and an error message that contains it.
TEST_F (InternalFormatTest, CreatesTheProcessorOfTheNamedTypeAndNothingForAnUnknownName)
{
    juce::OwnedArray<juce::PluginDescription> types;
    format.listInternalTypes (types);

    for (auto* type : types)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (*type, 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << type->name;
        EXPECT_EQ (instance->getName(), type->name);
        EXPECT_TRUE (error.isEmpty());
    }

    juce::PluginDescription unknown;
    unknown.name = "Reverb";
    juce::String error;
    EXPECT_EQ (format.createInstanceFromDescription (unknown, 48000.0, 512, error), nullptr);
    EXPECT_TRUE (error.contains ("Reverb"));
}

// The format claims no files and has no search paths or scanning. A plug-in identifier's name is
// the identifier itself.
TEST_F (InternalFormatTest, FindsAndScansNothing)
{
    EXPECT_EQ (format.getName(), "Internal");
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, "/usr/lib/lv2/anything.so");
    EXPECT_TRUE (found.isEmpty());
    EXPECT_FALSE (format.fileMightContainThisPluginType ("/usr/lib/lv2/anything.so"));
    EXPECT_EQ (format.getNameOfPluginFromIdentifier ("some id"), "some id");
    EXPECT_FALSE (format.pluginNeedsRescanning ({}));
    EXPECT_TRUE (format.doesPluginStillExist ({}));
    EXPECT_FALSE (format.canScanForPlugins());
    EXPECT_TRUE (format.isTrivialToScan());
    EXPECT_FALSE (format.requiresUnblockedMessageThreadDuringCreation ({}));
    EXPECT_TRUE (format.searchPathsForPlugins (juce::FileSearchPath ("/usr/lib"), true, true).isEmpty());
    EXPECT_EQ (format.getDefaultLocationsToSearch().getNumPaths(), 0);
}

// Only one format is expected after addDefaultFormats plus the internal one, so the default
// formats must add none here.
TEST_F (InternalFormatTest, DefaultFormatsAddNothingBesideIt)
{
    juce::AudioPluginFormatManager manager;
    manager.addDefaultFormats();
    manager.addFormat (new InternalPluginFormat());

    ASSERT_EQ (manager.getNumFormats(), 1);
    EXPECT_EQ (manager.getFormat (0)->getName(), "Internal");
}

/** The window's commands, registered so that the menus can show them. */
struct WindowCommandsTarget : juce::ApplicationCommandTarget
{
    // Ends the command chain. perform reports success without acting; the target only supplies
    // command ids and info for the menu items.
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.addArray (host_menus::WindowCommands()); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override { host_menus::FillCommandInfo (id, info); }
    bool perform (const InvocationInfo&) override { return true; }
};

/** The menus over a chosen state, as the window builds them. */
struct MenusOver
{
    // Members are destroyed in reverse order, so target goes before commands. The destructor first
    // clears the manager's pointer to it.
    juce::ApplicationCommandManager commands;
    WindowCommandsTarget target;
    juce::OwnedArray<juce::PluginDescription> internalTypes;
    juce::KnownPluginList known;
    // Stands for the stored sort setting. The default of 3 ticks item 203 and maps to
    // sortByManufacturer.
    int sortMethod = 3;

    MenusOver()
    {
        InternalPluginFormat().listInternalTypes (internalTypes);
        // Registering is what lets the command items in the built menus find their names and
        // states.
        commands.registerAllCommandsForTarget (&target);
        commands.setFirstCommandTarget (&target);
    }

    ~MenusOver() { commands.setFirstCommandTarget (nullptr); }

    /** The lines of one menu whose path starts with `path`. */
    juce::StringArray linesUnder (int index, const juce::String& path)
    {
        // MenuLines writes lines as "MENU <path> | ...". Matching path plus " | " keeps lines of
        // that exact submenu and skips deeper ones such as "<path> > sub".
        const auto name = host_menus::MenuBarNames()[index];
        juce::StringArray result;
        for (const auto& line : MenuLines (name, host_menus::MenuForIndex (index, commands, { internalTypes, known, sortMethod })))
            if (line.startsWith ("MENU " + path + " | "))
                result.add (line);
        return result;
    }
};

class HostMenusTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    MenusOver menus;
};

// stored is the setting value, tickedItem is the menu item id expected to be ticked, and method is
// what SortMethodFor must return for stored.
struct SortCase
{
    int stored;
    int tickedItem; // 0: none
    juce::KnownPluginList::SortMethod method;
};

// Prints only the stored value, which is enough to tell the cases apart in failure output.
void PrintTo (const SortCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class SortMethodTest : public HostMenusTest, public ::testing::WithParamInterface<SortCase>
{};

// At most one item in "Options > Plugin menu type" may be ticked. Stored values 0 to 3 and 5 tick
// items 200 to 204. Values 4 and 6 map to methods with no item, and 7, -1 and 1000000 fall back to
// defaultOrder.
TEST_P (SortMethodTest, TicksTheMatchingItemAndNeverCastsAnOutOfRangeValue)
{
    const auto c = GetParam();
    menus.sortMethod = c.stored;

    juce::StringArray ticked;
    for (const auto& line : menus.linesUnder (2, "Options > Plugin menu type"))
        if (line.contains ("ticked=1"))
            ticked.add (line);

    if (c.tickedItem == 0)
        EXPECT_TRUE (ticked.isEmpty()) << ticked.joinIntoString ("\n");
    else
    {
        ASSERT_EQ (ticked.size(), 1);
        // The " |" on both sides stops an id from matching a longer one that starts with it.
        EXPECT_TRUE (ticked[0].contains ("| item | " + juce::String (c.tickedItem) + " |")) << ticked[0];
    }
    EXPECT_EQ (host_menus::SortMethodFor (c.stored), c.method);
}

using KPL = juce::KnownPluginList;
// gtest test names allow only letters, digits and underscores, so -1 is named "minus1" and 1000000
// is named "value1000000".
INSTANTIATE_TEST_SUITE_P (StoredValues, SortMethodTest,
                          ::testing::Values (SortCase { 0, 200, KPL::defaultOrder }, SortCase { 1, 201, KPL::sortAlphabetically },
                                             SortCase { 2, 202, KPL::sortByCategory }, SortCase { 3, 203, KPL::sortByManufacturer },
                                             SortCase { 4, 0, KPL::sortByFormat }, SortCase { 5, 204, KPL::sortByFileSystemLocation },
                                             SortCase { 6, 0, KPL::sortByInfoUpdateTime }, SortCase { 7, 0, KPL::defaultOrder },
                                             SortCase { -1, 0, KPL::defaultOrder }, SortCase { 1000000, 0, KPL::defaultOrder }),
                          [] (const auto& testCase) {
                              const int v = testCase.param.stored;
                              return v < 0 ? "minus" + std::to_string (-v) : "value" + std::to_string (v);
                          });

// Builds an LV2 effect description. Its identifier comes from the name, so two plug-ins with
// different names count as different entries in the known list.
juce::PluginDescription Plugin (const char* name, const char* maker)
{
    juce::PluginDescription d;
    d.name = name;
    d.manufacturerName = maker;
    d.pluginFormatName = "LV2";
    d.fileOrIdentifier = juce::String ("urn:test:") + name;
    d.category = "Effect";
    return d;
}

// sortMethod 1 is alphabetical. The submenu holds the three internal types as items 1 to 3, a
// separator, and then the known plug-ins sorted by name.
TEST_F (HostMenusTest, CreatePluginListsTheInternalTypesThenTheKnownPluginsInTheStoredOrder)
{
    menus.known.addType (Plugin ("Zeta", "Maker B"));
    menus.known.addType (Plugin ("Alpha", "Maker A"));
    menus.sortMethod = 1;

    const juce::StringArray expected {
        "MENU Plugins > Create plugin | item | 1 | ticked=0 | enabled=1 | Audio Input",
        "MENU Plugins > Create plugin | item | 2 | ticked=0 | enabled=1 | Audio Output",
        "MENU Plugins > Create plugin | item | 3 | ticked=0 | enabled=1 | MIDI Input",
        "MENU Plugins > Create plugin | separator",
    };
    const auto lines = menus.linesUnder (1, "Plugins > Create plugin");
    // 3 internal items, 1 separator and 2 known plug-ins make 6 lines.
    ASSERT_EQ (lines.size(), 6) << lines.joinIntoString ("\n");
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (lines[i], expected[i]);
    // Alphabetical: Alpha before Zeta, whatever the order they were added in.
    EXPECT_TRUE (lines[4].endsWith ("| Alpha")) << lines[4];
    EXPECT_TRUE (lines[5].endsWith ("| Zeta")) << lines[5];
}

TEST_F (HostMenusTest, AnIndexOutsideTheFourMenusGivesAnEmptyMenu)
{
    // The menu bar has four menus (indexes 0 to 3), so -1, 4 and 100 must each give a menu with no
    // items rather than fail.
    for (int index : { -1, 4, 100 })
        EXPECT_EQ (host_menus::MenuForIndex (index, menus.commands, { menus.internalTypes, menus.known, 3 }).getNumItems(), 0) << index;
}
} // namespace
