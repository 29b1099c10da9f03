// Helpers of the client library's tests and benchmark: the test schema compiled from its DDL, a
// fresh station file in a temporary folder with the system database and one user, connections
// to it, and record images filled and read by field name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Dictionary.h"

namespace qeldbtest {

inline constexpr int32_t kDb = 77;
inline constexpr const char* kDbName = "QDBTEST";
inline constexpr int32_t kSzoveg = 10001, kSzamok = 10002, kTetel = 10003, kEgyedi = 10004, kCimtab = 10005;
inline constexpr int32_t kSysDb = 19, kUsers = 10001;
// The user every test station starts with, and the installation key its name is scrambled with.
inline constexpr const char* kUser = "TESZT";
inline constexpr const char* kPassword = "Titok-123";
inline constexpr const char* kSecurityKey = "31415926";

// The UTF-8 bytes of a u8 literal as a plain string (seed files are UTF-8).
inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::vector<uint8_t>& TestDictionary();
const qeldb::Dictionary& TestDict();
int32_t FieldNo(int32_t table, const std::string& field);
// The field of that name of a test table (std::runtime_error when it has none).
const qeldb::FieldDesc& Field(int32_t table, const std::string& name);

// A password hash made with the smallest cost, so test logins stay quick; the library checks a
// hash of any cost.
std::string QuickHash(const std::string& password);

// The two stores the library runs on: a station file, or a station in a PostgreSQL database of
// the tests' own cluster (PgCluster.h).
enum class Store { File, Server };
std::string StoreName(const ::testing::TestParamInfo<Store>& info);

// A new station holding the system database with the user kUser and the test database, in a
// station file or a new server database, and a temporary folder; all removed at the end.
class PgCluster;

class TempStation {
public:
  explicit TempStation(Store store = Store::File);
  // A server station on a cluster of the test's own, whose environment is exported.
  explicit TempStation(PgCluster& cluster);
  ~TempStation();
  TempStation(const TempStation&) = delete;
  TempStation& operator=(const TempStation&) = delete;
  // The server name of the user block: the file, or the server address.
  const std::string& Path() const { return path_; }
  const std::string& Dir() const { return dir_; }
  Store Kind() const { return store_; }

private:
  void Make();

  Store store_;
  PgCluster* cluster_ = nullptr;  // the server station's cluster
  std::string dir_, path_;
};

// Runs SQL on the station's store directly, as a foreign program would: the first value of the
// first row as stored (texts as UTF-8, raw bytes as they are), "" when there is none; throws
// std::runtime_error when the store refuses it.
std::string StoreSql(const TempStation& station, const std::string& sql);
// The SQL name of a table of the test database ("QDBTEST$SZOVEG" / "QDBTEST"."SZOVEG"), and of
// one of the store's own tables ("counter": qeldb_counter / "qeldb$".counter).
std::string StoreTable(const TempStation& station, const std::string& table);
std::string StorePrivate(const TempStation& station, const std::string& table);

// A fixture base of tests that run on both stores: the station of the parameter's store.
class StoreTest : public ::testing::TestWithParam<Store> {
protected:
  TempStation station{GetParam()};
};

// Runs the tests of a StoreTest fixture on both stores.
#define QELDB_ON_BOTH_STORES(Fixture)                                                                                \
  INSTANTIATE_TEST_SUITE_P(Stores, Fixture, ::testing::Values(::qeldbtest::Store::File, ::qeldbtest::Store::Server), \
                           ::qeldbtest::StoreName)

std::vector<uint8_t> UserBlock(const std::string& server, const std::string& user = kUser,
                               const std::string& password = kPassword);
// Creates a connection, hands over the user block and opens the test database.
int32_t Connect(const std::string& path, int32_t* connection);
// A connection of another user; the answer of CheckLogin, or the failing code before it.
int32_t Login(const std::string& path, const std::string& user, const std::string& password, int32_t* connection);

// A record of the system database's user table (70 bytes): the name scrambled with kSecurityKey
// as the client layer stores it, the password plain as it is written.
std::vector<uint8_t> UserRecord(int32_t id, const std::string& name, const std::string& password, bool enabled);
// Adds a user through the library on a logged-in connection with SYSDB open.
int32_t AddUser(int32_t connection, int32_t id, const std::string& name, const std::string& password,
                bool enabled = true);

// A record image of one test table.
class Rec {
public:
  explicit Rec(int32_t table);
  Rec& Text(const std::string& field, const std::string& value);
  Rec& Int(const std::string& field, int64_t value);
  Rec& Real(const std::string& field, double value);
  Rec& Raw(const std::string& field, const std::string& bytes);
  std::string Text(const std::string& field) const;
  int64_t Int(const std::string& field) const;
  double Real(const std::string& field) const;
  std::string Raw(const std::string& field) const;
  // Text of a character field, decimal of a number.
  std::string Show(const std::string& field) const;

  int32_t Size() const { return static_cast<int32_t>(bytes_.size()); }
  uint8_t* Data() { return bytes_.data(); }
  const uint8_t* Data() const { return bytes_.data(); }
  // The address of a pointer to the image, as the record functions take it.
  void** Ref() {
    ptr_ = bytes_.data();
    return &ptr_;
  }
  std::vector<uint8_t>& Bytes() { return bytes_; }

private:
  const qeldb::FieldDesc& F(const std::string& field) const;
  const qeldb::TableDesc* table_;
  std::vector<uint8_t> bytes_;
  void* ptr_ = nullptr;
};

// A record read back from a buffer the library handed out.
Rec FromBuffer(int32_t table, const void* data);

// One row of a contract table: a call and the result code it must give.
struct Case {
  const char* name;
  int32_t expected;
  std::function<int32_t()> call;
};

inline void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, c.call());
  }
}

}  // namespace qeldbtest
