// "Csak mérés" as the README walks it: ABC123 found, the clerk and the issuer picked with "...",
// the work sheet and odometer typed, the grid completed, each visual check evaluated with a double
// click; "Mentés-Nyomtatás" files the certificate under the replacement log with its measured rows,
// without sheet or bill, and previews its printout.
#include "QelCliStl/DbDescMap.h"
#include "OwnDataWalk.h"

namespace {

class MeasurementOnlyWalk : public walk::OwnDataWalk {};

TEST_F(MeasurementOnlyWalk, ABC123IsFiledUnderTheReplacementLogWithoutSheetOrBillAndPrinted) {
  StartStation();
  ASSERT_FALSE(HasFatalFailure());
  const walk::Issued filed = MeasureOnly("ABC123");
  EXPECT_EQ("", filed.boxes);
  EXPECT_EQ("", filed.infos);
  ASSERT_FALSE(filed.id.empty()) << "no certificate of ABC123 was filed";
  EXPECT_TRUE(walk::Rows(Map(), "NOXKNAPLO", "SZAMLAF_TAN", "TAN_ID", filed.id, {"SZF_ID"}).empty()) << "billed";
  EXPECT_FALSE(walk::Rows(Map(), "NOXKNAPLO", "MERESI_EREDMENY", "TAN_ID", filed.id, {"MTIP_ID"}).empty())
      << "no measured rows";
  ASSERT_FALSE(filed.printouts.empty()) << "no printout";
  const std::string pdf = walk::PdfText(filed.printouts[0], ovra.Path("csakmeres.pdf"));
  EXPECT_NE(std::string::npos, pdf.find("ABC123")) << pdf;
}

}  // namespace
