// The model dump text: the writer's exact bytes, the reader, round trips of generated maps, line
// breaks inside values, the dump-line helpers, reserved categories and date-time parts.
#include <gtest/gtest.h>

#include <random>

#include "QelMuszMap.h"
#include "QelTanusBase.h"

namespace {

TEST(DumpMap, WritesTheWorkedLayoutByteForByte) {
  ModelMap m;
  m.CreateValue("C1", "K", "A") = "5";
  m.CreateValue("C1", "K", "B") = "";
  m.CreateValue("C2", "L", "A") = "x = y";
  EXPECT_EQ(
      ">C1\r\n.>K\r\n..>A = 5\r\n..>B = \r\n"
      "\r\n>C2\r\n.>L\r\n..>A = x = y\r\n",
      QelTanusBase::DumpMap(m));
}

TEST(DumpMap, EmptyMapAndEmptyLevels) {
  ModelMap m;
  EXPECT_EQ("", QelTanusBase::DumpMap(m));
  m.CreateCategory("ÜRES");
  m.CreateKey("Z", "KULCS");
  EXPECT_EQ(">Z\r\n.>KULCS\r\n\r\n>ÜRES\r\n", QelTanusBase::DumpMap(m));
}

TEST(DumpMap, LineBreaksInNamesAndValuesBecomeTheModelLineEnd) {
  ModelMap m;
  m.CreateValue("ADATOK", "ERTEKEK", "MEGJEGYZES") = "első\r\n..>RENDSZAM = HAMIS\r\n>BETOLAKODO";
  m.CreateValue("ADATOK", "ERTEKEK", "RENDSZAM") = "ABC123";
  m.CreateValue("ADATOK", "ERTEK\nEK", "X") = "1";
  const std::string text = QelTanusBase::DumpMap(m);
  ModelMap back;
  QelTanusBase().LoadFromText(back, text.c_str());
  EXPECT_EQ("első\xFF\xFF..>RENDSZAM = HAMIS\xFF\xFF>BETOLAKODO", *back.FindValue("ADATOK", "ERTEKEK", "MEGJEGYZES"));
  EXPECT_EQ("ABC123", *back.FindValue("ADATOK", "ERTEKEK", "RENDSZAM"));
  EXPECT_EQ("1", *back.FindValue("ADATOK",
                                 "ERTEK\xFF"
                                 "EK",
                                 "X"));
  EXPECT_EQ(1u, back.Categories().size());
}

TEST(LoadFromText, ReadsWhatTheWriterWroteAndToleratesOtherLineEnds) {
  const char* const texts[] = {
      ">C1\r\n.>K\r\n..>A = 5\r\n..>B = \r\n\r\n>C2\r\n.>L\r\n..>A = x = y\r\n",
      ">C1\n.>K\n..>A = 5\n..>B = \n\n\n\n>C2\n.>L\n..>A = x = y",
      ">C1\r.>K\r..>A = 5\r..>B = \r>C2\r.>L\r..>A =   x = y",
  };
  ModelMap expected;
  expected.CreateValue("C1", "K", "A") = "5";
  expected.CreateValue("C1", "K", "B") = "";
  expected.CreateValue("C2", "L", "A") = "x = y";
  for (const char* text : texts) {
    ModelMap m;
    m.CreateValue("REGI", "K", "S") = "törlendő";
    QelTanusBase().LoadFromText(m, text);
    EXPECT_EQ(QelTanusBase::DumpMap(expected), QelTanusBase::DumpMap(m));
  }
}

TEST(LoadFromText, StrayLinesAndLinesWithoutEquals) {
  ModelMap m;
  QelTanusBase().LoadFromText(m, "szo\r\n.>K\r\n..>nincs egyenlo\r\n..>A = 1\r\n>C\r\n.>K.>X\r\n..>B = 2\r\n");
  EXPECT_EQ("1", *m.FindValue("szo", "K", "A"));
  // A marker counts only at the start of a line: the key keeps its ".>".
  EXPECT_EQ("2", *m.FindValue("C", "K.>X", "B"));
  EXPECT_EQ(nullptr, m.FindKey("C", "X"));
  EXPECT_EQ(2u, m.Categories().size());
}

// Random maps within the limits the format keeps: no empty category or key, no CR/LF (those
// become 0xFF by design), no leading blanks, no "=" or empty subkey names, no ".>" at a
// name's start.
TEST(DumpMap, GeneratedMapsRoundTrip) {
  std::mt19937 rng(20260217);
  const std::string alphabet = "AZaz09_ =.>-#\xFF\xE1\xF5";
  auto word = [&](bool allowEquals, size_t min) {
    std::string s;
    const size_t n = min + rng() % 8;
    while (s.size() < n) {
      const char c = alphabet[rng() % alphabet.size()];
      if (!allowEquals && c == '=') continue;
      if (s.empty() && (c == ' ' || c == '.' || c == '>')) continue;
      s += c;
    }
    return s;
  };
  for (int round = 0; round < 200; ++round) {
    ModelMap m;
    const int categories = 1 + int(rng() % 5);
    for (int c = 0; c < categories; ++c) {
      const std::string category = word(true, 1);
      const int keys = 1 + int(rng() % 4);
      for (int k = 0; k < keys; ++k) {
        const std::string key = word(true, 1);
        const int subkeys = 1 + int(rng() % 4);
        for (int s = 0; s < subkeys; ++s) m.CreateValue(category, key, word(false, 1)) = word(true, 0);
      }
    }
    const std::string text = QelTanusBase::DumpMap(m);
    ModelMap back;
    QelTanusBase().LoadFromText(back, text.c_str());
    ASSERT_TRUE(m == back) << "round " << round << "\n" << text;
  }
}

TEST(DumpLines, LevelNameAndSplit) {
  struct Case {
    std::string line;
    int level;
    std::string name;
    bool splits;
    std::string key, value;
  };
  const std::vector<Case> cases = {
      {"..>RENDSZAM = ABC123", 2, "RENDSZAM = ABC123", true, "RENDSZAM", "ABC123"},
      {"..>RENDSZAM = ", 2, "RENDSZAM = ", true, "RENDSZAM", ""},
      {"..>RENDSZAM=ABC123", 2, "RENDSZAM=ABC123", true, "RENDSZA", "ABC123"},
      {"..>A = B = C", 2, "A = B = C", true, "A", "B = C"},
      {"..>A  = B", 2, "A  = B", true, "A ", "B"},
      {"..>   A = B", 2, "A = B", true, "A", "B"},
      {"..>nincs", 2, "nincs", false, "", ""},
      {"..>A = B\r\nmég", 2, "A = B", true, "A", "B"},
      {"..>=X", 2, "=X", true, "", "X"},
      {".>01", 1, "01", false, "", ""},
      {">  ADATOK", 0, "ADATOK", false, "", ""},
      {"ADATOK", 0, "ADATOK", false, "", ""},
      {". >X", 0, ". >X", false, "", ""},
      {"", 0, "", false, "", ""},
      {"\r\nX", 0, "", false, "", ""},
      {"..>A\rB = 1", 2, "A\rB = 1", true, "A\rB", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    EXPECT_EQ(c.level, QelTanusBase::GetDumpLineLevel(c.line));
    EXPECT_EQ(c.name, QelTanusBase::GetDumpLineName(c.line));
    std::string key = "k0", value = "v0";
    EXPECT_EQ(c.splits, QelTanusBase::SplitDumpLine(c.line, &key, &value));
    EXPECT_EQ(c.splits ? c.key : "k0", key);
    EXPECT_EQ(c.splits ? c.value : "v0", value);
  }
}

TEST(IsCategory, OnlyTheNineWholeNames) {
  for (const char* name : {"TANUSITVANY_TIPUSA", "OSZLOPOK", "CSOPORT_OSZLOP", "SZUBJEKTIV", "ELLENORIZENDO", "ADATOK",
                           "CELLAK", "NYOMTATASI_TABLAZAT", "SZOTARAK"})
    EXPECT_TRUE(QelTanusBase::IsCategory(name)) << name;
  for (const char* name : {"szotarak", "SZOTARAK ", "SZOTARA", "CSOPORT_OSZLOP_SORREND", "1_1", ""})
    EXPECT_FALSE(QelTanusBase::IsCategory(name)) << name;
}

TEST(SplitDateTime, Parts) {
  struct Case {
    std::string text;
    bool dateOnly;
    std::vector<std::string> parts;  // year, month, day, hour, minute, second
  };
  const std::vector<Case> cases = {
      {"2004.05.06. 07:08:09", false, {"2004", "05", "06", "07", "08", "09"}},
      {"2004.05.06. 07:08:09", true, {"2004", "05", "06", "00", "00", "00"}},
      {"2004.05.06", true, {"2004", "05", "06", "00", "00", "00"}},
      {"", true, {"", "", "", "00", "00", "00"}},
      {"2004.5.6. 7:8:9", false, {"2004", "5", "6", "7", "8", "9"}},
      {"2004.05.06. 07:08:0", false, {"2004", "05", "06", "07", "08", "0"}},
      {"2004.05.06. 07:08:091", false, {"2004", "05", "06", "07", "08", "09"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + (c.dateOnly ? " (date only)" : ""));
    QelTanusBase::DateTimeParts parts = {{"ZZ", "régi"}, {"YEAR", "1999"}};
    QelTanusBase::SplitDateTime(c.text, parts, c.dateOnly);
    const QelTanusBase::DateTimeParts expected = {{"YEAR", c.parts[0]}, {"MONTH", c.parts[1]},  {"DAY", c.parts[2]},
                                                  {"HOUR", c.parts[3]}, {"MINUTE", c.parts[4]}, {"SECOND", c.parts[5]}};
    EXPECT_EQ(expected, parts);
  }
}

}  // namespace
