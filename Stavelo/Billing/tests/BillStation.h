// The billing tests' station: a fresh station file made by the creation tool and filled from the
// seed files of this folder, the first user logged in, a shared data module whose handler has the
// master-data, log and stock databases open, a billing module over it, and a server clock of the
// test's own (2008-06-15 10:00 UTC unless a test sets another).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "TdmBill.h"
#include "TdmShared.h"
#include "UserStation.h"

namespace billtest {

inline constexpr uint32_t k20080615At10 = 1213524000;
inline constexpr uint32_t k20090110At10 = 1231581600;

// The injected server clock of every handler of the process.
void SetClock(uint32_t seconds);
// The clock answers this code instead of a time; 0 answers the time again.
void FailClock(int code);

// Everything billing writes, as stored.
struct Written {
  std::vector<billing::Szamla_Fej> headers;
  std::vector<billing::Szamla_Tetel> items;
  std::vector<billing::Szamlaf_Tan> links;
  std::vector<billing::Keszlei_Szamlatet> stockLinks;
  size_t Rows() const { return headers.size() + items.size() + links.size() + stockLinks.size(); }
};

// What every invoice of the seeded certificate TAN-1 keeps: one date for issue, completion and
// payment, the amounts of its two stock items, the payer, vehicle and clerk as billed and the
// owner's payer type.
void ExpectSeededInvoiceHeader(const billing::Szamla_Fej& h);

class BillStation : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Seeds the station from the seed files of this folder (and extra seed texts), logs in and
  // opens the three databases.
  void Open(const std::vector<std::string>& extraSeeds = {});
  // The same with seed files given by path instead of this folder's.
  void OpenFiles(const std::vector<std::string>& seedPaths);
  // Drops the station and opens a fresh one (tests whose cases each break something for good).
  void Reopen();
  bool SeedText(const std::string& text);

  DbHandler& Db() { return *shared->GetDbHandler(); }
  Written Stored();
  // The site's invoice counter.
  int32_t Counter();
  void SetCounter(int32_t value);
  billing::Szamla_Fej Header(const std::string& id);
  std::vector<billing::Szamla_Tetel> Items(const std::string& szfId);
  std::vector<billing::Keszlei_Szamlatet> StockLinks(const std::string& szeId);
  // Rewrites one record found by its key with the change applied.
  template <typename T, typename F>
  void Change(int kind, const char* id, int key, F change) {
    T rec{};
    billing::SetText(*reinterpret_cast<char(*)[24]>(&rec), id);
    ASSERT_EQ(0, Db().FindRec(kind, rec, T::kRecNo, key)) << id;
    change(rec);
    ASSERT_EQ(0, Db().ModRec(kind, rec, T::kRecNo, key)) << id;
  }
  template <typename T>
  void Delete(int kind, const char* id, int key) {
    T rec{};
    billing::SetText(*reinterpret_cast<char(*)[24]>(&rec), id);
    ASSERT_EQ(0, Db().FindRec(kind, rec, T::kRecNo, key)) << id;
    ASSERT_EQ(0, Db().DelRec(kind, rec, T::kRecNo, key)) << id;
  }
  template <typename T>
  void Add(int kind, T rec) {
    ASSERT_EQ(0, Db().NewRec(kind, rec, T::kRecNo));
  }
  // A stock descriptor of the piece `number` of article `cikId`, `quantity` of it on hand.
  void AddPiece(const char* kelId, const char* cikId, const char* number, double quantity = 0);

  std::unique_ptr<clitest::UserStation> station = std::make_unique<clitest::UserStation>();
  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<TdmBill> bill;
  int32_t connection = 0;
};

}  // namespace billtest
