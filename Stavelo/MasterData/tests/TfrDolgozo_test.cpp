// The employee page offscreen, driven by clicks on its toolbar: what each employee shows, the
// rights box for issuers only, the contact grid, dates that are none or damaged, and a page that
// stays read-only.
#include "TfrDolgozo.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include "MasterStation.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

using masterdata::Text;

namespace {

// Fixture for the employee page. The module is built first and handed to the frame, and the tests
// step through the employees with the toolbar, comparing the widgets with the module's current
// record.
class EmployeePage : public mdtest::MasterStation {
protected:
  void SetUp() override {
    MasterStation::SetUp();
    Open({mdtest::kEmployees});
    // Done before the module reads its data. None of the tests below expects to meet one of these
    // three while stepping.
    MarkDeleted({"D00", "D04", "D06"});
    dm = new TdmDolgozo(shared.get());
    frame = std::make_unique<TfrDolgozo>(nullptr, dm);
    frame->show();
    // Both refreshes must return 0. A failed ASSERT in SetUp keeps the test body from running on a
    // page without data.
    ASSERT_EQ(0, dm->Refresh(true));
    ASSERT_EQ(0, dm->Refresh(false));
  }
  void Click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  std::string Shown(QLineEdit* edit) { return vcl::FromQt(edit->text()); }
  std::vector<int> Images() {
    std::vector<int> images;
    for (int i = 0; i < frame->sgrJogok->count(); ++i)
      images.push_back(frame->sgrJogok->item(i)->data(Qt::UserRole).toInt());
    return images;
  }

