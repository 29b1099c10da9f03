// The clerk and issuer pick list offscreen on seeded employees: what each typed filter lists for
// each type, a double click and Enter as OK, "-1" from an empty list, and a new use after Prepare.
#include "TfrmDolgozoKereses.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DbIds/FixedIds.h"
#include "GridReading.h"
#include "MasterStation.h"
#include "Typing.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

using masterdata::Text;

namespace {

// Opens seeded employees, marks three of them deleted and runs the pick list over the rest. A use
// consists of Prepare with a search key and an employee type, showing the dialog, typing a filter
// and then reading the found records, the grid and the chosen identifier. Tests repeat this on one
// dialog object, so anything left over from an earlier use would show in the next.
class ClerkSearch : public mdtest::MasterStation {
protected:
  void SetUp() override {
    MasterStation::SetUp();
    Open({mdtest::kEmployees});
    MarkDeleted({"D00", "D04", "D06"});
    dialog = std::make_unique<TfrmDolgozoKereses>(nullptr, shared.get());
  }
  void Use(const char* type) {
    // A failing ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(dialog->Prepare(TfrmDolgozoKereses::kTypeDeletedNameKey, type));
    dialog->show();
  }
  void Type(const std::string& text) { mdtest::TypeText(dialog->eFilter, text); }
  // Identifiers come in the order found, so comparing them checks the sorting as well as the
  // selection.
  std::vector<std::string> Listed() const {
    std::vector<std::string> ids;
    for (const auto& r : dialog->Found()) ids.push_back(Text(r.DOL_ID));
    return ids;
  }
  QPoint RowCenter(int row) { return mdtest::RowCenter(dialog->gGrid, row); }

  std::unique_ptr<TfrmDolgozoKereses> dialog;
};

TEST_F(ClerkSearch, ListsTheEmployeesOfTheTypeThatAreNotDeleted) {
  struct Case {
    const char* name;
    const char* type;
    const char* typed;
    std::vector<std::string> ids;
  };
  // Order depends on the filter. With nothing typed the clerks come as stored, D05 first; "Bo"
  // sorts by name, so the two called Bodor Béla precede D05, Erdős Ede.
  const std::vector<Case> cases = {
      {"clerks, empty filter: every clerk in stored order",
       ids::noxkalap::DOLGOZO_TIPUS::kClerk,
       "",
       {"D05", "D02", "D07"}},
      {"issuers, empty filter", ids::noxkalap::DOLGOZO_TIPUS::kIssuer, "", {"D01", "D03"}},
      {"two clerks of one name, then the names after it",
       ids::noxkalap::DOLGOZO_TIPUS::kClerk,
       "Bo",
       {"D02", "D07", "D05"}},
      {"a deleted clerk is never listed", ids::noxkalap::DOLGOZO_TIPUS::kClerk, "Dé", {"D05"}},
      {"issuers only, from the typed name on", ids::noxkalap::DOLGOZO_TIPUS::kIssuer, "Ab", {"D01", "D03"}},
      {"a text above every name", ids::noxkalap::DOLGOZO_TIPUS::kClerk, "Zs", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.type);
    Type(c.typed);
    EXPECT_EQ(c.ids, Listed());
    EXPECT_EQ(!c.ids.empty(), dialog->bOk->isEnabled());
    // An empty list keeps a blank row under the title, so no hits give 2 rows; three hits give 1 +
    // 3 = 4.
    EXPECT_EQ(c.ids.empty() ? 2 : 1 + static_cast<int>(c.ids.size()), dialog->gGrid->RowCount());
    // Closes this use, so the next case starts from a fresh Prepare and showing.
    dialog->reject();
  }
}

TEST_F(ClerkSearch, ShowsNameAndCodeOfEachAndADoubleClickChoosesTheRow) {
  Use(ids::noxkalap::DOLGOZO_TIPUS::kClerk);
  Type("Bodor");
  vcl::TStringGrid* grid = dialog->gGrid;
  using Cells = std::vector<std::string>;
  EXPECT_EQ((Cells{"Név", "Azonosító"}), mdtest::RowTexts(grid, 0));
  EXPECT_EQ((Cells{"Bodor Béla", "U-02"}), mdtest::RowTexts(grid, 1));
  EXPECT_EQ((Cells{"Bodor Béla", "U-07"}), mdtest::RowTexts(grid, 2));

  // The click moves the selection off the first row. Both rows bear the same name, so getting D07
  // and not D02 shows that the row decides, not the text.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, RowCenter(2));
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, RowCenter(2));
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ("D07", dialog->GetSelectedId());
  EXPECT_EQ("D07", dialog->SelectedId());
}

