// Users of the system database: the login check, what a connection may do before it passes,
// passwords written through the user table (hashed aside, never stored or read back), and the
// application access code of the installation.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "QelTest.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

// admin is logged in as the station's first user and has SYSDB open; it prepares the users. Logins
// under test run on connections of their own, because a refused login limits what its connection
// may do. Each test gets a new station, so ids and names may repeat between tests.
class Users : public StoreTest {
protected:
  void SetUp() override {
    ASSERT_EQ(0, Connect(station.Path(), &admin));
    ASSERT_EQ(0, OpenDbEx(admin, kSysDb, "SYSDB"));
  }
  void TearDown() override {
    // Connections whose login was refused are in the list too, since they exist and have to be
    // released like the others.
    for (int32_t c : opened) FreeDbHandler(c);
    FreeDbHandler(admin);
  }

  // CheckLogin of a fresh connection of that user.
  int32_t LoginOf(const std::string& user, const std::string& password) {
    int32_t c = 0;
    const int32_t rc = Login(station.Path(), user, password, &c);
    // Kept before the result is looked at, so a refused login does not leave its connection open.
    opened.push_back(c);
    return rc;
  }

  // Counts the password rows directly in the store, as the library does not show them. The cast
  // makes both stores answer with text that stoll can read. Tests compare with an earlier count,
  // so the station's own users do not matter.
  int64_t StoredHashes() {
    return std::stoll(StoreSql(station, "SELECT CAST(count(*) AS TEXT) FROM " + StorePrivate(station, "password")));
  }

  // The stored user row of that id, read through the library.
  std::vector<uint8_t> StoredUser(int32_t id) {
    std::vector<uint8_t> rec(70, 0);
    // The id in the first 4 bytes is the search key; the other 66 bytes start as zero.
    std::memcpy(rec.data(), &id, 4);
    void* p = rec.data();
    // The find also positions admin on this row, which the password test relies on when it changes
    // the record without a key. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_EQ(0, FindRec(admin, kSysDb, kUsers, 70, &p));
    return rec;
  }

  int32_t admin = 0;
  std::vector<int32_t> opened;
};

}  // namespace

QELDB_ON_BOTH_STORES(Users);

TEST_P(Users, CheckLoginTellsTheRefusalsApart) {
  // Name and password are given in mixed and lower case, while the logins below use capitals and
  // other mixtures.
  ASSERT_EQ(0, AddUser(admin, 2, "Kovacs", "jelszo"));
  ASSERT_EQ(0, AddUser(admin, 3, "TILTOTT", "jelszo", false));
  // A disabled user gets 10067 with the right and with a wrong password, so the state of the
  // account outranks the password. The long password has 6 + 26 = 32 bytes, one more than a user
  // record can hold; at login this is a plain mismatch, 10068, and not an error of length.
  RunCases({
      {"the right password", 0, [&] { return LoginOf("KOVACS", "JELSZO"); }},
      {"names and passwords ignore the case of a-z", 0, [&] { return LoginOf("kovacs", "Jelszo"); }},
      {"a wrong password", 10068, [&] { return LoginOf("KOVACS", "JELSZ0"); }},
      {"an empty password", 10068, [&] { return LoginOf("KOVACS", ""); }},
      {"a password of 32 bytes matches nothing", 10068,
       [&] { return LoginOf("KOVACS", "JELSZO" + std::string(26, 'X')); }},
      {"an unknown user", 10002, [&] { return LoginOf("NINCS", "JELSZO"); }},
      {"a disabled user, right password", 10067, [&] { return LoginOf("TILTOTT", "JELSZO"); }},
      {"a disabled user, wrong password", 10067, [&] { return LoginOf("TILTOTT", "MAS"); }},
      {"the station's first user", 0, [&] { return LoginOf(kUser, kPassword); }},
      {"before InitUserEx", 10015,
       [&] {
         // The handle exists but has received no user block; CheckLogin then answers 10015, the
         // code an unknown connection gets as well.
         int32_t c = 0;
         CreateDbHandler(&c);
         opened.push_back(c);
         return CheckLogin(c);
       }},
  });
}

