// DbDescMap: opening databases by name and number, reading their dictionaries and versions, and
// the connection's named transactions.
#include "QelCliStl/DbDescMap.h"

#include <utility>
#include <vector>

#include "DbDesc_p.h"
#include "QelCliStl/CliNotifier.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelUtils.h"

namespace {

constexpr const char* kDbDescMapUnit = "GenModules/QelCliStl/DbDescMap";
using dbcode::kAlreadyOpen;
using dbcode::kNoTablespace;

[[noreturn]] void RaiseMap(int code, const char* function, int line, const StrVector& args = StrVector()) {
  throw DbDescError(code, QelErrPos(kDbDescMapUnit, function, line), args);
}

template <typename Fn>
Fn NeedMapFn(Fn fn, const char* pointerName, const char* function, int line) {
  return dbdesc::Need(fn, pointerName, kDbDescMapUnit, function, line);
}

// The failure of a version read, shown and passed over: the database stays usable.
void ShowVersionFailure(const QelExceptBase& e) {
  std::string text = e.what();
  text += "\n-------------------------------------------------\nKiegészítő információk:\nHibakód:\t";
  text += std::to_string(e.GetCode());
  text += "\n";
  text += e.FormatPosition("Modul:\t%s\nEljárás:\t%s\nSor:\t%d");
  CliNotify("Hiba történt!", text);
}

}  // namespace

namespace dbdesc {

ReadSnapshot::ReadSnapshot(int32_t connection) : connection_(connection) { Begin(); }

ReadSnapshot::ReadSnapshot(const DbDescription* description)
    : connection_(description != nullptr ? description->GetConnection() : 0) {
  if (description != nullptr) Begin();
}

void ReadSnapshot::Begin() {
  const FncLoader& lib = Lib();
  open_ = lib.pfBeginReadTransaction != nullptr && lib.pfEndReadTransaction != nullptr &&
          lib.pfBeginReadTransaction(connection_) == 0;
}

ReadSnapshot::~ReadSnapshot() {
  if (open_) Lib().pfEndReadTransaction(connection_);
}

}  // namespace dbdesc

DbDescMap::DbDescMap() = default;
DbDescMap::~DbDescMap() = default;

bool DbDescMap::OpenTablespace(const char* name, int dbNumber, unsigned char openMode, bool quiet) {
  const std::string given = name ? name : "";
  const std::string upper = qelutils::ToUpper(given);
  if (!HasTablespace(kSystemDatabase) && !_OpenTablespace(kSystemDatabase, kSystemDatabaseNumber, 0, true))
    return false;
  int number = dbNumber;
  if (upper != kSystemDatabase) {
    RdmTable list(descriptions.at(kSystemDatabase), "tablespace");
    if (list.Select("", 5)) {
      while (list.Fetch()) {
        if (qelutils::ToUpper(list["name"]) == upper) {
          number = list["dbid"];
          break;
        }
      }
    }
  }
  return _OpenTablespace(given.c_str(), number, openMode, quiet);
}

bool DbDescMap::OpenAllTablespaces(int) {
  if (!HasTablespace(kSystemDatabase) && !_OpenTablespace(kSystemDatabase, kSystemDatabaseNumber, 0, true))
    return false;
  // The list is read whole first: describing a database finds its version row in the same table
  // of the same description, which replaces that table's selection.
  std::vector<std::pair<std::string, int>> listed;
  {
    RdmTable list(descriptions.at(kSystemDatabase), "TABLESPACE");
    if (!list.Select("", 5)) return false;
    while (list.Fetch()) listed.emplace_back(qelutils::ToUpper(list["name"]), static_cast<int>(list["dbid"]));
  }
  for (const auto& [name, number] : listed) _OpenTablespace(name.c_str(), number, 0, true);
  return true;
}

bool DbDescMap::_OpenTablespace(const char* name, int dbNumber, unsigned char openMode, bool quiet) {
  const char* function = "DbDescMap::_OpenTablespace";
  const std::string given = name ? name : "";
  if (AddDescriptor(dbNumber, given.c_str())) return true;
  const auto open = NeedMapFn(dbdesc::Lib().pfOpenDbExA, "pfOpenDbExA", function, __LINE__);
  const int rc = open(connection, dbNumber, given.c_str(), openMode);
  if (rc == 0 || rc == kAlreadyOpen) return AddDescriptor(dbNumber, given.c_str());
  // Quiet about a table space that cannot be opened, never about a connection that cannot serve:
  // the caller would take the station for one without it.
  if (quiet && !DbDescError::MeansConnectionLost(rc)) return false;
  DbDescError::RaiseCall(connection, rc, QelErrPos(kDbDescMapUnit, function, __LINE__), StrVector(given));
}

