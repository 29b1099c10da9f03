// The rights tests' station in either layout, its connections and row counts, and the library
// calls made to fail.
#include "RightsStation.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "AppRightNoOpt/Databases.h"
#include "AppRightOld/Databases.h"
#include "DbSchema/Databases.h"
#include "Passwords.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "RunTool.h"
#include "StationFile.h"
#include "TestStation.h"
#include "Users.h"

namespace righttest {

namespace {

// Builds a throwaway station for each test, logs in to it and opens APPRIGHT, and can make chosen
// library calls fail. The current layout is left to the creation tool; for the others the file is
// first created here with a different rights dictionary, and the tool then only loads seeds into
// it. Every connection made through Connect is remembered and freed by the destructor.
// FailingCalls works separately, by swapping function pointers in the process-wide loader for
// wrappers that look at the faults set in this file.
constexpr const char* kAdmin = "ADMIN";
constexpr const char* kPassword = "JOGOK-123";
constexpr const char* kStationName = "station.db";
constexpr int kAppRightNumber = 43;

std::string Seed(const std::string& name) { return std::string(RIGHTS_TEST_SEEDS) + "/" + name; }

// The creation tool knows the current schema only, so a station of another layout is made by
// the same creation function with that rights dictionary in place of the current one.
void CreateWithRights(const std::string& file, const unsigned char* rightsDict, uint32_t rightsSize) {
  if (rightsDict == nullptr) throw std::runtime_error("no rights schema of that layout");
  std::vector<qeldb::DatabaseSource> sources;
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
    const dbs::DatabaseInfo& info = dbs::kDatabases[i];
    // A database without a dictionary is taken over only if it is external; one that is neither
    // has nothing to create from.
    if (!info.external && info.dictionary == nullptr) continue;
    qeldb::DatabaseSource src;
    src.name = info.name;
    src.number = info.number;
    std::copy(info.version, info.version + 4, src.version);
    src.external = info.external;
    // Only the dictionary of APPRIGHT is exchanged. Its name, number and version stay those of the
    // current schema, like every other database in the list.
    const bool rights = src.name == "APPRIGHT";
    const unsigned char* dict = rights ? rightsDict : info.dictionary;
    const uint32_t size = rights ? rightsSize : info.dictionarySize;
    if (dict != nullptr) src.dictionary.assign(dict, dict + size);
    sources.push_back(std::move(src));
  }
  // The first user gets the same name and password that Connect later logs in with, so the two
  // places must agree.
  qeldb::FirstUser first;
  first.name = kAdmin;
  first.passwordHash = qeldb::HashPassword(kPassword);
  first.securityKey = qeldb::SecurityKey();
  // An empty string means success; otherwise the text is the reason and goes into the exception.
  const std::string failure = qeldb::CreateStationFile(file, sources, &first);
  if (!failure.empty()) throw std::runtime_error("station of another rights layout: " + failure);
}

void CreateLayout(Layout layout, const std::string& file) {
  if (layout == Layout::Older) {
    const arold::DatabaseInfo* info = arold::FindDatabase("APPRIGHT");
    if (info == nullptr) throw std::runtime_error("no older rights schema");
    CreateWithRights(file, info->dictionary, info->dictionarySize);
  } else {
    const arnoopt::DatabaseInfo* info = arnoopt::FindDatabase("APPRIGHT");
    if (info == nullptr) throw std::runtime_error("no rights schema without the optional parts");
    CreateWithRights(file, info->dictionary, info->dictionarySize);
  }
}

}  // namespace

std::string LayoutName(Layout layout) {
  switch (layout) {
    case Layout::WithAppId: return "WithAppId";
    case Layout::Older: return "Older";
    case Layout::NoOptional: return "NoOptional";
  }
  return {};
}

