// The stock tests' station: seeds loaded by the creation tool, then the login.
#include "StockStation.h"

#include "RunTool.h"
#include "SharedOnStation.h"
#include "StationCache.h"

namespace stocktest {

void StockStation::Open(std::initializer_list<const char*> seedFiles) {
  std::vector<std::string> seeds;
  for (const char* name : seedFiles) seeds.push_back(std::string(STOCK_TEST_SEEDS) + "/" + name);
  // A failed login returns from Open here, before a module is built on a shared object that may
  // not exist.
  ASSERT_NO_FATAL_FAILURE(qeltest::OpenSharedOnStation(station, seeds, {22, 23}, shared, connection));
  raktar = std::make_unique<TdmRaktar>(shared.get());
}

// A failed read also gives -1, so 0 always means a row whose quantity is 0.
double StockStation::Quantity(int store, int article) {
  double quantity = 0;
  const int rc = raktar->GetQuantity(Code(store), Code(article), quantity);
  return rc == 0 ? quantity : -1;
}

int StockStation::NextDocument(int moveType) {
  TdmRaktar::Mozg_tip row{};
  // The zeroed row and the size less one keep the key terminated.
  std::strncpy(row.MTI_ID, Code(moveType).c_str(), sizeof row.MTI_ID - 1);
  EXPECT_EQ(0, Db().FindRec(TdmRaktar::kRakt, row, row.kRecNo, TdmRaktar::Mozg_tip::Fld::MTI_ID));
  return row.MTI_NEXTBIZ;
}

}  // namespace stocktest
