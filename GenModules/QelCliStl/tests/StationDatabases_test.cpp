// A fresh station file made by the creation tool, used through libqeldbcli.so and the client
// layer: SYSDB lists every database with its number and the kinds of file blobs, the map opens
// each database at its listed number whatever number it is asked for, and every table of every
// station database stores a record of its size and finds it again.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DbSchema/Databases.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "StationCache.h"
#include "UserStation.h"
#include "QelDbApi/RecordNo.h"

namespace {

bool IsOwn(const dbs::DatabaseInfo& db) { return !db.external && db.dictionary != nullptr; }

using StationDatabases = clitest::LoggedInMapTest;

// A value of its own for every field, so a field written at another field's place shows.
void FillField(std::vector<char>& image, int offset, const FIELD_ENTRY_S& f, int fieldNo) {
  char* p = image.data() + offset;
  switch (f.type) {
    case 'c': {
      if (f.length == 1) {
        *p = static_cast<char>('A' + fieldNo % 26);
        break;
      }
      // Room for a terminator even in raw fields: the user table's name must keep one.
      const std::string digits = "F" + std::to_string(fieldNo);
      const size_t room = static_cast<size_t>(f.length - 1);
      const std::string text = digits.size() <= room ? digits : digits.substr(digits.size() - room);
      std::memcpy(p, text.data(), text.size());
      break;
    }
    case 's': {
      const auto v = static_cast<int16_t>(1000 + fieldNo % 1000);
      std::memcpy(p, &v, sizeof v);
      break;
    }
    case 'f': {
      const float v = static_cast<float>(fieldNo) + 0.5f;
      std::memcpy(p, &v, sizeof v);
      break;
    }
    case 'F': {
      const double v = fieldNo + 0.25;
      std::memcpy(p, &v, sizeof v);
      break;
    }
    default: {  // i, l, d
      const int32_t v = 100000000 + fieldNo;
      std::memcpy(p, &v, sizeof v);
      break;
    }
  }
}

TEST_F(StationDatabases, SysdbListsEveryDatabaseWithItsNumberAndTheBlobKinds) {
  ASSERT_TRUE(map.OpenTablespace("SYSDB", DbDescMap::kSystemDatabaseNumber));
  RdmTable spaces(map.GetDescriptor("SYSDB"), "TABLESPACE");
  ASSERT_TRUE(spaces.Select(""));
  std::map<std::string, std::vector<int>> listed;
  while (spaces.Fetch())
    listed[static_cast<std::string>(spaces["NAME"])] = {
        static_cast<int>(spaces["DBID"]), static_cast<int>(spaces["VERMAJOR"]), static_cast<int>(spaces["VERMINOR"]),
        static_cast<int>(spaces["VERSUB"]), static_cast<int>(spaces["VERBUILD"])};
  std::map<std::string, std::vector<int>> expected;
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
    const dbs::DatabaseInfo& db = dbs::kDatabases[i];
    expected[db.name] = {db.number, db.version[0], db.version[1], db.version[2], db.version[3]};
  }
  EXPECT_EQ(expected, listed);
  EXPECT_EQ(22, listed["NOXKNAPLO"].at(0));

  RdmTable blobs(map.GetDescriptor("SYSDB"), "FILEBLOBS");
  std::set<int> kinds;
  for (const char* alias : {"NOXMUSZER", "EDIQXMSG", "XINTF_IN", "XINTF_OUT"}) {
    SCOPED_TRACE(alias);
    blobs["FB_ALIAS"] = alias;
    ASSERT_TRUE(blobs.Find("FB_ALIAS"));
    kinds.insert(static_cast<int>(blobs["FB_ID"]));
  }
  EXPECT_EQ(4u, kinds.size()) << "every kind has a number of its own";
}

TEST_F(StationDatabases, OpenAllTablespacesOpensEveryStationDatabaseAtItsNumber) {
  ASSERT_TRUE(map.OpenAllTablespaces());
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
    const dbs::DatabaseInfo& db = dbs::kDatabases[i];
    SCOPED_TRACE(db.name);
    if (!IsOwn(db)) {
      EXPECT_FALSE(map.HasTablespace(db.name)) << "another product's database is skipped";
      continue;
    }
    ASSERT_TRUE(map.HasTablespace(db.name));
    EXPECT_EQ(db.number, map[db.name].GetDbNumber());
  }
}

