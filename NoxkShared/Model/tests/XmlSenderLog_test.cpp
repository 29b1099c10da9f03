// The remarks text of each variant and the sender's log: its exact entries, one line per missing
// remarks field, a private file never reached through a link, and whole lines when two processes
// with two threads each append at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "XmlFillSource.h"

namespace xmllog_test {

using xmltest::FillTest;
using xmltest::MemorySource;

// Checks the remarks text and the log that the sender writes beside it. FillRemarks looks for its
// three fields in a fixed order before it builds the text of a variant, and the first one missing
// is logged and fails the call. Log entries are compared byte for byte, with their carriage
// returns. The last test lets a child process and this one append at the same moment and then
// takes the shared file apart line by line.
TEST_F(FillTest, RemarksTextOfEachVariant) {
  struct Case {
    const char* name;
    MemorySource source;
    int variant;
    bool built;
    std::string text;
  };
  MemorySource all;
  all.Remarks("Megjegyzés", "Normál", "Gáz");
  MemorySource emptyCommon;
  emptyCommon.Remarks("", "Normál", "Gáz");
  MemorySource noGas{{"MEGJEGYZES", "M"}, {"N_MEGJEGYZES_MUSZERES", "N"}};
  const std::vector<Case> cases = {
      {"subjective", all, 0, true, "Megjegyzés"},
      {"normal", all, 1, true, "Megjegyzés\r\nNormál"},
      {"gas", all, 2, true, "Megjegyzés\r\nGáz"},
      {"other variant", all, 3, true, ""},
      {"empty remarks keep the line break", emptyCommon, 1, true, "\r\nNormál"},
      {"no gas field fails the subjective text", noGas, 0, false, ""},
      {"no gas field fails the normal text", noGas, 1, false, ""},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    // The old text must go in all cases, also when the call fails or the variant is unknown; both
    // leave an empty string.
    std::string text = "előző";
    EXPECT_EQ(c.built, sender.FillRemarks(c.source, text, c.variant));
    EXPECT_EQ(c.text, text);
  }
  EXPECT_EQ(
      "G_MEGJEGYZES_MUSZERES mező nincs a műszermap-ban.\r\n"
      "G_MEGJEGYZES_MUSZERES mező nincs a műszermap-ban.\r\n",
      Log());
}

TEST_F(FillTest, FirstMissingRemarksFieldIsLoggedOncePerCall) {
  MemorySource none;
  std::string text;
  EXPECT_FALSE(sender.FillRemarks(none, text, 2));
  MemorySource onlyCommon{{"MEGJEGYZES", "M"}};
  // Two fields are missing, and just the first in the order common, normal, gas is logged. The
  // normal one is required although variant 2 does not use its text.
  EXPECT_FALSE(sender.FillRemarks(onlyCommon, text, 2));
  EXPECT_EQ(
      "MEGJEGYZES mező nincs a műszermap-ban.\r\n"
      "N_MEGJEGYZES_MUSZERES mező nincs a műszermap-ban.\r\n",
      Log());
  EXPECT_TRUE(qeltest::IsPrivateFile(dir.Path(QelMuszMap2Xml::kLogFileName)));
  // A fill of a kind without remarks fields writes one line for its section.
  MemorySource a3;
  a3.type = xmltest::Code(3);
  sender.FillRecord(a3, 1);
  EXPECT_EQ("", Slot(204));
  // The leading line break ties the match to the fill just made: the earlier MEGJEGYZES line opens
  // the file and has no break before it, and the other line has N_ in front of the name.
  EXPECT_NE(std::string::npos, Log().rfind("\r\nMEGJEGYZES mező nincs a műszermap-ban.\r\n"));
}

TEST_F(FillTest, HeaderEntryHasItsExactBytes) {
  QelMuszMap2Xml::AppendLog(QelMuszMap2Xml::HeaderEntry("C:\\EMISSZIO\\2008\\06111335_0000000042.xml"));
  EXPECT_EQ(
      "\r\n\r\nC:\\EMISSZIO\\2008\\06111335_0000000042.xml: tanúsítvány\r\n"
      "---------------------------------\r\n",
      Log());
}

TEST_F(FillTest, LinkInTheLogsPlaceIsNotFollowed) {
  const std::string target = dir.Make("cel.txt", "eredeti");
  std::filesystem::create_symlink(target, dir.Path(QelMuszMap2Xml::kLogFileName));
  MemorySource none;
  std::string text;
  // The missing field would add a line to the log. The call still answers with its usual false,
  // and the line must not end up in the file behind the link.
  EXPECT_FALSE(sender.FillRemarks(none, text, 0));
  EXPECT_EQ("eredeti", dir.Content("cel.txt"));
}

constexpr int kLinesPerThread = 200;

void AppendLines(const std::string& tag) {
  // The filler is 40 to 69 characters long depending on the number, so a line torn or mixed with
  // another no longer matches its own index.
  for (int i = 0; i < kLinesPerThread; ++i)
    QelMuszMap2Xml::AppendLog(tag + " " + std::to_string(i) + " " + std::string(40 + i % 30, 'x') + "\r\n");
}

void AppendFromTwoThreads(const std::string& tag) {
  std::thread a(AppendLines, tag + "a");
  std::thread b(AppendLines, tag + "b");
  a.join();
  b.join();
}

int AppendingProcess(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  // The child holds back until the parent sends its byte, so that both processes append at the
  // same time and not one after the other.
  if (self.Receive() != 'G') return 1;
  AppendFromTwoThreads(args.at(0));
  return 0;
}
// The constant is there for its initializer, which registers the role during static
// initialization, before main runs.
const bool kAppendRole = qeltest::RegisterChildRole("xml-log-append", AppendingProcess);

TEST_F(FillTest, TwoProcessesAndTwoThreadsAppendWholeLines) {
  qeltest::ChildProcess child("xml-log-append", {"gyerek"});
  child.Send('G');
  AppendFromTwoThreads("szulo");
  // The child must have ended before the log is read, or its last lines could be missing from the
  // count.
  ASSERT_EQ(0, child.Wait());

  std::istringstream in(Log());
  std::set<std::string> seen;
  std::string line;
  while (std::getline(in, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ('\r', line.back()) << line;
    line.pop_back();
    std::istringstream fields(line);
    std::string tag, filler;
    int i = -1;
    fields >> tag >> i >> filler;
    ASSERT_EQ(std::string(40 + i % 30, 'x'), filler) << line;
    EXPECT_TRUE(seen.insert(tag + " " + std::to_string(i)).second) << line;
  }
  // Four writers with 200 lines each make 800 different entries; together with the check for
  // repeats this shows that no line was lost.
  EXPECT_EQ(4u * kLinesPerThread, seen.size());
}

}  // namespace
