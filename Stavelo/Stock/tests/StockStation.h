// The stock tests' station: a fresh station file made by the creation tool, filled from the seed
// files of this folder, the first user logged in, a shared data module with the log and stock
// databases open and the stock module on it. Boxes are recorded from a clean start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "QelTest.h"
#include "Raktardatamodule.h"
#include "TableRows.h"
#include "TdmShared.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"

namespace stocktest {

inline constexpr const char* kStockSeed = "NOXKRAKT.stock.seed";
inline constexpr const char* kIssuedSeed = "NOXKRAKT.issued.seed";
inline constexpr const char* kLogsSeed = "NOXKNAPLO.logs.seed";

using ids::Code;

using fieldtext::Text;

class StockStation : public ::testing::Test {
protected:
  void SetUp() override { vcl::MessageBoxService::Instance().Reset(); }
  void TearDown() override {
    raktar.reset();
    vcl::MessageBoxService::Instance().Reset();
  }

  // Loads the seed files, logs in and makes the modules.
  void Open(std::initializer_list<const char*> seedFiles);

  DbHandler& Db() { return *shared->GetDbHandler(); }
  static const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }

  // Whole tables as they are now.
  template <typename T>
  std::vector<T> All() {
    return qeltest::AllRows<T>(Db(), TdmRaktar::kRakt);
  }
  // The quantity of an article in a store; -1 when there is no row.
  double Quantity(int store, int article);
  // The next document number of a movement type.
  int NextDocument(int moveType);

  clitest::UserStation station;
  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<TdmRaktar> raktar;
  int32_t connection = 0;
};

}  // namespace stocktest
