// The catalogue tests' station: a fresh station file with the catalogue seed, the first user
// logged in, the shared data module on its connection, the catalogue frame with its module open,
// the rights the test holds and a fixed workplace clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QTreeWidget>

#include "QelTest.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TfraKdb.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace kdbtest {

// Runs `act` on the next modal window as soon as it is shown (the test's side of exec()); setting
// the answered flag to false gives up waiting.
std::shared_ptr<bool> OnModal(std::function<void(QWidget*)> act);
// The failure switches of the stand-in for a connection: the nth write or read from now fails.
std::function<void(int)> FailNthWrite(int32_t connection);
std::function<void(int)> FailNthRead(int32_t connection);

inline constexpr const char* kCatalogue = "KDB.catalogue.seed";
// 2024-06-15 10:00 UTC, noon in Budapest.
inline constexpr int64_t kNow = 1718445600;

struct StationModel {
  std::string id, makeId, name1, name2, engineCode, modelYear, start, end, octane;
};

class KdbStation : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Seeds the catalogue (when `seeded`), logs in and makes the frame with its module open.
  void Open(bool seeded = true);
  // Every right of the catalogue.
  void HoldAll() { held = {59, 60, 82, 83}; }
  static void SetWorkplaceNow(int64_t seconds);
  static const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }

  // The tree as texts: each root with its children in order.
  std::vector<std::string> Children(const std::string& root) const;
  QTreeWidgetItem* Root(const std::string& text) const;
  QTreeWidgetItem* Make(const std::string& root, const std::string& name) const;
  void SelectMake(const std::string& root, const std::string& name);
  // Column 0 of every data row of the model grid.
  std::vector<std::string> ModelColumn(int col = 0) const;

  // Rows as stored.
  int Counter(const std::string& name);
  std::vector<std::string> StationMakeNames();
  std::vector<StationModel> StationModels();
  struct OwnLine {
    std::string dcode, modelId;
    int nameCode;
    std::string value;
  };
  std::vector<OwnLine> OwnLines();

  clitest::UserStation station;
  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<TfraKdb> frame;
  TdmKdb* dm = nullptr;
  int32_t connection = 0;
  std::set<long> held;
};

}  // namespace kdbtest