TEST_F(StationDatabases, ADatabaseAskedForUnderAnotherNumberOpensAtItsListedOne) {
  ASSERT_TRUE(map.OpenTablespace("NOXKNAPLO", 41));
  EXPECT_EQ(22, map["NOXKNAPLO"].GetDbNumber());
  RdmTable clients(map.GetDescriptor("NOXKNAPLO"), "UGYFEL");
  EXPECT_EQ(0, clients.GetRecCount());
  ASSERT_TRUE(map.OpenTablespace("KDB", 41));
  EXPECT_EQ(41, map["KDB"].GetDbNumber());
}

TEST_F(StationDatabases, EveryTableStoresARecordOfItsSizeAndFindsItAgain) {
  ASSERT_TRUE(map.OpenAllTablespaces());
  const FncLoader& lib = FncLoader::Instance();
  int tables = 0;
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
    const dbs::DatabaseInfo& db = dbs::kDatabases[i];
    if (!IsOwn(db)) continue;
    const DbDescription& desc = map[db.name];
    const DbStruct& dict = desc.GetDbStruct();
    for (int r = 0; r < dict.GetRecCount(); ++r, ++tables) {
      const int recNo = qeldbapi::kFirstRecordNo + r;
      const std::string table = dict.GetRecName(recNo);
      SCOPED_TRACE(std::string(db.name) + "." + table);
      const RECORD_ENTRY_S rec = dict.GetRecEntry(recNo);
      const int size = rec.length - rec.dataOffset;
      std::vector<FIELD_ENTRY_S> fields;
      dict.GetFldEntries(recNo, fields, true);
      StrVector names;
      dict.GetFldNames(recNo, names, true);
      std::vector<char> image(static_cast<size_t>(size), 0);
      for (size_t k = 0; k < fields.size(); ++k) {
        const FIELD_ENTRY_S& f = fields[k];
        // A password written to the user table is hashed apart and never kept in the row.
        if (f.type == 'g' || f.type == 'k' || (table == "DBUSER" && names[k] == "PSW")) continue;
        FillField(image, f.offset - rec.dataOffset, f, r * 1000 + static_cast<int>(k));
      }

      std::vector<char> written = image;
      void* record = written.data();
      ASSERT_EQ(0, lib.pfNewRec(connection, db.number, recNo, size, &record));
      EXPECT_EQ(image, written) << "the stored image is the one written";

      // Found again by its primary key, or among every record of the table.
      const int primary = dict.GetPrimaryIndex(recNo);
      const FIELD_ENTRY_S key = primary >= 0 ? dict.GetFldEntry(primary) : FIELD_ENTRY_S{};
      std::vector<char> found(static_cast<size_t>(size), 0);
      if (primary >= 0 && key.type != 'g') {
        StrVector members;
        if (key.type == 'k')
          dict.GetCompoundKeyFldNames(primary, members);
        else
          members.push_back(dict.GetFldName(primary));
        for (const std::string& member : members) {
          const FIELD_ENTRY_S m = dict.GetFldEntry(table, member);
          const size_t at = static_cast<size_t>(m.offset - rec.dataOffset);
          std::memcpy(found.data() + at, image.data() + at, static_cast<size_t>(m.length));
        }
        ASSERT_EQ(0, lib.pfDefineKey(connection, db.number, recNo, primary));
        void* probe = found.data();
        ASSERT_EQ(0, lib.pfFindRec(connection, db.number, recNo, size, &probe));
      } else {
        void* all = nullptr;
        int32_t bytes = 0;
        ASSERT_EQ(0, lib.pfGetAllRec(connection, db.number, recNo, &bytes, &all));
        for (int32_t off = 0; off + size <= bytes; off += size)
          if (std::memcmp(static_cast<const char*>(all) + off, image.data(), static_cast<size_t>(size)) == 0)
            found = image;
        lib.pfFreePtr(all);
      }
      EXPECT_EQ(image, found);
    }
  }
  EXPECT_LT(150, tables) << "every database with its tables was visited";
}

}  // namespace

