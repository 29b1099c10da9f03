// The company-data page offscreen, driven by clicks on its tabs and tool bar: a tab change
// refused while editing, the print option saved by clicks, the rights box on the site's tab only.
#include "TfrCegadatok.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "DbIds/FixedIds.h"
#include "MasterStation.h"
#include "Vcl/Text.h"

namespace {

// Fixture that opens the company table alone and shows the page on it. The tests act through real
// mouse and key events, then check both the widgets and the module behind them.
class CompanyPage : public mdtest::MasterStation {
protected:
  void SetUp() override {
    MasterStation::SetUp();
    Open({mdtest::kCompany});
    frame = std::make_unique<TfrCegadatok>(nullptr, shared.get());
    // Borrowed from the frame, so it must not be used once the frame is gone.
    dm = frame->Module();
    frame->show();
    dm->Refresh();
  }
  void ClickTab(int index) {
    // Clicking the middle of the tab's rectangle sends the change through the tab bar's own mouse
    // handling, as a user's click would, so a refusal can be seen.
    QTest::mouseClick(frame->tcCegadatok, Qt::LeftButton, {}, frame->tcCegadatok->tabRect(index).center());
  }
  void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // Reads the print row straight from the database by its key, so the tests check what was saved
  // and not what the page shows. The check is an EXPECT because ASSERT cannot be used in a
  // function that returns a value; when the row is not found the test fails but still gets a
  // record back.
  masterdata::PrintInfo Stored() {
    masterdata::PrintInfo rec{};
    masterdata::SetText(rec.PRI_ID, ids::noxkalap::PRINTINFO::kReceipt);
    EXPECT_EQ(0, Db().FindRec(masterdata::kAlap, rec, rec.kRecNo, masterdata::PrintInfo::Fld::PRI_ID));
    return rec;
  }

  std::unique_ptr<TfrCegadatok> frame;
  TdmCegadatok* dm = nullptr;
};

TEST_F(CompanyPage, RefusesATabChangeWhileEditing) {
  ASSERT_EQ(3, frame->tcCegadatok->count());
  EXPECT_TRUE(frame->tobEdit->isHidden()) << "the actions show on the print tab only";
  ClickTab(2);
  ASSERT_TRUE(frame->pnlPrinter->isVisible());
  EXPECT_TRUE(frame->tobEdit->isVisible());
  EXPECT_FALSE(frame->cbPrintDiffPage->isEnabled());

  Click(frame->tobEdit);
  ASSERT_TRUE(dm->EditMode());
  EXPECT_TRUE(frame->cbPrintDiffPage->isEnabled());
  // The refused click has to leave the tab bar, the panels and the module in step: index 2, print
  // panel still up, module still on tabPrint.
  ClickTab(0);
  EXPECT_EQ(2, frame->tcCegadatok->currentIndex());
  EXPECT_TRUE(frame->pnlPrinter->isVisible());
  EXPECT_FALSE(frame->pnlCegadatok->isVisible());
  EXPECT_EQ(TdmCegadatok::tabPrint, dm->CurrentTab());

  Click(frame->tobCancel);
  EXPECT_FALSE(dm->EditMode());
  ClickTab(0);
  EXPECT_EQ(0, frame->tcCegadatok->currentIndex());
  EXPECT_TRUE(frame->pnlCegadatok->isVisible());
  EXPECT_EQ("Szegedi Felülvizsgáló", vcl::FromQt(frame->eNev->text()));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CompanyPage, SavesThePrintOptionByClicksKeepingAStoredCount) {
  ClickTab(2);
  EXPECT_EQ(Qt::PartiallyChecked, frame->cbPrintDiffPage->checkState()) << "no print settings yet";
  Click(frame->tobEdit);
  // Space moves the box on from its present state: partially checked to checked here, checked to
  // unchecked at the second press below.
  QTest::keyClick(frame->cbPrintDiffPage, Qt::Key_Space);
  EXPECT_EQ(Qt::Checked, frame->cbPrintDiffPage->checkState());
  Click(frame->tobPost);
  EXPECT_FALSE(dm->EditMode());
  EXPECT_FALSE(frame->cbPrintDiffPage->isEnabled());
  masterdata::PrintInfo rec = Stored();
  EXPECT_EQ(1, rec.PRI_DIFF_PAGE);
  EXPECT_EQ(3, rec.PRI_COUNT) << "a new row gets three copies";

  // 7 differs from the 3 a new row gets, so a save that wrote the default count again would be
  // noticed. The change goes directly to the database, behind the open page.
  rec.PRI_COUNT = 7;
  ASSERT_EQ(0, Db().ModRec(masterdata::kAlap, rec, rec.kRecNo, masterdata::PrintInfo::Fld::PRI_ID));
  Click(frame->tobEdit);
  QTest::keyClick(frame->cbPrintDiffPage, Qt::Key_Space);
  EXPECT_EQ(Qt::Unchecked, frame->cbPrintDiffPage->checkState());
  Click(frame->tobPost);
  rec = Stored();
  EXPECT_EQ(0, rec.PRI_DIFF_PAGE);
  EXPECT_EQ(7, rec.PRI_COUNT) << "the stored count is kept";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CompanyPage, ShowsTheRightsOnTheSiteTabOnly) {
  EXPECT_TRUE(frame->frJogok->isHidden());
  ClickTab(1);
  EXPECT_FALSE(frame->frJogok->isHidden());
  EXPECT_EQ("Próba Telephely Kft.", vcl::FromQt(frame->eNev->text()));
  // The site has no town, so the company's Szeged must be cleared on this tab and come back after
  // the return to tab 0.
  EXPECT_EQ("", vcl::FromQt(frame->eTelepules->text()));
  ASSERT_EQ(3, frame->sgrJogok->count());
  std::vector<int> images;
  for (int i = 0; i < 3; ++i) images.push_back(frame->sgrJogok->item(i)->data(Qt::UserRole).toInt());
  // The picture number of each right is kept in its item's UserRole data. The three differ, so a
  // mixed-up order fails too.
  EXPECT_EQ((std::vector<int>{1, 2, 0}), images);
  for (QLineEdit* edit : {frame->eNev, frame->eAzonosito, frame->eIrszam})
    EXPECT_FALSE(edit->isEnabled()) << "display only";
  ClickTab(0);
  EXPECT_TRUE(frame->frJogok->isHidden());
  EXPECT_EQ("Szeged", vcl::FromQt(frame->eTelepules->text()));
}

}  // namespace
