// The message file format: what is built reads back, and every kind of damage or looseness the
// strict reader must refuse.
#include "MessageFile.h"

#include <gtest/gtest.h>

namespace {

// Builds one valid message, checks that it survives the way through BuildFile and ParseFile, then
// damages the built bytes in single ways and expects a reason for each refusal. File names are
// checked separately. Sample holds a non-ASCII line so that bytes above 127 make the trip too.
halcor::Message Sample() {
  halcor::Message m;
  m.code = "VORDAE";
  m.number = 42;
  m.time = "20240305080507";
  m.installation = "TK-0601";
  m.station = "F0601";
  m.lines = {"2024/000001", "2024/000002", "Győr"};
  return m;
}

TEST(MessageFile, BuiltFileReadsBackToItsValues) {
  const std::string bytes = halcor::BuildFile(Sample());
  halcor::Message back;
  ASSERT_EQ("", halcor::ParseFile(bytes, back));
  EXPECT_EQ("VORDAE", back.code);
  EXPECT_EQ(42, back.number);
  EXPECT_EQ("20240305080507", back.time);
  EXPECT_EQ("TK-0601", back.installation);
  EXPECT_EQ("F0601", back.station);
  EXPECT_EQ(Sample().lines, back.lines);
  EXPECT_EQ("VORDAE_000000042.dat", halcor::FileName(back));
}

TEST(MessageFile, DamagedOrLooseFilesAreRefused) {
  const std::string good = halcor::BuildFile(Sample());
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string flipped = good;
  // Turns 000001 into 900001: the line still looks valid, so only the checksum can tell.
  flipped[good.find("000001")] = '9';
  std::string bareLf = good;
  // Changes just the first line ending.
  bareLf.replace(bareLf.find("\r\n"), 2, "\n");
  std::string noSum = good.substr(0, good.find("SHA256"));
  std::string count = good;
  // The header now says 2 while three lines follow; the checksum is not recomputed either.
  count.replace(count.find("SOROK 3"), 7, "SOROK 2");
  const std::vector<Case> cases = {
      {"one changed byte", flipped},
      {"a bare line feed", bareLf},
      {"no checksum line", noSum},
      {"data after the checksum", good + "X\r\n"},
      {"fewer lines than counted", count},
      {"empty", ""},
      {"over one mebibyte", std::string(halcor::kMaxFileBytes + 1, 'A')},
  };
  for (const Case& c : cases) {
    // An empty text would mean acceptance, so any reason passes.
    SCOPED_TRACE(c.name);
    halcor::Message out;
    EXPECT_NE("", halcor::ParseFile(c.bytes, out));
  }
}

TEST(MessageFile, NamesAreLettersDigitsAndUnderscoresWithDat) {
  EXPECT_TRUE(halcor::IsMessageFileName("VORDAE_000000001.dat"));
  // Covers an empty stem, a space, a path, upper case, a second extension and a hyphen.
  for (const char* bad : {".dat", "a b.dat", "../x.dat", "x.DAT", "x.dat.tmp", "-x.dat"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(halcor::IsMessageFileName(bad));
  }
}

}  // namespace
