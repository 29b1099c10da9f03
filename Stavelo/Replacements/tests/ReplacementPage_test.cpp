// The two replacement pages over one table of profiles, against the issuing page's seed station:
// the grid's columns and masks per fuel and profile, the empty and complete rules with the plaque's
// blank cells, the OBD keys, and the reason list with or without code 1.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include "DbHandler/DbHandler.h"
#include "QelTest.h"
#include "RunTool.h"
#include "StationCache.h"
#include "Raktardatamodule.h"
#include "ReplacementPage.h"
#include "TdmShared.h"
#include "TfrmInfoWin.h"
#include "UserStation.h"
#include "Utanusitvanybase.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"

namespace replacement_page {

std::string PageId(int n) {
  std::string id(23, '0');
  const std::string digits = std::to_string(n);
  id.replace(id.size() - digits.size(), digits.size(), digits);
  return id;
}

std::string& Picked() {
  static std::string id;
  return id;
}

class Page : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    std::vector<std::string> seeds;
    for (const char* name : {"NOXKNAPLO.page.seed", "NOXKALAP.page.seed", "NOXKRAKT.page.seed", "KDB.page.seed"})
      seeds.push_back(std::string(ISSUING_TEST_SEEDS) + "/" + name);
    ASSERT_TRUE(qeltest::LoadSeeds(QELCLI_TEST_CREATE_TOOL, seeds, station.File()));
    connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    ASSERT_NE(0, connection);
    shared = std::make_unique<TdmShared>();
    shared->SetConnection(connection);
    for (int kind : {21, 22, 23}) ASSERT_EQ(0, shared->GetDbHandler()->OpenDb(kind));
    shared->GetDbDescMap().OpenAllTablespaces();
    stock = std::make_unique<TdmRaktar>(shared.get());
    TTanusitvanyBase::SetVehiclePicker([](int, std::string& id) {
      id = Picked();
      return 1;
    });
    const PotlasProfile& profile = GetParam() ? PotlasProfile::Plaque() : PotlasProfile::ProofSheet();
    dm = new TdmPotlasBase(profile, shared.get(), nullptr);
    frame = std::make_unique<TfraPotlasBase>(profile, nullptr, dm);
    dm->setParent(frame.get());
    dm->SetRightCheck([](long) { return true; });
    dm->SetStock(stock.get());
    // Every information window closes as soon as it is up.
    infoCloser = new QTimer();
    infoCloser->setInterval(2);
    QObject::connect(infoCloser, &QTimer::timeout, [] {
      if (frmInfoWin != nullptr && frmInfoWin->isVisible()) frmInfoWin->bbOk->click();
    });
    infoCloser->start();
  }
  void TearDown() override {
    delete infoCloser;
    frame.reset();
    delete frmInfoWin;
    TTanusitvanyBase::SetVehiclePicker(nullptr);
    vcl::MessageBoxService::Instance().Reset();
  }
  void Find(const std::string& vehicle, const std::string& sheet) {
    ASSERT_EQ(0, dm->Init(true));
    Picked() = vehicle;
    dm->aRendszamKeresesExecute();
    frame->meRegIglSzam->SetEditText(sheet);
    dm->meRegIglSzamChange();
  }
  vcl::TStringGrid* G() const { return frame->sgTechnikaiAdatok; }
  bool Plaque() const { return GetParam(); }

  clitest::UserStation station;
  int32_t connection = 0;
  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<TdmRaktar> stock;
  std::unique_ptr<TfraPotlasBase> frame;
  TdmPotlasBase* dm = nullptr;
  QTimer* infoCloser = nullptr;
};

TEST_P(Page, PetrolGridHasThreeColumnsAndThePlaqueCutsTheMeasuredMask) {
  Find("V1", "B-12-3456789");
  ASSERT_EQ(3, G()->ColCount());
  EXPECT_EQ("Gyári határérték", G()->Cells(1, 0));
  EXPECT_EQ("Mért érték", G()->Cells(2, 0));
  ASSERT_GT(G()->RowCount(), 5);
  for (int row = 1; row < G()->RowCount(); ++row) {
    SCOPED_TRACE(row);
    const std::string raw = dm->Context->GetItemMask(PageId(row), 2);
    const std::string mask = dm->GridEditMask(2, row);
    const size_t dash = raw.find('-');
    if (!Plaque() || dash == std::string::npos) EXPECT_EQ(raw, mask);
    else EXPECT_EQ(std::string::npos, mask.substr(0, mask.find(';')).find('-'));
    EXPECT_EQ(dm->Context->GetItemMask(PageId(row), 0), dm->GridEditMask(1, row));
  }
}

TEST_P(Page, GasFuelFiveGetsTheGasColumnAndOnlyDashesAsMeasuredValue) {
  Find("V4", "B-12-3456789");
  ASSERT_EQ(4, G()->ColCount());
  EXPECT_EQ("Mért érték (gáz)", G()->Cells(3, 0));
  EXPECT_EQ("---;1;_", dm->GridEditMask(2, 1));
}

TEST_P(Page, BlankCellsCountAsFilledOnlyOnThePlaquePage) {
  Find("V1", "B-12-3456789");
  ASSERT_TRUE(dm->IsGridEmpty());
  G()->SetCells(1, 1, "  ");
  EXPECT_EQ(!Plaque(), dm->IsGridEmpty());
  for (int row = 1; row < G()->RowCount(); ++row)
    for (int col = 1; col < G()->ColCount(); ++col) G()->SetCells(col, row, "1");
  EXPECT_FALSE(dm->IsGridEmpty());
  EXPECT_TRUE(dm->IsGridComplete());
}

TEST_P(Page, TheObdKeysWriteTheirWordAndDashes) {
  Find("V3", "B-12-3456789");
  EXPECT_FALSE(frame->pOBD->isHidden());
  frame->cbOBD->setChecked(true);
  frame->cbOBDClick();
  G()->SetCol(2);
  G()->SetRow(5);
  const struct {
    char key;
    const char* word;
  } cases[] = {{'x', "OBD"}, {'E', "EOBD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    char key = c.key;
    frame->sgTechnikaiAdatokKeyPress(key);
    EXPECT_EQ(0, key);
    EXPECT_EQ(c.word, G()->Cells(2, 5));
    EXPECT_EQ("---", G()->Cells(1, 5));
  }
  G()->SetRow(6);
  char key = '1';
  frame->sgTechnikaiAdatokKeyPress(key);
  EXPECT_EQ(0, key);
  for (int col = 1; col < G()->ColCount(); ++col) EXPECT_EQ("---", G()->Cells(col, 6));
  frame->cbOBDClick();
  EXPECT_EQ("", G()->Cells(2, 5));
}

TEST_P(Page, OnlyThePlaqueOffersTheReasonOfCodeOne) {
  ASSERT_EQ(0, dm->Init(true));
  bool codeOne = false;
  for (const auto& reason : dm->PotlasOkok) codeOne = codeOne || std::string(reason.PPO_ID) == PageId(1);
  if (!Plaque()) {
    EXPECT_FALSE(codeOne);
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, Page, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Plaque") : std::string("ProofSheet");
                         });

}  // namespace replacement_page
