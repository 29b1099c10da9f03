// The demo station's billing rows: they load into a fresh station, the seeded storno pair is
// what cancellation writes, and billing goes on from them (the unbilled certificate is billed
// with the next number, the ordinary invoice can be cancelled).
#include <gtest/gtest.h>

#include <string>

#include "BillStation.h"

using namespace billing;
using billtest::BillStation;

namespace {

constexpr uint32_t k20261215At09 = 1797325200;

class DemoSeed : public BillStation {
protected:
  void SetUp() override {
    BillStation::SetUp();
    const std::string dir = BILL_DEMO_SEEDS;
    OpenFiles({dir + "/NOXKALAP.billing.seed", dir + "/NOXKNAPLO.billing.seed", dir + "/NOXKRAKT.billing.seed"});
    billtest::SetClock(k20261215At09);
  }
};

TEST_F(DemoSeed, BillingGoesOnFromTheDemoInvoices) {
  const Szamla_Fej cancelled = Header("DEMO-SZF-00000000000002");
  const Szamla_Fej storno = Header("DEMO-SZF-00000000000003");
  EXPECT_EQ(kStateCancelled, Text(cancelled.SZA_ID));
  EXPECT_EQ(kStateStorno, Text(storno.SZA_ID));
  EXPECT_EQ(Text(cancelled.SZF_ID), Text(storno.SZF_ID_STORIG));
  EXPECT_EQ(cancelled.SZF_BRUTTO, storno.SZF_BRUTTO);

  std::string id;
  ASSERT_EQ(0, bill->RecordInvoice("DEMO-TAN-00000000000003", false, &id));
  const Szamla_Fej h = Header(id);
  EXPECT_EQ("CS F02T0100004/26", Text(h.SZF_SZAMLASZAM));
  EXPECT_EQ(4000, h.SZF_NETTO);
  EXPECT_EQ(1080, h.SZF_AFA);
  EXPECT_EQ(5080, h.SZF_BRUTTO);
  EXPECT_EQ("Demó Vizsgáló Kft.", Text(h.SZF_NEV));

  std::string cancel;
  ASSERT_EQ(0, bill->Storno("DEMO-SZF-00000000000001", &cancel));
  EXPECT_EQ("CS F02T0100005/26", Text(Header(cancel).SZF_SZAMLASZAM));
  EXPECT_EQ(10002, bill->Storno("DEMO-SZF-00000000000002", nullptr)) << "cancelled already";
}

}  // namespace
