// The vehicle search offscreen on seeded vehicles: the four modes' columns and captions, what a
// typed plate or chassis number lists with owners, the certificate modes' rows, "Rendben" only
// with a listed row, and choosing by Enter and double click.
#include "TfrmGepjarmuKereses.h"

#include <gtest/gtest.h>

#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GridReading.h"
#include "Typing.h"
#include "VehicleSearchRules.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "VehicleStation.h"

namespace {

// Runs the vehicle search over seeded vehicles, owners and certificates. Prepare comes first and
// fixes the mode, which decides the columns, the search key and whether the rows stand for
// vehicles or certificates. A typed text then lists the rows at or after it, and Enter or a double
// click turns the selected row into an identifier. Tests use the fixture's dialog and often a
// second one over the same shared data, which also shows that searches by different keys do not
// disturb each other.
class VehicleSearch : public mdtest::VehicleStation {
protected:
  void SetUp() override {
    VehicleStation::SetUp();
    OpenVehicles();
    // A fatal failure inside OpenVehicles ends only that call, so it is checked here before a
    // dialog is built on the data.
    if (HasFatalFailure()) return;
    dialog = std::make_unique<TfrmGepjarmuKereses>(nullptr, shared.get());
  }
  void TearDown() override {
    // The dialog works on the station's shared object and is destroyed before the station closes.
    dialog.reset();
    VehicleStation::TearDown();
  }
  std::vector<std::string> Row(int row) const { return mdtest::RowTexts(dialog->gGepjarmu, row); }
  QPoint RowCenter(int row) { return mdtest::RowCenter(dialog->gGepjarmu, row); }
  // Replaces the filter instead of adding to it. Clearing also empties the list, so each text
  // starts from no rows.
  void Type(const std::string& text) {
    dialog->eFilter->clear();
    dialog->eFilter->setFocus();
    mdtest::TypeText(dialog->eFilter, text);
  }