RightsStation::RightsStation(Layout layout, Fixtures fixtures, const std::vector<std::string>& seeds)
    : layout_(layout), dir_("qelright"), file_(dir_.Path(kStationName)) {
  // The environment is set before the creation tool runs and before the login below. The client
  // file and the server directory point into this station's own temporary directory, which keeps
  // stations apart.
  env_.Set(FncLoader::kLibraryVariable, RIGHTS_TEST_LIBRARY);
  env_.Set("STAVELO_SECURITY_CODE", nullptr);
  env_.Set("STAVELO_ACCESS_CODE", nullptr);
  env_.Set("STAVELO_ADMIN_PASSWORD", kPassword);
  env_.Set("STAVELO_CLIENTS", dir_.Path("plvdbclients.ini").c_str());
  env_.Set("QELDB_SERVER_DIR", dir_.Dir().c_str());

  const bool older = layout == Layout::Older;
  std::vector<std::string> args;
  // The file already exists for these layouts when the tool is called, so the system seed is
  // passed explicitly ahead of the fixtures.
  if (layout != Layout::WithAppId) {
    CreateLayout(layout, file_);
    args.insert(args.end(), {"--seed", RIGHTS_TEST_SYSTEM_SEED});
  }
  args.insert(args.end(), {"--seed", Seed("SYSDB.rights.seed")});
  // The two conditions build on each other: AccountsOnly loads neither file, Rights the first,
  // RightsAndPublic both. Only Older needs its own seeds, because NoOptional still has the APP_ID
  // columns.
  if (fixtures != Fixtures::AccountsOnly)
    args.insert(args.end(), {"--seed", Seed(older ? "APPRIGHT.rights-old.seed" : "APPRIGHT.rights.seed")});
  if (fixtures == Fixtures::RightsAndPublic)
    args.insert(args.end(), {"--seed", Seed(older ? "APPRIGHT.public-old.seed" : "APPRIGHT.public.seed")});
  for (const std::string& seed : seeds) args.insert(args.end(), {"--seed", seed});
  args.push_back(file_);
  if (!qeltest::RunQuietly(RIGHTS_TEST_CREATE_TOOL, args)) throw std::runtime_error("the creation tool failed");

  map_.SetConnection(Connect());
  if (!map_.OpenTablespace("APPRIGHT", kAppRightNumber)) throw std::runtime_error("open APPRIGHT");
}

// Runs while the temporary directory and the environment still exist, since members are destroyed
// after this body. The connections must therefore not be used by any map once the station is gone.
RightsStation::~RightsStation() {
  const FncLoader& lib = FncLoader::Instance();
  for (const int32_t c : connections_)
    if (lib.pfFreeDbHandler) lib.pfFreeDbHandler(c);
}

// The station is given by file name only, so a RightsStation must be alive for its environment to
// lead there. Success needs a zero result, a connection and a passed login check; a connection is
// freed here even after a refusal.
bool LogsIn(const std::string& name, const std::string& password) {
  int32_t connection = 0;
  const int32_t rc = clitest::Connect(kStationName, name, DbDescMap::kSystemDatabaseNumber, DbDescMap::kSystemDatabase,
                                      &connection, password);
  const FncLoader& lib = FncLoader::Instance();
  const bool passed = rc == 0 && connection != 0 && lib.pfCheckLogin(connection) == 0;
  if (connection != 0 && lib.pfFreeDbHandler) lib.pfFreeDbHandler(connection);
  return passed;
}

int32_t RightsStation::Connect() {
  int32_t connection = 0;
  const int32_t rc = clitest::Connect(kStationName, kAdmin, DbDescMap::kSystemDatabaseNumber,
                                      DbDescMap::kSystemDatabase, &connection, kPassword);
  // Recorded before the result is checked, so that a handle returned together with an error is
  // still on the list to be freed.
  if (connection != 0) connections_.push_back(connection);
  if (rc != 0) throw std::runtime_error("login: " + std::to_string(rc));
  return connection;
}

// The connection belongs to the station, not to the map, so the station has to outlive the map
// filled here.
void RightsStation::OpenSecond(DbDescMap& map) {
  map.SetConnection(Connect());
  if (!map.OpenTablespace("APPRIGHT", kAppRightNumber)) throw std::runtime_error("open APPRIGHT");
}

