// The joined list: what it answers must be what the list of the first table and a FindList of
// each later table's link would answer, row by row and byte by byte, on both stores; what it
// refuses, it refuses before reading; and an answer beyond the installation's bound is refused
// after the bound's work, leaving nothing running on the server.
#include <libpq-fe.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "QelTest.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;
using qeltest::ChildProcess;
using qeltest::RegisterChildRole;

namespace {

// The joins of the bound's test on the addresses of one postal code: each address with its
// namesake by identifier (one row each), and four addresses each under the one before, every
// combination of them (300 addresses make 8.1e9 rows).
constexpr int kShared = 300;
std::vector<QelDbJoinMember> PostalCodeJoin(int32_t members, const char* link, const std::vector<int32_t>& fields) {
  const int32_t field = FieldNo(kCimtab, link), code = FieldNo(kCimtab, "C_IRSZAM");
  std::vector<QelDbJoinMember> join;
  for (int32_t m = 0; m < members; ++m)
    join.push_back(
        {kDb, kCimtab, m == 0 ? code : field, m - 1, field, static_cast<int32_t>(fields.size()), fields.data()});
  return join;
}

// On the station args[0], once connected ('R' to the test): the join by identifier, which fits
// the bound, and the four deep one, which does not. 'B' when the first answered every address
// and the second the bound's code; otherwise 'X', and the failing code less 10000 as the status.
int JoinPostalCodes(ChildProcess& parent, const std::vector<std::string>& args) {
  int32_t c = 0;
  if (Connect(args[0], &c) != 0) return 100;
  const std::vector<int32_t> id = {FieldNo(kCimtab, "C_ID")};
  Rec value(kCimtab);
  value.Text("C_IRSZAM", "1111");
  parent.Send('R');
  const auto join = [&](int32_t members, const char* link, int32_t& bytes) {
    const std::vector<QelDbJoinMember> in = PostalCodeJoin(members, link, id);
    void* out = nullptr;
    const int32_t rc = FindJoined(c, QELDB_JOIN_EQUAL, value.Size(), value.Data(), members, in.data(), &out, &bytes);
    if (rc == 0) FreePtr(out);
    return rc;
  };
  int32_t bytes = 0;
  int32_t rc = join(2, "C_ID", bytes);
  if (rc == 0 && bytes != kShared * (24 + 1 + 24)) rc = 10099;
  if (rc == 0) rc = join(4, "C_IRSZAM", bytes);
  parent.Send(rc == 10016 ? 'B' : 'X');
  FreeDbHandler(c);
  return rc == 10016 ? 0 : rc - 10000;
}
const bool kJoinPostalCodes = RegisterChildRole("JoinPostalCodes", JoinPostalCodes);

using Rows = std::vector<std::string>;
using ListFn = int32_t (*)(int32_t, int32_t*, void**, void**, int32_t, int32_t, int32_t);

// A member as the test names it.
struct Member {
  int32_t table;
  const char* field;        // the list's field, or the link field
  int master;               // -1 for the first
  const char* masterField;  // the master's field the link equals
  std::vector<std::string> fields;
};

class Joins : public StoreTest {
protected:
  void SetUp() override {
    ASSERT_EQ(0, Connect(station.Path(), &conn));
    ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
    // Names that repeat, accented ones that sort apart from their plain letters, one with no
    // items and numbers that several rows share.
    for (const auto& [id, name, number] : std::vector<std::tuple<const char*, const char*, int>>{{"1", "Öcsi", 5},
                                                                                                 {"2", "Őrs", 3},
                                                                                                 {"3", "Ora", 5},
                                                                                                 {"4", "Zoli", 1},
                                                                                                 {"5", "ora", 9},
                                                                                                 {"6", "Ábel", 3},
                                                                                                 {"7", "Öcsi", 2},
                                                                                                 {"8", "Béla", -4}}) {
      Rec r(kSzoveg);
      r.Text("SZ_ID", id).Text("SZ_NEV", name).Int("SZ_SZAM", number);
      ASSERT_EQ(0, NewRec(conn, kDb, kSzoveg, r.Size(), r.Ref()));
    }
    // Items by name, in an insertion order unlike their key's; "Ora" has none, "Béla" none either.
    for (const auto& [group, name, amount] : std::vector<std::tuple<int, const char*, int>>{{2, "Öcsi", 7},
                                                                                            {1, "Zoli", 3},
                                                                                            {1, "Öcsi", 40},
                                                                                            {3, "Őrs", 7},
                                                                                            {1, "ora", 3},
                                                                                            {5, "Ábel", -2},
                                                                                            {4, "Öcsi", 99},
                                                                                            {2, "Ocsi", 3}}) {
      Rec r(kTetel);
      r.Int("T_CSOP", group).Text("T_NEV", name).Int("T_MENNY", amount);
      ASSERT_EQ(0, NewRec(conn, kDb, kTetel, r.Size(), r.Ref()));
    }
    // Numbers of every type; N_ROVID links items by amount, N_ID texts by their number.
    // clang-format off
    for (const auto& [id, shortNo, real, note] : std::vector<std::tuple<int, int, double, const char*>>{
             {5, 7, 1.5, "öt"}, {3, 3, -2.25, "három"}, {9, 7, 0.0, "kilenc"}, {1, -2, 1e10, ""},
             {-4, 3, 3.0, "mínusz"}, {12, 12, 7.5, "tizenkettő"}}) {
      Rec r(kSzamok);
      r.Int("N_ID", id).Int("N_ROVID", shortNo).Int("N_UROVID", 65535 - id).Int("N_UHOSSZU", 4000000000LL + id)
          .Int("N_CIM", 70000 + id).Real("N_VALOS", real).Real("N_DUPLA", real / 3).Text("N_JEL", id > 4 ? "N" : "")
          .Raw("N_NYERS", std::string("\x00\xff", 2) + static_cast<char>(id)).Text("N_MEGJ", note);
      ASSERT_EQ(0, NewRec(conn, kDb, kSzamok, r.Size(), r.Ref()));
    }
    // clang-format on
    ASSERT_EQ(0, EndTransaction(conn, 1));
  }
  void TearDown() override { FreeDbHandler(conn); }

