// Order of steps and finds by each kind of key, the position as a record, and which record a
// modify or delete addresses.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

// Checks through the library's C calls how a connection moves among the records of a table, on
// both kinds of store. A test writes rows with Add or AddName, picks an order with DefineKey, then
// compares whole walks or single finds with the order worked out by hand. The key and the position
// belong to the connection, so most tests run on the one that SetUp opens, and those that need a
// connection without a position open a new one. Records the library hands back in a buffer are
// released with FreePtr; finds and writes answer in the caller's own Rec instead.
class Navigation : public StoreTest {
protected:
  void SetUp() override { ASSERT_EQ(0, Connect(station.Path(), &conn)); }
  void TearDown() override { FreeDbHandler(conn); }

  // Takes the Rec by value, so the image NewRec writes back through Ref lands in this copy. A
  // failed ASSERT returns from this helper alone; the test that called it runs on.
  void Add(Rec r, int32_t table) { ASSERT_EQ(0, NewRec(conn, kDb, table, r.Size(), r.Ref())); }
  void AddName(const std::string& id, const std::string& name) {
    Add(Rec(kSzoveg).Text("SZ_ID", id).Text("SZ_NEV", name), kSzoveg);
  }

  // Steps with `first` then `step` until 10002 and names each record by `field`.
  std::vector<std::string> Walk(int32_t table, int32_t (*first)(int32_t, int32_t, int32_t, int32_t, void**),
                                int32_t (*step)(int32_t, int32_t, int32_t, int32_t, void**), const std::string& field) {
    // Any non-zero code ends the loop, not just 10002, so a failing step shows up as a list that
    // is too short.
    std::vector<std::string> seen;
    const int32_t size = Rec(table).Size();
    void* buf = nullptr;
    for (int32_t rc = first(conn, kDb, table, size, &buf); rc == 0; rc = step(conn, kDb, table, size, &buf)) {
      const Rec r = FromBuffer(table, buf);
      // The record is still used after its buffer is released, which works because FromBuffer
      // yields a Rec with bytes of its own. The step that follows sets buf anew.
      FreePtr(buf);
      // Show also turns numeric fields into text, so walks over N_ID, T_MENNY and SZ_ID can all be
      // compared with a list of strings.
      seen.push_back(r.Show(field));
    }
    return seen;
  }

  // Reads the record under the position without moving it. The answer "-" covers any refusal,
  // above all a position whose record was deleted; no test uses "-" as an id.
  std::string Current(int32_t table, const std::string& field) {
    void* buf = nullptr;
    if (ReadCurrentRec(conn, kDb, table, Rec(table).Size(), &buf) != 0) return "-";
    const Rec r = FromBuffer(table, buf);
    FreePtr(buf);
    return r.Text(field);
  }

  // TearDown runs even if the ASSERT in SetUp fails, so this needs a defined value from the start.
  int32_t conn = 0;
};

using Names = std::vector<std::string>;

}  // namespace

QELDB_ON_BOTH_STORES(Navigation);