std::vector<RightsStation::Row> RightsStation::Rows(DbDescMap& map, const char* table) {
  DbDescription desc(*map.GetDescriptor("APPRIGHT"));
  RdmTable t(desc, table);
  // The second column is ROLE_ID in USERLINK and CMD_ID otherwise. In the older layout, which has
  // no APP_ID, account 101 in role 201 becomes {101, 201, -1}.
  const bool links = std::string(table) == "USERLINK";
  std::vector<Row> rows;
  if (t.Select(""))
    while (t.Fetch())
      rows.push_back({static_cast<long>(t["APU_ID"]), static_cast<long>(t[links ? "ROLE_ID" : "CMD_ID"]),
                      t.HasName("APP_ID", false) ? static_cast<long>(t["APP_ID"]) : -1L});
  // Sorted so that comparisons do not depend on the order in which the rows were stored.
  std::sort(rows.begin(), rows.end());
  return rows;
}

namespace {

// Describes one call to be failed: the table, the byte offset of a 32-bit value in the record, the
// value to match and the code to return. The default, with table -1, is the state in which no
// fault is set.
struct Fault {
  int32_t table = -1;
  size_t offset = 0;
  int32_t value = 0;
  int32_t code = 0;

  bool Hits(int32_t t, const void* record) const {
    if (t != table || record == nullptr) return false;
    int32_t v = 0;
    // Copied with memcpy because the record is untyped memory and the offset need not be aligned.
    // With value 201 at offset 0, a record starting with 201 hits and one starting with 202 goes
    // to the real library.
    std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
    return v == value;
  }
};

// Kept at file level because the loader holds plain function pointers, which cannot carry an
// object with them.
Fault listFault, insertFault, updateFault;
qeldbfn::ListOp realFindList = nullptr;
qeldbfn::RecordOp realNewRec = nullptr;
qeldbfn::RecordOp realModRec = nullptr;

int32_t FindListFailing(int32_t connection, int32_t* size, void** values, void** result, int32_t db, int32_t table,
                        int32_t field) {
  // The record comes as a pointer to a pointer, so the outer one is checked here before it is
  // followed and the inner one in Hits.
  if (values != nullptr && listFault.Hits(table, *values)) return listFault.code;
  return realFindList(connection, size, values, result, db, table, field);
}

int32_t NewRecFailing(int32_t connection, int32_t db, int32_t table, int32_t size, void** record) {
  if (record != nullptr && insertFault.Hits(table, *record)) return insertFault.code;
  return realNewRec(connection, db, table, size, record);
}

int32_t ModRecFailing(int32_t connection, int32_t db, int32_t table, int32_t size, void** record) {
  if (record != nullptr && updateFault.Hits(table, *record)) return updateFault.code;
  return realModRec(connection, db, table, size, record);
}

// The loader is made once per process and never const itself; the tests swap two pointers.
FncLoader& Loader() { return const_cast<FncLoader&>(FncLoader::Instance()); }

}  // namespace

// Only one instance may live at a time. A second would save the wrappers as the real calls, and a
// wrapper would then call itself without end.
FailingCalls::FailingCalls() {
  FncLoader& lib = Loader();
  realFindList = lib.pfFindList;
  realNewRec = lib.pfNewRec;
  realModRec = lib.pfModRec;
  lib.pfFindList = &FindListFailing;
  lib.pfNewRec = &NewRecFailing;
  lib.pfModRec = &ModRecFailing;
}

FailingCalls::~FailingCalls() {
  FncLoader& lib = Loader();
  lib.pfFindList = realFindList;
  lib.pfNewRec = realNewRec;
  lib.pfModRec = realModRec;
  // The faults are cleared too, so the next instance starts with none set and passes every call on
  // until told otherwise.
  listFault = Fault();
  insertFault = Fault();
  updateFault = Fault();
}

// The offset is fixed at 0, so the match is on the leading value of the record. There is one fault
// of each kind, and a new call replaces the earlier one.
void FailingCalls::FailList(int32_t table, int32_t value, int32_t code) { listFault = Fault{table, 0, value, code}; }

void FailingCalls::FailInsert(int32_t table, size_t offset, int32_t value, int32_t code) {
  insertFault = Fault{table, offset, value, code};
}

void FailingCalls::FailUpdate(int32_t table, size_t offset, int32_t value, int32_t code) {
  updateFault = Fault{table, offset, value, code};
}

}  // namespace righttest