  // The rows of one member's table that a list call gives, as records.
  std::vector<Rec> Listed(ListFn fn, int32_t table, const std::string& field, Rec value) {
    void* in = value.Data();
    void* out = nullptr;
    int32_t size = value.Size();
    std::vector<Rec> rows;
    if (fn(conn, &size, &in, &out, kDb, table, FieldNo(table, field)) != 0) return rows;
    for (int32_t off = 0; off < size; off += value.Size())
      rows.push_back(FromBuffer(table, static_cast<const uint8_t*>(out) + off));
    FreePtr(out);
    return rows;
  }

  // A value record of `table` whose `field` holds the master row's `masterField`.
  static Rec LinkValue(int32_t table, const std::string& field, const Rec& master, int32_t masterTable,
                       const std::string& masterField) {
    Rec value(table);
    const qeldb::FieldDesc& f = Field(table, field);
    if (f.type == 'c' && f.isUnsigned) return value.Raw(field, master.Raw(masterField));
    if (f.type == 'c') return value.Text(field, master.Text(masterField));
    if (f.type == 'f' || f.type == 'F') return value.Real(field, master.Real(masterField));
    (void)masterTable;
    return value.Int(field, master.Int(masterField));
  }

  // The joined rows the navigational calls give: the first member's list, and under each row
  // the FindList of each later member's link, every combination in member order.
  std::vector<uint8_t> Expected(const std::vector<Member>& members, ListFn fn, Rec value) {
    std::vector<uint8_t> bytes;
    std::vector<const Rec*> on(members.size(), nullptr);
    std::function<void(size_t)> walk = [&](size_t m) {
      if (m == members.size()) {
        for (size_t k = 0; k < members.size(); ++k) {
          if (k > 0) bytes.push_back(on[k] != nullptr ? 1 : 0);
          for (const std::string& name : members[k].fields) {
            const qeldb::FieldDesc& f = Field(members[k].table, name);
            for (int b = 0; b < f.length; ++b) bytes.push_back(on[k] != nullptr ? on[k]->Data()[f.offset + b] : 0);
          }
        }
        return;
      }
      const Member& j = members[m];
      const Rec* master = on[static_cast<size_t>(j.master)];
      std::vector<Rec> rows;
      if (master != nullptr)
        rows =
            Listed(FindList, j.table, j.field,
                   LinkValue(j.table, j.field, *master, members[static_cast<size_t>(j.master)].table, j.masterField));
      if (rows.empty()) {
        on[m] = nullptr;
        walk(m + 1);
      }
      for (const Rec& row : rows) {
        on[m] = &row;
        walk(m + 1);
      }
    };
    for (const Rec& row : Listed(fn, members[0].table, members[0].field, std::move(value))) {
      on[0] = &row;
      walk(1);
    }
    return bytes;
  }