TEST_P(Navigation, StepsFollowEachFieldTypesOrder) {
  // The raw values are built with an explicit length of 3, since they hold zero bytes at which a
  // plain literal would end.
  struct Row {
    int id, rovid, urovid;
    int64_t uhosszu, cim;
    double valos, dupla;
    const char* jel;
    std::string nyers;
  };
  // Inserted as 2, 4, 1, 3 so that insertion order differs from every key's order.
  const std::vector<Row> rows = {
      {2, 3, 1, 2, 4000000000, 0.5, -1e300, "á", std::string("\xFF\0\0", 3)},
      {4, 32767, 0, 2147483648, 5, -100, 0, "z", std::string("\0\0\xFF", 3)},
      {1, -5, 65535, 4294967295, 7, -1.5, 2.25, "b", std::string("\0\1\2", 3)},
      {3, -32768, 300, 1, 0, 100, 1e-9, "B", std::string("\x80\0\0", 3)},
  };
  for (const Row& w : rows)
    Add(Rec(kSzamok)
            .Int("N_ID", w.id)
            .Int("N_ROVID", w.rovid)
            .Int("N_UROVID", w.urovid)
            .Int("N_UHOSSZU", w.uhosszu)
            .Int("N_CIM", w.cim)
            .Real("N_VALOS", w.valos)
            .Real("N_DUPLA", w.dupla)
            .Text("N_JEL", w.jel)
            .Raw("N_NYERS", w.nyers),
        kSzamok);
  struct Case {
    const char* key;
    int32_t field;
    Names order;
  };
  // The values are chosen so that a wrong reading of a type changes the order. N_UROVID holds
  // 65535, 1, 300 and 0 for ids 1 to 4, giving 4, 2, 3, 1; read as signed 16-bit, 65535 would be
  // -1 and id 1 would come first. Raw values 00 00 FF and 00 01 02 differ only behind a zero byte,
  // so a comparison that stopped there would see a tie.
  const std::vector<Case> cases = {
      {"no key: insertion order", 1, {"2", "4", "1", "3"}},
      {"l", 2000, {"1", "2", "3", "4"}},
      {"s signed", 2001, {"3", "1", "2", "4"}},
      {"s unsigned", 2002, {"4", "2", "3", "1"}},
      {"l unsigned", 2003, {"3", "2", "4", "1"}},
      {"d", 2004, {"3", "4", "1", "2"}},
      {"f", 2005, {"4", "1", "2", "3"}},
      {"F", 2006, {"2", "4", "3", "1"}},
      {"c 1 by its byte", 2007, {"3", "1", "4", "2"}},
      {"raw bytes", 2008, {"4", "1", "3", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_EQ(0, DefineKey(conn, kDb, kSzamok, c.field));
    EXPECT_EQ(c.order, Walk(kSzamok, FirstRec, NextRec, "N_ID"));
    // Backwards has to be the exact mirror, which also shows that no record is skipped or met
    // twice in either direction.
    EXPECT_EQ(Names(c.order.rbegin(), c.order.rend()), Walk(kSzamok, LastRec, PrevRec, "N_ID"));
  }
  // Values come back exactly as written.
  Rec probe(kSzamok);
  probe.Int("N_ID", 1);
  // The loop left the raw field as the key, and FindRec searches by the current key. Without this
  // line it would look for the probe's empty N_NYERS instead of N_ID 1.
  DefineKey(conn, kDb, kSzamok, 2000);
  ASSERT_EQ(0, FindRec(conn, kDb, kSzamok, probe.Size(), probe.Ref()));
  // The largest unsigned 32-bit value; sign extension on the way back would turn it into -1.
  EXPECT_EQ(4294967295, probe.Int("N_UHOSSZU"));
  EXPECT_EQ(65535, probe.Int("N_UROVID"));
  EXPECT_EQ(-1.5, probe.Real("N_VALOS"));
  EXPECT_EQ(std::string("\0\1\2", 3), probe.Raw("N_NYERS"));
}

// NaN compares false with every number and with itself, so plain comparisons give it no place in
// an order, and a step built on them could miss records or stop early. The rule checked here puts
// all NaN values behind +infinity, as equals in insertion order.
TEST_P(Navigation, NotANumberKeysOrderAfterEveryNumberAndAreReachedBothWays) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  // Four NaN among five numbers, -0.0 and +0.0 among them.
  const std::vector<std::pair<int, double>> rows = {{1, nan}, {2, 1.5}, {3, nan}, {4, -inf}, {5, -0.0},
                                                    {6, inf}, {7, nan}, {8, 0.0}, {9, nan}};
  for (const auto& [id, value] : rows)
    Add(Rec(kSzamok).Int("N_ID", id).Real("N_DUPLA", value).Real("N_VALOS", value), kSzamok);
  for (const int32_t field : {2005, 2006}) {
    SCOPED_TRACE(field);
    ASSERT_EQ(0, DefineKey(conn, kDb, kSzamok, field));
    // -infinity (4), the two zeros (5, 8), 1.5 (2), +infinity (6), then the NaN rows 1, 3, 7, 9 as
    // inserted.
    const Names forwards = {"4", "5", "8", "2", "6", "1", "3", "7", "9"};
    EXPECT_EQ(forwards, Walk(kSzamok, FirstRec, NextRec, "N_ID"));
    EXPECT_EQ(Names(forwards.rbegin(), forwards.rend()), Walk(kSzamok, LastRec, PrevRec, "N_ID"));
  }
  // A NaN key value is found like any other, and its records step among themselves.
  Rec probe(kSzamok);
  // Only N_DUPLA is filled in, because the last round of the loop left 2006, the key on that
  // field, in force.
  probe.Real("N_DUPLA", nan);
  ASSERT_EQ(0, FindRec(conn, kDb, kSzamok, probe.Size(), probe.Ref()));
  EXPECT_EQ(1, probe.Int("N_ID"));
  void* buf = nullptr;
  // Each find overwrites the probe with the record found, whose N_DUPLA is again NaN, so the same
  // probe serves as the search value for the next call.
  ASSERT_EQ(0, FindRecNext(conn, kDb, kSzamok, probe.Size(), probe.Ref()));
  EXPECT_EQ(3, probe.Int("N_ID"));
  ASSERT_EQ(0, NextRec(conn, kDb, kSzamok, probe.Size(), &buf));
  EXPECT_EQ(7, FromBuffer(kSzamok, buf).Int("N_ID"));
  FreePtr(buf);
  // Lists see them too.
  int32_t size = probe.Size();
  void* list = nullptr;
  void* value = probe.Data();
  // The size goes in as the length of one record and comes back as the length of the whole list in
  // bytes: four NaN rows make four records. The key is passed in the call, and the list is the
  // caller's to release.
  ASSERT_EQ(0, FindList(conn, &size, &value, &list, kDb, kSzamok, 2006));
  EXPECT_EQ(4 * probe.Size(), size);
  FreePtr(list);
}

TEST_P(Navigation, TheCopyHandedBackEqualsTheRecordReadBack) {
  // A NaN with a payload of its own, negative zero, and ordinary values.
  double payloadNan = 0;
  // An IEEE 754 quiet NaN with 0x123 in its low fraction bits. It is copied in as bits, so the
  // test can tell whether exactly this NaN comes back and not just some NaN.
  const uint64_t bits = 0x7FF8000000000123ull;
  std::memcpy(&payloadNan, &bits, sizeof bits);
  for (const auto& [id, value] : std::vector<std::pair<int, double>>{{1, -0.0}, {2, payloadNan}, {3, -2.5}}) {
    SCOPED_TRACE(id);
    Rec written = Rec(kSzamok).Int("N_ID", id).Real("N_DUPLA", value).Real("N_VALOS", value);
    // NewRec replaces the contents of `written` with the image it stored; that image is what the
    // later read is held against.
    ASSERT_EQ(0, NewRec(conn, kDb, kSzamok, written.Size(), written.Ref()));
    Rec read(kSzamok);
    read.Int("N_ID", id);
    ASSERT_EQ(0, DefineKey(conn, kDb, kSzamok, 2000));
    ASSERT_EQ(0, FindRec(conn, kDb, kSzamok, read.Size(), read.Ref()));
    // Compared as bytes because == would take -0.0 for 0.0 and would find a NaN unequal to itself.
    EXPECT_EQ(0, std::memcmp(written.Data(), read.Data(), static_cast<size_t>(read.Size())));
  }
}

TEST_P(Navigation, TextKeysOrderByWindows1250BytesAndTiesByInsertion) {
  for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
           {"1", "Öcsi"}, {"2", "Őrs"}, {"3", "Ora"}, {"4", "Zoli"}, {"5", "ora"}, {"6", "Ábel"}, {"7", "Öcsi"}})
    AddName(id, name);
  ASSERT_EQ(0, DefineKey(conn, kDb, kSzoveg, 1001));
  // The first bytes are O 4F, Z 5A, o 6F, Á C1, Ő D5, Ö D6. By Unicode number Ő (U+0150) would
  // come after Ö (U+00D6), so 2 before 1 shows that the code page decides. The two "Öcsi" rows, 1
  // and 7, keep their insertion order.
  EXPECT_EQ((Names{"3", "4", "5", "6", "2", "1", "7"}), Walk(kSzoveg, FirstRec, NextRec, "SZ_ID"));
  EXPECT_EQ((Names{"7", "1", "2", "6", "5", "4", "3"}), Walk(kSzoveg, LastRec, PrevRec, "SZ_ID"));
}