namespace station_cache_test {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Stations after the first come from the tool's earlier one: each is a file of its own, private,
// and a station another test writes to leaves the next one as the tool made it.
TEST_F(StationDatabases, AStationCopiedFromAnEarlierCreationIsItsOwnAndPrivate) {
  clitest::UserStation other;
  EXPECT_TRUE(qeltest::IsPrivateFile(station.File()));
  EXPECT_TRUE(qeltest::IsPrivateFile(other.File()));
  const std::string before = Bytes(other.File());
  ASSERT_TRUE(map.OpenAllTablespaces());
  std::ofstream(station.File(), std::ios::binary | std::ios::app) << "written";
  EXPECT_EQ(before, Bytes(other.File()));
  EXPECT_NE(0, other.Connect(clitest::kAdminName, clitest::kAdminPassword));
}

// A setting the tool reads makes another copy; the paths of one test's own files do not.
TEST(StationCacheKey, FollowsTheToolsSettingsButNotTheTestsOwnPaths) {
  const std::string tool = QELCLI_TEST_CREATE_TOOL;
  qeltest::EnvGuard env;
  const std::string key = qeltest::station_cache::Key(tool);
  env.Set("STAVELO_CLIENTS", "/tmp/elsewhere/plvdbclients.ini");
  env.Set("QELDB_SERVER_DIR", "/tmp/elsewhere");
  EXPECT_EQ(key, qeltest::station_cache::Key(tool));
  for (const char* name : {"STAVELO_SECURITY_CODE", "STAVELO_ADMIN_PASSWORD", "QELDB_PASSWORD_HASH_COST", "TZ"}) {
    SCOPED_TRACE(name);
    qeltest::EnvGuard changed;
    changed.Set(name, "mas");
    EXPECT_NE(key, qeltest::station_cache::Key(tool));
  }
  EXPECT_NE(key, qeltest::station_cache::Key(tool + ".masik")) << "another tool";
}

// Seeds go into a station still as it was made as a copy of one seeded the same way before: it
// holds the rows the tool writes. A station changed since it was made goes through the tool and
// keeps its change, and a seed file of other bytes under the same name is another seed.
TEST(SeededStations, ComeFromAnEarlierSeedingOnlyForTheSameStationAndSeedBytes) {
  const std::string tool = QELCLI_TEST_CREATE_TOOL;
  qeltest::TempDir dir("seeds");
  const std::string head = "database NOXKALAP\ntable MEGYE MEGY_NUM MEGY_NEV\n";
  const std::string counties = dir.Make("megye.seed", head + "row 1 Budapest\nrow 13 Pest\n");
  const std::string more = dir.Make("tobb.seed", head + "row 8 Gyor\n");
  auto names = [](clitest::UserStation& s) {
    DbDescMap map;
    map.SetConnection(s.Connect(clitest::kAdminName, clitest::kAdminPassword));
    std::set<std::string> found;
    if (!map.OpenTablespace("NOXKALAP", 21)) return std::string("not open");
    RdmTable table(*map.GetDescriptor("NOXKALAP"), "MEGYE");
    if (table.Select("", 5))
      while (table.Fetch()) found.insert(static_cast<std::string>(table["MEGY_NEV"]));
    std::string out;
    for (const std::string& n : found) out += (out.empty() ? "" : ",") + n;
    return out;
  };
  // One station at a time: each points the library's settings at its own folder.
  auto seeded = [&](const std::vector<std::vector<std::string>>& seedings) {
    clitest::UserStation station;
    for (const std::vector<std::string>& seeds : seedings)
      if (!qeltest::LoadSeeds(tool, seeds, station.File())) return std::string("not seeded");
    return names(station);
  };
  EXPECT_EQ("Budapest,Pest", seeded({{counties}}));
  EXPECT_EQ("Budapest,Pest", seeded({{counties}})) << "from the first seeding";
  EXPECT_EQ("Budapest,Gyor,Pest", seeded({{more}, {counties}}));
  std::ofstream(counties, std::ios::binary | std::ios::trunc) << head << "row 6 Csongrad\n";
  EXPECT_EQ("Csongrad", seeded({{counties}}));
}

}  // namespace station_cache_test
