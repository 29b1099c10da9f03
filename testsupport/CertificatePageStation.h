// What the certificate pages' tests stand on: a fresh station with the test's seeds, the shared
// module on the first user's connection with the three databases and every table space open, the
// catalogue and stock modules, the vehicle search scripted, every information window noted and
// closed as soon as it is up, and the lists picked by caption. Needs QELCLI_TEST_CREATE_TOOL.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "InfoWindows.h"
#include "QelCliStl/DbDescMap.h"
#include "Raktardatamodule.h"
#include "ServerLogin.h"
#include "StationCache.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "UserStation.h"
#include "Utanusitvanybase.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

namespace qeltest {

// The vehicle the scripted search picks, and its modal result.
inline std::string& PickedVehicle() {
  static std::string id;
  return id;
}
inline int& PickResult() {
  static int result = 1;
  return result;
}

class CertificatePageStation : public ::testing::Test {
protected:
  // The seeds loaded (on a server station, already there), the server's clock set (null: the real
  // one), the first user logged in, the shared module's databases open.
  void OpenStation(const std::vector<std::string>& seeds, DbHandler::ServerClock clock = nullptr) {
    vcl::MessageBoxService::Instance().Reset();
    // The clock plays no part in the seeding, which runs in the creation tool's own process.
    if (clock != nullptr) DbHandler::SetServerClock(clock);
    connection = qeltest::LogInOnFileOrServer(station, server, seeds);
    ASSERT_NE(0, connection);
    shared = std::make_unique<TdmShared>();
    shared->SetConnection(connection);
    for (int kind : {21, 22, 23}) ASSERT_EQ(0, shared->GetDbHandler()->OpenDb(kind));
    shared->GetDbDescMap().OpenAllTablespaces();
  }
  void OpenCatalogue() {
    catalogue = std::make_unique<TdmKdb>(shared.get());
    catalogue->Init(true);
    ASSERT_TRUE(catalogue->IsOpen());
  }
  void OpenStock() { stock = std::make_unique<TdmRaktar>(shared.get()); }

  // The vehicle search answers PickedVehicle() (first "V1") with PickResult() and notes its keys.
  void ScriptVehicleSearch() {
    PickedVehicle() = "V1";
    PickResult() = 1;
    TTanusitvanyBase::SetVehiclePicker([](int key, std::string& id) {
      searchKeys().push_back(key);
      id = PickedVehicle();
      return PickResult();
    });
  }
  // The vehicle search always picks `vehicle`.
  static void PickAlways(std::string vehicle) {
    TTanusitvanyBase::SetVehiclePicker([vehicle](int, std::string& id) {
      id = vehicle;
      return 1;
    });
  }
  static std::vector<int>& searchKeys() {
    static std::vector<int> keys;
    return keys;
  }

  // Notes each information window in `infos` as `note` writes it, runs onInfo, and closes it.
  void CloseInfoWindows(std::function<std::string(TfrmInfoWin&)> note) {
    infoCloser.Start([this, note](TfrmInfoWin& w) {
      infos.push_back(note(w));
      if (onInfo) onInfo();
    });
  }
  void StopClosingInfoWindows() { infoCloser.Stop(); }
  // After the page is gone: the scripted search, the server clock and the boxes forgotten.
  void ForgetScripts() {
    delete frmInfoWin;
    TTanusitvanyBase::SetVehiclePicker(nullptr);
    searchKeys().clear();
    DbHandler::SetServerClock(nullptr);
    vcl::MessageBoxService::Instance().Reset();
  }

  DbHandler& Db() { return *shared->GetDbHandler(); }
  static const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }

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
  static std::vector<std::string> Items(const vcl::TComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i) items.push_back(combo->ItemText(i));
    return items;
  }
  // The record of `kind` with that id changed and written back.
  template <typename T>
  void Modify(int kind, const char* id, void (*change)(T&), int key) {
    T rec{};
    std::strncpy(reinterpret_cast<char*>(&rec), id, 23);
    ASSERT_EQ(0, Db().FindRec(kind, rec, T::kRecNo, key));
    change(rec);
    ASSERT_EQ(0, Db().ModRec(kind, rec, T::kRecNo, key));
  }

  clitest::UserStation station;
  // Set before SetUp: the address of a server station seeded as the page's tests seed it, to work on
  // instead of the file (made all the same, unseeded: it lends the installation's settings).
  std::string server;
  int32_t connection = 0;
  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<TdmKdb> catalogue;
  std::unique_ptr<TdmRaktar> stock;
  std::vector<std::string> infos;
  // Runs while each information window is up, before it is closed.
  std::function<void()> onInfo;
  InfoWindowCloser infoCloser;
};

}  // namespace qeltest