// Every byte of the code page, the five it leaves undefined too, orders by its number, also
// where the store keeps the text as UTF-8 and orders through a key expression.
TEST_P(Navigation, EveryByteOfTheCodePageOrdersByItsNumber) {
  for (int i = 0; i < 255; ++i) {
    // 97 and 255 share no factor, so i from 0 to 254 yields each value from 1 to 255 exactly once:
    // 1, 98, 195, 37 and so on. Zero is left out because it ends a text.
    const int b = 1 + (i * 97) % 255;  // scattered, so insertion order tells nothing
    AddName(std::to_string(b), std::string("x") + static_cast<char>(b) + "y");
  }
  // The bare "x" is a prefix of all the other names and must come before them, even before the one
  // whose next byte is 1.
  AddName("0", "x");
  ASSERT_EQ(0, DefineKey(conn, kDb, kSzoveg, 1001));
  Names expected{"0"};
  for (int b = 1; b < 256; ++b) expected.push_back(std::to_string(b));
  EXPECT_EQ(expected, Walk(kSzoveg, FirstRec, NextRec, "SZ_ID"));
  Rec probe(kSzoveg);
  // The y also ends the hex escape, as it is no hex digit. The id expected below is 129, which is
  // 0x81.
  probe.Text("SZ_NEV", "x\x81y");
  ASSERT_EQ(0, FindRec(conn, kDb, kSzoveg, probe.Size(), probe.Ref())) << "an undefined byte is found by its value";
  EXPECT_EQ("129", probe.Text("SZ_ID"));
}

