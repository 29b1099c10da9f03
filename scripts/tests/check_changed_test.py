#!/usr/bin/env python3
# scripts/check-changed on small repositories of its own: which files it takes (changed since the
# base, committed or not), a source or header that leans on what its unity unit or the precompiled
# header gives it, the passes it keeps, the base it moves, and the formatter it runs (a stand-in).
#   check_changed_test.py SOURCE_DIR
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
SKIPPED = 77


def run(*args, cwd=None, env=None):
    return subprocess.run(list(args), cwd=cwd, env=env, capture_output=True, text=True)


class Repository(unittest.TestCase):
    """A repository with a base commit, the bases file naming it and a build folder beside it."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.dir.name, "src")
        self.build = os.path.join(self.dir.name, "build")
        os.makedirs(os.path.join(self.src, "scripts"))
        os.makedirs(self.build)
        self.git("init", "-q")
        self.git("config", "user.email", "test@example.invalid")
        self.git("config", "user.name", "test")
        self.write("a.cpp", "#include <string>\n#include <vector>\nstd::string A() { return \"a\"; }\n")
        self.write("b.cpp", "int B() { return 1; }\n")
        self.write(".clang-format", "# clang-format-14\nBasedOnStyle: Google\n")
        self.write("scripts/check-bases", "# bases\nalone 0\nformat 0\n")
        self.commit("base")
        self.base = self.git("rev-parse", "HEAD").strip()
        self.write("scripts/check-bases", f"# bases\nalone {self.base}\nformat {self.base}\n")
        self.commit("bases")

    def tearDown(self):
        self.dir.cleanup()

    def git(self, *args):
        done = run("git", "-C", self.src, *args)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def write(self, rel, text, root=None):
        path = os.path.join(root or self.src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        return path

    def commit(self, message):
        self.git("add", "-A")
        self.git("commit", "-q", "-m", message)

    def bases(self):
        with open(os.path.join(self.src, "scripts", "check-bases")) as f:
            return dict(line.split() for line in f if not line.startswith("#"))

    def check(self, *args, env=None):
        return run(sys.executable, os.path.join(SOURCE, "scripts", "check-changed"), *args, env=env)


class Alone(Repository):
    def setUp(self):
        super().setUp()
        # One unit of both sources behind a precompiled header that gives them <string>; every
        # compiler call is logged.
        self.log = os.path.join(self.dir.name, "compiles")
        compiler = self.write("c++", f'#!/bin/sh\necho "$*" >>{self.log}\nexec g++ "$@"\n', root=self.dir.name)
        os.chmod(compiler, 0o755)
        pch = self.write("cmake_pch.hxx", "#include <string>\n", root=self.build)
        unit = self.write("unity_0_cxx.cxx", "".join(f'#include "{self.src}/{f}"\n' for f in ("a.cpp", "b.cpp")),
                          root=self.build)
        entries = [{"directory": self.build, "file": unit,
                    "command": f"{compiler} -std=c++20 -Winvalid-pch -include {pch} -o unit.o -c {unit}"}]
        self.write("compile_commands.json", json.dumps(entries), root=self.build)
        # The build's dependency log, as Ninja prints it: the unit's object included h.h.
        self.write(".ninja_deps", "", root=self.build)
        ninja = self.write("ninja", "#!/bin/sh\nprintf 'unit.o: #deps 1, deps mtime 1 (VALID)\\n"
                                    f"    {self.src}/h.h\\n\\n'\n", root=self.dir.name)
        os.chmod(ninja, 0o755)
        self.ninja = ninja

    def alone(self, *flags):
        return self.check("alone", self.src, self.build, self.ninja, *flags)

    def compiles(self):
        if not os.path.exists(self.log):
            return 0
        with open(self.log) as f:
            return len(f.read().splitlines())

    def test_only_the_files_changed_since_the_base_committed_or_not(self):
        done = self.alone()
        self.assertEqual((done.returncode, self.compiles()), (0, 0), done.stdout)
        self.write("a.cpp", "#include <string>\nstd::string A() { return \"aa\"; }\n")
        self.commit("committed")
        self.write("b.cpp", "int B() { return 2; }\n")
        self.write("new.cpp", "int New() { return 3; }\n")
        done = self.alone()
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertEqual(self.compiles(), 2, "a.cpp committed and b.cpp not")
        self.assertIn("new.cpp: no unit of this build compiles or includes it, not checked", done.stdout)
        # A deleted file is no longer there to check.
        os.remove(os.path.join(self.src, "a.cpp"))
        self.assertEqual(self.alone().returncode, 0)

    def test_a_source_or_header_leaning_on_its_unit_or_the_precompiled_header_fails(self):
        cases = [
            ("a source leaning on the precompiled header", "b.cpp", "std::string B() { return {}; }\n", "<string>"),
            ("a source leaning on the unit's source before it", "b.cpp", "std::vector<int> B() { return {}; }\n",
             "<vector>"),
            ("a header leaning on what its includer included", "h.h", "#pragma once\nstd::string H();\n", "<string>"),
        ]
        for name, rel, text, header in cases:
            with self.subTest(name):
                self.git("checkout", "-q", "--", ".")
                self.write(rel, text)
                done = self.alone()
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn(f"{rel} does not compile on its own:", done.stdout)
                self.assertIn(header[1:-1], done.stdout, "the compiler's complaint is shown")
                self.assertIn("1 of the 1 checked files do not compile on their own", done.stdout)
                self.write(rel, f"#include {header}\n" + text)
                done = self.alone()
                self.assertEqual(done.returncode, 0, done.stdout)
                if rel == "h.h":
                    os.remove(os.path.join(self.src, rel))

    def test_a_pass_stands_until_the_file_or_what_it_read_changes(self):
        self.write("h.h", "#pragma once\nint H();\n")
        self.write("b.cpp", '#include "h.h"\nint B() { return H(); }\n')
        self.assertEqual(self.alone().returncode, 0)
        first = self.compiles()
        self.assertEqual(first, 2, "b.cpp and h.h")
        done = self.alone()
        self.assertEqual((done.returncode, self.compiles()), (0, first))
        self.assertIn("2 unchanged since their last pass", done.stdout)
        # A header that b.cpp read changed: b.cpp and the header are compiled again, and fail.
        self.write("h.h", "#pragma once\nstd::string H();\n")
        os.utime(os.path.join(self.src, "h.h"), ns=(1, 1))
        done = self.alone()
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertIn("b.cpp does not compile on its own", done.stdout)
        self.assertIn("h.h does not compile on its own", done.stdout)

    def test_the_base_moves_to_head_only_when_the_check_passes(self):
        self.write("b.cpp", "std::string B() { return {}; }\n")
        self.commit("leaning")
        done = self.alone("--move")
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertEqual(self.bases()["alone"], self.base)
        self.write("b.cpp", "#include <string>\nstd::string B() { return {}; }\n")
        self.commit("mended")
        done = self.alone("--move")
        self.assertEqual(done.returncode, 0, done.stdout)
        head = self.git("rev-parse", "HEAD").strip()
        self.assertEqual(self.bases(), {"alone": head, "format": self.base})
        self.assertIn(f"the base is now {head}: commit scripts/check-bases", done.stdout)

    def test_every_file_with_all(self):
        self.write("b.cpp", "std::string B() { return {}; }\n")
        self.commit("leaning")
        self.git("checkout", "-q", "--", ".")
        with open(os.path.join(self.src, "scripts", "check-bases"), "w") as f:
            f.write(f"alone {self.git('rev-parse', 'HEAD').strip()}\nformat 0\n")
        self.assertEqual(self.alone().returncode, 0, "nothing changed since the base")
        done = self.alone("--all")
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertIn("b.cpp does not compile on its own", done.stdout)

    def test_what_it_cannot_compare_is_skipped_and_says_why(self):
        self.write("scripts/check-bases", "alone 1111111111111111111111111111111111111111\n")
        done = self.alone()
        self.assertEqual(done.returncode, SKIPPED, done.stdout)
        self.assertIn("is not in this clone", done.stdout)
        shutil.rmtree(os.path.join(self.src, ".git"))
        done = self.alone()
        self.assertEqual(done.returncode, SKIPPED, done.stdout)
        self.assertIn("not a git work tree", done.stdout)


class Format(Repository):
    def formatter(self, version):
        # Drops trailing blanks of the lines --lines names (all without one); says it is the
        # given version.
        fake = os.path.join(self.dir.name, "bin")
        os.makedirs(fake, exist_ok=True)
        for name in ("clang-format-14", "clang-format"):
            path = self.write(name, f"""#!{sys.executable}
