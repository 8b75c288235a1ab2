#!/usr/bin/env python3
"""The folder check against small Source trees: a clean one passes, each kind of breach
fails and names its file."""

import pathlib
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


class FolderFloorsTest(unittest.TestCase):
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

    def run_check(self):
        result = subprocess.run([sys.executable, str(TOOL), str(self.source)], capture_output=True, text=True)
        return result.returncode, result.stdout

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


if __name__ == "__main__":
    unittest.main()
