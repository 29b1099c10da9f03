// A small look-up of proof sheets for the pick list's tests: the stock item descriptors of the
// stock database stand for the marking module's item cache, articles name the types and stores
// the states. The marking module's own look-up goes through the logs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "IglapLookup.h"

class DbHandler;

namespace mdtest {

class StockSheetLookup : public IglapLookup {
public:
  explicit StockSheetLookup(DbHandler& db) : db_(db) {}

  int FillSheetList(std::vector<StoreItem>& found, const StoreItem& filter) override;
  std::string TypeName(const std::string& typeId) const override;
  std::string StateName(const std::string& stateId) const override;

  // Emptied before each showing, so the first search of a showing reads the stock anew.
  void ClearCache() { cache_.clear(); }
  int Loads() const { return loads_; }
  // The next load answers this code.
  void FailNextLoad(int code) { failNext_ = code; }

private:
  int Load();

  DbHandler& db_;
  std::vector<StoreItem> cache_;
  std::map<std::string, std::string> types_, states_;
  int loads_ = 0;
  int failNext_ = 0;
};

}  // namespace mdtest
