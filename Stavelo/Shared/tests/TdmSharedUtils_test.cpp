// The shared utilities under Budapest time: dates and seconds, the library exception box, the
// owner of a box before and after the main window shows, switching a small frame to read-only
// with a hook, and emptying a grid.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "PlainText.h"
#include "QelCliStl/DbDescError.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"

namespace {

// Checks the static helpers of TdmShared and its message boxes without a database or a settings
// file. The date tests build their expected values with this function, which reports a failure for
// an impossible date, and two of them insist on the Budapest time zone first. The box tests read
// back what the message box service recorded, in the order shown. The frame tests build small
// widgets, run one helper over them and look at the state of each control. The last test compares
// three trim functions on the same texts.
TDateTime Date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  TDateTime t;
  EXPECT_TRUE(TryEncodeDateTime(y, m, d, hh, mm, ss, 0, t));
  return t;
}

TEST(Dates, IntegerDatesGoBothWaysAndADamagedOneIsNoDate) {
  struct Case {
    const char* name;
    int value;
    TDateTime date;
  };
  // The integer is year * 10000 + month * 100 + day, so 15 January 2024 is 20240115. The value 0
  // and an empty date stand for each other.
  for (const Case& c : std::vector<Case>{{"ordinary", 20240115, Date(2024, 1, 15)},
                                         {"leap day", 20240229, Date(2024, 2, 29)},
                                         {"last day", 99991231, Date(9999, 12, 31)},
                                         {"none", 0, TDateTime(0.0)}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value, TdmShared::DateToInt(c.date));
    EXPECT_EQ(c.date.Val, TdmShared::IntToDate(c.value).Val);
  }
  EXPECT_EQ(20240115, TdmShared::DateToInt(Date(2024, 1, 15, 23, 59, 59))) << "the time is dropped";
  // 2023 has no 29 February, 20231301 has month 13 and 20230100 has day 0. 123 splits into year 0,
  // month 1, day 23. Each comes back as the empty date.
  for (int damaged : {20230229, 20231301, 20230100, -5, 123}) {
    SCOPED_TRACE(damaged);
    EXPECT_EQ(0.0, TdmShared::IntToDate(damaged).Val);
  }
}

TEST(Dates, SecondsAndDateTimesMeetInLocalTimeWinterAndSummer) {
  // The expected local times hold in this zone alone, so a run under another one stops here with a
  // clear message.
  ASSERT_STREQ("Europe/Budapest", getenv("TZ"));
  struct Case {
    const char* name;
    int64_t seconds;
    TDateTime local;
  };
  // 1700000000 is 22:13:20 UTC, one hour behind the winter wall clock; 1690000000 is 04:26:40 UTC,
  // two hours behind the summer one.
  for (const Case& c : std::vector<Case>{{"none", 0, TDateTime(0.0)},
                                         {"winter, UTC+1", 1700000000, Date(2023, 11, 14, 23, 13, 20)},
                                         {"summer, UTC+2", 1690000000, Date(2023, 7, 22, 6, 26, 40)}}) {
    SCOPED_TRACE(c.name);
    // A date is a floating point number of days, so it is compared with a tolerance; the seconds
    // on the way back must match exactly.
    EXPECT_DOUBLE_EQ(c.local.Val, TdmShared::TimeToDateTime(c.seconds).Val);
    EXPECT_EQ(c.seconds, TdmShared::DateTimeToTime(c.local));
  }
}

TEST(Dates, TheLibrarysConversionGivesTheZonesRealOffsetAsTheShellsDoes) {
  ASSERT_STREQ("Europe/Budapest", getenv("TZ"));
  struct Case {
    const char* name;
    TDateTime local;
    std::vector<int64_t> seconds;  // what the wall time may stand for
  };
  // The two clock changes list both possible answers. On 26 March, 02:30 read with the summer
  // offset is 00:30 UTC (1679790600), and with the winter offset 01:30 UTC (1679794200), 3600
  // seconds later.
  for (const Case& c :
       std::vector<Case>{{"none", TDateTime(0.0), {0}},
                         {"winter, UTC+1", Date(2023, 11, 14, 23, 13, 20), {1700000000}},
                         {"summer, UTC+2", Date(2023, 7, 22, 6, 26, 40), {1690000000}},
                         // 02:30 never happens on the spring morning and happens twice on the autumn one.
                         {"the missing hour", Date(2023, 3, 26, 2, 30), {1679790600, 1679794200}},
                         {"the repeated hour", Date(2023, 10, 29, 2, 30), {1698539400, 1698543000}}}) {
    SCOPED_TRACE(c.name);
    const int64_t seconds = TdmShared::DateTimeToUnix(c.local);
    // Whichever answer is chosen for a doubtful hour, both conversions must choose the same.
    EXPECT_EQ(TdmShared::DateTimeToTime(c.local), seconds);
    EXPECT_NE(c.seconds.end(), std::find(c.seconds.begin(), c.seconds.end(), seconds)) << seconds;
  }
}

