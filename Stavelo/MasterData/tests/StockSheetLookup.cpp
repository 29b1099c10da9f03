// The tests' look-up of proof sheets over the stock item descriptors.
#include "StockSheetLookup.h"

#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKRAKT.h"
#include "MasterData.h"
#include "QelUtils/QelUtils.h"

namespace mdtest {

namespace {
// Answers proof sheet searches from a copy of the stock held in memory. FillSheetList loads it
// when the cache is empty, and the same load fills the names that TypeName and StateName look up,
// so both answer empty text before it. ClearCache drops the items but keeps the names.
constexpr int kRakt = 23;
}

int StockSheetLookup::Load() {
  ++loads_;
  // The code is used once: after FailNextLoad(7) one load is counted and answers 7, and the next
  // reads the stock.
  if (const int code = failNext_) {
    failNext_ = 0;
    return code;
  }
  std::vector<dbs::noxkrakt::KESZLET_LEIRO> items;
  if (const int rc = db_.GetAllRec(kRakt, items, dbs::noxkrakt::KESZLET_LEIRO::kRecNo)) return rc;
  std::vector<dbs::noxkrakt::CIKK> articles;
  std::vector<dbs::noxkrakt::RAKTAR> stores;
  db_.GetAllRec(kRakt, articles, dbs::noxkrakt::CIKK::kRecNo);
  db_.GetAllRec(kRakt, stores, dbs::noxkrakt::RAKTAR::kRecNo);
  for (const auto& a : articles) types_[masterdata::Text(a.CIK_ID)] = masterdata::Text(a.CIK_NEV);
  for (const auto& s : stores) states_[masterdata::Text(s.RAK_ID)] = masterdata::Text(s.RAK_NEV);
  for (const auto& i : items) {
    StoreItem item;
    item.CIK_ID = masterdata::Text(i.CIK_ID);
    item.RAK_ID = masterdata::Text(i.RAK_ID);
    item.EGYEDIAZON = masterdata::Text(i.KEL_EGYAZON);
    item.KEL_ID = masterdata::Text(i.KEL_ID);
    item.MENNYISEG = static_cast<int>(i.KEL_MENNYI);
    cache_.push_back(std::move(item));
  }
  return 0;
}

// Compares upper-cased prefixes, so "ab1" finds "AB12". An empty identifier finds nothing and
// causes no load; a failed load leaves `found` empty.
int StockSheetLookup::FillSheetList(std::vector<StoreItem>& found, const StoreItem& filter) {
  found.clear();
  if (filter.EGYEDIAZON.empty()) return 0;
  if (cache_.empty())
    if (const int rc = Load()) return rc;
  const std::string prefix = qelutils::ToUpper(filter.EGYEDIAZON);
  for (const StoreItem& item : cache_) {
    // Items of other stores are cached too but never offered.
    const bool onHand = item.RAK_ID == "00000000000000000000004" || item.RAK_ID == "00000000000000000000005";
    if (onHand && qelutils::ToUpper(item.EGYEDIAZON.substr(0, prefix.size())) == prefix) found.push_back(item);
  }
  return 0;
}

std::string StockSheetLookup::TypeName(const std::string& typeId) const {
  const auto it = types_.find(typeId);
  return it != types_.end() ? it->second : std::string();
}

std::string StockSheetLookup::StateName(const std::string& stateId) const {
  const auto it = states_.find(stateId);
  return it != states_.end() ? it->second : std::string();
}

}  // namespace mdtest