TEST_P(Navigation, CompoundKeysOrderMemberByMember) {
  const std::vector<std::pair<int, std::string>> rows = {{2, "b"}, {1, "z"}, {2, "a"}, {1, "z"}, {10, "a"}, {-1, "x"}};
  // T_MENNY holds the row's index, so the expected lists name rows even where the key values are
  // equal.
  for (size_t i = 0; i < rows.size(); ++i)
    Add(Rec(kTetel).Int("T_CSOP", rows[i].first).Text("T_NEV", rows[i].second).Int("T_MENNY", int64_t(i)), kTetel);
  ASSERT_EQ(0, DefineKey(conn, kDb, kTetel, 3002));
  // The number decides first: -1 (5), then 1 (1 and 3, equal in both members, by insertion), 2
  // with "a" (2) before 2 with "b" (0), and 10 last. Compared as text, 10 would come before 2.
  EXPECT_EQ((Names{"5", "1", "3", "2", "0", "4"}), Walk(kTetel, FirstRec, NextRec, "T_MENNY"));
  EXPECT_EQ((Names{"4", "0", "2", "3", "1", "5"}), Walk(kTetel, LastRec, PrevRec, "T_MENNY"));
}

TEST_P(Navigation, ThePositionIsARecordAndSurvivesAKeyChange) {
  for (const auto& [id, name] :
       std::vector<std::pair<std::string, std::string>>{{"A", "Zoli"}, {"B", "Anna"}, {"C", "Mari"}, {"D", "Bea"}})
    AddName(id, name);
  Rec probe(kSzoveg);
  probe.Text("SZ_ID", "C");
  ASSERT_EQ(0, FindRec(conn, kDb, kSzoveg, probe.Size(), probe.Ref()));  // no key: the primary key
  EXPECT_EQ("Mari", probe.Text("SZ_NEV"));
  ASSERT_EQ(0, DefineKey(conn, kDb, kSzoveg, 1001));
  EXPECT_EQ("C", Current(kSzoveg, "SZ_ID"));
  // By name: Anna, Bea, Mari, Zoli; from Mari on.
  EXPECT_EQ((Names{"A"}), [&] {
    Names seen;
    void* buf = nullptr;
    // Starts from the position, not from FirstRec. The step past the end fails and leaves the
    // position on the last record, which the checks below count on.
    while (NextRec(conn, kDb, kSzoveg, probe.Size(), &buf) == 0) {
      seen.push_back(FromBuffer(kSzoveg, buf).Text("SZ_ID"));
      FreePtr(buf);
    }
    return seen;
  }());
  // A failed find leaves the position (on Zoli) and the caller's copy as they were.
  Rec missing(kSzoveg);
  // The id "Q" belongs to no record, so the byte comparison would reveal a failed find that wrote
  // into the copy.
  missing.Text("SZ_NEV", "Nincs").Text("SZ_ID", "Q");
  const std::vector<uint8_t> before = missing.Bytes();
  EXPECT_EQ(10002, FindRec(conn, kDb, kSzoveg, missing.Size(), missing.Ref()));
  EXPECT_EQ(before, missing.Bytes());
  EXPECT_EQ("A", Current(kSzoveg, "SZ_ID"));
  // Back to insertion order, still on the same record.
  ASSERT_EQ(0, DefineKey(conn, kDb, kSzoveg, 1));
  EXPECT_EQ((Names{"A", "B", "C", "D"}), Walk(kSzoveg, FirstRec, NextRec, "SZ_ID"));
}

