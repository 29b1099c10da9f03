#!/usr/bin/env python3
# scripts/install-deps against stand-ins of dpkg-query, apt-get, sudo, id and useradd: which
# packages each set installs on a machine with what, whether the tests' server account is made,
# and what the user is told. Nothing is installed.
#   install_deps_test.py SOURCE_DIR
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
# What the tests alone need; none of it belongs to what `make run` installs.
TEST_ONLY = {"libgtest-dev", "libgmock-dev", "libbenchmark-dev", "clang", "lld", "postgresql", "poppler-utils",
             "clang-format-14", "xvfb", "xdotool", "x11-xkb-utils", "libglib2.0-dev"}
# What the station needs to build and run, by the packages the build finds.
STATION = {"g++", "cmake", "ninja-build", "pkg-config", "ccache", "qt6-base-dev", "qt6-translations-l10n",
           "libxerces-c-dev", "libsodium-dev", "libcurl4-gnutls-dev", "libsqlite3-dev", "sqlite3", "zlib1g-dev",
           "libpq-dev", "fonts-liberation"}

FAKES = {
    # Installed are the packages named in FAKE_INSTALLED.
    "dpkg-query": """#!/bin/sh
for p in "$@"; do last=$p; done
case " $FAKE_INSTALLED " in *" $last "*) printf 'install ok installed' ;; *) exit 1 ;; esac
""",
    "apt-get": """#!/bin/sh
echo "apt-get $*" >>"$FAKE_LOG"
""",
    "sudo": """#!/bin/sh
echo "sudo" >>"$FAKE_LOG"
exec "$@"
""",
    "id": """#!/bin/sh
if [ "$1" = -u ] && [ $# -eq 1 ]; then echo "$FAKE_UID"; exit 0; fi
case " $FAKE_ACCOUNTS " in *" $2 "*) echo 999 ;; *) exit 1 ;; esac
""",
    "useradd": """#!/bin/sh
for a in "$@"; do last=$a; done
echo "useradd $last" >>"$FAKE_LOG"
""",
}


class InstallDeps(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.bin = os.path.join(self.dir.name, "bin")
        os.mkdir(self.bin)
        for name, text in FAKES.items():
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        self.log = os.path.join(self.dir.name, "log")

    def tearDown(self):
        self.dir.cleanup()

    def run_set(self, args, installed=(), uid=1000, accounts=(), sudo=True):
        if not sudo:
            os.remove(os.path.join(self.bin, "sudo"))
        open(self.log, "w").close()
        # Only the stand-ins and the shell's own tools: no real package tool can be reached.
        tools = os.path.join(self.dir.name, "tools")
        os.makedirs(tools, exist_ok=True)
        for tool in ("bash", "sh", "grep", "cat"):
            link = os.path.join(tools, tool)
            if not os.path.exists(link):
                os.symlink(subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True, text=True,
                                          check=True).stdout.strip(), link)
        env = {"PATH": f"{self.bin}:{tools}", "FAKE_INSTALLED": " ".join(installed), "FAKE_UID": str(uid),
               "FAKE_ACCOUNTS": " ".join(accounts), "FAKE_LOG": self.log}
        done = subprocess.run(["bash", os.path.join(SOURCE, "scripts", "install-deps"), *args], env=env,
                              capture_output=True, text=True)
        with open(self.log) as f:
            calls = f.read().splitlines()
        installs = [c.split()[2:] for c in calls if c.startswith("apt-get install")]
        packages = {p for call in installs for p in call if not p.startswith("-")}
        return done, calls, packages

    def test_each_set_on_an_empty_machine(self):
        # set, user id -> the account made, the command named in the message
        cases = [("run", 1000, False, "make run"), ("run", 0, False, "make run"),
                 ("test", 1000, False, "make test"), ("test", 0, True, "make test")]
        for name, uid, account, command in cases:
            with self.subTest(set=name, uid=uid):
                done, calls, packages = self.run_set([name], uid=uid)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(STATION <= packages, STATION - packages)
                if name == "run":
                    self.assertFalse(packages & TEST_ONLY, packages & TEST_ONLY)
                else:
                    self.assertTrue(TEST_ONLY <= packages, TEST_ONLY - packages)
                self.assertEqual("useradd qelpg" in calls, account)
                self.assertEqual("sudo" in calls, uid != 0)
                said = [line for line in done.stdout.splitlines() if "installing" in line]
                self.assertEqual(len(said), 1, done.stdout)
                self.assertIn(command, said[0])

    def test_only_the_missing_packages_of_the_set(self):
        everything = sorted(self.run_set(["test"])[2])
        station = sorted(self.run_set(["run"])[2])
        # The station complete: `make run` installs nothing and says in one line which set it checked;
        # `make test` adds the tests'.
        done, calls, packages = self.run_set(["run"], installed=station, uid=0)
        self.assertEqual((done.returncode, calls), (0, []))
        self.assertEqual(done.stdout.splitlines(),
                         ["install-deps: checked the station's packages, which make run needs to build and start it:"
                          " all installed"])
        done, calls, packages = self.run_set(["test"], installed=station, uid=0, accounts=["qelpg"])
        self.assertEqual(packages, set(everything) - set(station))
        self.assertNotIn("useradd qelpg", calls)
        # Everything there: only the missing account is made, and only for the tests.
        done, calls, packages = self.run_set(["test"], installed=everything, uid=0)
        self.assertEqual(calls, ["useradd qelpg"])
        self.assertIn("make test", done.stdout.splitlines()[0])
        self.assertIn("all installed", done.stdout.splitlines()[0])
        done, calls, packages = self.run_set(["run"], installed=everything, uid=0)
        self.assertEqual(calls, [])

    def test_refusals(self):
        done, calls, _ = self.run_set([])
        self.assertEqual((done.returncode, calls), (2, []))
        self.assertIn("run|test", done.stderr)
        done, calls, _ = self.run_set(["everything"])
        self.assertEqual((done.returncode, calls), (2, []))
        # Without sudo a user is told what to install as root, and nothing runs.
        done, calls, _ = self.run_set(["run"], uid=1000, sudo=False)
        self.assertEqual((done.returncode, calls), (1, []))
        self.assertIn("qt6-base-dev", done.stderr)


if __name__ == "__main__":
    SOURCE = sys.argv.pop(1)
    unittest.main()
