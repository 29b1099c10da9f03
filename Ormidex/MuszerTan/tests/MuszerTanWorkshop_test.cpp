// Frame type 0 on a station with our workshop stand-in: the library's initialisation makes the
// workshop link and the certificate's measurement map reads the vehicle's car data through it.
#include <gtest/gtest.h>

#include <vector>

#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqGlobals.h"
#include "Ormidex/Plv6Kdb.h"
#include "OrmidexTestHost.h"
#include "Vcl/MessageBox.h"
#include "WorkshopCarStation.h"
#include "frm_MuszerTan.h"

namespace {

TEST(FrameZeroWorkshop, TheCertificateFrameReadsCarDataThroughTheWorkshopLink) {
  kvq::ResetState();
  ormidextest::OrmidexTestHost<plv6test::WorkshopCarStation> host;
  plv6test::Standard(host.station);
  ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection)) << KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_MUSZERTAN)) << KVQ_GetErrorText();
  TfrmMuszerTan* f = MuszerTanFrame();
  ASSERT_NE(nullptr, f);
  auto* link = dynamic_cast<Plv6Kdb*>(f->GetMuszMap()->CarDataLink);
  ASSERT_NE(nullptr, link);
  std::vector<AutoDataSt> lines;
  link->GetDataList(plv6test::kCar, lines, true);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("850", lines[0].DataLine);
  EXPECT_EQ("85", lines[1].SDataLine);
  EXPECT_EQ(KVQ_OK, KVQ_DeInit()) << KVQ_GetErrorText();
  KVQ_CloseConnection();
  kvq::ResetState();
}

}  // namespace
