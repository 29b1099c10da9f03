// Every kind of list: which records, in which order (the field's order, then insertion), each
// record once, on keys, compound keys and plain fields alike.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

using Names = std::vector<std::string>;
using ListFn = int32_t (*)(int32_t, int32_t*, void**, void**, int32_t, int32_t, int32_t);

class Lists : public StoreTest {
protected:
  void SetUp() override {
    ASSERT_EQ(0, Connect(station.Path(), &conn));
    // id, name, number
    const std::vector<std::tuple<const char*, const char*, int>> rows = {
        {"1", "Öcsi", 5}, {"2", "Őrs", 3},  {"3", "Ora", 5}, {"4", "Zoli", 1},
        {"5", "ora", 9},  {"6", "Ábel", 3}, {"7", "Öcsi", 2}};
    for (const auto& [id, name, number] : rows) {
      Rec r(kSzoveg);
      r.Text("SZ_ID", id).Text("SZ_NEV", name).Int("SZ_SZAM", number);
      ASSERT_EQ(0, NewRec(conn, kDb, kSzoveg, r.Size(), r.Ref()));
    }
  }
  void TearDown() override { FreeDbHandler(conn); }

  // The ids of a list result, or the result code when it failed.
  Names Ids(int32_t table, int32_t rc, void* result, int32_t size, const std::string& idField) {
    if (rc != 0) return {"rc " + std::to_string(rc)};
    Names ids;
    const int32_t rec = Rec(table).Size();
    for (int32_t off = 0; off < size; off += rec)
      ids.push_back(FromBuffer(table, static_cast<const uint8_t*>(result) + off).Show(idField));
    FreePtr(result);
    return ids;
  }

  Names List(ListFn fn, int32_t field, std::vector<Rec> values, int32_t table = kSzoveg,
             const std::string& idField = "SZ_ID") {
    std::vector<uint8_t> bytes;
    for (const Rec& v : values) bytes.insert(bytes.end(), v.Data(), v.Data() + v.Size());
    void* in = bytes.data();
    void* out = nullptr;
    int32_t size = static_cast<int32_t>(bytes.size());
    const int32_t rc = fn(conn, &size, &in, &out, kDb, table, field);
    return Ids(table, rc, out, size, idField);
  }

  static Rec Name(const std::string& name) { return Rec(kSzoveg).Text("SZ_NEV", name); }

  int32_t conn = 0;
};

}  // namespace

QELDB_ON_BOTH_STORES(Lists);

