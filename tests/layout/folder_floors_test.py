#!/usr/bin/env python3
"""The folder check against small Source trees: a clean one passes, each kind of breach
fails and names its file. Its symbol check against nm's output, and against tiny
libraries built with the compiler."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "folder_floors.py"
sys.path.insert(0, str(TOOL.parent))
sys.dont_write_bytecode = True  # no cache folder in the source tree
import folder_floors  # noqa: E402


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


class SourceTree(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.source = pathlib.Path(self.temp.name) / "Source"
        # Every folder with its one library and a file that includes its own header and
        # one folder below it, as the real tree does.
        below = None
        for floor in folder_floors.FLOORS:
            for folder in floor:
                include = f'#include "{below}/A.h"\n' if below else "#include <vector>\n"
                write(self.source / folder / "A.h", "#pragma once\n")
                write(self.source / folder / "A.cpp", f'#include "{folder}/A.h"\n{include}')
                links = f"target_link_libraries(panel_{folder} PUBLIC panel_{below} juce_bundle)\n" if below else ""
                write(self.source / folder / "CMakeLists.txt", f"add_library(panel_{folder} STATIC A.cpp)\n{links}")
            below = floor[0]
        write(self.source / "Main.cpp", '#include "pages/A.h"\n')

    def tearDown(self):
        self.temp.cleanup()

    def run_check(self, *options):
        result = subprocess.run([sys.executable, str(TOOL), str(self.source), *options], capture_output=True, text=True)
        return result.returncode, result.stdout


class FolderFloorsTest(SourceTree):
    def test_clean_tree_passes(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)

    def test_each_breach_fails_and_is_named(self):
        cases = [
            # (what, file, text appended, expected in the report)
            ("a pad header including a page's look", "effect_pad/Tile.h", '#include "pages/A.h"\n',
             "Source/effect_pad/Tile.h:1: Source/effect_pad/ includes Source/pages/, up a floor"),
            ("the looks including the device link", "looks/B.cpp", '#include "device_link/A.h"\n',
             "Source/looks/B.cpp:1: Source/looks/ includes Source/device_link/, sideways a floor"),
            ("the picture list including the shell", "pictures/B.cpp", '#include "shell/A.h"\n', "up a floor"),
            ("an include without its folder", "shell/B.cpp", '#include "A.h"\n', '"A.h" names no folder'),
            ("an include of no known folder", "shell/B.cpp", '#include "widgets/A.h"\n', "is in no folder"),
            ("the engine including the framework", "engine/B.cpp", "#include <juce_core/juce_core.h>\n",
             "plain C++ but includes <juce_core/juce_core.h>"),
            ("the engine including a system header", "engine/B.cpp", "#include <unistd.h>\n", "plain C++ but includes <unistd.h>"),
            ("a folder with no floor", "widgets/A.cpp", "\n", "Source/widgets/: a folder on no floor"),
            ("a second library in a folder", "pages/CMakeLists.txt", "add_library(panel_main_content STATIC B.cpp)\n",
             "one library, panel_pages, expected"),
            ("the looks linking the shell", "looks/CMakeLists.txt", "target_link_libraries(panel_looks PUBLIC panel_shell)\n",
             "panel_looks links panel_shell, which is not on a lower floor"),
            ("a library linking one beside it", "presets/CMakeLists.txt",
             "target_link_libraries(panel_presets PUBLIC\n  panel_effect_pad)\n", "panel_presets links panel_effect_pad"),
            ("the engine linking anything", "engine/CMakeLists.txt", "target_link_libraries(panel_engine PUBLIC juce_bundle)\n",
             "panel_engine is plain C++ but links"),
        ]
        for what, relative, text, expected in cases:
            with self.subTest(what):
                path = self.source / relative
                before = path.read_text(encoding="utf-8") if path.exists() else None
                write(path, (before or "") + text)
                try:
                    code, out = self.run_check()
                    self.assertEqual(code, 1, out)
                    self.assertIn(expected, out)
                finally:
                    if before is None:
                        path.unlink()
                        if not any(path.parent.iterdir()):
                            path.parent.rmdir()
                    else:
                        write(path, before)

    def test_the_allowed_ways_pass(self):
        # Straight down several floors, within the own folder, standard headers in the
        # engine, and libraries of the framework or the system beside the floors' own.
        write(self.source / "pages/B.cpp", '#include "engine/A.h"\n#include "pages/A.h"\n')
        write(self.source / "engine/B.cpp", "#include <cstdint>\n#include <functional>\n")
        with open(self.source / "recorder/CMakeLists.txt", "a", encoding="utf-8") as cmake:
            cmake.write("target_link_libraries(panel_recorder PRIVATE panel_platform PkgConfig::PANEL_FFMPEG)\n")
        code, out = self.run_check()
        self.assertEqual(code, 0, out)


def nm_output(*members):
    """nm -P's text for an archive of the given members, each a list of (symbol, type)."""
    lines = []
    for number, symbols in enumerate(members):
        lines += ["", f"lib.a[m{number}.o]:"]
        lines += [f"{symbol} {kind}" + ("" if kind in "Uwv" else " 0 10") for symbol, kind in symbols]
    return "\n".join(lines) + "\n"


