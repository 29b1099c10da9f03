#!/usr/bin/env python3
# The levels of scripts/check-layers on small maps of its own: a library links only lower levels,
# a library without a level is told the range it fits in, and programs state none; and the
# includes, over a dependency log of its own: a program that compiles a library's unit itself owns
# that unit's header, and no other header of the library.
#   check_layers_test.py SOURCE_DIR
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = None


class Levels(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.dir.name, "src")
        self.build = os.path.join(self.dir.name, "build")
        os.makedirs(self.build)
        # No object included anything: only the links and levels are looked at.
        self.ninja = os.path.join(self.dir.name, "ninja")
        with open(self.ninja, "w") as f:
            f.write("#!/bin/sh\n")
        os.chmod(self.ninja, 0o755)

    def tearDown(self):
        self.dir.cleanup()

    def check(self, targets):
        """targets: (name, type, folder, links, level) rows of the map CMake writes."""
        lines = []
        for name, kind, folder, links, level in targets:
            src = os.path.join(self.root, folder)
            os.makedirs(src, exist_ok=True)
            lines.append("|".join([name, kind, src, os.path.join(self.build, folder), ";".join(links), "", self.root,
                                   "", level]))
        path = os.path.join(self.build, "layers.txt")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        return subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "check-layers"), self.build, self.ninja,
                               path], capture_output=True, text=True)

    def test_links_to_lower_levels_pass_and_programs_state_none(self):
        done = self.check([
            ("Base", "STATIC_LIBRARY", "Base", [], "10"),
            ("Api", "INTERFACE_LIBRARY", "Api", [], "0"),
            ("Top", "SHARED_LIBRARY", "Top", ["Base", "Api", "$<LINK_ONLY:Base>", "Qt6::Core"], "20"),
            ("program", "EXECUTABLE", "Top", ["Top", "Base"], ""),
        ])
        self.assertEqual(done.returncode, 0, done.stdout)

    def test_each_fault_names_what_to_change(self):
        cases = [
            ("a link to the same level", [("Base", "STATIC_LIBRARY", "Base", [], "20"),
                                          ("Top", "STATIC_LIBRARY", "Top", ["Base"], "20")],
             "Top (level 20) links Base (level 20): a library links only lower levels; raise the level of Top in "
             "Top/CMakeLists.txt above 20, or lower Base's in Base/CMakeLists.txt"),
            ("a link to a higher level", [("Base", "STATIC_LIBRARY", "Base", [], "30"),
                                          ("Top", "OBJECT_LIBRARY", "Top", ["$<LINK_ONLY:Base>"], "20")],
             "Top (level 20) links Base (level 30)"),
            ("no level, between what it links and what links it",
             [("Base", "STATIC_LIBRARY", "Base", [], "10"), ("Mid", "STATIC_LIBRARY", "Lib/Mid", ["Base"], ""),
              ("Top", "STATIC_LIBRARY", "Top", ["Mid"], "20")],
             "Mid states no level: add qel_level(N Mid) to Lib/Mid/CMakeLists.txt, N from 11 to 19 "
             "(it links Base 10; linked by Top 20)"),
            ("no level, linking nothing", [("Alone", "INTERFACE_LIBRARY", "Alone", [], "")],
             "Alone states no level: add qel_level(N Alone) to Alone/CMakeLists.txt, N 0 or above "
             "(it links no library)"),
        ]
        for name, targets, said in cases:
            with self.subTest(name):
                done = self.check(targets)
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn(said, done.stdout)
                self.assertIn("check-layers: 1 layering faults", done.stdout)


class Includes(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.dir.name, "src")
        self.build = os.path.join(self.dir.name, "build")
        os.makedirs(os.path.join(self.root, "Lib"))
        os.makedirs(self.build)

    def tearDown(self):
        self.dir.cleanup()

    def check(self, included):
        """The library Lib and the program Fuzz of the same folder, which compiles Lib/Parser.cpp
        and its own source; `included` is what the unit Parser.cpp included."""
        lib = os.path.join(self.root, "Lib")
        rows = [["Lib", "STATIC_LIBRARY", lib, os.path.join(self.build, "Lib"), "", "", self.root, "", "10"],
                ["Fuzz", "EXECUTABLE", lib, os.path.join(self.build, "Lib"), "", "", self.root, "", ""]]
        path = os.path.join(self.build, "layers.txt")
        with open(path, "w") as f:
            f.write("".join("|".join(row) + "\n" for row in rows))
        log = os.path.join(self.dir.name, "deps.txt")
        with open(log, "w") as f:
            f.write("Lib/CMakeFiles/Fuzz.dir/Parser.cpp.o: #deps 2, deps mtime 1 (VALID)\n")
            for header in ["Parser.cpp"] + included:
                f.write(f"    {os.path.join(lib, header)}\n")
            f.write("\nLib/CMakeFiles/Fuzz.dir/fuzz/Fuzz.cpp.o: #deps 1, deps mtime 1 (VALID)\n")
            f.write(f"    {os.path.join(lib, 'fuzz', 'Fuzz.cpp')}\n\n")
        ninja = os.path.join(self.dir.name, "ninja")
        with open(ninja, "w") as f:
            f.write(f"#!/bin/sh\ncat {log}\n")
        os.chmod(ninja, 0o755)
        return subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "check-layers"), self.build, ninja,
                               path], capture_output=True, text=True)

    def test_a_program_owns_the_header_of_a_unit_it_compiles_and_no_other(self):
        cases = [
            ("the unit's own header", ["Parser.h"], 0, "every include is of a linked library"),
            ("another header of the library", ["Parser.h", "Other.h"], 1,
             "Fuzz includes Lib/Other.h of Lib, which it does not link"),
            ("a header of that name elsewhere", ["sub/Parser.h"], 1,
             "Fuzz includes Lib/sub/Parser.h of Lib, which it does not link"),
        ]
        for name, included, code, said in cases:
            with self.subTest(name):
                done = self.check(included)
                self.assertEqual(code, done.returncode, done.stdout)
                self.assertIn(said, done.stdout)


if __name__ == "__main__":
    SOURCE = sys.argv.pop(1)
    unittest.main()