TEST_P(Users, NamesTheLoggedInUserOfAConnection) {
  ASSERT_EQ(0, AddUser(admin, 7, "Kovacs", "jelszo"));
  int32_t id = -5;
  char name[32];
  // Filled with x so that the check of bytes 6 to 31 proves the call clears the whole rest of the
  // field, not just one terminator after the 6 letters of KOVACS.
  std::memset(name, 'x', sizeof name);
  int32_t c = 0;
  ASSERT_EQ(0, Login(station.Path(), "KOVACS", "JELSZO", &c));
  opened.push_back(c);
  ASSERT_EQ(0, GetLoginUser(c, &id, name));
  EXPECT_EQ(7, id);
  // The user was added as Kovacs; the name comes back in capitals.
  EXPECT_STREQ("KOVACS", name);
  EXPECT_TRUE(std::all_of(name + 6, name + 32, [](char b) { return b == 0; }));
  ASSERT_EQ(0, GetLoginUser(admin, &id, name));
  EXPECT_STREQ(kUser, name);

  int32_t refused = 0;
  ASSERT_EQ(10068, Login(station.Path(), "KOVACS", "ROSSZ", &refused));
  opened.push_back(refused);
  // Reset to a value no user has, to show that a refused call leaves the caller's id untouched.
  // The code is that of the failed login, 10068.
  id = -5;
  EXPECT_EQ(10068, GetLoginUser(refused, &id, name));
  EXPECT_EQ(-5, id);
  EXPECT_NE(0, GetLoginUser(c, nullptr, name));
  EXPECT_NE(0, GetLoginUser(c + 1000, &id, name));
}

TEST_P(Users, TheFirstMatchingNameInIdOrderDecides) {
  // Inserted out of id order: the row with the lower id is the account.
  ASSERT_EQ(0, AddUser(admin, 9, "kettos", "masodik"));
  // Names match without regard to case, so both rows fit KETTOS. Row 5 is disabled and is met
  // first, hence 10067, although the password given is the right one of the enabled row 9.
  ASSERT_EQ(0, AddUser(admin, 5, "KETTOS", "elso", false));
  EXPECT_EQ(10067, LoginOf("KETTOS", "MASODIK"));
}

TEST_P(Users, ALoginThatFailedOpensOnlyTheSystemDatabaseForReading) {
  int32_t c = 0;
  // The connection outlives the refusal; everything below runs on it.
  ASSERT_EQ(10068, Login(station.Path(), kUser, "ROSSZ", &c));
  opened.push_back(c);
  std::vector<uint8_t> rec = UserRecord(40, "UJ", "X", true);
  void* p = rec.data();
  int32_t lob = 0, value = 0;
  // SYSDB is opened before the rows that work on it, so their 10004 cannot be put down to a closed
  // database. Reading passes while each kind of change, counters and locks included, is refused.
  RunCases({
      {"another database", 10004, [&] { return OpenDbEx(c, kDb, kDbName); }},
      {"the system database", 0, [&] { return OpenDbEx(c, kSysDb, "SYSDB"); }},
      {"reading the user table", 0,
       [&] {
         int32_t size = 0;
         void* rows = nullptr;
         const int32_t rc = GetAllRec(c, kSysDb, kUsers, &size, &rows);
         if (rc == 0) FreePtr(rows);
         return rc;
       }},
      {"writing a user", 10004, [&] { return NewRec(c, kSysDb, kUsers, 70, &p); }},
      {"emptying the user table", 10004, [&] { return TruncateFile(c, kSysDb, kUsers); }},
      {"a transaction", 10004, [&] { return BeginTransaction(c, "", 0, nullptr); }},
      {"a counter", 10004, [&] { return GetNextId(c, "X", &value); }},
      {"a large object", 10004, [&] { return NewBlob(c, &lob, 1, "x"); }},
      {"a record lock", 10004, [&] { return LockRecord(c, kSysDb, kUsers, 1); }},
  });
}