bool DbDescMap::AddDescriptor(int dbNumber, const char* name) {
  const char* function = "DbDescMap::AddDescriptor";
  const std::string given = name ? name : "";
  const std::string upper = qelutils::ToUpper(given);
  const auto getDescription = NeedMapFn(dbdesc::Lib().pfGetDbDescription, "pfGetDbDescription", function, __LINE__);
  void* buffer = nullptr;
  int32_t size = 0;
  if (getDescription(connection, dbNumber, &buffer, &size) != 0) return false;
  // The library's block goes back however the description ends up.
  struct Block {
    void* ptr;
    ~Block() {
      if (ptr != nullptr && dbdesc::Lib().pfFreePtr != nullptr) dbdesc::Lib().pfFreePtr(ptr);
    }
  } block{buffer};

  DbDescription desc;
  desc.SetConnection(connection);
  // Parsed apart first: a dictionary that is refused (10070) leaves the one in use untouched.
  auto parsed = std::make_shared<DbStruct>();
  desc.SetDbStruct(parsed);
  desc.Init(static_cast<const char*>(buffer), size, upper, dbNumber);
  std::shared_ptr<DbStruct>& dictionary = dictionaries[upper];
  // An existing dictionary stays the same object, so older copies of the description follow it.
  if (dictionary) {
    *dictionary = *parsed;
    desc.SetDbStruct(dictionary);
  } else {
    dictionary = parsed;
  }

  try {
    DbDescription* system =
        upper == kSystemDatabase ? &desc : &const_cast<DbDescription&>(Find(kSystemDatabase, function, __LINE__));
    RdmTable list(system, "tablespace");
    // The list keeps the names upper-cased, and its key compares bytes.
    list["name"] = upper;
    if (list.Find("name", 5)) desc.SetVersion(list["vermajor"], list["verminor"], list["versub"], list["verbuild"]);
  } catch (const QelExceptBase& e) {
    ShowVersionFailure(e);
  }

  descriptions.insert_or_assign(upper, desc);
  if (dbdesc::Lib().pfFreePtr == nullptr)
    RaiseMap(dbdesc::kMissingFunction, function, __LINE__, StrVector("pfFreePtr"));
  return true;
}

const DbDescription& DbDescMap::Find(const std::string& name, const char* function, int line) const {
  const std::string upper = qelutils::ToUpper(name);
  const auto it = descriptions.find(upper);
  if (it == descriptions.end()) RaiseMap(kNoTablespace, function, line, StrVector(upper));
  return it->second;
}

DbDescription* DbDescMap::GetDescriptor(const std::string& name) {
  return const_cast<DbDescription*>(&Find(name, "DbDescMap::GetDescriptor", __LINE__));
}

DbDescription DbDescMap::operator[](const std::string& name) const {
  return Find(name, "DbDescMap::operator []", __LINE__);
}

DbDescription& DbDescMap::operator[](const std::string& name) {
  return const_cast<DbDescription&>(Find(name, "DbDescMap::operator []", __LINE__));
}

bool DbDescMap::HasTablespace(const std::string& name) const {
  return descriptions.find(qelutils::ToUpper(name)) != descriptions.end();
}

int DbDescMap::TransactionBegin(const std::string& name) {
  const auto begin =
      NeedMapFn(dbdesc::Lib().pfBeginTransaction, "pfBeginTransaction", "DbDescMap::TransactionBegin", __LINE__);
  return begin(connection, name.c_str(), 0, nullptr);
}

int DbDescMap::TransactionEnd(bool commit) {
  const auto end = NeedMapFn(dbdesc::Lib().pfEndTransaction, "pfEndTransaction", "DbDescMap::TransactionEnd", __LINE__);
  return end(connection, commit ? 1 : 0);
}

int DbDescMap::SetRollbackOnly() {
  const auto mark =
      NeedMapFn(dbdesc::Lib().pfSetRollbackOnly, "pfSetRollbackOnly", "DbDescMap::SetRollbackOnly", __LINE__);
  return mark(connection);
}

bool DbDescMap::BeginTrans(const std::string& name, bool strict) {
  const int rc = TransactionBegin(name);
  if (rc == 0) return true;
  if (rc == dbdesc::kTransactionActive && !strict) return false;
  DbDescError::RaiseCall(connection, rc, QelErrPos(kDbDescMapUnit, "DbDescMap::BeginTrans", __LINE__));
}

void DbDescMap::EndTrans(bool commit) {
  const int rc = TransactionEnd(commit);
  if (rc != 0) DbDescError::RaiseCall(connection, rc, QelErrPos(kDbDescMapUnit, "DbDescMap::EndTrans", __LINE__));
}
