// RdmView: binding, building the table tree with one description copy per database, finding
// members by alias, the operations passed to the main table, copying, and the walk over the
// joined rows of the whole tree.
#include "QelCliStl/RdmView.h"

#include <map>
#include <memory>

#include "QelCliStl/DbDescError.h"
#include "QelCliStl/DbDescMap.h"
#include "QelUtils/QelUtils.h"

namespace {

constexpr const char* kRdmViewUnit = "GenModules/QelCliStl/RdmView";
using dbcode::kMissing;
using dbcode::kNoTable;
using dbcode::kNoTablespace;
using dbcode::kNotInitialised;

}  // namespace

RdmView::RdmView() = default;

RdmView::RdmView(DbDescMap* dbMap, const std::string& viewName, RdmTableOptions tableOptions) {
  Init(dbMap, viewName, std::move(tableOptions));
}

RdmView::RdmView(DbDescMap& dbMap, const std::string& viewName, RdmTableOptions tableOptions)
    : RdmView(&dbMap, viewName, std::move(tableOptions)) {}

RdmView::RdmView(const RdmView& other) { *this = other; }

RdmView::~RdmView() { Clear(); }

void RdmView::Clear() {
  // Tables go before the descriptions they are bound to.
  delete mainTable;
  mainTable = nullptr;
  for (auto& entry : descriptions) delete entry.second;
  descriptions.clear();
  bound = false;
  walking = false;
}

bool RdmView::Init(DbDescMap* dbMap, const std::string& viewName, RdmTableOptions tableOptions) {
  if (bound) return false;
  name = viewName.empty() ? viewName : qelutils::ToUpper(viewName);
  map = dbMap;
  options = std::move(tableOptions);
  mainTable = nullptr;
  bound = true;
  return true;
}

bool RdmView::Init(DbDescMap& dbMap, const std::string& viewName, RdmTableOptions tableOptions) {
  return Init(&dbMap, viewName, std::move(tableOptions));
}

// The same tree on the copied descriptions; a failure frees what was made.
RdmStoreTab* RdmView::CloneTree(const RdmStoreTab& source, RdmStoreTab* newMaster, const DescriptionMapping& mapping) {
  RdmStoreTab* table = new RdmStoreTab(source, newMaster, mapping.at(source.GetDescription()));
  std::unique_ptr<RdmStoreTab> owner(newMaster == nullptr ? table : nullptr);
  for (const auto& entry : source.GetDetails()) CloneTree(*entry.second, table, mapping);
  owner.release();
  return table;
}

RdmView& RdmView::operator=(const RdmView& other) {
  if (this == &other) return *this;
  PlvMap<std::string, DbDescription*> copies;
  DescriptionMapping mapping;
  RdmStoreTab* tree = nullptr;
  try {
    for (const auto& [database, desc] : other.descriptions) {
      auto copy = std::make_unique<DbDescription>(*desc);
      copies.emplace(database, copy.get());
      mapping.emplace(desc, copy.release());
    }
    if (other.mainTable != nullptr) tree = CloneTree(*other.mainTable, nullptr, mapping);
  } catch (...) {
    delete tree;
    for (auto& entry : copies) delete entry.second;
    throw;
  }
  Clear();
  name = other.name;
  bound = other.bound;
  map = other.map;
  options = other.options;
  descriptions = std::move(copies);
  mainTable = tree;
  return *this;
}

void RdmView::Fail(int code, const char* function, int line, const StrVector& args) const {
  throw DbDescError(code, QelErrPos(kRdmViewUnit, function, line), args);
}

DbDescription* RdmView::DescriptionOf(const std::string& database) {
  const auto it = descriptions.find(database);
  if (it != descriptions.end()) return it->second;
  if (map == nullptr || !map->HasTablespace(database))
    Fail(kNoTablespace, "RdmView::AddTable", __LINE__, StrVector(database));
  auto copy = std::make_unique<DbDescription>(*map->GetDescriptor(database));
  descriptions.emplace(database, copy.get());
  return copy.release();
}

RdmView& RdmView::AddTable(std::string alias, const std::string& database, const std::string& table,
                           const std::string& detailField, const std::string& masterAlias,
                           const std::string& masterField, std::string linkKey) {
  if (mainTable != nullptr && masterAlias.empty()) Fail(kNoTable, "RdmView::AddTable", __LINE__, StrVector(name));
  if (alias.empty()) alias = table;
  if (linkKey.empty()) linkKey = detailField;
  const std::string db = database.empty() ? database : qelutils::ToUpper(database);
  if (mainTable == nullptr) {
    mainTable = new RdmStoreTab(nullptr, DescriptionOf(db), table, alias);
    return *this;
  }
  RdmStoreTab* masterTable = Search(qelutils::ToUpper(masterAlias));
  if (masterTable == nullptr) Fail(kNoTable, "RdmView::AddTable", __LINE__, StrVector() << name << masterAlias);
  if (Search(qelutils::ToUpper(alias)) != nullptr)
    Fail(kNoTable, "RdmView::AddTable", __LINE__, StrVector() << name << alias);
  // The new table registers itself under its master, which owns it from then on.
  RdmStoreTab* detail = new RdmStoreTab(masterTable, DescriptionOf(db), table, alias);
  detail->SetLink(masterField, detailField, linkKey);
  return *this;
}

namespace {

RdmStoreTab* SearchIn(RdmStoreTab* table, const std::string& alias) {
  if (table->GetAlias() == alias) return table;
  for (const auto& entry : table->GetDetails())
    if (RdmStoreTab* found = SearchIn(entry.second, alias)) return found;
  return nullptr;
}

void Collect(RdmStoreTab* table, std::vector<RdmStoreTab*>& out) {
  out.push_back(table);
  for (const auto& entry : table->GetDetails()) Collect(entry.second, out);
}

}  // namespace

