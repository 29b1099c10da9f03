// The technical data lines: reading with both values, writing own values back only where they
// differ (byte for byte), the whole list in one transaction, and the second-source test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailureLoop.h"
#include "KdbStation.h"
#include "QelUtils/QelExcept.h"

namespace kdbtest {
namespace {

constexpr const char* kAstra = "FACTORY-ASTRA000000011";
constexpr const char* kCorsa = "FACTORY-CORSA000000012";

// Opens the seeded catalogue before each test, so `dm` starts from the same rows: Astra has
// factory values for codes 10 and 20 and one own value, "1.0", for code 30, while Corsa has no
// lines at all.
class DataLines : public KdbStation {
protected:
  void SetUp() override {
    KdbStation::SetUp();
    Open();
  }
  static std::vector<int> Codes(const std::vector<AutoDataSt>& lines) {
    std::vector<int> codes;
    for (const AutoDataSt& l : lines) codes.push_back(l.NameCode);
    return codes;
  }
};

TEST_F(DataLines, NamesWithoutLinesGiveEmptyRecordsOrNothing) {
  // The stale record has to go: three results instead of four show that GetDataList replaces the
  // list and does not append to it.
  std::vector<AutoDataSt> lines{{1, "régi", 1, "x", "y"}};
  dm->GetDataList(kCorsa, lines, false);
  ASSERT_EQ(3u, lines.size());
  for (const AutoDataSt& l : lines) {
    EXPECT_FALSE(l.Name.empty());
    EXPECT_EQ("", l.DataLine);
    EXPECT_EQ("", l.SDataLine);
  }
  // With true, names that have neither a factory nor an own value are left out, which for Corsa
  // leaves nothing.
  dm->GetDataList(kCorsa, lines, true);
  EXPECT_TRUE(lines.empty());
}

TEST_F(DataLines, EachNameCarriesTheFirstFactoryAndOwnValue) {
  std::vector<AutoDataSt> lines;
  dm->GetDataList(kAstra, lines, true);
  ASSERT_EQ(3u, lines.size());
  for (const AutoDataSt& l : lines) {
    SCOPED_TRACE(l.NameCode);
    if (l.NameCode == 10) {
      // Two factory rows of one code: the first wins.
      EXPECT_EQ("Alapjárat", l.Name);
      EXPECT_EQ(1, l.OrderNum);
      EXPECT_EQ("800", l.DataLine);
      EXPECT_EQ("", l.SDataLine);
    } else if (l.NameCode == 20) {
      EXPECT_EQ("0.3", l.DataLine);
      EXPECT_EQ("", l.SDataLine);
    } else {
      // Only an own value.
      EXPECT_EQ(30, l.NameCode);
      EXPECT_EQ("", l.DataLine);
      EXPECT_EQ("1.0", l.SDataLine);
    }
  }
  // Unknown model, a model without a make: nothing.
  for (const char* id : {"NINCS", "FACTORY-ARVAX000000071"}) {
    // On the first pass `lines` still holds the three Astra records, so an empty result also
    // proves that a failed lookup clears the list.
    dm->GetDataList(id, lines, false);
    EXPECT_TRUE(lines.empty()) << id;
  }
}

TEST_F(DataLines, WritesOnlyWhatDiffersFromWhatIsStored) {
  struct Step {
    const char* name;
    SDataSt line;
    size_t ownLines;
    const char* stored;  // the own value of code 20 afterwards; nullptr none
    bool sameDCode;      // the line keeps the DCode of the step before
  };
  // The steps build on each other, so their order matters. The own line of code 30 is there from
  // the start; "0.3" equals the factory value and adds nothing, "0.5" adds a second line, and
  // every later step has to change or keep that line, never add a third.
  const std::vector<Step> steps = {
      {"equal to the factory value", {20, "0.3"}, 1, nullptr, false},
      {"a new value", {20, "0.5"}, 2, "0.5", false},
      {"the same again", {20, "0.5"}, 2, "0.5", true},
      {"a third value", {20, "abc"}, 2, "abc", true},
      {"only the letter case differs", {20, "ABC"}, 2, "ABC", true},
      {"code 0", {0, "zzz"}, 2, "ABC", true},
      {"an empty value", {20, ""}, 2, "ABC", true},
  };
  // Carries the DCode from one step to the next. The first step stores nothing for code 20, so the
  // comparison begins with the third.
  std::string dcode;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(0, dm->SetDataList(kAstra, {s.line}));
    const auto own = OwnLines();
    EXPECT_EQ(s.ownLines, own.size());
    const OwnLine* line = nullptr;
    for (const OwnLine& o : own)
      if (o.nameCode == 20) line = &o;
    if (s.stored == nullptr) {
      EXPECT_EQ(nullptr, line);
      continue;
    }
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(s.stored, line->value);
    EXPECT_EQ(kAstra, line->modelId);
    EXPECT_EQ(23u, line->dcode.size());
    if (s.sameDCode) {
      EXPECT_EQ(dcode, line->dcode);
    }
    dcode = line->dcode;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DataLines, AFailureInsideAListKeepsNoneOfIt) {
  // Codes 10, 20 and 40 have no own line yet and code 30 has one, so a completed run adds three
  // rows to the one already stored.
  const std::vector<SDataSt> list = {{10, "801"}, {20, "0.9"}, {30, "1.5"}, {40, "új"}};
  const auto before = OwnLines();
  const int counter = Counter("S_DATAS");
  qeltest::FailureLoop loop;
  loop.failNth = FailNthWrite(connection);
  loop.operation = [&] {
    // A failure may come back as a non-zero result or as an exception; the loop treats both as a
    // run that did not complete.
    try {
      return dm->SetDataList(kAstra, list) == 0;
    } catch (const QelExceptBase&) {
      return false;
    }
  };
  loop.check = [&](bool completed, int) {
    const auto own = OwnLines();
    // A failed run must leave the rows and the "S_DATAS" counter as they were, so the counter step
    // has to be undone together with the lines.
    if (!completed) {
      EXPECT_EQ(before.size(), own.size());
      for (const OwnLine& o : own) EXPECT_EQ("1.0", o.value);
      EXPECT_EQ(counter, Counter("S_DATAS"));
      return;
    }
    EXPECT_EQ(before.size() + 3, own.size());
  };
  // More than three runs mean that the failure also struck after the list had begun to be written,
  // not just at its first write.
  EXPECT_GT(loop.Run(), 3);
}

TEST_F(DataLines, AListJoinsAnOpenTransaction) {
  ASSERT_TRUE(dm->Map().BeginTrans(""));
  EXPECT_EQ(0, dm->SetDataList(kAstra, {{20, "0.4"}}));
  // Ending with false rolls back. Only the seeded own line remains, although SetDataList returned
  // 0, so the list must not commit by itself while the caller's transaction is open.
  ASSERT_EQ(0, dm->Map().TransactionEnd(false));
  EXPECT_EQ(1u, OwnLines().size());
}

TEST_F(DataLines, SecondSourceModels) {
  struct Case {
    const char* id;
    bool au;
  };
  for (const Case& c : std::vector<Case>{{kAstra, true},
                                         {kCorsa, false},
                                         {"ZZZSSS-------000000033", true},
                                         {"ZZZSSS-------000000032", false},
                                         {"", false},
                                         {"NINCS", false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.au, dm->IsAUModell(c.id));
  }
}

}  // namespace
}  // namespace kdbtest
