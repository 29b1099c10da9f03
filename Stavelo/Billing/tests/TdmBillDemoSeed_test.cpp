// The demo station's billing rows, loaded from the same seed files the first start loads: the
// seeded storno pair is what cancellation writes, and billing goes on from them (the unbilled
// demo certificate is billed with the next number, the ordinary invoice can be cancelled).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BillStation.h"

using namespace billing;
using billtest::BillStation;

namespace {

constexpr uint32_t k20261215At09 = 1797325200;

const std::string kOrdinary = "00000000000000000000901";
const std::string kCancelled = "00000000000000000000902";
const std::string kStorno = "00000000000000000000903";
const std::string kUnbilled = "00000000000000000000803";
const std::string kPayerCompany = "00000000000000000000005";

// Every demo seed file, in the order the first start loads them.
std::vector<std::string> DemoSeeds() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(BILL_DEMO_SEEDS))
    if (entry.path().string().ends_with(".demo.seed")) paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

class DemoSeed : public BillStation {
protected:
  void SetUp() override {
    BillStation::SetUp();
    const std::vector<std::string> seeds = DemoSeeds();
    ASSERT_FALSE(seeds.empty());
    OpenFiles(seeds);
    billtest::SetClock(k20261215At09);
  }
};

TEST_F(DemoSeed, BillingGoesOnFromTheDemoInvoices) {
  EXPECT_EQ(kStateOrdinary, Text(Header(kOrdinary).SZA_ID));
  const Szamla_Fej cancelled = Header(kCancelled);
  const Szamla_Fej storno = Header(kStorno);
  EXPECT_EQ(kStateCancelled, Text(cancelled.SZA_ID));
  EXPECT_EQ(kStateStorno, Text(storno.SZA_ID));
  EXPECT_EQ(kCancelled, Text(storno.SZF_ID_STORIG));
  EXPECT_EQ(cancelled.SZF_BRUTTO, storno.SZF_BRUTTO);

  // The unbilled certificate: its vehicle's owner is a company, its pieces a petrol proof sheet
  // and a plaque at the ordinary prices.
  std::string id;
  ASSERT_EQ(0, bill->RecordInvoice(kUnbilled, false, &id));
  const Szamla_Fej h = Header(id);
  EXPECT_EQ("B D0001T000100004/26", Text(h.SZF_SZAMLASZAM));
  EXPECT_EQ(kStateOrdinary, Text(h.SZA_ID));
  // Outside VAT, as the receipt says: what the clerk takes is the price.
  EXPECT_EQ(4000, h.SZF_NETTO);
  EXPECT_EQ(0, h.SZF_AFA);
  EXPECT_EQ(4000, h.SZF_BRUTTO);
  EXPECT_EQ("Próba Vizsgáló Kft.", Text(h.SZF_NEV));
  EXPECT_EQ("allomas@pelda.hu", Text(h.SZF_EMAIL));
  EXPECT_EQ("Tavasz Bt.", Text(h.SZF_UF_NEV));
  EXPECT_EQ(kPayerCompany, Text(h.UBFT_ID));
  const std::vector<Szamla_Tetel> items = Items(id);
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ("4911, 8310", Text(items[0].SZE_VTSZ_SZJ));
  EXPECT_EQ(2u, StockLinks(Text(items[0].SZE_ID)).size());

  std::string cancel;
  ASSERT_EQ(0, bill->Storno(kOrdinary, &cancel));
  EXPECT_EQ("B D0001T000100005/26", Text(Header(cancel).SZF_SZAMLASZAM));
  EXPECT_EQ(kStateCancelled, Text(Header(kOrdinary).SZA_ID));
  EXPECT_EQ(10002, bill->Storno(kCancelled, nullptr)) << "cancelled already";
}

}  // namespace