TEST_P(Users, PasswordsAreHashedAsideAndNeverReadBack) {
  const int64_t before = StoredHashes();
  std::vector<uint8_t> rec = UserRecord(7, "NAGY", "elso", true);
  void* p = rec.data();
  ASSERT_EQ(0, NewRec(admin, kSysDb, kUsers, 70, &p));
  // The record holds the id in bytes 0 to 3, the name in 4 to 35, the password in 36 to 67 and two
  // more bytes. NewRec wipes the password in the caller's own buffer.
  EXPECT_EQ(std::vector<uint8_t>(32, 0), std::vector<uint8_t>(rec.begin() + 36, rec.begin() + 68))
      << "the caller's copy keeps no password";
  EXPECT_EQ(before + 1, StoredHashes());
  // Reads the row back and leaves admin positioned on it for the change below.
  std::vector<uint8_t> stored = StoredUser(7);
  EXPECT_EQ(std::vector<uint8_t>(32, 0), std::vector<uint8_t>(stored.begin() + 36, stored.begin() + 68));
  EXPECT_NE(0, std::memcmp(stored.data() + 4, "NAGY", 4)) << "names are stored scrambled";
  EXPECT_EQ(0, LoginOf("NAGY", "ELSO"));

  // A change without a password keeps the old one, also when the id changes.
  stored[69] = 1;
  // Changes the id from 7 to 8 in the image. The password field is still all zero from the read,
  // which counts as no password given, so the hash has to follow the user to the new id.
  std::memcpy(stored.data(), "\x08\0\0\0", 4);
  p = stored.data();
  DefineKey(admin, kSysDb, kUsers, 1);  // no key: the positioned record is written
  // Writes to the row StoredUser found last, so no other find on admin may come in between.
  // LoginOf does not disturb this, as it uses a connection of its own.
  ASSERT_EQ(0, ModRec(admin, kSysDb, kUsers, 70, &p));
  EXPECT_EQ(0, LoginOf("NAGY", "ELSO"));
  // A new password replaces it.
  std::vector<uint8_t> changed = UserRecord(8, "NAGY", "masodik", true);
  p = changed.data();
  ASSERT_EQ(0, ModRec(admin, kSysDb, kUsers, 70, &p));
  EXPECT_EQ(10068, LoginOf("NAGY", "ELSO"));
  EXPECT_EQ(0, LoginOf("NAGY", "MASODIK"));
  // Still one hash for this user: the change of id moved it and the new password replaced it,
  // neither adding a second row.
  EXPECT_EQ(before + 1, StoredHashes());
  // Deleting the user drops the hash.
  ASSERT_EQ(0, DelRec(admin, kSysDb, kUsers, 70, &p));
  EXPECT_EQ(before, StoredHashes());
  // The row itself is gone, so the answer is unknown user and not wrong password.
  EXPECT_EQ(10002, LoginOf("NAGY", "MASODIK"));
}