TEST_F(ClerkSearch, EnterIsOkAndAnEmptyListGivesMinusOne) {
  Use(ids::noxkalap::DOLGOZO_TIPUS::kIssuer);
  Type("Cs");
  // Enter in the filter takes the first listed row without the grid being touched. D01 sorts
  // before "Cs", which leaves D03 first.
  QTest::keyClick(dialog->eFilter, Qt::Key_Return);
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  EXPECT_EQ("D03", dialog->GetSelectedId());

  Use(ids::noxkalap::DOLGOZO_TIPUS::kIssuer);
  Type("Zs");
  ASSERT_TRUE(Listed().empty());
  QTest::mouseDClick(dialog->gGrid->viewport(), Qt::LeftButton, {}, RowCenter(1));
  // The blank row is accepted too, so Accepted alone does not mean that an employee was chosen;
  // the caller has to look for "-1".
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  EXPECT_EQ("-1", dialog->GetSelectedId());
}

TEST_F(ClerkSearch, PrepareStartsANewUseAndRefusesAnotherKey) {
  Use(ids::noxkalap::DOLGOZO_TIPUS::kClerk);
  Type("Er");
  ASSERT_EQ((std::vector<std::string>{"D05"}), Listed());
  dialog->reject();

  // A refused key must leave the dialog as it was: the issuer type passed along with it is not
  // taken over, and the clerk type stays.
  EXPECT_FALSE(dialog->Prepare(24003, ids::noxkalap::DOLGOZO_TIPUS::kIssuer));
  EXPECT_EQ(ids::noxkalap::DOLGOZO_TIPUS::kClerk, dialog->EmployeeType());

  Use(ids::noxkalap::DOLGOZO_TIPUS::kIssuer);
  // The "Er" typed in the earlier use is gone, so the list is not narrowed by it.
  EXPECT_EQ("", vcl::FromQt(dialog->eFilter->text()));
  EXPECT_EQ("Keresés név szerint", vcl::FromQt(dialog->windowTitle()));
  EXPECT_EQ("Név", vcl::FromQt(dialog->lbFilterName->text()));
  EXPECT_EQ((std::vector<std::string>{"D01", "D03"}), Listed()) << "the showing lists every issuer";
}

TEST_F(ClerkSearch, ByIdentifierListsFromTheTypedIdentifierOnWithTheIdentifierFirst) {
  ASSERT_TRUE(dialog->Prepare(TfrmDolgozoKereses::kTypeDeletedIdKey, ids::noxkalap::DOLGOZO_TIPUS::kClerk));
  dialog->show();
  EXPECT_EQ("Keresés azonosító szerint", vcl::FromQt(dialog->windowTitle()));
  EXPECT_EQ("Azonosító", vcl::FromQt(dialog->lbFilterName->text()));
  vcl::TStringGrid* grid = dialog->gGrid;
  using Cells = std::vector<std::string>;
  EXPECT_EQ((Cells{"Azonosító", "Név"}), mdtest::RowTexts(grid, 0));
  // The start is inclusive and compares identifiers: U-05 and U-07 follow "U-03", while D02 with
  // U-02 lies before it.
  Type("U-03");
  EXPECT_EQ((std::vector<std::string>{"D05", "D07"}), Listed()) << "the deleted U-04 is left out";
  EXPECT_EQ((Cells{"U-05", "Erdős Ede"}), mdtest::RowTexts(grid, 1));
  // Typing adds to what the field holds, so without clearing the filter would become "U-03T-".
  dialog->eFilter->clear();
  // "T-" sorts before any "U-" identifier, so the whole clerk list appears, now by identifier and
  // not in the stored order D05, D02, D07.
  Type("T-");
  EXPECT_EQ((std::vector<std::string>{"D02", "D05", "D07"}), Listed()) << "clerks only, in identifier order";
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, RowCenter(1));
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, RowCenter(1));
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  EXPECT_EQ("D02", dialog->GetSelectedId());
}

}  // namespace