TEST_P(Navigation, StepsStartAtTheEndsWithoutAPosition) {
  AddName("A", "Anna");
  AddName("B", "Bea");
  int32_t other = 0;
  ASSERT_EQ(0, Connect(station.Path(), &other));
  void* buf = nullptr;
  const int32_t size = Rec(kSzoveg).Size();
  ASSERT_EQ(0, PrevRec(other, kDb, kSzoveg, size, &buf));
  EXPECT_EQ("B", FromBuffer(kSzoveg, buf).Text("SZ_ID"));
  FreePtr(buf);
  FreeDbHandler(other);
  // The step back gave the old connection a position on B, so the step forward needs another new
  // connection to start from nothing.
  ASSERT_EQ(0, Connect(station.Path(), &other));
  ASSERT_EQ(0, NextRec(other, kDb, kSzoveg, size, &buf));
  EXPECT_EQ("A", FromBuffer(kSzoveg, buf).Text("SZ_ID"));
  FreePtr(buf);
  FreeDbHandler(other);
}

TEST_P(Navigation, FindNextAndPrevWalkTheRecordsOfOneValue) {
  for (const auto& [id, name] :
       std::vector<std::pair<std::string, std::string>>{{"1", "Öcsi"}, {"2", "Anna"}, {"3", "Öcsi"}, {"4", "Öcsi"}})
    AddName(id, name);
  ASSERT_EQ(0, DefineKey(conn, kDb, kSzoveg, 1001));
  Rec r(kSzoveg);
  r.Text("SZ_NEV", "Öcsi");
  ASSERT_EQ(0, FindRec(conn, kDb, kSzoveg, r.Size(), r.Ref()));
  EXPECT_EQ("1", r.Text("SZ_ID"));
  ASSERT_EQ(0, FindRecNext(conn, kDb, kSzoveg, r.Size(), r.Ref()));
  EXPECT_EQ("3", r.Text("SZ_ID"));
  ASSERT_EQ(0, FindRecNext(conn, kDb, kSzoveg, r.Size(), r.Ref()));
  EXPECT_EQ("4", r.Text("SZ_ID"));
  // A failed step keeps the position on 4, so the step back that follows arrives at 3.
  EXPECT_EQ(10002, FindRecNext(conn, kDb, kSzoveg, r.Size(), r.Ref()));
  ASSERT_EQ(0, FindRecPrev(conn, kDb, kSzoveg, r.Size(), r.Ref()));
  EXPECT_EQ("3", r.Text("SZ_ID"));
  // From a record of a smaller value every record of the value lies ahead, none behind.
  Rec anna(kSzoveg);
  anna.Text("SZ_NEV", "Anna");
  ASSERT_EQ(0, FindRec(conn, kDb, kSzoveg, anna.Size(), anna.Ref()));
  // The value sought comes from the record passed in, not from the position. From Anna, whose name
  // sorts before "Öcsi", nothing of that value lies behind, and the position stays on Anna for the
  // next call.
  EXPECT_EQ(10002, FindRecPrev(conn, kDb, kSzoveg, r.Size(), r.Ref()));
  ASSERT_EQ(0, FindRecNext(conn, kDb, kSzoveg, r.Size(), r.Ref()));
  EXPECT_EQ("1", r.Text("SZ_ID"));
  ASSERT_EQ(0, FindRecPrev(conn, kDb, kSzoveg, anna.Size(), anna.Ref()));
  EXPECT_EQ("2", anna.Text("SZ_ID"));
}