RdmStoreTab* RdmView::Search(const std::string& upperAlias) const {
  return mainTable != nullptr ? SearchIn(mainTable, upperAlias) : nullptr;
}

std::vector<RdmStoreTab*> RdmView::Members() const {
  std::vector<RdmStoreTab*> members;
  if (mainTable != nullptr) Collect(mainTable, members);
  return members;
}

RdmStoreTab* RdmView::FindTable(const std::string& alias, bool mustExist, const QelErrPos& position) {
  auto where = [&](int line) {
    return position.IsEmpty() ? QelErrPos(kRdmViewUnit, "RdmView::FindTable", line) : position;
  };
  if (mainTable == nullptr) throw DbDescError(kNotInitialised, where(__LINE__), StrVector(name));
  if (RdmStoreTab* table = Search(qelutils::ToUpper(alias))) return table;
  if (mustExist) throw DbDescError(kNoTable, where(__LINE__), StrVector() << name << alias);
  return nullptr;
}

RdmTable* RdmView::operator[](const std::string& alias) {
  return FindTable(alias, true, QelErrPos(kRdmViewUnit, "RdmView::operator []", __LINE__));
}

bool RdmView::Find(const std::string& key, unsigned char stepMode) {
  if (mainTable == nullptr) Fail(kMissing, "RdmView::Find", __LINE__, StrVector(name));
  walking = false;
  return mainTable->Find(key, stepMode);
}

bool RdmView::Select(const std::string& key, unsigned char stepMode) {
  if (mainTable == nullptr) Fail(kMissing, "RdmView::Select", __LINE__, StrVector(name));
  walking = false;
  return mainTable->Select(key, stepMode);
}

bool RdmView::SelectGe(const std::string& key, unsigned char stepMode) {
  if (mainTable == nullptr) Fail(kMissing, "RdmView::SelectGe", __LINE__, StrVector(name));
  walking = false;
  return mainTable->SelectGe(key, stepMode);
}

bool RdmView::Go(unsigned char where, unsigned char stepMode) {
  if (mainTable == nullptr) Fail(kMissing, "RdmView::Go", __LINE__, StrVector(name));
  return mainTable->Step(where, stepMode);
}

// An odometer over the members in tree order: the last member moves first; a member that has
// run out of rows hands the move to the one before it, and every member after the one that moved
// starts again at its first row. A detail without rows for its master's row sends the move back
// to that master, unless the master keeps such rows (option 4).
bool RdmView::Next() {
  if (mainTable == nullptr) return false;
  const std::vector<RdmStoreTab*> members = Members();
  const int n = static_cast<int>(members.size());
  std::vector<int> masterOf(static_cast<size_t>(n), -1);
  for (int j = 1; j < n; ++j)
    for (int k = 0; k < j; ++k)
      if (members[static_cast<size_t>(k)] == members[static_cast<size_t>(j)]->master)
        masterOf[static_cast<size_t>(j)] = k;
  int i = n - 1;
  if (!walking || mainTable->GetCursorPos() == -1) {
    walking = true;
    mainTable->MoveTo(-1, 5);
    i = 0;
  }
  while (i >= 0) {
    if (!members[static_cast<size_t>(i)]->Step(2, 5)) {
      --i;
      continue;
    }
    int j = i + 1;
    for (; j < n; ++j) {
      RdmStoreTab* table = members[static_cast<size_t>(j)];
      RdmStoreTab* masterTable = table->master;
      if (masterTable->CurrentRow() == nullptr) {
        // Below a member that stands on no row nothing is linked.
        if (table->masterDep) table->currentGroup = -1;
        table->ClearBuffersBelow();
        continue;
      }
      if (table->Step(0, 5)) continue;
      if (masterTable->HasOption(rtoKeepUnlinked)) continue;
      break;
    }
    if (j == n) return true;
    i = masterOf[static_cast<size_t>(j)];
  }
  return false;
}

void RdmView::SetMasterDepMode(const std::string& alias, bool on) {
  if (mainTable == nullptr) Fail(kNotInitialised, "RdmView::SetMasterDepMode", __LINE__, StrVector(name));
  RdmStoreTab* table = Search(qelutils::ToUpper(alias));
  if (table == nullptr) Fail(kNoTable, "RdmView::SetMasterDepMode", __LINE__, StrVector() << name << alias);
  table->SetMasterDepMode(on);
}

void RdmView::SetDefFldValue(const std::string& alias, const std::string& field, const std::string& value) {
  FindTable(alias, true, QelErrPos(kRdmViewUnit, "RdmView::SetDefFldValue", __LINE__))->SetDefFldValue(field, value);
}

void RdmView::SetRowRange(const std::string& alias, const std::string& field, double lower, double upper) {
  FindTable(alias, true, QelErrPos(kRdmViewUnit, "RdmView::SetRowRange", __LINE__))->SetRowRange(field, lower, upper);
}

void RdmView::ClearRowRange(const std::string& alias) {
  FindTable(alias, true, QelErrPos(kRdmViewUnit, "RdmView::ClearRowRange", __LINE__))->ClearRowRange();
}

void RdmView::AddTableOption(tagRdmTableOption option) {
  if (mainTable == nullptr) Fail(kNotInitialised, "RdmView::AddTableOption", __LINE__, StrVector(name));
  for (RdmStoreTab* table : Members()) table->AddTableOption(option);
}

void RdmView::ClearBuffers() {
  for (RdmStoreTab* table : Members()) table->ClearRecBuffer();
}
