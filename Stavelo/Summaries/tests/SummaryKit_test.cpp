// The summaries' kit without a station: the byte order of row keys, absent cells, the integer
// value of a cell, the error box's bytes, and the run guard's one-run-at-a-time and clean ends.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "QelUtils/QelExcept.h"
#include "SummaryKit.h"
#include "SummaryRows.h"
#include "Vcl/MessageBox.h"

namespace summarykit_test {

using summaries::SummaryRow;
using summaries::SummaryRowMap;

// The decisive pair is ő before ú: in Windows-1250 they are bytes F5 and FA, while Unicode code
// points or UTF-8 bytes would put ú first. The pairs Z/Á and z/á need the bytes compared as
// unsigned, because as signed values the accented letters would be negative and sort ahead of
// plain ones.
TEST(SummaryRows, KeysOrderByUnsignedWindows1250Bytes) {
  struct Case {
    const char* name;
    std::string before, after;
  };
  for (const Case& c : std::vector<Case>{{"capital before small", "A", "a"},
                                         {"accented after every plain letter", "Z", "Á"},
                                         {"ő before ú", "ő", "ú"},
                                         {"a prefix first", "Tétel", "Tétel egyéb"},
                                         {"small before accented small", "z", "á"}}) {
    SCOPED_TRACE(c.name);
    SummaryRowMap rows;
    // The key expected last goes in first, so finding the other one at begin() proves sorting and
    // not insertion order. The SummaryOrder below is filled the same way round.
    rows[c.after]["GROUP"] = "2";
    rows[c.before]["GROUP"] = "1";
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(c.before, rows.begin()->first);
    summaries::SummaryOrder order{{c.after, "x"}, {c.before, "y"}};
    EXPECT_EQ(c.before, order.begin()->first);
  }
}

// Cell is the reading access and operator[] the writing one. The size is checked after the missing
// "Ár" was read, since a lookup that inserted would leave an extra empty column in the row.
TEST(SummaryRows, AnAbsentCellReadsEmptyAndIsNotInserted) {
  SummaryRow row;
  row["Tétel"] = "Igazolólap";
  EXPECT_EQ("", row.Cell("Ár"));
  EXPECT_EQ(1u, row.size());
  EXPECT_EQ("Igazolólap", row.Cell("Tétel"));
}

TEST(SummaryRows, IntegerValueOfAText) {
  struct Case {
    const char* text;
    int64_t value;
  };
  // Leading blanks are skipped, one sign is accepted and digits count up to the first other
  // character, so "12.5" gives 12. In "- 3" the blank after the sign ends the number before any
  // digit, hence 0. Too many digits stop at INT64_MAX and do not wrap.
  for (const Case& c : std::vector<Case>{{"  -12x", -12},
                                         {"x", 0},
                                         {"12.5", 12},
                                         {"", 0},
                                         {"+7", 7},
                                         {"- 3", 0},
                                         {"99999999999999999999999", INT64_MAX}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value, summaries::IntValue(c.text));
  }
  // This is minus 2 to the 32nd, so a detour through a 32-bit integer would print 0.
  EXPECT_EQ("-4294967296", summaries::IntText(-4294967296LL));
}

// The message box service is one instance for the whole process, so its records are emptied on
// both sides of a test to keep boxes from leaking between tests.
class Boxes : public ::testing::Test {
protected:
  void SetUp() override { vcl::MessageBoxService::Instance().Reset(); }
  void TearDown() override { vcl::MessageBoxService::Instance().Reset(); }
};

TEST_F(Boxes, TheErrorBoxNamesTextCodeAndPositionWithoutOwnerOnTopOkOnly) {
  const std::string head = "\n-------------------------------------------------\nKiegészítő információk:\nHibakód:\t";
  struct Case {
    const char* name;
    QelExceptBase error;
    std::string text;
  };
  // Without a position the text ends in the line break after the code; with one, module, procedure
  // and line follow and nothing comes after the number. Both errors are built without a code and
  // show -1.
  const std::vector<Case> cases = {
      {"with a position", QelExceptBase("Nincs kulcs", QelErrPos("Dm_idoszakospo.cpp", "Collect", 42)),
       "Nincs kulcs" + head + "-1\nModul:\tDm_idoszakospo.cpp\nEljárás:\tCollect\nSor:\t42"},
      {"without a position", QelExceptBase("Olvasási hiba"), "Olvasási hiba" + head + "-1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records pile up across calls, and the exact count of one below holds only if each case
    // starts empty.
    vcl::MessageBoxService::Instance().Reset();
    summaries::ShowError(c.error);
    const auto& records = vcl::MessageBoxService::Instance().Records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("Hiba történt!", records[0].caption);
    EXPECT_EQ(c.text, records[0].text);
    EXPECT_EQ(vcl::MB_OK | vcl::MB_TOPMOST, records[0].flags);
    EXPECT_FALSE(records[0].hasOwner);
  }
}

// The message alone is longer than the limit, so the additional information block drops off
// entirely and the result is the first 511 of the 700 letters.
TEST_F(Boxes, TheErrorTextIsCutAt511Bytes) {
  const std::string long_(700, 'x');
  const std::string text = summaries::ErrorText(QelExceptBase(long_.c_str()));
  EXPECT_EQ(511u, text.size());
  EXPECT_EQ(long_.substr(0, 511), text);
}

TEST(SummaryRun, OneRunAtATimeAndEveryEndClearsTheFlag) {
  bool busy = false;
  {
    summaries::SummaryRun run(busy);
    ASSERT_TRUE(run.Entered());
    EXPECT_TRUE(busy);
    EXPECT_EQ(1, summaries::SummaryRun::Active());
    // The refusal shows in Entered() and not as an exception, so a caller has to ask before it
    // goes on.
    summaries::SummaryRun second(busy);
    EXPECT_FALSE(second.Entered());
  }
  EXPECT_FALSE(busy) << "the refused second start must not clear the first run's flag too early";
  EXPECT_EQ(0, summaries::SummaryRun::Active());

  bool destroyed = false;
  // The report signals its own destruction through a pointer, so the flag it writes to is declared
  // outside the run and outlives it.
  struct Report : QObject {
    explicit Report(bool* flag) : flag_(flag) {}
    ~Report() override { *flag_ = true; }
    bool* flag_;
  };
  // Unwinding has to do the same clean-up as a normal end: lower the flag, destroy the report the
  // run made and bring the active count back to 0.
  EXPECT_THROW(
      {
        summaries::SummaryRun run(busy);
        run.MakeReport<Report>(&destroyed);
        throw std::runtime_error("a failing run");
      },
      std::runtime_error);
  EXPECT_FALSE(busy);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(0, summaries::SummaryRun::Active());
}

TEST(SummaryRun, WhatWaitsForTheRunsRunsAfterTheLastOneEnded) {
  bool busy = false;
  int ran = 0;
  summaries::SummaryRun::WhenIdle([&] { ++ran; });
  EXPECT_EQ(1, ran) << "without a run it runs at once";
  {
    summaries::SummaryRun run(busy);
    // The callback is held back while the run lives, even though events are processed inside it.
    // The end of the run only posts it, so it takes another pass of the event loop before the
    // counter reaches 2.
    summaries::SummaryRun::WhenIdle([&] { ++ran; });
    QCoreApplication::processEvents();
    EXPECT_EQ(1, ran);
  }
  EXPECT_EQ(1, ran) << "posted: the run's caller is still on the stack";
  QCoreApplication::processEvents();
  EXPECT_EQ(2, ran);
}

}  // namespace summarykit_test