// With a key in force, the positioned record is written if its key value equals the copy's,
// otherwise the first record with that value. Without a key the position alone counts, and the
// copy's contents do not help to find a record. For example, positioned on 2 (Anna) with a copy
// named "Öcsi", the write goes to 1, not to 3.
TEST_P(Navigation, ModifyAndDeleteAddressTheRecordTheRuleNames) {
  struct Case {
    const char* name;
    int32_t key;
    const char* positionOn;  // SZ_ID found before the write, or nullptr for none
    const char* copyName;
    const char* copyId;
    int32_t expected;
    const char* target;  // SZ_ID of the record written
  };
  // Records: 1 Öcsi, 2 Anna, 3 Öcsi.
  const std::vector<Case> cases = {
      {"key: the position when its value is the copy's", 1001, "3", "Öcsi", "3", 0, "3"},
      {"key: else the first record of the value", 1001, "2", "Öcsi", "8", 0, "1"},
      {"key: no position, the first record of the value", 1001, nullptr, "Öcsi", "8", 0, "1"},
      {"key: no record of the value", 1001, "1", "Nincs", "1", 10002, nullptr},
      {"no key: the positioned record", 1, "2", "Más", "9", 0, "2"},
      {"no key and no position", 1, nullptr, "Öcsi", "1", 10002, nullptr},
  };
  for (const bool deleting : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(deleting ? "DelRec, " : "ModRec, ") + c.name);
      TempStation fresh;
      int32_t k = 0;
      ASSERT_EQ(0, Connect(fresh.Path(), &k));
      for (const auto& [id, name] :
           std::vector<std::pair<std::string, std::string>>{{"1", "Öcsi"}, {"2", "Anna"}, {"3", "Öcsi"}}) {
        Rec r(kSzoveg);
        r.Text("SZ_ID", id).Text("SZ_NEV", name);
        ASSERT_EQ(0, NewRec(k, kDb, kSzoveg, r.Size(), r.Ref()));
      }
      FreeDbHandler(k);
      // Connecting again drops any position the inserts may have left, as the cases with a null
      // positionOn require.
      ASSERT_EQ(0, Connect(fresh.Path(), &k));
      if (c.positionOn) {
        Rec p(kSzoveg);
        p.Text("SZ_ID", c.positionOn);
        // Has to run before DefineKey, while finds still go by the primary key; under key 1001 it
        // would search for an empty name.
        ASSERT_EQ(0, FindRec(k, kDb, kSzoveg, p.Size(), p.Ref()));
      }
      ASSERT_EQ(0, DefineKey(k, kDb, kSzoveg, c.key));
      Rec copy(kSzoveg);
      // The number 99 marks the copy, since none of the three inserted records carries it.
      copy.Text("SZ_ID", c.copyId).Text("SZ_NEV", c.copyName).Int("SZ_SZAM", 99);
      const int32_t rc = deleting ? DelRec(k, kDb, kSzoveg, copy.Size(), copy.Ref())
                                  : ModRec(k, kDb, kSzoveg, copy.Size(), copy.Ref());
      EXPECT_EQ(c.expected, rc);
      // Which records are left, and which one carries the copy's number.
      ASSERT_EQ(0, DefineKey(k, kDb, kSzoveg, 1));
      Names ids, marked;
      void* buf = nullptr;
      for (int32_t s = FirstRec(k, kDb, kSzoveg, copy.Size(), &buf); s == 0;
           s = NextRec(k, kDb, kSzoveg, copy.Size(), &buf)) {
        const Rec r = FromBuffer(kSzoveg, buf);
        FreePtr(buf);
        ids.push_back(r.Text("SZ_ID"));
        if (r.Int("SZ_SZAM") == 99) marked.push_back(r.Text("SZ_NEV"));
      }
      if (c.target == nullptr) {
        EXPECT_EQ((Names{"1", "2", "3"}), ids);
      } else if (deleting) {
        Names left = {"1", "2", "3"};
        std::erase(left, std::string(c.target));
        EXPECT_EQ(left, ids);
      } else {
        // Exactly one record may carry the mark, so a modify that spread to the other "Öcsi" fails
        // here.
        EXPECT_EQ((Names{c.copyName}), marked);
        // A modify replaces the id too but keeps the record's place in insertion order. With copy
        // id "8" and target 1 the ids become 8, 2, 3, so "8" must be at index 0. An id that is
        // absent gives index 3, which matches no target.
        EXPECT_EQ(std::find(ids.begin(), ids.end(), std::string(c.copyId)) - ids.begin(),
                  std::string(c.target) == "1"   ? 0
                  : std::string(c.target) == "2" ? 1
                                                 : 2);
      }
      FreeDbHandler(k);
    }
  }
}