TEST(Dates, TheLibrarysDateTimeIsEmptyForNoneAndLocalOtherwise) {
  EXPECT_TRUE(TdmShared::ToQelDateTime(TDateTime(0.0)).IsEmpty());
  const qelDate::QelDateTime summer = TdmShared::ToQelDateTime(Date(2023, 7, 22, 6, 26, 40));
  ASSERT_FALSE(summer.IsEmpty());
  // The argument true asks for local time and false for UTC: 06:26 in July is 04:26 UTC.
  EXPECT_EQ(6, summer.GetHour(true));
  EXPECT_EQ(4, summer.GetHour(false));
  EXPECT_EQ(20230722, summer.GetDateValue(true));
}

class Boxes : public ::testing::Test {
protected:
  void SetUp() override { vcl::MessageBoxService::Instance().Reset(); }
  void TearDown() override {
    // A main form set by a test is a local widget, already destroyed when TearDown runs, so the
    // application has to forget it.
    vcl::Application::Instance().SetMainForm(nullptr);
    vcl::MessageBoxService::Instance().Reset();
  }
  const std::vector<vcl::MessageBoxRecord>& Shown() { return vcl::MessageBoxService::Instance().Records(); }
  TdmShared dm;
};

TEST_F(Boxes, LibraryExceptionsShowTheirCodeAndPositionButNotWarnings) {
  dm.ShowLibException(QelExceptBase(300), "Hiba");
  EXPECT_TRUE(Shown().empty()) << "code 300 is no error";
  // The third argument forces the box for a code that otherwise counts as no error. The code then
  // follows the caption in brackets.
  dm.ShowLibException(QelExceptBase(300), "Hiba", true);
  ASSERT_EQ(1u, Shown().size());
  EXPECT_EQ("Hiba (300)", Shown()[0].caption);

  // An exception made from a text alone carries no code to show, so the caption stays as given.
  dm.ShowLibException(QelExceptBase("Valami elromlott"), "Hiba");
  ASSERT_EQ(2u, Shown().size());
  EXPECT_EQ("Hiba", Shown()[1].caption);
  EXPECT_EQ("Valami elromlott", Shown()[1].text);

  dm.ShowLibException(DbDescError(10038, QelErrPos("DbHandler.cpp", "DbHandler::OpenDb", 12), StrVector("pfOpenDbEx")),
                      "Adatbázis hiba");
  ASSERT_EQ(3u, Shown().size());
  EXPECT_EQ("Adatbázis hiba (10038)", Shown()[2].caption);
  // The text is put together from the message of the code, the arguments in brackets and then
  // file, function and line of the position.
  EXPECT_EQ("A függvény nem használható!\n (pfOpenDbEx)\nfile:\tDbHandler.cpp\nfunction:\tDbHandler::OpenDb\nline:\t12",
            Shown()[2].text);
  EXPECT_EQ(vcl::MB_OK | vcl::MB_ICONERROR, Shown()[2].flags);
}

TEST_F(Boxes, ABoxHasNoOwnerUntilTheMainWindowIsVisible) {
  QWidget main;
  main.setObjectName("frmMain");
  vcl::Application::Instance().SetMainForm(&main);
  dm.ShowMessage("Cím", "szöveg", vcl::MB_OK);
  main.show();
  dm.ShowMessage("Cím", "szöveg", vcl::MB_OK | vcl::MB_ICONINFORMATION);
  ASSERT_EQ(2u, Shown().size());
  // The main form was already set for the first box but not yet shown; only its being visible
  // makes it the owner.
  EXPECT_FALSE(Shown()[0].hasOwner);
  EXPECT_TRUE(Shown()[1].hasOwner);
  EXPECT_EQ("frmMain", Shown()[1].owner);
  EXPECT_EQ(vcl::MB_OK | vcl::MB_ICONINFORMATION, Shown()[1].flags);

  // The scripted answer stands in for the user, so AskQuestion returns IDNO at once.
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_EQ(vcl::IDNO, dm.AskQuestion("Kérdés", "Biztos?", vcl::MB_YESNO));
  // The caller passed only MB_YESNO; the question icon is added by AskQuestion.
  EXPECT_EQ(vcl::MB_YESNO | vcl::MB_ICONQUESTION, Shown().back().flags);
  dm.ShowStdException(std::runtime_error("rossz"), "Hiba");
  EXPECT_EQ("rossz", Shown().back().text);
  dm.ShowVclException(vcl::EConvertError("nem dátum"), "Hiba");
  EXPECT_EQ("nem dátum", Shown().back().text);
}

