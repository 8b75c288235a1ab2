// The folders the panel finds on the desktop: the user's desktop folder as xdg-user-dir
// names it, and the resources folder of a built or installed panel.
#include "platform/AppRoots.h"
#include "platform/UserDirs.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// A fixed home folder is passed straight to the parser, so these rows never depend on the HOME of
// the test run.
const juce::File home ("/home/ann");

TEST (UserDirs, DesktopEntryReadAsTheShellReadsIt)
{
    struct Row
    {
        const char* what;
        const char* text;
        const char* expected; // empty: not assigned, or unusable
    };

    // Each row parses one text for the desktop key. $HOME and ${HOME} expand to the given home,
    // and quotes and backslash escapes are read as a shell reads them. A comment after an unquoted
    // value is dropped, and the last assignment wins. A relative path, any other variable, or a
    // key with extra characters gives an empty result.
    const Row rows[] = {
        { "as xdg-user-dirs writes it",
          "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
          "/home/ann/Desktop" },
        { "translated name", "XDG_DESKTOP_DIR=\"$HOME/\xe6\xa1\x8c\xe9\x9d\xa2\"", "/home/ann/\xe6\xa1\x8c\xe9\x9d\xa2" },
        { "braced variable", "XDG_DESKTOP_DIR=\"${HOME}/Bureau\"", "/home/ann/Bureau" },
        { "absolute path", "XDG_DESKTOP_DIR=\"/srv/desk\"", "/srv/desk" },
        { "unquoted, then a comment", "XDG_DESKTOP_DIR=$HOME/Desk # mine", "/home/ann/Desk" },
        { "escaped quote and space", "XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"", "/home/ann/My \"Desk\"" },
        { "indented, CR LF line ends", "  XDG_DESKTOP_DIR=\"$HOME/D\"\r\n", "/home/ann/D" },
        { "disabled: the home folder itself", "XDG_DESKTOP_DIR=\"$HOME/\"", "/home/ann" },
        { "the last assignment wins", "XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"$HOME/B\"", "/home/ann/B" },
        { "another key only", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"", "" },
        { "a longer key is another key", "XDG_DESKTOP_DIRS=\"$HOME/A\"", "" },
        { "commented out", "# XDG_DESKTOP_DIR=\"$HOME/A\"", "" },
        { "relative path", "XDG_DESKTOP_DIR=\"Desktop\"", "" },
        { "another variable", "XDG_DESKTOP_DIR=\"$HOMEDIR/Desktop\"", "" },
        { "empty file", "", "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // The key is an argument, so the same parser can read any entry of the file. The text is
        // decoded as UTF-8 so the row with the translated name compares exactly.
        const auto found = platform::UserDirFromText (juce::String::fromUTF8 (row.text), "XDG_DESKTOP_DIR", home);
        // An absent or unusable entry comes back as a File with an empty full path, which is what
        // the empty expected strings check.
        EXPECT_EQ (found.getFullPathName(), juce::String::fromUTF8 (row.expected));
    }
}

/** HOME and XDG_CONFIG_HOME pointed at a temporary home for one test. */
class UserDesktop : public ::testing::Test
{
protected:
    // Both variables are saved before being overwritten so the destructor can restore the prior
    // environment exactly, including unsetting one that was never set. Clearing XDG_CONFIG_HOME
    // makes the lookup start from the temporary home's .config folder.
    UserDesktop()
    {
        folder.createDirectory();
        for (const auto* name : { "HOME", "XDG_CONFIG_HOME" })
            if (const char* value = std::getenv (name))
                saved.set (name, value);
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
    }

    ~UserDesktop() override
    {
        for (const auto* name : { "HOME", "XDG_CONFIG_HOME" })
            if (saved.containsKey (name))
                ::setenv (name, saved[name].toRawUTF8(), 1);
            else
                ::unsetenv (name);
        // The environment is restored first, so nothing still points HOME at the folder being
        // deleted.
        folder.deleteRecursively();
    }

    // createTempFile only chooses an unused name; the constructor turns it into a directory.
    juce::File folder = juce::File::createTempFile ("home");
    juce::StringPairArray saved;
};

TEST_F (UserDesktop, ComesFromTheConfigFolderElseHomeDesktop)
{
    // With no user-dirs file at all, the desktop falls back to the Desktop child of HOME.
    EXPECT_EQ (platform::UserDesktopDir(), folder.getChildFile ("Desktop"));

    // create() also makes the missing .config folder before the text is written into the file.
    folder.getChildFile (".config/user-dirs.dirs").create();
    folder.getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ (platform::UserDesktopDir(), folder.getChildFile ("Schreibtisch"));

    // XDG_CONFIG_HOME moves the file; a relative value is ignored.
    folder.getChildFile ("cfg/user-dirs.dirs").create();
    folder.getChildFile ("cfg/user-dirs.dirs").replaceWithText ("XDG_DESKTOP_DIR=\"$HOME/Elsewhere\"\n");
    ::setenv ("XDG_CONFIG_HOME", folder.getChildFile ("cfg").getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (platform::UserDesktopDir(), folder.getChildFile ("Elsewhere"));
    ::setenv ("XDG_CONFIG_HOME", "cfg", 1);
    // A relative XDG_CONFIG_HOME is ignored, so the lookup returns to the file under .config and
    // its earlier entry.
    EXPECT_EQ (platform::UserDesktopDir(), folder.getChildFile ("Schreibtisch"));
}

TEST (ResourcesRoot, BuildTreeThenInstalledPrefixThenConfiguredFolder)
{
    const auto root = juce::File::createTempFile ("roots");
    const juce::File configured ("/configured/share/olvanq-panel");

    struct Row
    {
        const char* what;
        const char* folderToMake; // under root
        const char* executable;   // under root
        const char* expected;     // under root, or empty for the configured folder
    };

    // The rows share one root, and each makes its own folders. Resources beside bin marks a build
    // tree, and share/<program> beside bin marks an install. If neither is found, the configured
    // folder is returned.
    const Row rows[] = {
        { "build tree", "build/Resources", "build/bin/olvanq-panel", "build/Resources" },
        { "installed under any prefix",
          "home/.local/share/olvanq-panel",
          "home/.local/bin/olvanq-panel",
          "home/.local/share/olvanq-panel" },
        { "neither beside the program", "opt/lib", "opt/bin/olvanq-panel", "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        root.getChildFile (row.folderToMake).createDirectory();
        const auto found = platform::ResourcesRootFor (root.getChildFile (row.executable), configured);
        EXPECT_EQ (found, juce::String (row.expected).isEmpty() ? configured : root.getChildFile (row.expected));
    }

    // The build tree's own folder wins over a share folder beside it.
    root.getChildFile ("both/Resources").createDirectory();
    // Both candidates exist under both/, so only the order of the checks decides which one is
    // returned.
    root.getChildFile ("both/share/olvanq-panel").createDirectory();
    EXPECT_EQ (platform::ResourcesRootFor (root.getChildFile ("both/bin/olvanq-panel"), configured), root.getChildFile ("both/Resources"));
    root.deleteRecursively();
}

// Started through PATH, argv[0] is a bare name; the program's own file is still found.
TEST (ResourcesRoot, RunningExecutableIsThisProgramsFile)
{
    // argv[0] may be a bare name, so the file is found some other way. The name checked is this
    // test program's own binary.
    const auto self = platform::RunningExecutable();
    EXPECT_TRUE (self.existsAsFile());
    EXPECT_EQ (self.getFileName(), "platform_tests");
}
} // namespace