class SymbolCheckTest(unittest.TestCase):
    def breaches(self, archives):
        """archives: folder -> nm output of its library; every other library is empty."""
        tables = {folder: (set(), set()) for folder in folder_floors.FLOOR_OF if folder != folder_floors.ROOT}
        tables.update({folder: folder_floors.read_symbols(text) for folder, text in archives.items()})
        breaches = []
        folder_floors.check_symbols(tables, breaches)
        return breaches

    def test_a_symbol_defined_only_on_the_own_floor_or_above_is_reported(self):
        cases = [
            # (what, archives, expected report)
            ("the shell calling what the pages define",
             {"shell": nm_output([("_Z13MakeMainPanelv", "U")]), "pages": nm_output([("_Z13MakeMainPanelv", "T")])},
             "panel_shell: needs MakeMainPanel(), which only panel_pages (up) defines"),
            ("the looks using a table beside them",
             {"looks": nm_output([("hid_table", "U")]), "device_link": nm_output([("hid_table", "D")])},
             "panel_looks: needs hid_table, which only panel_device_link (sideways) defines"),
            ("a weak definition only above, in two libraries",
             {"platform": nm_output([("_ZN2ui4sizeEv", "U")]), "shell": nm_output([("_ZN2ui4sizeEv", "W")]),
              "pages": nm_output([("_ZN2ui4sizeEv", "W")])},
             "panel_platform: needs ui::size(), which only panel_shell (up), panel_pages (up) defines"),
        ]
        for what, archives, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.breaches(archives), [expected])

    def test_a_symbol_the_library_a_lower_floor_or_no_library_defines_passes(self):
        archives = {
            "shell": nm_output(
                [("own_helper", "U"), ("_ZN4juce9Component5paintERNS_8GraphicsE", "U"), ("lower", "U"), ("inline_everywhere", "U"),
                 ("weak_hook", "w"), ("local_name", "U")],
                [("own_helper", "T")]),
            "platform": nm_output([("lower", "T"), ("inline_everywhere", "W")]),
            # Above: a weak copy of what a lower floor defines too, a hook nobody needs
            # defined, and a file-local name that links nothing.
            "pages": nm_output([("inline_everywhere", "W"), ("weak_hook", "T"), ("local_name", "t")]),
        }
        self.assertEqual(self.breaches(archives), [])


@unittest.skipUnless(shutil.which("c++") and shutil.which("ar") and shutil.which("nm"), "needs a C++ compiler, ar and nm")
class BuiltLibrariesTest(unittest.TestCase):
    """The check on libraries built by the compiler and read by nm."""

    SOURCES = {
        "pages": "namespace ui { int MakeContent() { return 7; } }\n",
        "platform": "int PlatformValue() { return 1; }\n",
        "shell_up": "namespace ui { int MakeContent(); }\nint PlatformValue();\n"
                    "int Shell() { return ui::MakeContent() + PlatformValue(); }\n",
        "shell_clean": "int PlatformValue();\nint Shell() { return PlatformValue(); }\n",
    }

    @classmethod
    def setUpClass(cls):
        # One compile for every test of the class.
        cls.compiled = tempfile.TemporaryDirectory()
        cls.objects = pathlib.Path(cls.compiled.name)
        for stem, text in cls.SOURCES.items():
            write(cls.objects / f"{stem}.cpp", text)
        subprocess.run(["c++", "-c", *(f"{stem}.cpp" for stem in cls.SOURCES)], cwd=cls.objects, check=True)

    @classmethod
    def tearDownClass(cls):
        cls.compiled.cleanup()

    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.addCleanup(self.temp.cleanup)
        self.build = pathlib.Path(self.temp.name)
        for folder in folder_floors.FLOOR_OF:
            if folder != folder_floors.ROOT:
                self.archive(folder, *([f"{folder}.o"] if folder in self.SOURCES else []))

    def archive(self, folder, *objects):
        library = self.build / "Source" / folder / f"libpanel_{folder}.a"
        library.parent.mkdir(parents=True, exist_ok=True)
        library.unlink(missing_ok=True)
        if objects:
            subprocess.run(["ar", "rcs", str(library), *(str(self.objects / o) for o in objects)], check=True)
        else:
            library.write_bytes(b"!<arch>\n")  # an archive without members

    def check(self):
        breaches = []
        checked = folder_floors.check_built_libraries(self.build, "nm", breaches)
        return checked, breaches

    def test_a_call_up_a_floor_fails_and_a_call_down_passes(self):
        self.archive("shell", "shell_up.o")
        self.assertEqual(self.check(),
                         (10, [f"{self.build}/Source/shell/libpanel_shell.a: needs ui::MakeContent(), which only panel_pages (up) defines"]))

        self.archive("shell", "shell_clean.o")
        self.assertEqual(self.check(), (10, []))

    def test_a_library_not_built_fails(self):
        (self.build / "Source" / "recorder" / "libpanel_recorder.a").unlink()
        checked, breaches = self.check()
        self.assertEqual(checked, 9)
        self.assertEqual(breaches, [f"{self.build}: libpanel_recorder.a not found; build the libraries first"])


if __name__ == "__main__":
    unittest.main()
