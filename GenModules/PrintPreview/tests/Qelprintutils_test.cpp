// Print options against print dialog options, and printers by name and index.
#include <gtest/gtest.h>

#include "PrintPreview/Qelprintutils.h"
#include "Report/Printers.h"

using report::PrintDialogOptions;

namespace {

// Each case runs both ways: dialog options applied to a set, then the set read back. In the first
// case qpoHelp and qpoWarning disappear although they were set before, because an absent dialog
// option removes its counterpart.
TEST(QelprintutilsTest, DialogOptionsMapOntoOptionsThreeToEight) {
  struct Case {
    const char* name;
    PrintDialogOptions dialog;
    QelPrintOptions before;
    QelPrintOptions after;
  };
  const std::vector<Case> cases = {
      {"none present removes 3 to 8, keeps the others",
       {},
       {qpoCloseAfterPrint, qpoHelp, qpoWarning, qpoOrientationToReport},
       {qpoCloseAfterPrint, qpoOrientationToReport}},
      {"each present adds its own",
       {report::poDisablePrintToFile, report::poHelp, report::poPageNums, report::poPrintToFile, report::poSelection,
        report::poWarning},
       {},
       {qpoDisablePrintToFile, qpoHelp, qpoPageNums, qpoPrintToFile, qpoSelection, qpoWarning}},
      {"page numbers only", {report::poPageNums}, {qpoSelection, qpoHidePageSetup}, {qpoPageNums, qpoHidePageSetup}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelPrintOptions set = c.before;
    // The function returns a reference to the set it was given, so the change is made in place.
    EXPECT_EQ(&set, &PrintDialogOptionsToSet(c.dialog, set));
    EXPECT_EQ(c.after, set);
    PrintDialogOptions back = SetToPrintDialogOptions(set);
    // The read-back holds the dialog options alone: qpoHidePageSetup in the last case leaves no
    // trace in it.
    EXPECT_EQ(c.dialog, back);
  }
}

TEST(QelprintutilsTest, PrintersAreFoundByIndexAndByName) {
  // The second argument is the index of the default printer, hence "Második" for -1 below.
  report::Printers::Instance().SetTestPrinters({"Első", "Második", "Harmadik"}, 1);
  EXPECT_EQ("Második", PrinterNameByIndex(-1));  // the current printer: the default
  EXPECT_EQ("Első", PrinterNameByIndex(0));
  EXPECT_EQ("", PrinterNameByIndex(3));
  EXPECT_EQ(2, PrinterIndexByName("Harmadik"));
  EXPECT_EQ(-1, PrinterIndexByName(""));
  // Names match by exact letter case.
  EXPECT_EQ(-1, PrinterIndexByName("harmadik"));
  report::Printers::Instance().SetIndex(2);
  EXPECT_EQ("Harmadik", PrinterNameByIndex(-1));
  report::Printers::Instance().SetTestPrinters({});
  // With no printers, even the current one yields an empty name.
  EXPECT_EQ("", PrinterNameByIndex(-1));
}

}  // namespace