TEST_P(Users, ANewHashTakesTheInteractiveCostUnlessTheLeastIsAskedFor) {
  struct Case {
    const char* cost;  // QELDB_PASSWORD_HASH_COST, or null for none
    const char* limits;
  };
#ifdef QELDB_FAILURE_SWITCH
  const char* least = "$m=8,t=1,";
#else
  const char* least = "$m=65536,t=2,";  // a release build ignores the setting
#endif
  // The setting is compared exactly: MIN in capitals counts as any other value and gives the
  // interactive cost; only min in small letters can lower it.
  const Case cases[] = {
      {nullptr, "$m=65536,t=2,"}, {"interactive", "$m=65536,t=2,"}, {"MIN", "$m=65536,t=2,"}, {"min", least}};
  // Raised before use, so the rounds add users 21 to 24, each with a name of its own.
  int32_t id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost ? c.cost : "(unset)");
    qeltest::EnvGuard env;
    // Has to be set before NewRec, because the hash is made while the record is written.
    env.Set("QELDB_PASSWORD_HASH_COST", c.cost);
    ++id;
    const std::string name = "KOVACS" + std::to_string(id);
    std::vector<uint8_t> rec = UserRecord(id, name, "jelszo", true);
    void* p = rec.data();
    ASSERT_EQ(0, NewRec(admin, kSysDb, kUsers, 70, &p));
    // Asked from the store directly, as the library never gives a hash back.
    const std::string hash = StoreSql(
        station, "SELECT hash FROM " + StorePrivate(station, "password") + " WHERE userid = " + std::to_string(id));
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(0u, hash.rfind("$argon2id$", 0)) << hash;
    // An Argon2 hash carries its own parameters: m is the memory in KiB (65536 is 64 MiB) and t
    // the number of passes. The leading $ and the closing comma keep t=2 from matching t=20.
    EXPECT_NE(std::string::npos, hash.find(c.limits)) << hash;
    // Either cost verifies, whatever the setting at login.
    env.Set("QELDB_PASSWORD_HASH_COST", nullptr);
    EXPECT_EQ(0, LoginOf(name, "JELSZO"));
  }
}

TEST_P(Users, NamesAndPasswordsOver31BytesAreRefused) {
  // A field has 32 bytes including its terminator. 32 characters fill it completely and are
  // refused with 10049, while 31 are the longest that pass.
  std::vector<uint8_t> longPassword = UserRecord(11, "HOSSZU", std::string(32, 'P'), true);
  std::vector<uint8_t> longName = UserRecord(12, std::string(32, 'N'), "X", true);
  std::vector<uint8_t> longest = UserRecord(13, std::string(31, 'N'), std::string(31, 'P'), true);
  void* a = longPassword.data();
  void* b = longName.data();
  void* c = longest.data();
  RunCases({
      {"a password of 32 bytes", 10049, [&] { return NewRec(admin, kSysDb, kUsers, 70, &a); }},
      {"a name of 32 bytes", 10049, [&] { return NewRec(admin, kSysDb, kUsers, 70, &b); }},
      {"31 bytes each", 0, [&] { return NewRec(admin, kSysDb, kUsers, 70, &c); }},
      {"its login", 0, [&] { return LoginOf(std::string(31, 'N'), std::string(31, 'P')); }},
  });
}

