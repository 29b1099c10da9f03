// The measurement callback answered from a script through a recording export table: the fields
// and marks written in order with the callback's id, the dump file, the answers, and the sections
// running out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "QelTest.h"
#include "RecordingExports.h"
#include "ScriptAnswerer.h"
#include "Win/DataFolder.h"

using namespace ormidexhost;
using hosttest::Rec;

namespace {

// The answerer under test talks to a recording export table, and its log lines and message boxes
// land in vectors that the tests read. calls is declared last because it is built from table and
// its lambdas write into log and boxes, so those members must exist before it and outlive it.
class Answerer : public ::testing::Test {
protected:
  // The recording is shared by the tests, so it is emptied first. The environment variable is set
  // before ResetDataFolder, so a folder looked up after the reset is this test's temporary one.
  void SetUp() override {
    hosttest::ResetRecording();
    env.Set("STAVELO_DATA", data.Dir().c_str());
    win::ResetDataFolder();
  }
  void TearDown() override { win::ResetDataFolder(); }

  // Uses EXPECT because a gtest ASSERT needs a function returning void; a script that does not
  // parse fails the test, which then runs on with whatever was parsed.
  HostScript Script(const std::string& text) {
    HostScript script;
    ScriptError error;
    EXPECT_TRUE(ParseScript(text, script, error)) << error.Text();
    return script;
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  qeltest::EnvGuard env;
  qeltest::TempDir data{"ormidexhost"};
  OrmidexFunctions table = hosttest::RecordingTable();
  std::vector<std::string> log;
  std::vector<std::string> boxes;
  HostCalls calls{table, [this](const std::string& line) { log.push_back(line); },
                  [this](const std::string& text) { boxes.push_back(text); }};
};

TEST_F(Answerer, EachCallRunsTheNextSectionWithTheCallbacksId) {
  // The script is UTF-8 while the recorded call holds one byte for each accented letter: C3 A9 in
  // the set line arrives as E9. The field calls carry the callback's id, the mark does not.
  const HostScript script = Script(
      "[measurement]\nset CO 0.1\nmark CO 1\nset MEGJ \"k\xC3\xA9t sz\xC3\xB3\"\nresult 0\n"
      "[measurement]\nset CO 0.2\nresult 3\n"
      "[measurement]\nresult 1\n");
  ScriptAnswerer answerer(script, calls);
  EXPECT_EQ(0, ScriptAnswerer::Callback("17", &answerer));
  EXPECT_EQ(3, ScriptAnswerer::Callback("18", &answerer));
  EXPECT_EQ(1, ScriptAnswerer::Callback("19", &answerer));
  const std::vector<std::string> expected = {"SetTanusitvanyField 17 CO 0.1", "SetHashMark CO 1",
                                             "SetTanusitvanyField 17 MEGJ k\xE9t sz\xF3",
                                             "SetTanusitvanyField 18 CO 0.2"};
  EXPECT_EQ(expected, Rec().calls);
  EXPECT_TRUE(Logged("measurement callback answered 3"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Answerer, SectionsRunOutWithInterruptedAndANote) {
  const HostScript script = Script("[measurement]\nresult 0\n");
  ScriptAnswerer answerer(script, calls);
  // One section serves one call: the first answers its result 0, the later ones find nothing left
  // and answer 1, as does a script with no sections at all.
  EXPECT_EQ(0, answerer.Answer("1"));
  EXPECT_EQ(1, answerer.Answer("2"));
  EXPECT_EQ(1, answerer.Answer("3"));
  EXPECT_TRUE(Logged("no more [measurement] sections: answered 1"));
  const HostScript none;
  ScriptAnswerer empty(none, calls);
  EXPECT_EQ(1, empty.Answer("4"));
}

TEST_F(Answerer, SaveCallsAnswerTheirSectionsInOrderThenAcceptAndPrintCallsAreReported) {
  // The third [save] section has no result line and answers 0. The fourth call finds no section
  // and answers 0 too, where a measurement callback that has run out answers 1.
  const HostScript script = Script("[measurement]\nresult 3\n[save]\nresult 9000\n[save]\nresult 5\n[save]\n");
  ScriptAnswerer answerer(script, calls);
  EXPECT_EQ(9000, ScriptAnswerer::SaveCallback("00000000000000000000501", &answerer));
  EXPECT_EQ(5, ScriptAnswerer::SaveCallback("00000000000000000000501", &answerer));
  EXPECT_EQ(0, ScriptAnswerer::SaveCallback("", &answerer));
  EXPECT_EQ(0, ScriptAnswerer::SaveCallback(nullptr, &answerer)) << "run out: accepted";
  EXPECT_EQ(0, ScriptAnswerer::PrintCallback("00000000000000000000501", &answerer));
  EXPECT_EQ(3, answerer.Answer("7")) << "the measurement sections are apart";
  EXPECT_TRUE(Logged("save callback (\"00000000000000000000501\")"));
  EXPECT_TRUE(Logged("save callback answered 9000"));
  EXPECT_TRUE(Logged("no more [save] sections: answered 0"));
  EXPECT_TRUE(Logged("print callback (\"00000000000000000000501\")"));
  EXPECT_TRUE(Rec().calls.empty()) << "the save callback calls no export";
}

TEST_F(Answerer, AWriteWithoutAConnectionOfTheHostsOwnRefusesTheIssue) {
  // The section names no result, so the answer comes from the failed write alone; the log shows
  // kWriteFailed as 1.
  const HostScript script = Script("[save]\nwrite NOXKALAP INFORMATION INF_ID A\n");
  ScriptAnswerer answerer(script, calls);
  EXPECT_EQ(kWriteFailed, ScriptAnswerer::SaveCallback("00000000000000000000501", &answerer));
  EXPECT_TRUE(Logged("the host has no connection of its own"));
  EXPECT_TRUE(Logged("save callback answered 1 (the host's write failed)"));
}

TEST_F(Answerer, AFieldTheLibraryRefusesIsReportedAndTheSectionGoesOn) {
  // The recorder's answer is keyed by export and field, without the id. Both set steps are
  // recorded, the refused one too, hence two calls but one box.
  Rec().answers["SetTanusitvanyField ROSSZ"] = KVQ_FIELD_FAILED;
  const HostScript script = Script("[measurement]\nset ROSSZ 1\nset JO 2\nresult 3\n");
  ScriptAnswerer answerer(script, calls);
  EXPECT_EQ(3, answerer.Answer("5"));
  EXPECT_EQ(2u, Rec().calls.size());
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].find("a hiba sz\xC3\xB6vege")) << "the library's text, in UTF-8";
  EXPECT_TRUE(Logged("= 10002: a hiba sz\xC3\xB6vege"));
}

TEST_F(Answerer, AMissingFieldExportIsNamedAndLeftOut) {
  // The fixture built calls before these pointers are cleared, yet the steps must find them
  // absent. HostCalls therefore has to see the fixture's table as it is now, not a copy taken when
  // it was made.
  table.KVQ_SetHashMark = nullptr;
  table.KVQ_Dump = nullptr;
  const HostScript script = Script("[measurement]\nmark CO 1\ndump d.txt\nset CO 1\n");
  ScriptAnswerer answerer(script, calls);
  EXPECT_EQ(0, answerer.Answer("6"));
  EXPECT_EQ(std::vector<std::string>{"SetTanusitvanyField 6 CO 1"}, Rec().calls);
  EXPECT_TRUE(Logged("the library has no KVQ_SetHashMark"));
  EXPECT_TRUE(Logged("the library has no KVQ_Dump"));
}

TEST_F(Answerer, DumpWritesAPrivateFileOfTheDataFolder) {
  Rec().dumpText = "MEZO=\xE9rt\xE9k\r\n";
  const HostScript script = Script("[measurement]\ndump meres.txt\n");
  ScriptAnswerer answerer(script, calls);
  EXPECT_EQ(0, answerer.Answer("7"));
  struct stat st {};
  ASSERT_EQ(0, ::lstat(data.Path("meres.txt").c_str(), &st));
  // lstat does not follow a link, so this is the mode of the entry itself; the mask takes in the
  // set-id and sticky bits besides the permissions.
  EXPECT_EQ(0600u, st.st_mode & 07777);
  std::ifstream in(data.Path("meres.txt"), std::ios::binary);
  EXPECT_EQ(Rec().dumpText, std::string((std::istreambuf_iterator<char>(in)), {}));
  EXPECT_TRUE(Rec().freed) << "the library's buffer is given back";
}

TEST_F(Answerer, DumpIsNeverWrittenThroughALinkOrOutsideTheFolder) {
  // The process id in the name keeps test runs side by side from sharing the file. It lies beside
  // the data folder, not in it, and is removed by hand at the end.
  const std::string outside = data.Make("../ormidexhost-outside-" + std::to_string(::getpid()), "eredeti");
  ASSERT_EQ(0, ::symlink(outside.c_str(), data.Path("link.txt").c_str()));
  HostScript script = Script("[measurement]\ndump link.txt\n");
  // A name with a folder part, as a hand-made script could hold it.
  script.sections[0].steps.push_back(ScriptStep{ScriptStep::Kind::Dump, 3, "../x.txt", "", 0, {}});
  ScriptAnswerer answerer(script, calls);
  EXPECT_EQ(0, answerer.Answer("8"));
  std::ifstream in(outside);
  EXPECT_EQ("eredeti", std::string((std::istreambuf_iterator<char>(in)), {}));
  EXPECT_TRUE(Logged("dump not written"));
  EXPECT_TRUE(Logged("dump refused: \"../x.txt\""));
  EXPECT_EQ(std::vector<std::string>{"Dump"}, Rec().calls) << "the refused name never reaches the library";
  ::unlink(outside.c_str());
}

}  // namespace