  std::unique_ptr<TfrmGepjarmuKereses> dialog;
};

using Cells = std::vector<std::string>;

TEST_F(VehicleSearch, EachModeSetsItsColumnsCaptionAndKey) {
  struct Case {
    int mode;
    Cells header;
    const char* label;
    const char* caption;
    int key;
    bool certificates;
  };
  // Modes 0 and 28007 search by the same key, as do 1 and 28014. What sets the small numbers apart
  // is the certificate flag and the fourth column with the date.
  const std::vector<Case> cases = {
      {0, {"Rendszám", "Ügyfél neve", "Alvázszám", "Dátum"}, "Rendszám", "Keresés rendszám szerint", 28007, true},
      {1, {"Alvázszám", "Ügyfél neve", "Rendszám", "Dátum"}, "Alvázszám", "Keresés alvázszám szerint", 28014, true},
      {28007, {"Rendszám", "Ügyfél neve", "Alvázszám"}, "Rendszám", "Keresés rendszám szerint", 28007, false},
      {28014, {"Alvázszám", "Ügyfél neve", "Rendszám"}, "Alvázszám", "Keresés alvázszám szerint", 28014, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A new dialog for each case, because the title before Prepare is checked as well.
    TfrmGepjarmuKereses d(nullptr, shared.get());
    EXPECT_EQ("Gépjarmű keresés", vcl::FromQt(d.windowTitle()));
    ASSERT_TRUE(d.Prepare(c.mode));
    Cells header;
    for (int col = 0; col < d.gGepjarmu->ColCount(); ++col) header.push_back(d.gGepjarmu->Cells(col, 0));
    EXPECT_EQ(c.header, header);
    EXPECT_EQ(c.label, vcl::FromQt(d.lbFilterName->text()));
    EXPECT_EQ(c.caption, vcl::FromQt(d.windowTitle()));
    EXPECT_EQ(c.key, d.Key());
    EXPECT_EQ(c.certificates, d.CertificateMode());
    if (c.certificates) {
      EXPECT_EQ(120, d.gGepjarmu->ColWidths(0));
    }
  }
  TfrmGepjarmuKereses other(nullptr, shared.get());
  EXPECT_FALSE(other.Prepare(5));
  // After a refused Prepare, exec has to return Rejected by itself. Nothing here closes the
  // dialog, so if it were shown the test would hang in its event loop.
  EXPECT_EQ(QDialog::Rejected, other.exec());
}

TEST_F(VehicleSearch, TypedTextListsVehiclesAtOrAfterItWithTheirOwners) {
  ASSERT_TRUE(dialog->Prepare(28007));
  dialog->show();
  EXPECT_FALSE(dialog->bOk->isEnabled());
  // ABC123 sorts before "B", so the list starts at BCD234 and runs on to the last plate.
  Type("B");
  EXPECT_EQ(Cells({"BCD234", "", "VIN0002"}), Row(1));
  // The open link names a client that does not exist: an empty name.
  EXPECT_EQ(Cells({"XYZ999", "", "AAA0003"}), Row(2));
  EXPECT_EQ(std::vector<std::string>({"G2", "G3"}), dialog->Ids());
  EXPECT_TRUE(dialog->bOk->isEnabled());
  Type("A");
  EXPECT_EQ(Cells({"ABC123", "Alfa Kft.", "VIN0001"}), Row(1));
  EXPECT_EQ(3u, dialog->Ids().size());

  TfrmGepjarmuKereses byChassis(nullptr, shared.get());
  // By chassis number "V" finds VIN0001 and VIN0002 but not AAA0003, although that vehicle has the
  // last plate. The chassis number moves to column 0 and the plate to column 2.
  ASSERT_TRUE(byChassis.Prepare(28014));
  // Setting the text sends no key events, so the list has to follow the change of the text itself.
  byChassis.eFilter->setText("V");
  EXPECT_EQ(std::vector<std::string>({"G1", "G2"}), byChassis.Ids());
  EXPECT_EQ("VIN0001", byChassis.gGepjarmu->Cells(0, 1));
  EXPECT_EQ("ABC123", byChassis.gGepjarmu->Cells(2, 1));
}

TEST_F(VehicleSearch, OkStaysDisabledUntilARowIsListedAndMinusOneIsTheEmptyAnswer) {
  ASSERT_TRUE(dialog->Prepare(28007));
  dialog->show();
  // "ZZZ" lies above the last plate, XYZ999. The grid still shows a blank row under the title, and
  // neither Enter nor a double click on it may close the dialog.
  Type("ZZZ");
  EXPECT_TRUE(dialog->Ids().empty());
  EXPECT_EQ(2, dialog->gGepjarmu->RowCount());
  EXPECT_FALSE(dialog->bOk->isEnabled());
  QTest::keyClick(dialog->eFilter, Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  QTest::mouseDClick(dialog->gGepjarmu->viewport(), Qt::LeftButton, {}, RowCenter(1));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ("-1", dialog->GetSelectedId());
  // Emptying the filter clears the list.
  Type("A");
  ASSERT_EQ(3u, dialog->Ids().size());
  dialog->eFilter->clear();
  EXPECT_TRUE(dialog->Ids().empty());
  EXPECT_EQ("", dialog->gGepjarmu->Cells(0, 1));
}

TEST_F(VehicleSearch, EnterAndDoubleClickChooseTheSelectedRow) {
  ASSERT_TRUE(dialog->Prepare(28007));
  dialog->show();
  Type("A");
  // Row 2 is BCD234, vehicle G2. Enter is sent to the grid, which must take the selected row and
  // not the first.
  QTest::mouseClick(dialog->gGepjarmu->viewport(), Qt::LeftButton, {}, RowCenter(2));
  QTest::keyClick(dialog->gGepjarmu, Qt::Key_Return);
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  EXPECT_EQ("G2", dialog->GetSelectedId());

  TfrmGepjarmuKereses second(nullptr, shared.get());
  ASSERT_TRUE(second.Prepare(28007));
  second.show();
  second.eFilter->setText("A");
  vcl::TStringGrid* g = second.gGepjarmu;
  // The fixture's RowCenter works on its own dialog, so the place is computed here. Model index 2
  // is the third vehicle, XYZ999 or G3, since the title is not part of the model.
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(2, 0)).center());
  EXPECT_EQ(QDialog::Accepted, second.result());
  EXPECT_EQ("G3", second.GetSelectedId());
}

TEST_F(VehicleSearch, CertificateModesListCertificatesOfStatusOneWithTheirDates) {
  ASSERT_TRUE(dialog->Prepare(0));
  dialog->show();
  Type("A");
  // G1: T1 and T4 (T2's result is left out, T3 has status 2); G2 has none; G3: T5.
  EXPECT_EQ(std::vector<std::string>({"T1", "T4", "T5"}), dialog->Ids());
  EXPECT_EQ(Cells({"ABC123", "Alfa Kft.", "VIN0001", "2024.01.15"}), Row(1));
  EXPECT_EQ(Cells({"ABC123", "Alfa Kft.", "VIN0001", "2023.03.10"}), Row(2));
  EXPECT_EQ(Cells({"XYZ999", "", "AAA0003", "2022.05.05"}), Row(3));

  TfrmGepjarmuKereses byChassis(nullptr, shared.get());
  ASSERT_TRUE(byChassis.Prepare(1));
  // VIN0002 also lies at or after this text, but it has no certificate and therefore adds no row.
  byChassis.eFilter->setText("VIN0001");
  EXPECT_EQ(std::vector<std::string>({"T1", "T4"}), byChassis.Ids());
  EXPECT_EQ("VIN0001", byChassis.gGepjarmu->Cells(0, 1));
  EXPECT_EQ("ABC123", byChassis.gGepjarmu->Cells(2, 1));
  EXPECT_EQ("2024.01.15", byChassis.gGepjarmu->Cells(3, 1));

  // The search defined its keys; the vehicle page's browse still steps in plate order.
  HoldAllVehicleRights();
  TdmGepjarmu dm(shared.get());
  dm.SetRightCheck(VehicleRights());
  dm.Refresh(true);
  // A chassis search is slipped in between the refresh and the browsing. In plate order the second
  // vehicle is BCD234, G2; had the browse taken up the chassis order, AAA0003 would come first and
  // the second would be G1.
  byChassis.eFilter->setText("AAA");
  dm.GoFirst();
  dm.GoNext();
  EXPECT_EQ("G2", masterdata::Text(dm.Vehicle().GJ_ID));
}

TEST_F(VehicleSearch, KeepsTheRulesItSharesWithTheInstrumentLibrarysDialog) {
  ASSERT_TRUE(dialog->Prepare(28007));
  dialog->show();
  // The shared check reaches the dialog through four callbacks: its grid, typing a filter, the
  // chosen identifier and the number of rows. They read the fixture's dialog at each call, so it
  // has to exist until the check returns.
  mdtest::CheckSharedSearchRules({[this] { return dialog->gGepjarmu; }, [this](const std::string& text) { Type(text); },
                                  [this] { return dialog->GetSelectedId(); }, [this] { return dialog->Ids().size(); }},
                                 "A");
}

}  // namespace
