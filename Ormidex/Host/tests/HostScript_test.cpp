// The script parser: every section and word, quoting, accents, line ends and a byte-order mark
// accepted; every fault refused with its line before anything is loaded. The scripts are written
// with escapes: the tests' literals are compiled to Windows-1250.
#include <gtest/gtest.h>

#include "HostScript.h"

using ormidexhost::HostScript;
using ormidexhost::ParseScript;
using ormidexhost::ScriptError;
using ormidexhost::ScriptStep;

namespace {

TEST(HostScript, ReadsEverySectionAndWord) {
  const std::string text =
      "\xEF\xBB\xBF# the demo answers\r\n"
      "[measurement]\r\n"
      "set CO_ALAP 0.12   # idle\r\n"
      "set MEGJEGYZES \"F\xC5\x91 utca \"\"B\"\" # nem megjegyz\xC3\xA9s\"\r\n"
      "mark CO_ALAP 1\r\n"
      "dump meres1.txt\r\n"
      "result 3\r\n"
      "\r\n"
      "[measurement]\n"
      "set \xC3\x9CRES \"\"\n";
  HostScript script;
  ScriptError error;
  ASSERT_TRUE(ParseScript(text, script, error)) << error.Text();
  ASSERT_EQ(2u, script.sections.size());
  const auto& first = script.sections[0];
  EXPECT_EQ(2, first.line);
  EXPECT_EQ(3, first.result);
  ASSERT_EQ(4u, first.steps.size());
  EXPECT_EQ(ScriptStep::Kind::Set, first.steps[0].kind);
  EXPECT_EQ("CO_ALAP", first.steps[0].field);
  EXPECT_EQ("0.12", first.steps[0].value);
  EXPECT_EQ(3, first.steps[0].line);
  // Windows-1250 for the library: ő is 0xF5.
  EXPECT_EQ("F\xF5 utca \"B\" # nem megjegyz\xE9s", first.steps[1].value);
  EXPECT_EQ(ScriptStep::Kind::Mark, first.steps[2].kind);
  EXPECT_EQ(1, first.steps[2].mark);
  EXPECT_EQ(ScriptStep::Kind::Dump, first.steps[3].kind);
  EXPECT_EQ("meres1.txt", first.steps[3].field);
  const auto& second = script.sections[1];
  EXPECT_EQ(0, second.result) << "no result line answers 0";
  ASSERT_EQ(1u, second.steps.size());
  EXPECT_EQ(
      "\xDC"
      "RES",
      second.steps[0].field);
  EXPECT_EQ("", second.steps[0].value);
  EXPECT_EQ(2u, script.Sections("measurement").size());
}

TEST(HostScript, ASaveSectionWritesRowsOfItsOwnInWindows1250) {
  const std::string text =
      "[save]\n"
      "write NOXKALAP INFORMATION INF_ID SZAMLA INF_DATA \"Sz\xC3\xA1mla \xC5\x91\"\n"
      "result 9000\n"
      "[save]\n";
  HostScript script;
  ScriptError error;
  ASSERT_TRUE(ParseScript(text, script, error)) << error.Text();
  ASSERT_EQ(2u, script.sections.size());
  ASSERT_EQ(1u, script.sections[0].steps.size());
  const ScriptStep& write = script.sections[0].steps[0];
  EXPECT_EQ(ScriptStep::Kind::Write, write.kind);
  EXPECT_EQ("NOXKALAP", write.value);
  EXPECT_EQ("INFORMATION", write.field);
  EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"INF_ID", "SZAMLA"}, {"INF_DATA", "Sz\xE1mla \xF5"}}),
            write.fields);
  EXPECT_EQ(9000, script.sections[0].result);
  EXPECT_TRUE(script.Writes());
  HostScript plain;
  ASSERT_TRUE(ParseScript("[save]\nresult 5\n", plain, error));
  EXPECT_FALSE(plain.Writes());
}

TEST(HostScript, EveryExampleIsRead) {
  for (const char* name : {"a1-pass.txt", "a1-not-passed.txt", "interrupted.txt", "issue-9000.txt"}) {
    HostScript script;
    ScriptError error;
    EXPECT_TRUE(ormidexhost::LoadScript(std::string(EXAMPLES_DIR) + "/" + name, script, error))
        << name << ": " << error.Text();
  }
}

TEST(HostScript, AnEmptyScriptHasNoSections) {
  HostScript script;
  ScriptError error;
  ASSERT_TRUE(ParseScript("# nothing\n\n", script, error));
  EXPECT_TRUE(script.sections.empty());
}

TEST(HostScript, RefusesEachFaultWithItsLine) {
  struct Case {
    const char* text;
    int line;
    const char* reason;  // a part of the reason
  } cases[] = {
      {"[measurement]\nset MEZO \"\xD0\x96 5\"\n", 2, "no Windows-1250 form"},
      {"[measurement]\nset MEZO \xC3\n", 2, "no Windows-1250 form"},
      {"[measurement]\n\nmeasure CO 1\n", 3, "unknown word \"measure\""},
      {"[measurement]\nresult\n", 2, "result N"},
      {"[measurement]\nresult sok\n", 2, "no number"},
      {"[measurement]\nresult 1 2\n", 2, "result N"},
      {"# first\nset CO 1\n", 2, "outside a section"},
      {"[measurement]\nset CO\n", 2, "set FIELD VALUE"},
      {"[measurement]\nset CO 1 2\n", 2, "set FIELD VALUE"},
      {"[measurement]\nmark CO 2\n", 2, "0 or 1"},
      {"[measurement]\ndump ../titok\n", 2, "plain file name"},
      {"[measurement]\ndump ..\n", 2, "plain file name"},
      {"[measurement]\nset CO \"nyitott\n", 2, "not closed"},
      {"[measurement]\nset CO \"a\"b\n", 2, "followed by a blank"},
      {"[print]\n", 1, "unknown section [print]"},
      {"[save]\nset CO 1\n", 2, "only \"write\" and \"result N\""},
      {"[measurement]\nwrite NOXKALAP INFORMATION INF_ID A\n", 2, "belongs to a [save] section"},
      {"[save]\nwrite NOXKALAP INFORMATION\n", 2, "write DATABASE TABLE FIELD VALUE"},
      {"[save]\nwrite NOXKALAP INFORMATION INF_ID\n", 2, "write DATABASE TABLE FIELD VALUE"},
      {"[save]\nwrite NOXKALAP INFORMATION INF_ID A INF_DATA\n", 2, "write DATABASE TABLE FIELD VALUE"},
      {"[save]\nwrite NOXKALAP INFORMATION \"\" A\n", 2, "empty field"},
      {"[measurement] x\n", 1, "alone on its line"},
      {"[measurement]\nset \"\" 1\n", 2, "empty field"},
  };
  for (const Case& c : cases) {
    HostScript script;
    script.sections.resize(1);
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.text, script, error)) << c.text;
    EXPECT_EQ(c.line, error.line) << c.text;
    EXPECT_NE(std::string::npos, error.reason.find(c.reason)) << c.text << " -> " << error.reason;
    EXPECT_EQ(1u, script.sections.size()) << "a refused script leaves the old one";
    EXPECT_EQ("line " + std::to_string(c.line) + ": ", error.Text().substr(0, 7 + std::to_string(c.line).size()));
  }
}

}  // namespace
