// The issuing page's tests: a fresh station with the page seeds, the shared module on the first
// user's connection, the catalogue and stock modules, the frame with its module and the rights the
// test holds, the server clock on 29 February 2004, a scripted vehicle and employee choice, and
// every information window noted and closed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "DbHandler/DbHandler.h"
#include "Dm_tanusitvanykiadas.h"
#include "Fra_tanusitvanykiadas.h"
#include "PlainText.h"
#include "QelCliStl/DbDescMap.h"
#include "QelTest.h"
#include "Raktardatamodule.h"
#include "RunTool.h"
#include "StationCache.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TestStation.h"
#include "TfrmInfoWin.h"
#include "UserStation.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace issuing_page {

template <size_t N>
std::string Field(const char (&field)[N]) {
  const void* end = std::memchr(field, 0, N);
  return std::string(field, end != nullptr ? static_cast<const char*>(end) - field : N);
}

inline std::string Id(int n) { return plaintext::Code(n); }

// 2004-02-29 10:00:00 UTC.
inline constexpr uint32_t kLeapDay = 1078048800;
inline int LeapDayClock(int32_t, uint32_t* seconds) {
  *seconds = kLeapDay;
  return 0;
}

// The vehicle the scripted search picks, and its modal result.
inline std::string& PickedVehicle() {
  static std::string id;
  return id;
}
inline int& PickResult() {
  static int result = 1;
  return result;
}

class PageStation : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    std::vector<std::string> seeds;
    for (const char* name : {"NOXKNAPLO.page.seed", "NOXKALAP.page.seed", "NOXKRAKT.page.seed", "KDB.page.seed"})
      seeds.push_back(std::string(ISSUING_TEST_SEEDS) + "/" + name);
    ASSERT_TRUE(qeltest::LoadSeeds(QELCLI_TEST_CREATE_TOOL, seeds, station.File()));
    DbHandler::SetServerClock(LeapDayClock);
    connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    ASSERT_NE(0, connection);
    shared = std::make_unique<TdmShared>();
    shared->SetConnection(connection);
    for (int kind : {21, 22, 23}) ASSERT_EQ(0, shared->GetDbHandler()->OpenDb(kind));
    shared->GetDbDescMap().OpenAllTablespaces();
    catalogue = std::make_unique<TdmKdb>(shared.get());
    catalogue->Init(true);
    ASSERT_TRUE(catalogue->IsOpen());
    stock = std::make_unique<TdmRaktar>(shared.get());
    PickedVehicle() = "V1";
    PickResult() = 1;
    TTanusitvanyBase::SetVehiclePicker([](int key, std::string& id) {
      searchKeys().push_back(key);
      id = PickedVehicle();
      return PickResult();
    });
    TdmTanusitvanyKiadas::SetEmployeePicker([this](const std::string& type, std::string& id) {
      pickedTypes.push_back(type);
      id = pickedEmployee;
      return employeeResult;
    });
    MakePage();
    // Notes and closes every information window as soon as it is up.
    infoCloser = new QTimer();
    infoCloser->setInterval(2);
    QObject::connect(infoCloser, &QTimer::timeout, [this] {
      if (frmInfoWin == nullptr || !frmInfoWin->isVisible()) return;
      infos.push_back(vcl::FromQt(frmInfoWin->windowTitle()) + "|" + vcl::FromQt(frmInfoWin->InfoCaption->text()) +
                      "|" + vcl::FromQt(frmInfoWin->Text->toPlainText()));
      if (onInfo) onInfo();
      frmInfoWin->bbOk->click();
    });
    infoCloser->start();
  }
  void MakePage() {
    frame = std::make_unique<TfraTanusitvanyKiadas>(nullptr, shared.get());
    dm = frame->Module();
    dm->SetRightCheck([this](long n) { return held.count(n) != 0; });
    dm->SetCatalogue(catalogue.get());
    dm->SetStock(stock.get());
  }
  void TearDown() override {
    delete infoCloser;
    frame.reset();
    delete frmInfoWin;
    TTanusitvanyBase::SetVehiclePicker(nullptr);
    TdmTanusitvanyKiadas::SetEmployeePicker(nullptr);
    searchKeys().clear();
    DbHandler::SetServerClock(nullptr);
    vcl::MessageBoxService::Instance().Reset();
  }
  static std::vector<int>& searchKeys() {
    static std::vector<int> keys;
    return keys;
  }
  static const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }
  DbHandler& Db() { return *shared->GetDbHandler(); }

  // The page opened the way the shell opens it: the initial refresh, then the later one.
  void Open() {
    if (!opened) {
      ASSERT_EQ(0, dm->Refresh(true));
    }
    opened = true;
    ASSERT_EQ(0, dm->Refresh(false));
  }
  // Opens the page and finds a vehicle by its registration number.
  void Find(const std::string& vehicle) {
    Open();
    PickedVehicle() = vehicle;
    dm->aRendszamKeresExecute();
  }
  // Selects the combo item with that text and runs the change, as the user's choice does.
  static bool Choose(vcl::TComboBox* combo, const std::string& text) {
    for (int i = 0; i < combo->ItemCount(); ++i)
      if (combo->ItemText(i) == text) {
        combo->SetItemIndex(i);
        if (combo->OnChange) combo->OnChange();
        return true;
      }
    return false;
  }
  std::vector<std::string> Items(const vcl::TComboBox* combo) const {
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i) items.push_back(combo->ItemText(i));
    return items;
  }
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> cells;
    for (int r = 1; r < frame->sgTechnikaiAdatok->RowCount(); ++r) cells.push_back(frame->sgTechnikaiAdatok->Cells(col, r));
    return cells;
  }
  template <typename T>
  void Modify(int kind, const char* id, void (*change)(T&), int key) {
    T rec{};
    std::strncpy(reinterpret_cast<char*>(&rec), id, 23);
    ASSERT_EQ(0, Db().FindRec(kind, rec, T::kRecNo, key));
    change(rec);
    ASSERT_EQ(0, Db().ModRec(kind, rec, T::kRecNo, key));
  }

  clitest::UserStation station;
  int32_t connection = 0;
  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<TdmKdb> catalogue;
  std::unique_ptr<TdmRaktar> stock;
  std::unique_ptr<TfraTanusitvanyKiadas> frame;
  TdmTanusitvanyKiadas* dm = nullptr;
  std::set<long> held = {23, 24, 25};
  std::vector<std::string> infos;
  QTimer* infoCloser = nullptr;
  // Runs while each window is up, before it is closed.
  std::function<void()> onInfo;
  std::string pickedEmployee = "D2";
  int employeeResult = 1;
  std::vector<std::string> pickedTypes;
  bool opened = false;
};

}  // namespace issuing_page