TEST_P(Navigation, WritesAnswerTheStoredImage) {
  Rec r(kSzoveg);
  // SZ_NEV keeps these bytes as its value, a text that fills its field with no zero to end it.
  r.Bytes().assign(r.Bytes().size(), 'x');  // no terminator anywhere, junk behind it
  r.Text("SZ_ID", std::string("AB\0junk", 7)).Int("SZ_SZAM", 5);
  ASSERT_EQ(0, NewRec(conn, kDb, kSzoveg, r.Size(), r.Ref()));
  Rec expected(kSzoveg);
  expected.Text("SZ_ID", "AB").Text("SZ_NEV", std::string(20, 'x')).Int("SZ_SZAM", 5);
  EXPECT_EQ(expected.Bytes(), r.Bytes());  // text cut at 20 bytes, tails zeroed

  Rec same(kEgyedi), twin(kEgyedi);
  same.Text("E_ID", "1").Int("E_A", 7).Text("E_B", "x");
  twin.Text("E_ID", "2").Int("E_A", 7).Text("E_B", "x");
  ASSERT_EQ(0, NewRec(conn, kDb, kEgyedi, same.Size(), same.Ref()));
  EXPECT_EQ(10005, NewRec(conn, kDb, kEgyedi, twin.Size(), twin.Ref()));  // unique compound key
  // The refused insert stored nothing, so the same E_ID can be used again; changing one member of
  // the compound key is enough to make it unique.
  twin.Text("E_B", "y");
  EXPECT_EQ(0, NewRec(conn, kDb, kEgyedi, twin.Size(), twin.Ref()));
}