TEST_P(Lists, EveryKindSelectsAndOrdersAsDocumented) {
  struct Case {
    const char* name;
    std::function<Names()> run;
    Names expected;
  };
  const std::vector<Case> cases = {
      {"FindList on a key, ties in insertion order", [&] { return List(FindList, 1001, {Name("Öcsi")}); }, {"1", "7"}},
      {"FindList on a plain field", [&] { return List(FindList, 1002, {Rec(kSzoveg).Int("SZ_SZAM", 3)}); }, {"2", "6"}},
      {"FindList of nothing", [&] { return List(FindList, 1001, {Name("Nincs")}); }, {"rc 10002"}},
      {"FindListOr: the field's order, each record once",
       [&] {
         return List(FindListOr, 1001, {Name("Öcsi"), Name("Zoli"), Name("Öcsi"), Name("Nincs")});
       },
       {"4", "1", "7"}},
      {"FindListOr on a plain field",
       [&] {
         return List(FindListOr, 1002, {Rec(kSzoveg).Int("SZ_SZAM", 5), Rec(kSzoveg).Int("SZ_SZAM", 1)});
       },
       {"4", "1", "3"}},
      {"FindListOr of nothing",
       [&] {
         return List(FindListOr, 1001, {Name("A"), Name("B")});
       },
       {"rc 10002"}},
      {"FindGreater is at least", [&] { return List(FindGreater, 1001, {Name("ora")}); }, {"5", "6", "2", "1", "7"}},
      {"FindGreater on a plain field, numbers in order",
       [&] { return List(FindGreater, 1002, {Rec(kSzoveg).Int("SZ_SZAM", 3)}); },
       {"2", "6", "1", "3", "5"}},
      {"FindGreater of nothing", [&] { return List(FindGreater, 1001, {Name("Ü")}); }, {"rc 10002"}},
      {"FindLess is at most", [&] { return List(FindLess, 1001, {Name("Zoli")}); }, {"3", "4"}},
      {"FindLess of nothing", [&] { return List(FindLess, 1001, {Name("A")}); }, {"rc 10002"}},
      {"FindBetween is inclusive",
       [&] {
         Rec lo = Name("Zoli"), hi = Name("Őrs");
         void* out = nullptr;
         int32_t size = lo.Size();
         const int32_t rc = FindBetween(conn, kDb, kSzoveg, lo.Data(), hi.Data(), &out, 1001, &size);
         return Ids(kSzoveg, rc, out, size, "SZ_ID");
       },
       {"4", "5", "6", "2"}},
      {"GetAllRec in insertion order",
       [&] {
         void* out = nullptr;
         int32_t size = 0;
         const int32_t rc = GetAllRec(conn, kDb, kSzoveg, &size, &out);
         return Ids(kSzoveg, rc, out, size, "SZ_ID");
       },
       {"1", "2", "3", "4", "5", "6", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, c.run());
  }
}

TEST_P(Lists, CompoundKeysCompareMemberByMember) {
  const std::vector<std::pair<int, std::string>> rows = {{2, "b"}, {1, "z"}, {2, "a"}, {10, "a"}, {2, "a"}};
  for (size_t i = 0; i < rows.size(); ++i) {
    Rec r(kTetel);
    r.Int("T_CSOP", rows[i].first).Text("T_NEV", rows[i].second).Int("T_MENNY", int64_t(i));
    ASSERT_EQ(0, NewRec(conn, kDb, kTetel, r.Size(), r.Ref()));
  }
  auto pair = [](int csop, const std::string& nev) { return Rec(kTetel).Int("T_CSOP", csop).Text("T_NEV", nev); };
  EXPECT_EQ((Names{"2", "4"}), List(FindList, 3002, {pair(2, "a")}, kTetel, "T_MENNY"));
  EXPECT_EQ((Names{"2", "4", "0", "3"}), List(FindGreater, 3002, {pair(2, "a")}, kTetel, "T_MENNY"));
  EXPECT_EQ((Names{"1", "2", "4"}), List(FindLess, 3002, {pair(2, "a")}, kTetel, "T_MENNY"));
  EXPECT_EQ((Names{"1", "0", "3"}),
            List(FindListOr, 3002, {pair(10, "a"), pair(1, "z"), pair(2, "b")}, kTetel, "T_MENNY"));
}

#ifdef QELDB_FAILURE_SWITCH
// The read switch of test builds: only the nth record read from then on answers the code, and
// 0 switches it off; writes are not counted.
TEST_P(Lists, TheReadSwitchFailsOnlyTheNthRead) {
  ASSERT_EQ(0, QelDbFailNthRead(conn, 2, 10054));
  EXPECT_EQ(Names({"1", "7"}), List(FindList, 1001, {Name("Öcsi")}));
  Rec extra(kSzoveg);
  extra.Text("SZ_ID", "8").Text("SZ_NEV", "Béla").Int("SZ_SZAM", 4);
  ASSERT_EQ(0, NewRec(conn, kDb, kSzoveg, extra.Size(), extra.Ref()));
  Rec key = Rec(kSzoveg).Text("SZ_ID", "8");
  EXPECT_EQ(10054, FindRec(conn, kDb, kSzoveg, key.Size(), key.Ref()));
  EXPECT_EQ(0, FindRec(conn, kDb, kSzoveg, key.Size(), key.Ref()));
  ASSERT_EQ(0, QelDbFailNthRead(conn, 1, 10054));
  ASSERT_EQ(0, QelDbFailNthRead(conn, 0, 0));
  EXPECT_EQ(Names({"2", "6"}), List(FindList, 1002, {Rec(kSzoveg).Int("SZ_SZAM", 3)}));
  EXPECT_NE(0, QelDbFailNthRead(conn, 1, 0));
}
#endif

// Many values at once: the store may walk the key instead of seeking each value, and must still
// give exactly the rows of those values in the key's order (texts in code-page order), each
// once, across dense runs, long gaps of rows not asked for, values before the first and after
// the last row, values without rows, and values handed unsorted and twice.
TEST_P(Lists, FindListOrOfManyValuesGivesTheRowsOfExactlyThoseValuesInKeyOrder) {
  const std::vector<std::string> names = {"a", "Ábel", "z", "Öcsi", "b"};
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  for (int i = 0; i < 600; ++i) {
    Rec r(kTetel);
    r.Int("T_CSOP", (i * 37) % 200).Text("T_NEV", names[static_cast<size_t>(i) % names.size()]).Int("T_MENNY", i);
    ASSERT_EQ(0, NewRec(conn, kDb, kTetel, r.Size(), r.Ref()));
  }
  ASSERT_EQ(0, EndTransaction(conn, 1));
  using Key = std::pair<int, std::string>;
  auto pair = [](const Key& k) { return Rec(kTetel).Int("T_CSOP", k.first).Text("T_NEV", k.second); };
  // Every row in the key's order, by the store's own walk from below the least key.
  void* all = nullptr;
  Rec lowest = pair({-1, ""});
  void* in = lowest.Data();
  int32_t size = lowest.Size();
  ASSERT_EQ(0, FindGreater(conn, &size, &in, &all, kDb, kTetel, 3002));
  std::vector<std::pair<Key, std::string>> ordered;
  for (int32_t off = 0; off < size; off += lowest.Size()) {
    const Rec row = FromBuffer(kTetel, static_cast<const uint8_t*>(all) + off);
    ordered.push_back({{std::stoi(row.Show("T_CSOP")), row.Show("T_NEV")}, row.Show("T_MENNY")});
  }
  FreePtr(all);
  ASSERT_EQ(600u, ordered.size());

  std::vector<Key> dense, sparse, outside, shuffled;
  for (int g = 0; g < 200; ++g) dense.push_back({g, "Ábel"});
  for (int g : {0, 25, 50, 75, 100, 125, 150, 175, 199}) sparse.push_back({g, names[static_cast<size_t>(g) % 5]});
  outside = {{-5, "a"},  {3, "nincs"}, {7, "Ábel"}, {8, "Ábel"}, {9, "A"},
             {120, "z"}, {198, "z"},   {199, "zz"}, {500, "a"}};
  for (int g = 60; g > 20; --g) shuffled.push_back({g, g % 2 ? "Öcsi" : "b"});
  shuffled.push_back({40, "b"});
  shuffled.push_back({41, "Öcsi"});
  for (const auto& [name, values] : std::vector<std::pair<const char*, std::vector<Key>>>{
           {"dense", dense}, {"sparse", sparse}, {"outside the rows", outside}, {"unsorted, twice", shuffled}}) {
    SCOPED_TRACE(name);
    Names expected;
    for (const auto& [key, id] : ordered)
      if (std::find(values.begin(), values.end(), key) != values.end()) expected.push_back(id);
    std::vector<Rec> recs;
    for (const Key& k : values) recs.push_back(pair(k));
    EXPECT_EQ(expected, List(FindListOr, 3002, recs, kTetel, "T_MENNY"));
  }
}

// A list of some hundred kilobytes may be written into the block an earlier list left when it
// was freed: each record must hold its own row to the byte, whatever the block held before (long
// texts before short ones), and a list larger than that block must come whole as well.
TEST_P(Lists, AListInABlockGivenBackHoldsItsOwnRowsToTheByte) {
  const std::string longStreet(80, 'x');
  auto street = [&](char range, int i) { return range == 'A' ? longStreet : "Fő út " + std::to_string(i); };
  auto id = [](char range, int i) { return std::string(1, range) + std::to_string(10000 + i); };
  const int counts[] = {1000, 600};
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  for (const char range : {'A', 'B'})
    for (int i = 0; i < counts[range - 'A']; ++i) {
      Rec r(kCimtab);
      r.Text("C_ID", id(range, i)).Text("C_KOZTER", street(range, i)).Int("C_SZAM", i);
      ASSERT_EQ(0, NewRec(conn, kDb, kCimtab, r.Size(), r.Ref()));
    }
  ASSERT_EQ(0, EndTransaction(conn, 1));
  const int32_t key = FieldNo(kCimtab, "C_ID");
  for (const char range : {'A', 'B', 'A', 'B'}) {
    SCOPED_TRACE(std::string("range ") + range);
    const int n = counts[range - 'A'];
    Rec lower(kCimtab), upper(kCimtab);
    lower.Text("C_ID", id(range, 0));
    upper.Text("C_ID", id(range, n - 1));
    void* out = nullptr;
    int32_t size = lower.Size();
    ASSERT_EQ(0, FindBetween(conn, kDb, kCimtab, lower.Data(), upper.Data(), &out, key, &size));
    ASSERT_EQ(n * lower.Size(), size);
    int wrong = 0;
    for (int i = 0; i < n; ++i) {
      Rec expected(kCimtab);
      expected.Text("C_ID", id(range, i)).Text("C_KOZTER", street(range, i)).Int("C_SZAM", i);
      const auto* at = static_cast<const uint8_t*>(out) + static_cast<size_t>(i) * static_cast<size_t>(lower.Size());
      if (!std::equal(at, at + lower.Size(), expected.Data()) && wrong++ == 0) ADD_FAILURE() << "record " << i;
    }
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(0, FreePtr(out));
  }
}
