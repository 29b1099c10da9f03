// The stock pages' station: a fresh station file made by the creation tool and filled from seed
// files (billing's and this folder's), the first user logged in, the shared, stock and billing
// modules on it, a fixed server clock, and services that record what the pages ask of billing,
// printing and EDI. Boxes are recorded from a clean start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "PreviewCloser.h"
#include "Raktardatamodule.h"
#include "StockServices.h"
#include "TableRows.h"
#include "TdmBill.h"
#include "TdmShared.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"

namespace pagestest {

// 2024-06-10 06:13:20 UTC, 08:13:20 in Budapest.
inline constexpr uint32_t kClock = 1718000000;

using ids::Code;

// The stock module's records under short names.
namespace rows {
using Naplo = TdmRaktar::Naplo;
using Keszlet = TdmRaktar::Keszlet;
using Leiro = TdmRaktar::Keszlet_Leiro;
using Link = TdmRaktar::Tanus_Keszlei;
using Mozgas = TdmRaktar::Mozgas;
using Tanusitvany = TdmRaktar::Tanusitvany;
}  // namespace rows

using fieldtext::Text;
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  fieldtext::SetText(field, text);
}

std::string PageSeed(const char* name);
std::string BillSeed(const char* name);
std::string StockSeed(const char* name);

using qeltest::PreviewCloser;

class PagesStation : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the seed files (full paths), logs in and makes the modules.
  void Open(const std::vector<std::string>& seedPaths);
  // Billing's seeds with this folder's marking seeds.
  void OpenMarking();
  bool SeedText(const std::string& text);

  DbHandler& Db() { return *shared->GetDbHandler(); }
  static const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }
  template <typename T>
  std::vector<T> All(int kind) {
    return qeltest::AllRows<T>(Db(), kind);
  }
  double Quantity(int store, int article);

  // Billing through the real module, every call recorded; receipts, log prints and the EDI
  // message only recorded (answering `receiptCode`, `ediAnswer`).
  StockServices Recording();

  struct Calls {
    std::vector<std::string> stornos;
    std::vector<std::string> invoices;
    std::vector<std::string> receipts;
    std::vector<std::string> printedLogs;
    std::vector<std::vector<std::string>> ediLists;
    // The handler's depth when the EDI manager and the prints were called.
    std::vector<int> ediDepths;
    std::vector<int> printDepths;
  } calls;
  int receiptCode = 0;
  bool ediAnswer = true;

  clitest::UserStation station;
  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<TdmRaktar> raktar;
  std::unique_ptr<TdmBill> bill;
  std::unique_ptr<PreviewCloser> closer;
  int32_t connection = 0;
};

}  // namespace pagestest
