// Fuzz target: a sequence of the library's calls on the test schema, as a client could make
// them, with record images, sizes, keys and names taken from the input. One station file is made
// for the run; each input works on a connection of its own inside one transaction that is rolled
// back, so inputs do not see each other's rows.
#include <sodium.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ddl.h"
#include "DbdWriter.h"
#include "Dictionary.h"
#include "QelDbApi/UserBlock.h"
#include "StationFile.h"
#include "qeldbcli.h"

namespace {

// kDb is the number the test schema is stored under in the station file, so Run and the OpenDbEx
// call below must use the same one.
constexpr int32_t kSysDb = 19, kDb = 77;
constexpr const char* kUser = "FUZZ";
constexpr const char* kPassword = "Fuzz-123";

// Compiles a DDL file into dictionary bytes. A failed parse throws with the first error's text,
// which leaves Station unbuilt and ends the run.
std::vector<uint8_t> Compile(const char* path, const char* name) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ddl::Error> errors;
  const ddl::Database db = ddl::Parse(text.str(), name, errors);
  if (!errors.empty()) throw std::runtime_error(errors.front().Text());
  return ddl::BuildDictionary(db);
}

// Owns the temporary directory with the station file in it. It is built once and only read
// afterwards, which is why the inputs can share it.
struct Station {
  std::string dir;
  std::string path;
  std::vector<uint8_t> dictionary;
  // Run picks a table by the same index, as number 10000 + index, so this order must follow the
  // dictionary's.
  std::vector<int32_t> sizes;  // data size of each test table, by index

  Station() {
    ::setenv("STAVELO_CLIENTS", "/nonexistent/plvdbclients.ini", 1);
    ::unsetenv("STAVELO_SECURITY_CODE");
    ::unsetenv("STAVELO_ACCESS_CODE");
    ::unsetenv("STAVELO_COMPANY_DATA_KEY");
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/qelfuzzXXXXXX";
    if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
    dir = tmpl;
    path = dir + "/f.db";
    dictionary = Compile(QELDB_FUZZ_DDL, "QDBTEST.ddl");
    std::string why;
    const auto dict = qeldb::Dictionary::Parse(dictionary.data(), dictionary.size(), &why);
    if (!dict) throw std::runtime_error(why);
    for (const qeldb::TableDesc& t : dict->Tables()) sizes.push_back(t.dataSize);
    qeldb::DatabaseSource sys{"SYSDB", kSysDb, {1, 0, 0, 0}, false, Compile(QELDB_FUZZ_SYSDB_DDL, "SYSDB.ddl")};
    qeldb::DatabaseSource test{"QDBTEST", kDb, {1, 0, 0, 0}, false, dictionary};
    // sodium_init answers 1 when the library is already set up, so only a negative value is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("sodium");
    char hash[crypto_pwhash_STRBYTES];
    // The hash is taken of the password in capitals while the login sends kPassword in mixed case,
    // so every input also relies on the login ignoring case. Change both constants together.
    const std::string upper = "FUZZ-123";
    // The minimum cost limits keep the hashing quick.
    if (crypto_pwhash_str(hash, upper.data(), upper.size(), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) !=
        0)
      throw std::runtime_error("hash");
    const qeldb::FirstUser first{kUser, hash, ""};
    // An empty string means success; otherwise it is the reason of the failure.
    const std::string failure = qeldb::CreateStationFile(path, {sys, test}, &first);
    if (!failure.empty()) throw std::runtime_error(failure);
  }
  ~Station() {
    std::error_code ec;
    // The overload with an error code does not throw for a file system error, which a destructor
    // must not let out.
    std::filesystem::remove_all(dir, ec);
  }
  // A copy would remove the directory while the original still uses it.
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;
};

const Station& S() {
  static const Station station;
  return station;
}

// Takes bytes from the input; zeros once it is used up.
class Input {
public:
  Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool More() const { return p_ < end_; }
  // At the end it answers 0 without moving on, so a step begun with the last byte still completes,
  // on zeros.
  uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
  // Two bytes make a value from 0 to 65535, so negative numbers never come from here.
  int32_t Int() { return static_cast<int32_t>(Byte() | (Byte() << 8)); }
  void Fill(std::vector<uint8_t>& out) {
    for (uint8_t& b : out) b = Byte();
  }

private:
  const uint8_t* p_;
  const uint8_t* end_;
};