import sys
if sys.argv[1:] == ["--version"]:
    print("Debian clang-format version {version}.0.6")
    sys.exit(0)
ranges = [tuple(map(int, a[8:].split(":"))) for a in sys.argv if a.startswith("--lines=")]
for n, line in enumerate(open(sys.argv[-1]).read().splitlines(), 1):
    print(line.rstrip(" ") if not ranges or any(a <= n <= b for a, b in ranges) else line)
""", root=fake)
            os.chmod(path, 0o755)
        return dict(os.environ, PATH=f"{fake}:{os.environ['PATH']}")

    def test_changed_lines_are_held_to_the_formatter_of_the_named_version(self):
        env = self.formatter(14)
        # A line the base holds unformatted waits for the formatting of the whole tree.
        self.write("b.cpp", "int B() {   \n  return 1;\n}\n")
        self.commit("unformatted before the base")
        self.write("scripts/check-bases", f"alone {self.base}\nformat {self.git('rev-parse', 'HEAD').strip()}\n")
        self.commit("new base")
        self.assertEqual(self.check("format", self.src, env=env).returncode, 0)
        self.write("b.cpp", "int B() {   \n  return 2;  \n}\n")
        self.write("c.h", "int C();  \n")
        self.write("d.h", "int D();\n")
        done = self.check("format", self.src, env=env)
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertIn("b.cpp is not formatted as .clang-format says", done.stdout)
        self.assertIn("-  return 2;  ", done.stdout)
        self.assertNotIn("-int B() {", done.stdout, "the unchanged line is left alone")
        self.assertIn("c.h is not formatted", done.stdout, "a new file is checked whole")
        self.assertNotIn("d.h is not", done.stdout)
        self.assertIn("2 of the 3 checked files differ from what clang-format-14 makes of their changed lines: "
                      "run git clang-format-14", done.stdout)
        self.write("b.cpp", "int B() {   \n  return 2;\n}\n")
        self.write("c.h", "int C();\n")
        done = self.check("format", self.src, "--move", env=env)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertEqual(self.bases()["format"], self.git("rev-parse", "HEAD").strip())
        # With --all every file is checked whole.
        done = self.check("format", self.src, "--all", env=env)
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertIn("-int B() {   ", done.stdout)

    def test_without_the_named_version_it_says_so_and_skips(self):
        self.write("b.cpp", "int B() {   \n}\n")
        done = self.check("format", self.src, env=self.formatter(15))
        self.assertEqual(done.returncode, SKIPPED, done.stdout)
        self.assertIn("clang-format-14, the formatter .clang-format is written for, is not installed", done.stdout)


class Project(unittest.TestCase):
    def test_install_deps_installs_the_formatter_clang_format_names(self):
        with open(os.path.join(SOURCE, ".clang-format")) as f:
            named = re.findall(r"clang-format-\d+", f.read())
        with open(os.path.join(SOURCE, "scripts", "install-deps")) as f:
            installed = re.findall(r"clang-format-\d+", f.read())
        self.assertTrue(named)
        self.assertEqual({named[0]}, set(installed))

    def test_every_check_has_its_base(self):
        with open(os.path.join(SOURCE, "scripts", "check-bases")) as f:
            bases = dict(line.split() for line in f if line.strip() and not line.startswith("#"))
        self.assertEqual({"alone", "format"}, set(bases))
        for commit in bases.values():
            self.assertRegex(commit, r"^[0-9a-f]{40}$")


if __name__ == "__main__":
    SOURCE = sys.argv.pop(1)
    unittest.main()