TEST(Frames, EditingFollowsTheFlagExceptWhereTheHookSkips) {
  QWidget frame;
  auto* layout = new QVBoxLayout(&frame);
  auto* edNev = new vcl::TEdit(&frame, "ed_Nev");
  auto* label = new QLabel("Név", &frame);
  auto* cbTipus = new vcl::TComboBox(&frame, "cb_Tipus");
  auto* grid = new vcl::TStringGrid(&frame, "sg_Lista");
  auto* memo = new QPlainTextEdit(&frame);
  auto* check = new QCheckBox(&frame);
  auto* date = new vcl::TDateEdit(&frame, "de_Datum");
  auto* save = new QPushButton(&frame);
  // Declared after the frame, so it is destroyed first and is no longer a child when the frame
  // deletes its children.
  vcl::TAction action("aMent", &frame);
  vcl::LinkButton(save, &action);
  auto* group = new QGroupBox(&frame);
  group->setObjectName("gb_Kihagy");
  // These two belong to the group box and not directly to the frame, which shows whether a hook's
  // decision on the group reaches what it holds.
  auto* inner = new vcl::TEdit(group, "ed_Belso");
  auto* innerCheck = new QCheckBox(group);
  for (QWidget* w : std::vector<QWidget*>{edNev, label, cbTipus, grid, memo, check, date, save, group})
    layout->addWidget(w);

  // The hook gets each component with the flag about to be used and a skip flag; setting skip
  // leaves out the component and everything inside it.
  const TdmShared::EditingHook skipGroup = [](QObject* c, bool&, bool& skip) { skip = c->objectName() == "gb_Kihagy"; };
  TdmShared::EnableEditing(&frame, false, skipGroup);
  // Text fields become read-only, so their text can still be selected, while the combo box, grid
  // and check box are disabled. The label stays as it was.
  EXPECT_TRUE(edNev->isReadOnly());
  EXPECT_TRUE(label->isEnabled());
  EXPECT_FALSE(cbTipus->isEnabled());
  EXPECT_FALSE(grid->isEnabled());
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_FALSE(check->isEnabled());
  EXPECT_TRUE(date->ReadOnly());
  EXPECT_FALSE(action.Enabled()) << "a control with an action switches its action";
  // Both inner controls keep their editable state because the hook skipped their group.
  EXPECT_FALSE(inner->isReadOnly());
  EXPECT_TRUE(innerCheck->isEnabled());

  // A hook may turn the flag around for one component and what it holds.
  TdmShared::EnableEditing(&frame, true, [](QObject* c, bool& enable, bool&) {
    if (c->objectName() == "gb_Kihagy") enable = false;
  });
  EXPECT_FALSE(edNev->isReadOnly());
  EXPECT_TRUE(cbTipus->isEnabled());
  EXPECT_TRUE(action.Enabled());
  // The frame is enabled, but the flag turned to false at the group goes down to its children.
  EXPECT_TRUE(inner->isReadOnly());
  EXPECT_FALSE(innerCheck->isEnabled());
}

TEST(Frames, ClearingAGridLeavesOneEmptyRowUnderTheFixedOne) {
  vcl::TStringGrid grid(nullptr, "sg_Lista");
  grid.SetColCount(3);
  grid.SetFixedRows(1);
  grid.SetRowCount(11);
  grid.SetCells(0, 0, "Fej");
  for (int r = 1; r < 11; ++r)
    for (int c = 0; c < 3; ++c) grid.SetCells(c, r, "x" + std::to_string(r));
  TdmShared::ClearGrid(&grid);
  // One fixed row plus one empty row remain of the eleven.
  EXPECT_EQ(2, grid.RowCount());
  EXPECT_EQ("Fej", grid.Cells(0, 0));
  // The kept row held "x1" before, so its cells must have been emptied, not just left over.
  for (int c = 0; c < 3; ++c) EXPECT_EQ("", grid.Cells(c, 1));
}

// The modules' trims differ only in what counts as a blank; a code id is 23 digits.
TEST(PlainText, EachTrimTakesItsOwnBlanks) {
  // The three results expected for each text: with spaces trimmed, with spaces and tabs trimmed,
  // and with line ends trimmed as well.
  struct Case {
    const char* name;
    std::string text, blanks, blanksTabs, whitespace;
  };
  // Trimming stops at the first character that is no blank for that function. From " \t\r\n " the
  // first takes one space off each end, the second also the leading tab but stops at the line end,
  // and the third leaves nothing.
  const std::vector<Case> cases = {
      {"spaces", "  Kovács  ", "Kovács", "Kovács", "Kovács"},
      {"tabs", "\t Kovács \t", "\t Kovács \t", "Kovács", "Kovács"},
      {"line ends", "\r\nKovács\n", "\r\nKovács\n", "\r\nKovács\n", "Kovács"},
      {"inner blanks stay", " a \t b ", "a \t b", "a \t b", "a \t b"},
      {"only blanks", " \t\r\n ", "\t\r\n", "\r\n", ""},
      {"empty", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.blanks, plaintext::TrimBlanks(c.text));
    EXPECT_EQ(c.blanksTabs, plaintext::TrimBlanksTabs(c.text));
    EXPECT_EQ(c.whitespace, plaintext::TrimWhitespace(c.text));
  }
}

}  // namespace