void Free(void* p) {
  if (p) FreePtr(p);
}

// Plays up to 64 calls. Each step takes its operation, table, size, field and record from the
// input first, then whatever the chosen call needs besides. The result codes are mostly ignored,
// since a refused call is as good a test as an accepted one.
void Run(int32_t c, Input& in) {
  std::vector<int32_t> bookmarks;
  for (int step = 0; step < 64 && in.More(); ++step) {
    // The modulus must equal the number of cases below (0 to 22); a new case is reached only when
    // it grows too.
    const uint8_t op = in.Byte() % 23;
    const int32_t index = in.Byte() % 7;  // 0 counter table, 1-5 tables, 6 none
    const int32_t table = 10000 + index;
    const size_t tables = S().sizes.size();
    // An index past the list has no size of its own and takes 8 bytes.
    int32_t size = static_cast<size_t>(index) < tables ? S().sizes[static_cast<size_t>(index)] : 8;
    // A used-up input gives 0 here, so such a step gets the wrong size as well.
    if (in.Byte() % 16 == 0) size += 1;  // now and then a size that fits no table
    // Fields are numbered by table: index 3 gives 3000 to 3011.
    const int32_t field = index * 1000 + in.Byte() % 12;
    // The buffer is as long as the size passed on, the odd one included, so the library may read
    // or fill all of it.
    std::vector<uint8_t> rec(static_cast<size_t>(std::max(size, 1)));
    in.Fill(rec);
    void* p = rec.data();
    void* result = nullptr;
    // Goes in as the byte length of the value and comes back as the length of the result in the
    // list calls.
    int32_t n = size;
    switch (op) {
      case 0: DefineKey(c, kDb, table, in.Byte() % 4 == 0 ? 1 : field); break;
      case 1: FirstRec(c, kDb, table, size, &p); break;
      case 2: NextRec(c, kDb, table, size, &p); break;
      case 3: PrevRec(c, kDb, table, size, &p); break;
      case 4: LastRec(c, kDb, table, size, &p); break;
      case 5: ReadCurrentRec(c, kDb, table, size, &p); break;
      case 6: FindRec(c, kDb, table, size, &p); break;
      case 7: FindRecNext(c, kDb, table, size, &p); break;
      case 8: FindRecPrev(c, kDb, table, size, &p); break;
      case 9: NewRec(c, kDb, table, size, &p); break;
      case 10: ModRec(c, kDb, table, size, &p); break;
      case 11: DelRec(c, kDb, table, size, &p); break;
      case 12: {
        const uint8_t which = in.Byte() % 4;
        if (which == 0) FindList(c, &n, &p, &result, kDb, table, field);
        if (which == 1) FindListOr(c, &n, &p, &result, kDb, table, field);
        if (which == 2) FindGreater(c, &n, &p, &result, kDb, table, field);
        if (which == 3) FindLess(c, &n, &p, &result, kDb, table, field);
        // `result` is still null when the call failed or found nothing, and Free skips that.
        Free(result);
        break;
      }
      case 13: {
        std::vector<uint8_t> upper(rec.size());
        in.Fill(upper);
        FindBetween(c, kDb, table, rec.data(), upper.data(), &result, field, &n);
        Free(result);
        break;
      }
      case 14: {
        GetAllRec(c, kDb, table, &n, &result);
        Free(result);
        int32_t count = 0;
        GetCount(c, kDb, table, &count);
        break;
      }
      case 15: {
        const int32_t lockNo = in.Int();
        char holder[32];
        if (in.Byte() % 2)
          LockRecord(c, kDb, table, lockNo);
        else
          UnlockRecord(c, kDb, table, lockNo);
        WhoMadeLock(c, kDb, table, lockNo, holder);
        break;
      }
      case 16: {
        int32_t bookmark = 0;
        if (BookmarkCreate(c, kDb, table, &bookmark) == 0) bookmarks.push_back(bookmark);
        // Without a bookmark any number from the input is tried. Dropped ones stay in the list, so
        // later steps also use numbers that are no longer valid.
        const int32_t which = bookmarks.empty() ? in.Int() : bookmarks[in.Byte() % bookmarks.size()];
        BookmarkOperation(c, which, static_cast<char>(in.Byte() % 3));
        if (in.Byte() % 4 == 0) BookmarkDrop(c, which);
        break;
      }
      case 17: {
        std::string name(in.Byte() % 40, 'X');
        // Setting the lowest bit rules out a zero byte, so the name keeps its drawn length of 0 to
        // 39 when read as a C string.
        for (char& ch : name) ch = static_cast<char>(in.Byte() | 1);
        int32_t value = 0;
        GetNextId(c, name.c_str(), &value);
        break;
      }
      case 18: {
        int32_t id = 0;
        NewBlob(c, &id, static_cast<int32_t>(rec.size()), rec.data());
        int32_t got = 0;
        // Either the blob just written or an arbitrary number is looked up.
        FindBlob(c, in.Byte() % 2 ? id : in.Int(), &got, &result);
        Free(result);
        if (in.Byte() % 2) DelBlob(c, id);
        break;
      }
      case 19: SetRollbackOnly(c); break;
      case 20: TruncateFile(c, kDb, in.Byte() % 2 ? table : -1); break;
      case 21: {
        const void* bytes = rec.data();
        int32_t address = in.Int();
        const int32_t kind = in.Byte() % 4, mode = in.Byte() % 3;
        WriteData(c, static_cast<int32_t>(rec.size()), &bytes, &address, kind, mode);
        int32_t got = 0;
        FindData(c, &got, &result, in.Int(), address, kind, mode);
        Free(result);
        break;
      }
      case 22: {
        // A joined list of up to four members of any tables, links and listed fields.
        const int32_t count = in.Byte() % 5;
        // At least one element, so the member pointer is not null even for a count of 0, and the
        // call gets past the null check.
        std::vector<QelDbJoinMember> members(static_cast<size_t>(std::max(count, 1)));
        // Sized up front and not resized later. Each inner list is complete before its address
        // goes into the member, so the pointers hold until the call.
        std::vector<std::vector<int32_t>> fields(members.size());
        for (size_t m = 0; m < members.size(); ++m) {
          const int32_t t = in.Byte() % 7;
          for (int32_t f = in.Byte() % 4; f > 0; --f) fields[m].push_back(t * 1000 + in.Byte() % 12);
          // The fourth value links to an earlier member or to a negative number: member 2 gets 1
          // or 0, member 0 gets -1 or -2.
          members[m] = {kDb,
                        10000 + t,
                        t * 1000 + in.Byte() % 12,
                        static_cast<int32_t>(m) - 1 - in.Byte() % 2,
                        (in.Byte() % 7) * 1000 + in.Byte() % 12,
                        static_cast<int32_t>(fields[m].size()),
                        fields[m].data()};
        }
        FindJoined(c, in.Byte() % 4, size, rec.data(), count, members.data(), &result, &n);
        Free(result);
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Station& station = S();
  int32_t c = 0;
  if (CreateDbHandler(&c) != 0) return 0;
  // The block starts zeroed and the texts are copied without their terminator, so the zeros left
  // behind them end the strings.
  qeldbapi::UserBlock block{};
  block.size = qeldbapi::UserBlock::kSize;
  block.version = qeldbapi::UserBlock::kVersion;
  std::memcpy(block.user, kUser, std::strlen(kUser));
  std::memcpy(block.server, station.path.data(), std::min(station.path.size(), qeldbapi::UserBlock::kTextMax));
  std::memcpy(block.password, kPassword, std::strlen(kPassword));
  block.processId = static_cast<uint32_t>(::getpid());
  // Each call runs only when the one before it answered 0, so Run always has a logged-in
  // connection with the database open and a transaction begun.
  if (InitUserEx(c, &block) == 0 && CheckLogin(c) == 0 && OpenDbEx(c, kDb, "QDBTEST") == 0 &&
      BeginTransaction(c, "FUZZ", 0, nullptr) == 0) {
    Input in(data, size);
    Run(c, in);
    // Commit 0 rolls back whatever the steps wrote, which keeps the next input's starting state
    // the same.
    EndTransaction(c, 0);
  } else {
    std::abort();  // the station made for the run must always open
  }
  FreeDbHandler(c);
  return 0;
}