  // What FindJoined answers: its bytes, or the code it failed with as text.
  int32_t Joined(const std::vector<Member>& members, int32_t kind, Rec value, std::vector<uint8_t>& bytes) {
    std::vector<std::vector<int32_t>> fields(members.size());
    std::vector<QelDbJoinMember> in(members.size());
    for (size_t m = 0; m < members.size(); ++m) {
      const Member& j = members[m];
      for (const std::string& f : j.fields) fields[m].push_back(FieldNo(j.table, f));
      const int32_t masterTable = j.master >= 0 ? members[static_cast<size_t>(j.master)].table : j.table;
      in[m] = {kDb,
               j.table,
               FieldNo(j.table, j.field),
               j.master,
               j.masterField != nullptr ? FieldNo(masterTable, j.masterField) : 0,
               static_cast<int32_t>(fields[m].size()),
               fields[m].data()};
    }
    void* out = nullptr;
    int32_t size = -1;
    const int32_t rc =
        FindJoined(conn, kind, value.Size(), value.Data(), static_cast<int32_t>(in.size()), in.data(), &out, &size);
    bytes.clear();
    if (rc == 0) {
      bytes.assign(static_cast<uint8_t*>(out), static_cast<uint8_t*>(out) + size);
      EXPECT_EQ(0, FreePtr(out));
    } else {
      EXPECT_EQ(nullptr, out) << "a failed or empty list hands out nothing";
      if (rc == 10002) {
        EXPECT_EQ(0, size);
      }
    }
    return rc;
  }

  // The rows of a joined block shown field by field, so a failure names what differs.
  static Rows Show(const std::vector<Member>& members, const std::vector<uint8_t>& bytes) {
    size_t width = members.size() - 1;
    for (const Member& j : members)
      for (const std::string& f : j.fields) width += static_cast<size_t>(Field(j.table, f).length);
    Rows rows;
    for (size_t at = 0; width > 0 && at + width <= bytes.size();) {
      std::string row;
      for (size_t m = 0; m < members.size(); ++m) {
        const bool here = m == 0 || bytes[at++] == 1;
        Rec r(members[m].table);
        row += m ? (here ? " | " : " | -") : "";
        for (const std::string& f : members[m].fields) {
          const qeldb::FieldDesc& d = Field(members[m].table, f);
          std::copy(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + d.length,
                    r.Data() + d.offset);
          at += static_cast<size_t>(d.length);
          if (here) row += r.Show(f) + ";";
        }
      }
      rows.push_back(row);
    }
    return rows;
  }

  // `count` addresses of the postal code "1111".
  void AddSharedPostalCode(int count = kShared) {
    ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
    for (int i = 0; i < count; ++i) {
      Rec r(kCimtab);
      r.Text("C_ID", "C" + std::to_string(i)).Text("C_IRSZAM", "1111").Text("C_TELEPULES", "Győr");
      ASSERT_EQ(0, NewRec(conn, kDb, kCimtab, r.Size(), r.Ref()));
    }
    ASSERT_EQ(0, EndTransaction(conn, 1));
  }