  // A raw pointer on purpose: an owning one would delete the module a second time.
  TdmDolgozo* dm = nullptr;  // the frame destroys it
  std::unique_ptr<TfrDolgozo> frame;
};

TEST_F(EmployeePage, ShowsRightsOnlyForIssuers) {
  ASSERT_EQ("Aba Anna", Shown(frame->ed_Nev));
  EXPECT_FALSE(frame->frJogok->isHidden());
  EXPECT_EQ((std::vector<int>{0, 1, 2}), Images());
  EXPECT_EQ("O kategória", vcl::FromQt(frame->sgrJogok->item(0)->text()));

  Click(frame->tob_Next);
  ASSERT_EQ("D02", Text(dm->Current().DOL_ID));
  EXPECT_TRUE(frame->frJogok->isHidden()) << "a clerk";
  EXPECT_EQ((std::vector<int>{0, 1, 2}), Images()) << "the hidden list keeps its content";
}

TEST_F(EmployeePage, TheToolbarStepsThroughTheEmployeesAndThePageStaysReadOnly) {
  // One toolbar click and the name expected after it. The steps build on each other, so their
  // order matters.
  struct Step {
    QToolButton* button;
    const char* name;
  };
  // Next on the last employee and Prior on the first must stay where they are: Last gives Erdős
  // Ede, Next keeps him, Prior goes to Cserép Csaba, First to Aba Anna, Prior keeps her and Next
  // reaches Bodor Béla.
  const std::vector<Step> steps = {{frame->tob_Last, "Erdős Ede"},     {frame->tob_Next, "Erdős Ede"},
                                   {frame->tob_Prior, "Cserép Csaba"}, {frame->tob_First, "Aba Anna"},
                                   {frame->tob_Prior, "Aba Anna"},     {frame->tob_Next, "Bodor Béla"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(vcl::FromQt(s.button->objectName()));
    Click(s.button);
    EXPECT_EQ(s.name, Shown(frame->ed_Nev));
  }
  for (QToolButton* hidden :
       {frame->tob_Insert, frame->tob_Delete, frame->tob_Edit, frame->tob_Post, frame->tob_Cancel})
    EXPECT_TRUE(hidden->isHidden()) << vcl::FromQt(hidden->objectName());
  for (QToolButton* shown : {frame->tob_First, frame->tob_Prior, frame->tob_Next, frame->tob_Last})
    EXPECT_TRUE(shown->isVisible() && shown->isEnabled()) << vcl::FromQt(shown->objectName());
  for (QLineEdit* edit : {frame->ed_Nev, frame->ed_Irszam, frame->ed_Azon, frame->ed_Adoszam})
    EXPECT_TRUE(edit->isReadOnly() && !edit->isEnabled()) << vcl::FromQt(edit->objectName());

  // Typing into the name changes nothing.
  frame->ed_Nev->setFocus();
  QTest::keyClicks(frame->ed_Nev, "X");
  // Bodor Béla is where the last step above left the page.
  EXPECT_EQ("Bodor Béla", Shown(frame->ed_Nev));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(EmployeePage, ShowsTheEmployeesFieldsTypeUserAndDates) {
  // What the page should show for one employee. The type and user are positions in their combo
  // boxes, with -1 for nothing selected; an empty date text stands for no date.
  struct Case {
    const char* name;
    const char* employee;
    const char* town;
    int type;
    int user;
    const char* birth;
    const char* exit;
  };
  // A user missing from the list gives -1, a missing address gives an empty town, and a damaged
  // date shows as empty just like one that was never entered.
  const std::vector<Case> cases = {
      {"issuer with user FEL-2", "D01", "Budapest", 0, 1, "1970.01.02", ""},
      {"clerk with a user not in the list", "D02", "", 1, -1, "", ""},
      {"missing address, exit date", "D03", "", 0, -1, "", "2020.12.31"},
      {"a stored date that is no date", "D05", "Győr", 1, -1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click(frame->tob_First);
    // Each case starts from the first employee, so it does not depend on the one before. D01 needs
    // no click and D03 needs three. Next stays put at the end of the list, so without the limit of
    // 6 an employee that is never reached would loop for ever; the ASSERT below reports that case.
    for (int i = 0; i < 6 && Text(dm->Current().DOL_ID) != c.employee; ++i) Click(frame->tob_Next);
    ASSERT_EQ(c.employee, Text(dm->Current().DOL_ID));
    EXPECT_EQ(c.town, Shown(frame->ed_Telep));
    EXPECT_EQ(c.type, frame->cbx_Type->ItemIndex());
    EXPECT_EQ(c.user, frame->cbx_Login->ItemIndex());
    EXPECT_EQ(c.birth, frame->ded_SzulDat->Text());
    EXPECT_EQ(c.exit, frame->ded_KilDat->Text());
  }
  EXPECT_EQ(2, frame->cbx_Type->ItemCount());
  EXPECT_EQ("Tanúsítványadó", frame->cbx_Type->ItemText(0));
}

TEST_F(EmployeePage, TheContactGridShowsTypeNamesAndKeepsACellOfAnUnknownType) {
  vcl::TStringGrid* grid = frame->sgr_Eler;
  EXPECT_EQ("Típus", grid->Cells(0, 0));
  EXPECT_EQ("Adat", grid->Cells(1, 0));
  // Row 0 holds the headings, so two contacts make three rows.
  ASSERT_EQ(3, grid->RowCount());
  EXPECT_EQ("Telefon", grid->Cells(0, 1));
  EXPECT_EQ("+36 1 555 0101", grid->Cells(1, 1));
  EXPECT_EQ("E-mail", grid->Cells(0, 2));

  Click(frame->tob_Next);  // Bodor Béla: no contacts
  // With no contacts the grid still keeps one blank row under the headings. A count of 2 therefore
  // means none or one contact, and the cell has to be checked as well.
  EXPECT_EQ(2, grid->RowCount());
  EXPECT_EQ("", grid->Cells(1, 1));

  Click(frame->tob_Next);  // the second Bodor Béla
  Click(frame->tob_Next);  // Cserép Csaba: the contact after the missing one is not shown
  ASSERT_EQ("D03", Text(dm->Current().DOL_ID));
  ASSERT_EQ(2, grid->RowCount());
  EXPECT_EQ("E-mail", grid->Cells(0, 1));
  Click(frame->tob_Next);  // Erdős Ede: a contact of a type the map does not hold
  // This text is left over from Cserép Csaba's row, shown just before. The check relies on coming
  // from him, because an unknown type does not write the type cell while the data cell beside it
  // is filled.
  EXPECT_EQ("E-mail", grid->Cells(0, 1)) << "left as it was";
  EXPECT_EQ("ismeretlen típus", grid->Cells(1, 1));
}

}  // namespace
