#!/usr/bin/env python3
# scripts/check-layout-docs on small trees of its own: a named path that is gone, a folder with a
# CMakeLists.txt the layout does not name, and what it leaves alone (names outside the layout,
# paths under no folder of the tree, build folders).
#   check_layout_docs_test.py SOURCE_DIR
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = None

LAYOUT = """# Building

`Gone/` is named before the layout, which does not count.

## The layout

- `Lib/` – the library; `Lib/Sub/` its part, `Lib/README.md` its notes.
- `App/` – the program (`tests/Helper.h` names no folder of the tree).

## After

`Elsewhere/` is not the layout either.
"""


class LayoutDocs(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        for folder in ("Lib", "Lib/Sub", "App", "App/tests"):
            os.makedirs(os.path.join(self.root, folder))
        for cmake in ("CMakeLists.txt", "Lib/CMakeLists.txt", "Lib/Sub/CMakeLists.txt", "App/CMakeLists.txt"):
            self.write(cmake, "")
        self.write("Lib/README.md", "")
        self.write("docs/building.md", LAYOUT)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def check(self):
        return subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "check-layout-docs"), self.root],
                              capture_output=True, text=True)

    def test_a_layout_that_names_every_folder_passes(self):
        # A build folder inside the tree holds CMakeLists.txt files of its own and is not named.
        self.write("build/CMakeCache.txt", "")
        self.write("build/_deps/x/CMakeLists.txt", "")
        done = self.check()
        self.assertEqual(done.returncode, 0, done.stdout)

    def test_each_difference_says_what_to_mend(self):
        cases = [
            ("a folder with a CMakeLists.txt that is not named", "App/tests/CMakeLists.txt", None,
             "App/tests/ holds a CMakeLists.txt that docs/building.md does not name: add a line "
             "\"- `App/tests/` – what it holds\" to \"## The layout\" (beside `App/`)"),
            ("a named folder that is gone", None, "Lib/Sub",
             "docs/building.md:7 names `Lib/Sub/`, which does not exist: mend the name or drop it"),
            ("a named file that is gone", None, "Lib/README.md",
             "docs/building.md:7 names `Lib/README.md`, which does not exist: mend the name or drop it"),
        ]
        for name, add, remove, said in cases:
            with self.subTest(name):
                self.dir.cleanup()
                self.setUp()
                if add:
                    self.write(add, "")
                if remove:
                    path = os.path.join(self.root, remove)
                    if os.path.isdir(path):
                        for f in os.listdir(path):
                            os.remove(os.path.join(path, f))
                        os.rmdir(path)
                    else:
                        os.remove(path)
                done = self.check()
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn(said, done.stdout)
                self.assertIn("check-layout-docs: 1 differences between docs/building.md and the folders", done.stdout)

    def test_a_document_without_the_layout_fails(self):
        self.write("docs/building.md", "# Building\n")
        done = self.check()
        self.assertEqual(done.returncode, 1)
        self.assertIn("has no section \"## The layout\"", done.stdout)


if __name__ == "__main__":
    SOURCE = sys.argv.pop(1)
    unittest.main()