TEST_P(Navigation, DeletingThePositionedRecordKeepsItsPlace) {
  for (const char* id : {"A", "B", "C"}) AddName(id, id);
  Rec r(kSzoveg);
  r.Text("SZ_ID", "B");
  ASSERT_EQ(0, FindRec(conn, kDb, kSzoveg, r.Size(), r.Ref()));
  ASSERT_EQ(0, DefineKey(conn, kDb, kSzoveg, 1000));
  ASSERT_EQ(0, DelRec(conn, kDb, kSzoveg, r.Size(), r.Ref()));
  EXPECT_EQ("-", Current(kSzoveg, "SZ_ID"));
  void* buf = nullptr;
  // The position remains as a gap between A and C, so the step goes on to C and does not start
  // over at A.
  ASSERT_EQ(0, NextRec(conn, kDb, kSzoveg, r.Size(), &buf));
  EXPECT_EQ("C", FromBuffer(kSzoveg, buf).Text("SZ_ID"));
  FreePtr(buf);
  // The place of a deleted last record never becomes a new record's.
  AddName("D", "D");
  // The temporary Rec lives until the end of the full expression, so its pointer stays valid
  // throughout the call. Afterwards the position is the place D had, behind C.
  ASSERT_EQ(0, DelRec(conn, kDb, kSzoveg, r.Size(), Rec(kSzoveg).Text("SZ_ID", "D").Ref()));
  int32_t other = 0;
  ASSERT_EQ(0, Connect(station.Path(), &other));
  Rec e(kSzoveg);
  e.Text("SZ_ID", "E");
  // Inserted through another connection, so that the insert itself cannot move the position of
  // conn. If E were given the place D had, Current would show E, and the step after it would find
  // nothing.
  ASSERT_EQ(0, NewRec(other, kDb, kSzoveg, e.Size(), e.Ref()));
  FreeDbHandler(other);
  EXPECT_EQ("-", Current(kSzoveg, "SZ_ID"));
  ASSERT_EQ(0, NextRec(conn, kDb, kSzoveg, r.Size(), &buf));
  EXPECT_EQ("E", FromBuffer(kSzoveg, buf).Text("SZ_ID"));
  FreePtr(buf);
}

TEST_P(Navigation, TextIsStoredAsUtf8AndRawFieldsAsBytes) {
  AddName("1", "Őrs és Ödön");
  Add(Rec(kSzamok).Int("N_ID", 1).Raw("N_NYERS", std::string("\0\xFF\x81", 3)).Text("N_MEGJ", "\x81\x98"), kSzamok);
  // Reads the column straight from the store with SQL, past the library's own conversion. Each
  // table holds a single row here, so no condition is needed.
  auto one = [&](const std::string& column, const std::string& table) {
    return StoreSql(station, "SELECT \"" + column + "\" FROM " + StoreTable(station, table));
  };
  // The literal is split because d is a hex digit: written in one piece, the escape would run on
  // as \x96d, too large for one byte.
  EXPECT_EQ(
      "\xC5\x90rs \xC3\xA9s \xC3\x96"
      "d\xC3\xB6n",
      one("SZ_NEV", "SZOVEG"));
  EXPECT_EQ(std::string("\0\xFF\x81", 3), one("N_NYERS", "SZAMOK"));
  // Bytes 0x81 and 0x98 become U+0081 and U+0098, two bytes each in UTF-8, so the read below can
  // turn them back into the same single bytes.
  EXPECT_EQ("\xC2\x81\xC2\x98", one("N_MEGJ", "SZAMOK"));  // undefined bytes kept
  Rec back(kSzamok);
  back.Int("N_ID", 1);
  ASSERT_EQ(0, FindRec(conn, kDb, kSzamok, back.Size(), back.Ref()));
  EXPECT_EQ("\x81\x98", back.Text("N_MEGJ"));
}