  // The statements running on the station's server besides the asking one (none on a file),
  // ended once counted, so that a test that failed leaves nothing behind.
  int RunningStatements() {
    if (GetParam() != Store::Server) return 0;
    const std::string others =
        " FROM pg_catalog.pg_stat_activity WHERE datname = pg_catalog.current_database() AND state = 'active'"
        " AND pid <> pg_catalog.pg_backend_pid()";
    int running = 0;
    for (int i = 0; i < 40 && (running = std::stoi(StoreSql(station, "SELECT count(*)::text" + others))) > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    StoreSql(station, "SELECT count(pg_catalog.pg_terminate_backend(pid))::text" + others);
    return running;
  }

  int32_t conn = 0;
};

}  // namespace

QELDB_ON_BOTH_STORES(Joins);

TEST_P(Joins, EachRowIsWhatTheListAndTheLinkedFindListsGive) {
  const std::vector<Member> chain = {{kSzoveg, "SZ_NEV", -1, nullptr, {"SZ_ID", "SZ_SZAM"}},
                                     {kTetel, "T_NEV", 0, "SZ_NEV", {"T_MENNY", "T_CSOP"}},
                                     {kSzamok, "N_ROVID", 1, "T_MENNY", {"N_MEGJ", "N_ID"}}};
  const std::vector<Member> siblings = {{kSzoveg, "SZ_ID", -1, nullptr, {"SZ_NEV"}},
                                        {kTetel, "T_NEV", 0, "SZ_NEV", {"T_MENNY"}},
                                        {kSzamok, "N_ID", 0, "SZ_SZAM", {"N_MEGJ", "N_DUPLA"}}};
  // Every field type of one table, listed in an order of its own, one of them twice.
  const std::vector<Member> typed = {{kSzamok,
                                      "N_VALOS",
                                      -1,
                                      nullptr,
                                      {"N_NYERS", "N_ID", "N_ROVID", "N_UROVID", "N_UHOSSZU", "N_CIM", "N_DUPLA",
                                       "N_JEL", "N_MEGJ", "N_VALOS", "N_ID"}}};
  // Members that answer no field tell only whether they stand on a row; the same table twice.
  const std::vector<Member> bare = {{kSzoveg, "SZ_SZAM", -1, nullptr, {}},
                                    {kSzoveg, "SZ_SZAM", 0, "SZ_SZAM", {"SZ_ID"}},
                                    {kTetel, "T_NEV", 1, "SZ_NEV", {}}};
  // The compound key as the list's field.
  const std::vector<Member> compound = {{kTetel, "T_PAR", -1, nullptr, {"T_NEV", "T_MENNY"}},
                                        {kSzamok, "N_ROVID", 0, "T_MENNY", {"N_ID"}}};
  const auto name = [](const std::string& n) { return Rec(kSzoveg).Text("SZ_NEV", n); };
  struct Case {
    const char* name;
    const std::vector<Member>* members;
    int32_t kind;
    Rec value;
  };
  const std::vector<Case> cases = {
      {"chain, equal", &chain, QELDB_JOIN_EQUAL, name("Öcsi")},
      {"chain, at least", &chain, QELDB_JOIN_AT_LEAST, name("ora")},
      {"chain, at most", &chain, QELDB_JOIN_AT_MOST, name("Őrs")},
      {"chain, all", &chain, QELDB_JOIN_AT_LEAST, name("")},
      {"chain, a name without items", &chain, QELDB_JOIN_EQUAL, name("Ora")},
      {"chain, nothing", &chain, QELDB_JOIN_EQUAL, name("Nincs")},
      {"siblings, all", &siblings, QELDB_JOIN_AT_LEAST, Rec(kSzoveg).Text("SZ_ID", "")},
      {"siblings, at most", &siblings, QELDB_JOIN_AT_MOST, Rec(kSzoveg).Text("SZ_ID", "4")},
      {"every type, at least", &typed, QELDB_JOIN_AT_LEAST, Rec(kSzamok).Real("N_VALOS", -100)},
      {"every type, equal", &typed, QELDB_JOIN_EQUAL, Rec(kSzamok).Real("N_VALOS", 1.5)},
      {"every type, past the last", &typed, QELDB_JOIN_AT_LEAST, Rec(kSzamok).Real("N_VALOS", 1e11)},
      {"no fields, the same table twice", &bare, QELDB_JOIN_AT_LEAST, Rec(kSzoveg).Int("SZ_SZAM", 2)},
      {"a compound key", &compound, QELDB_JOIN_AT_LEAST, Rec(kTetel).Int("T_CSOP", 1).Text("T_NEV", "Zoli")},
  };
  const std::map<int32_t, ListFn> lists = {
      {QELDB_JOIN_EQUAL, FindList}, {QELDB_JOIN_AT_LEAST, FindGreater}, {QELDB_JOIN_AT_MOST, FindLess}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> expected = Expected(*c.members, lists.at(c.kind), c.value);
    std::vector<uint8_t> bytes;
    const int32_t rc = Joined(*c.members, c.kind, c.value, bytes);
    EXPECT_EQ(expected.empty() ? 10002 : 0, rc);
    EXPECT_EQ(Show(*c.members, expected), Show(*c.members, bytes));
    EXPECT_EQ(expected, bytes);
  }
}

// A few rows spelled out, so the oracle above is itself pinned: items under each name in their
// insertion order, a name without items standing on none, numbers linked by amount.
TEST_P(Joins, ANameStandsOnEachOfItsItemsInInsertionOrder) {
  const std::vector<Member> chain = {{kSzoveg, "SZ_NEV", -1, nullptr, {"SZ_ID"}},
                                     {kTetel, "T_NEV", 0, "SZ_NEV", {"T_MENNY"}},
                                     {kSzamok, "N_ROVID", 1, "T_MENNY", {"N_ID"}}};
  std::vector<uint8_t> bytes;
  ASSERT_EQ(0, Joined(chain, QELDB_JOIN_AT_MOST, Rec(kSzoveg).Text("SZ_NEV", "Ora"), bytes));
  // "Béla" < "Ora" < "Ábel" ... by the code page: B, O, then the accented letters after Z.
  EXPECT_EQ((Rows{"8; | - | -", "3; | - | -"}), Show(chain, bytes));
  ASSERT_EQ(0, Joined(chain, QELDB_JOIN_EQUAL, Rec(kSzoveg).Text("SZ_NEV", "Öcsi"), bytes));
  EXPECT_EQ((Rows{"1; | 7; | 5;", "1; | 7; | 9;", "1; | 40; | -", "1; | 99; | -", "7; | 7; | 5;", "7; | 7; | 9;",
                  "7; | 40; | -", "7; | 99; | -"}),
            Show(chain, bytes));
}

TEST_P(Joins, AMalformedJoinIsRefusedBeforeAnyRead) {
  std::vector<int32_t> idField = {FieldNo(kSzoveg, "SZ_ID")};
  const auto member = [&](int32_t table, int32_t field, int32_t master, int32_t masterField) {
    return QelDbJoinMember{kDb, table, field, master, masterField, 0, nullptr};
  };
  const QelDbJoinMember first{kDb, kSzoveg, FieldNo(kSzoveg, "SZ_NEV"), -1, 0, 1, idField.data()};
  Rec value(kSzoveg);
  const auto call = [&](std::vector<QelDbJoinMember> members, int32_t kind = QELDB_JOIN_EQUAL, int32_t size = -1) {
    void* out = nullptr;
    int32_t bytes = 0;
    // A member is always there to point at; the count says how many are meant.
    const int32_t count = static_cast<int32_t>(members.size());
    if (members.empty()) members.push_back(first);
    const int32_t rc =
        FindJoined(conn, kind, size < 0 ? value.Size() : size, value.Data(), count, members.data(), &out, &bytes);
    if (rc == 0) FreePtr(out);
    return rc;
  };
  const int32_t tetelName = FieldNo(kTetel, "T_NEV"), szovegName = FieldNo(kSzoveg, "SZ_NEV");
  std::vector<int32_t> group = {FieldNo(kEgyedi, "E_CSOPORT")};
  QelDbJoinMember groupListed{kDb, kEgyedi, FieldNo(kEgyedi, "E_ID"), -1, 0, 1, group.data()};
  QelDbJoinMember noFields = first;
  noFields.fields = nullptr;
  QelDbJoinMember negative = first;
  negative.fieldCount = -1;
  QelDbJoinMember otherTable = first;
  otherTable.fields = group.data();
  QelDbJoinMember closedDb = first;
  closedDb.db = kDb + 1;
  // clang-format off
  RunCases({
      {"a kind it does not know", 10029, [&] { return call({first}, 3); }},
      {"no member", 10029, [&] { return call({}); }},
      {"more members than it joins", 10029,
       [&] { return call(std::vector<QelDbJoinMember>(QELDB_JOIN_MEMBERS + 1, member(kSzoveg, szovegName, 0, szovegName))); }},
      {"a value of another size", 10036, [&] { return call({first}, QELDB_JOIN_EQUAL, value.Size() - 1); }},
      {"a master that comes later", 10022, [&] { return call({first, member(kTetel, tetelName, 1, szovegName)}); }},
      {"a master before the first", 10022, [&] { return call({first, member(kTetel, tetelName, -1, szovegName)}); }},
      {"a text linked to a number", 10022,
       [&] { return call({first, member(kTetel, FieldNo(kTetel, "T_MENNY"), 0, szovegName)}); }},
      {"a link field of another table", 10013, [&] { return call({first, member(kTetel, szovegName, 0, szovegName)}); }},
      {"a master field of another table", 10013, [&] { return call({first, member(kTetel, tetelName, 0, tetelName)}); }},
      {"a listed field of another table", 10013, [&] { return call({otherTable}); }},
      {"a listed group", 10013, [&] { return call({groupListed}, QELDB_JOIN_EQUAL, Rec(kEgyedi).Size()); }},
      {"a compound key as the link", 10022,
       [&] { return call({first, member(kTetel, FieldNo(kTetel, "T_PAR"), 0, szovegName)}); }},
      {"fields without their list", 10050, [&] { return call({noFields}); }},
      {"a negative field count", 10029, [&] { return call({negative}); }},
      {"a database not open", 10004, [&] { return call({closedDb}); }},
      {"a table outside the dictionary", 10012, [&] { return call({member(10099, 99000, -1, 0)}); }},
  });
  // clang-format on
  void* out = nullptr;
  int32_t bytes = 0;
  EXPECT_EQ(10050, FindJoined(conn, 0, value.Size(), nullptr, 1, &first, &out, &bytes));
  EXPECT_EQ(10050, FindJoined(conn, 0, value.Size(), value.Data(), 1, nullptr, &out, &bytes));
  EXPECT_EQ(10050, FindJoined(conn, 0, value.Size(), value.Data(), 1, &first, nullptr, &bytes));
  EXPECT_EQ(10050, FindJoined(conn, 0, value.Size(), value.Data(), 1, &first, &out, nullptr));
  EXPECT_EQ(10015, FindJoined(conn + 1000, 0, value.Size(), value.Data(), 1, &first, &out, &bytes));
}

#ifdef QELDB_FAILURE_SWITCH
// A connection that came back prepares its joined statements anew, as every other.
TEST_P(Joins, AJoinedListIsAnsweredAgainOnAConnectionThatCameBack) {
  const std::vector<Member> chain = {{kSzoveg, "SZ_NEV", -1, nullptr, {"SZ_ID"}},
                                     {kTetel, "T_NEV", 0, "SZ_NEV", {"T_MENNY"}}};
  std::vector<uint8_t> before, after;
  ASSERT_EQ(0, Joined(chain, QELDB_JOIN_AT_LEAST, Rec(kSzoveg), before));
  ASSERT_EQ(0, QelDbCutConnection(conn, 1));
  ASSERT_EQ(0, QelDbCutConnection(conn, 0));
  EXPECT_EQ(0, Joined(chain, QELDB_JOIN_AT_LEAST, Rec(kSzoveg), after));
  EXPECT_EQ(before, after);
}

// One joined list is one read of the read switch, however many tables it joins.
TEST_P(Joins, AJoinedListIsOneRead) {
  const std::vector<Member> chain = {{kSzoveg, "SZ_NEV", -1, nullptr, {"SZ_ID"}},
                                     {kTetel, "T_NEV", 0, "SZ_NEV", {"T_MENNY"}},
                                     {kSzamok, "N_ROVID", 1, "T_MENNY", {"N_ID"}}};
  std::vector<uint8_t> bytes;
  ASSERT_EQ(0, QelDbFailNthRead(conn, 2, 10054));
  EXPECT_EQ(0, Joined(chain, QELDB_JOIN_AT_LEAST, Rec(kSzoveg), bytes));
  EXPECT_EQ(10054, Joined(chain, QELDB_JOIN_AT_LEAST, Rec(kSzoveg), bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(0, Joined(chain, QELDB_JOIN_AT_LEAST, Rec(kSzoveg), bytes));
}
#endif

// An answer beyond the installation's bound (1 MiB here) is refused with 10016 after about the
// bound's work, whatever the whole join would hold; an answer within it is whole. The caller
// ends right after, and no statement of it runs on on the server.
TEST_P(Joins, AJoinBeyondTheBoundIsRefusedAtOnceAndLeavesNothingRunning) {
  ASSERT_NO_FATAL_FAILURE(AddSharedPostalCode());
  qeltest::EnvGuard env;
  env.Set("STAVELO_JOINED_LIST_MIB", "1");
  ChildProcess child("JoinPostalCodes", {station.Path()});
  ASSERT_EQ('R', child.ReceiveWithin(60000));
  const auto asked = std::chrono::steady_clock::now();
  const char answer = child.ReceiveWithin(5000);
  const auto took = std::chrono::steady_clock::now() - asked;
  if (answer == 0) child.Kill();
  const int status = child.Wait();
  EXPECT_EQ('B', answer) << "exit status " << status;
  // About ten thousand rows: a second is many times their time, also on a loaded machine.
  EXPECT_LT(took, std::chrono::seconds(1));
  EXPECT_EQ(0, RunningStatements());
}

// The bound is the installation's setting in MiB; without one, or with one that cannot be meant,
// it is 128 MiB. The join: each of 180 addresses with every address of its postal code, 1.6 MB,
// listed by the postal code (an equal value) or from it on (a range over a field without a key).
TEST_P(Joins, TheBoundIsAnInstallationSettingWithASafeDefault) {
  constexpr int kAddresses = 180;
  ASSERT_NO_FATAL_FAILURE(AddSharedPostalCode(kAddresses));
  const std::vector<int32_t> id = {FieldNo(kCimtab, "C_ID")};
  const std::vector<QelDbJoinMember> join = PostalCodeJoin(2, "C_IRSZAM", id);
  Rec value(kCimtab);
  value.Text("C_IRSZAM", "1111");
  const struct {
    const char* setting;
    int32_t kind;
    int32_t code;
  } cases[] = {{"1", QELDB_JOIN_EQUAL, 10016},
               {"1", QELDB_JOIN_AT_LEAST, 10016},
               {nullptr, QELDB_JOIN_AT_LEAST, 0},
               {"0", QELDB_JOIN_EQUAL, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting ? c.setting : "not set") + (c.kind == QELDB_JOIN_EQUAL ? ", equal" : ", range"));
    qeltest::EnvGuard env;
    env.Set("STAVELO_JOINED_LIST_MIB", c.setting);
    int32_t bounded = 0;
    ASSERT_EQ(0, Connect(station.Path(), &bounded));
    void* out = nullptr;
    int32_t bytes = -1;
    EXPECT_EQ(c.code, FindJoined(bounded, c.kind, value.Size(), value.Data(), 2, join.data(), &out, &bytes));
    EXPECT_EQ(c.code == 0 ? kAddresses * kAddresses * (24 + 1 + 24) : -1, bytes);
    if (out != nullptr) FreePtr(out);
    FreeDbHandler(bounded);
  }
}

// A joined statement the server cannot finish (here: it waits for a table another session
// holds, while it is prepared or, prepared before, while it runs) is cut off by its own time-out
// (shortened in test builds), not after the block's lock wait, and answers 10054; nothing of it
// runs on, and the same join is answered once the table is free.
TEST_P(Joins, TheServerCutsAJoinedStatementOffAtItsOwnTimeOut) {
  if (GetParam() != Store::Server) GTEST_SKIP() << "a station file runs no statement apart from its caller";
  qeltest::EnvGuard env;
  env.Set("QELDB_JOINED_STATEMENT_MS", "300");
  const std::vector<int32_t> id = {FieldNo(kSzoveg, "SZ_ID")};
  const QelDbJoinMember first{kDb, kSzoveg, FieldNo(kSzoveg, "SZ_NEV"), -1, 0, 1, id.data()};
  for (const bool preparedBefore : {false, true}) {
    SCOPED_TRACE(preparedBefore ? "prepared before" : "the connection's first join");
    int32_t joining = 0;
    ASSERT_EQ(0, Connect(station.Path(), &joining));
    const auto join = [&] {
      Rec value(kSzoveg);
      void* out = nullptr;
      int32_t bytes = 0;
      const int32_t rc = FindJoined(joining, QELDB_JOIN_AT_LEAST, value.Size(), value.Data(), 1, &first, &out, &bytes);
      if (rc == 0) FreePtr(out);
      return rc;
    };
    if (preparedBefore) {
      ASSERT_EQ(0, join());
    }
    PGconn* holder = PQconnectdb(station.Path().c_str());
    PQclear(PQexec(holder, "BEGIN; LOCK TABLE \"QDBTEST\".\"SZOVEG\" IN ACCESS EXCLUSIVE MODE"));
    // Let go once the join answered, or after a while, so that a join that waits for it ends.
    std::promise<void> answered;
    std::thread release([holder, done = answered.get_future()] {
      done.wait_for(std::chrono::seconds(3));
      PQclear(PQexec(holder, "ROLLBACK"));
    });
    const auto asked = std::chrono::steady_clock::now();
    const int32_t rc = join();
    const auto took = std::chrono::steady_clock::now() - asked;
    answered.set_value();
    release.join();
    PQfinish(holder);
    EXPECT_EQ(10054, rc);
    EXPECT_LT(took, std::chrono::milliseconds(2500)) << "cut at the block's lock wait, or never";
    EXPECT_EQ(0, RunningStatements());
    EXPECT_EQ(0, join()) << "once the table is free";
    FreeDbHandler(joining);
  }
}

// Inside a read snapshot the joined statement's time-out holds for it alone: a later read of the
// snapshot that waits for a table longer (another session holds it for a while) waits as any.
TEST_P(Joins, AJoinedStatementsTimeOutHoldsForItAloneInsideASnapshot) {
  if (GetParam() != Store::Server) GTEST_SKIP() << "a station file runs no statement apart from its caller";
  qeltest::EnvGuard env;
  env.Set("QELDB_JOINED_STATEMENT_MS", "300");
  int32_t reading = 0;
  ASSERT_EQ(0, Connect(station.Path(), &reading));
  ASSERT_EQ(0, BeginReadTransaction(reading));
  const std::vector<Member> names = {{kSzoveg, "SZ_NEV", -1, nullptr, {"SZ_ID"}}};
  std::vector<uint8_t> bytes;
  std::swap(conn, reading);
  EXPECT_EQ(0, Joined(names, QELDB_JOIN_AT_LEAST, Rec(kSzoveg), bytes));
  std::swap(conn, reading);
  PGconn* holder = PQconnectdb(station.Path().c_str());
  PQclear(PQexec(holder, "BEGIN; LOCK TABLE \"QDBTEST\".\"TETEL\" IN ACCESS EXCLUSIVE MODE"));
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    PQclear(PQexec(holder, "ROLLBACK"));
  });
  int32_t count = 0;
  EXPECT_EQ(0, GetCount(reading, kDb, kTetel, &count));
  release.join();
  PQfinish(holder);
  EXPECT_EQ(8, count);
  EXPECT_EQ(0, EndReadTransaction(reading));
  FreeDbHandler(reading);
}
