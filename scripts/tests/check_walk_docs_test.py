#!/usr/bin/env python3
# scripts/check-walk-docs on small trees of a README, docs/ and a stand-in walk program that lists
# its cases as gtest does: which documents it passes and what it names in those it refuses.
#   check_walk_docs_test.py SOURCE_DIR
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
LISTING = """Running main() from gtest_main.cc
ClerkWalk.
  TheFirstStart
  AReplacement
EachKind/KindWalk.
  IsIssued/0  # GetParam() = 1
  IsIssued/1  # GetParam() = 2
TypedWalk/0.  # TypeParam = int
  Runs
"""
GOOD = """# Walks

## Walk: the first start

Walk test: `ClerkWalk.TheFirstStart`

Text.

## Walk: every kind

Walk test: `KindWalk.IsIssued`
Walk test: `TypedWalk.Runs`

## Notes
"""
README = "See [the first start](docs/clerk.md#walk-the-first-start) and [all](docs/clerk.md).\n"


class CheckWalkDocs(unittest.TestCase):
    def check(self, docs, readme=README, walks=True):
        with tempfile.TemporaryDirectory() as root:
            os.mkdir(os.path.join(root, "docs"))
            with open(os.path.join(root, "README.md"), "w", encoding="utf-8") as f:
                f.write(readme)
            with open(os.path.join(root, "docs", "clerk.md"), "w", encoding="utf-8") as f:
                f.write(docs)
            program = os.path.join(root, "walks")
            with open(program, "w") as f:
                f.write("#!/bin/sh\ncat <<'EOF'\n" + LISTING + "EOF\n")
            os.chmod(program, 0o755)
            args = [sys.executable, os.path.join(SOURCE, "scripts", "check-walk-docs"), root]
            if walks:
                args.append(program)
            done = subprocess.run(args, capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def test_documents(self):
        # docs/clerk.md, README -> passes, a text its output holds
        cases = [
            (GOOD, README, True, "3 walks named"),
            (GOOD.replace("TheFirstStart", "TheFirstStartt"), README, False, "ClerkWalk.TheFirstStartt is no test case"),
            (GOOD.replace("Walk test: `ClerkWalk.TheFirstStart`\n\n", ""), README, False, "a walk without"),
            (GOOD + "\n## Walk: the last one\n", README, False, "a walk without"),
            (GOOD.replace("`ClerkWalk.TheFirstStart`", "ClerkWalk.TheFirstStart"), README, False, "names no Suite.Case"),
            (GOOD, README.replace("docs/clerk.md)", "docs/edi.md)"), False, "docs/edi.md, which is not there"),
            (GOOD, README.replace("#walk-the-first-start", "#walk-the-second-start"), False, "a heading"),
            ("# Nothing walked\n", "", False, "names no walk"),
        ]
        for docs, readme, passes, said in cases:
            with self.subTest(said=said):
                code, out = self.check(docs, readme)
                self.assertEqual(code == 0, passes, out)
                self.assertIn(said, out)

    def test_without_the_walk_program_only_links_are_checked(self):
        code, out = self.check(GOOD.replace("TheFirstStart", "Unknown"), walks=False)
        self.assertEqual(code, 0, out)
        self.assertIn("not checked", out)


if __name__ == "__main__":
    SOURCE = sys.argv.pop(1)
    unittest.main()