// A block field of 32 bytes has no terminator; cut to 31 it would name another station file or
// user, so the block is refused before anything is opened.
TEST_P(Users, FullServerAndUserNamesOfTheBlockAreRefused) {
  const std::string user31(31, 'N'), password = "Jelszo-1";
  std::vector<uint8_t> rec = UserRecord(13, user31, password, true);
  void* p = rec.data();
  ASSERT_EQ(0, NewRec(admin, kSysDb, kUsers, 70, &p));
  // A second station file whose name has 31 bytes, in the server folder (file stations only: a
  // server address names the server's database).
  const bool file = station.Kind() == Store::File;
  const std::string station31(31, 's');
  if (file) std::filesystem::copy_file(station.Path(), station.Dir() + "/" + station31);
  qeltest::EnvGuard env;
  // The 31-byte server name is a bare file name without a folder; this setting tells the library
  // where to look for it.
  env.Set("QELDB_SERVER_DIR", station.Dir().c_str());

  auto initWith = [&](const std::string& server, const std::string& user, const std::string& pass) {
    // The block is first built in the regular way, then the two names are written over it byte by
    // byte, up to 32 bytes. That way a full field without a terminator really reaches the library.
    std::vector<uint8_t> block = UserBlock(station.Path(), user, pass);
    // Cleared first, or the rest of the station's path would follow a shorter name.
    std::memset(block.data() + 72, 0, 32);
    std::memcpy(block.data() + 72, server.data(), std::min<size_t>(server.size(), 32));
    std::memcpy(block.data() + 8, user.data(), std::min<size_t>(user.size(), 32));
    int32_t c = 0;
    CreateDbHandler(&c);
    opened.push_back(c);
    const int32_t rc = InitUserEx(c, block.data());
    // A refusal of the block comes from InitUserEx; only an accepted block goes on to the login,
    // so 0 means that both steps passed.
    return rc != 0 ? rc : CheckLogin(c);
  };
  // On a server station the first row has nothing to test and just gives 0; the full 32-byte field
  // is refused on both stores.
  RunCases({
      {"a server name of 31 bytes", 0, [&] { return file ? initWith(station31, kUser, kPassword) : 0; }},
      {"a server name of 32 bytes", 10049, [&] { return initWith(station31 + "x", kUser, kPassword); }},
      {"a user name of 31 bytes", 0, [&] { return initWith(station.Path(), user31, password); }},
      {"a user name of 32 bytes", 10049, [&] { return initWith(station.Path(), user31 + "x", password); }},
  });
  // 10049 alone names neither: the reason says which name of the block fills its field.
  const auto reason = [&](const std::string& server, const std::string& user) {
    // The code is dropped here, as the cases above checked it. initWith appends its connection
    // last, so opened.back() is the one to ask for the reason.
    initWith(server, user, password);
    char text[256] = {};
    return GetErrorReason(opened.back(), text, sizeof text) == 0 ? std::string(text) : std::string();
  };
  EXPECT_NE(std::string::npos, reason(station31 + "x", kUser).find("server name")) << reason(station31 + "x", kUser);
  EXPECT_NE(std::string::npos, reason(station.Path(), user31 + "x").find("user name"));
}

TEST_P(Users, TheAccessCodeOfTheInstallationIsRequiredWhenSet) {
  qeltest::EnvGuard env;
  env.Set("STAVELO_ACCESS_CODE",
          "K\xC3\x93"
          "D-42");  // the environment holds UTF-8
  int32_t c = 0;
  // Replaces c, so later rows that use c speak of the connection made last. The login result is
  // ignored, because it is a refusal as long as the code is missing.
  const auto fresh = [&] {
    Login(station.Path(), kUser, kPassword, &c);
    opened.push_back(c);
    return c;
  };
  // The order matters: from the wrong code on, the rows use one connection, which shows that
  // failed tries do not bar the right code. Lengths count Windows-1250 bytes: KÓD-42 has 6,
  // although its UTF-8 form in the environment has 7. KÓD-421 begins with the right code and must
  // still fail.
  RunCases({
      {"no code given", 10066, [&] { return CheckLogin(fresh()); }},
      {"no code: other databases stay closed", 10004, [&] { return OpenDbEx(c, kDb, kDbName); }},
      {"a wrong code", 10066, [&] { return SetCode(fresh(), 6, "KÓD-41"); }},
      {"a wrong code leaves the login refused", 10066, [&] { return CheckLogin(c); }},
      {"a longer code", 10066, [&] { return SetCode(c, 7, "KÓD-421"); }},
      {"the right code", 0, [&] { return SetCode(c, 6, "KÓD-42"); }},
      {"then the login passes", 0, [&] { return CheckLogin(c); }},
      {"and the databases open", 0, [&] { return OpenDbEx(c, kDb, kDbName); }},
  });
  // From here on no code is set, and the rows use new connections so that nothing accepted earlier
  // can help them.
  env.Set("STAVELO_ACCESS_CODE", nullptr);
  RunCases({
      {"without the setting any code passes", 0, [&] { return SetCode(fresh(), 3, "ABC"); }},
      {"and none is needed", 0, [&] { return CheckLogin(fresh()); }},
  });
}
