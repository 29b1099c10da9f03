// Tables: binding by name, fields by public name and position, aliases and the name rules, the
// id counter's name, unbound tables, and the record operations against a station.
#include "QelCliStl/RdmTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QelCliStl/DbDescMap.h"
#include "TestStation.h"
#include "UserStation.h"

using clitest::Catch;

namespace {

// The fixture holds the descriptions by value and the tables take their addresses, so tables are
// made as locals of a test and go first. GoogleTest builds a new fixture for each test, so options
// changed in one test do not reach the next.
class TableNames : public ::testing::Test {
protected:
  DbDescription q = clitest::QtestDescription();
  DbDescription alap = clitest::StationDescription("NOXKALAP");
};

TEST_F(TableNames, BindsByNameInAnyCaseAndHandsOutOneFieldObjectPerField) {
  RdmTable minta(&q, "minta");
  EXPECT_STREQ("MINTA", minta.GetName());
  // Addresses are compared, not values: callers keep RdmFld references, so both spellings must
  // lead to the same object.
  EXPECT_EQ(&minta["m_id"], &minta["M_ID"]);
  std::vector<std::string> names;
  minta.GetFieldNames(names);
  // Groups and compound keys are no fields of a table.
  EXPECT_EQ((std::vector<std::string>{"M_ID", "M_JEL", "M_NYERS", "M_ROVID", "M_EGESZ", "M_HOSSZU", "M_CIM", "M_VALOS",
                                      "M_DUPLA", "M_A", "M_B"}),
            names);
  EXPECT_EQ(11, minta.GetFieldCount());
  // The cast selects the lookup by position, which counts from 0 in the order of GetFieldNames: 1
  // is M_JEL, 10 is M_B, and 11 is the first position refused.
  EXPECT_EQ(&minta["M_JEL"], &minta[static_cast<short>(1)]);
  EXPECT_EQ(2003, Catch([&] { minta[static_cast<short>(11)]; }).code);
  EXPECT_EQ(2003, Catch([&] { minta["M_CSOPORT"]; }).code);
  EXPECT_TRUE(minta.HasName("m_egesz", true));
  EXPECT_FALSE(minta.HasName("M_KULCS", true));
}

TEST_F(TableNames, AnUnknownTableIsRefusedNamingTheDatabase) {
  const auto r = Catch([&] { RdmTable t(&q, "Nincs"); });
  EXPECT_EQ(2002, r.code);
  EXPECT_EQ((StrVector() << "QTEST"
                         << "Nincs"),
            r.args);
  EXPECT_EQ("RdmTable::RdmTable", r.function);
}

TEST_F(TableNames, TheCounterNameDoesNotDependOnTheCaseOfTheTableName) {
  RdmTable lower(&alap, "cimek");
  RdmTable upper(&alap, "CIMEK");
  EXPECT_EQ("NOXKALAP_CIMEK_NextID", lower.GetNextIdName());
  EXPECT_EQ(lower.GetNextIdName(), upper.GetNextIdName());
  // A name set by hand is taken whole: neither the database prefix nor the _NextID ending is put
  // around it.
  lower.SetNextIdName("CIMEK");
  EXPECT_EQ("CIMEK", lower.GetNextIdName());
}

TEST_F(TableNames, AnAliasReplacesTheFieldsNameEverywhere) {
  RdmTable minta(&q, "MINTA");
  RdmFld& egesz = minta["M_EGESZ"];
  EXPECT_TRUE(minta.SetAlias("szam", "m_egesz"));
  EXPECT_EQ(&egesz, &minta["SZAM"]);
  // The alias takes the place of the dictionary name, so the old name is now as unknown as a
  // misspelt one.
  EXPECT_EQ(2003, Catch([&] { minta["M_EGESZ"]; }).code);
  // Repeating the alias a field already has succeeds, and so does an alias equal to the field's
  // own name, as in the next call.
  EXPECT_TRUE(minta.SetAlias("SZAM", "M_EGESZ"));
  EXPECT_TRUE(minta.SetAlias("m_jel", "M_JEL"));

  // SZAM is already the public name of M_EGESZ. A name in use gives 2015, while a field that
  // cannot be found gives 2003.
  const auto taken = Catch([&] { minta.SetAlias("szam", "M_HOSSZU"); });
  EXPECT_EQ(2015, taken.code);
  EXPECT_EQ(StrVector("SZAM"), taken.args);
  EXPECT_EQ(2003, Catch([&] { minta.SetAlias("MASIK", "M_EGESZ"); }).code);
  // An alias is no field name: it cannot take an alias of its own.
  EXPECT_EQ(2003, Catch([&] { minta.SetAlias("MASIK", "SZAM"); }).code);
  EXPECT_EQ(&egesz, &minta["szam"]);

  // AliasByName goes from dictionary name to public name. Its flag decides whether an unknown
  // field raises 2003 or gives an empty string.
  EXPECT_EQ("SZAM", minta.AliasByName("m_egesz", true));
  EXPECT_EQ("", minta.AliasByName("nincs", false));
  EXPECT_EQ(2003, Catch([&] { minta.AliasByName("nincs", true); }).code);
  PlvMap<std::string, std::string> aliases;
  minta.GetFieldAliases(aliases);
  // The map is keyed by dictionary name, and a field without an alias maps to itself, so it has 11
  // entries although one alias is set.
  EXPECT_EQ("SZAM", aliases.GetValue("M_EGESZ"));
  EXPECT_EQ("M_ID", aliases.GetValue("M_ID"));
  EXPECT_EQ(11u, aliases.size());
}

TEST_F(TableNames, AnAliasListStopsAtItsFirstRefusal) {
  RdmTable minta(&q, "MINTA");
  // The pairs are applied in order and nothing is taken back: A1 stays, A2 raises for its unknown
  // field, and A3 is not reached.
  const auto r = Catch([&] { minta.SetAliasList({{"A1", "M_ID"}, {"A2", "NINCS"}, {"A3", "M_JEL"}}); });
  EXPECT_EQ(2003, r.code);
  EXPECT_TRUE(minta.HasName("A1", false));
  EXPECT_FALSE(minta.HasName("A3", false));
  EXPECT_TRUE(minta.SetAliasList({}));
}

TEST_F(TableNames, PositionsFollowTheByteOrderOfTheDictionaryNames) {
  RdmTable minta(&q, "MINTA");
  // GetFldPos counts in sorted order, unlike the positional operator[], which follows
  // GetFieldNames: M_A is 0 here but 9 there.
  EXPECT_EQ(0, minta.GetFldPos("m_a"));
  EXPECT_EQ(1, minta.GetFldPos("M_B"));
  minta.SetAlias("ELSO", "M_VALOS");
  // The alias ELSO would sort before M_A, yet the position stays 10, because M_VALOS is the last
  // of the 11 sorted dictionary names.
  EXPECT_EQ(10, minta.GetFldPos("elso"));
  EXPECT_EQ(2003, Catch([&] { minta.GetFldPos("M_VALOS"); }).code);
}

TEST_F(TableNames, KeyMembersComeBackAsPublicNames) {
  RdmTable minta(&q, "MINTA");
  minta.SetAlias("AZON", "M_ID");
  std::vector<std::string> members;
  minta.FieldsInKey("m_kulcs", members);
  // The members keep the order of the key, not that of the table, where M_ID comes before
  // M_HOSSZU.
  EXPECT_EQ((std::vector<std::string>{"M_HOSSZU", "AZON"}), members);
  members.clear();
  minta.FieldsInKey("azon", members);
  EXPECT_EQ(std::vector<std::string>{"AZON"}, members);
  EXPECT_TRUE(minta.IsCompoundKey("M_KULCS"));
  EXPECT_TRUE(minta.InCompoundKey("M_KULCS", "m_id"));
  EXPECT_TRUE(minta.IsUniqueIndex("azon"));
  EXPECT_FALSE(minta.IsUniqueIndex(""));
  // GetPrimaryIndex gives the dictionary name even when the field has an alias, while
  // InPrimaryIndex accepts the alias.
  EXPECT_EQ("M_ID", minta.GetPrimaryIndex());
  EXPECT_TRUE(minta.InPrimaryIndex("AZON"));
}

TEST_F(TableNames, AnUnboundTableRefusesEveryRecordOperation) {
  RdmTable unbound;
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  // The name in a case serves twice, as the trace text and as the function the error must report,
  // so it has to match the method's qualified name exactly.
  const std::vector<Case> cases = {
      {"RdmTable::Find", [&] { unbound.Find("X"); }},
      {"RdmTable::Select", [&] { unbound.Select(""); }},
      {"RdmTable::Fetch", [&] { unbound.Fetch(); }},
      {"RdmTable::Append", [&] { unbound.Append(); }},
      {"RdmTable::Size", [&] { unbound.Size(); }},
      {"RdmTable::IsEmpty", [&] { unbound.IsEmpty(); }},
      {"RdmTable::GetNextId", [&] { unbound.GetNextId(); }},
      {"RdmTable::GetDescName", [&] { unbound.GetDescName(); }},
      {"RdmTable::Locate", [&] { unbound.Locate("X", "1"); }},
      {"RdmTable::GoCursor", [&] { unbound.GoCursor("c", 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = Catch(c.call);
    EXPECT_EQ(2011, r.code);
    EXPECT_EQ(c.name, r.function);
  }
  // Looking up a field of an unbound table is answered as an unknown field, 2003, not with the
  // 2011 of the record operations.
  EXPECT_EQ(2003, Catch([&] { unbound["X"]; }).code);
  EXPECT_EQ(10038, Catch([&] { RdmTable(&q, "MINTA").WriteCache(); }).code);
}

TEST_F(TableNames, ALocateNamingNoFieldFailsBeforeTheDescriptionIsAsked) {
  RdmTable minta(&q, "MINTA");
  // M_KULCS is a compound key of this table, but Locate takes fields. The error names Locate
  // itself and carries the table and the refused name.
  const auto r = Catch([&] { minta.Locate("M_KULCS", "1"); });
  EXPECT_EQ(2003, r.code);
  EXPECT_EQ("RdmTable::Locate", r.function);
  EXPECT_EQ((StrVector() << "MINTA"
                         << "M_KULCS"),
            r.args);
}

TEST_F(TableNames, OptionsBelongToTheDescriptionsTable) {
  RdmTable minta(&q, "MINTA");
  RdmTable again(&q, "minta");
  EXPECT_TRUE(minta.GetTableOptions().Has(rtoClearOnFailedFind));
  minta.DelTableOption(rtoClearOnFailedFind);
  EXPECT_FALSE(again.GetTableOptions().Has(rtoClearOnFailedFind));
  again.AddTableOption(rtoPrimaryKeyWrite);
  minta.SetTableOptions(again.GetTableOptions());
  // The set is compared as a whole: with rtoClearOnFailedFind removed through one object and
  // rtoPrimaryKeyWrite added through the other, nothing else may be left.
  EXPECT_EQ(RdmTableOptions{rtoPrimaryKeyWrite}, minta.GetTableOptions());
}

// Record operations against a station.
class TableRecords : public ::testing::Test {
protected:
  // The tests count rows and list ids exactly, so rows left from an earlier run would break them.
  // A derived fixture with its own SetUp has to call this one.
  void SetUp() override { dolgozo.TruncateTable(); }

  // Clearing first keeps values of the previous record out of the new row. The fields are
  // addressed by dictionary name, so this must run before DOL_ID gets an alias.
  void Add(const std::string& id, const std::string& name) {
    dolgozo.ClearRecBuffer();
    dolgozo["DOL_ID"] = id;
    dolgozo["DOL_NEV"] = name;
    dolgozo.Append();
  }
  std::string Ids() {
    std::string out;
    // The step puts the position before the first row, so that the Fetch loop lists the whole
    // selection even when Ids is called twice in a row.
    dolgozo.Step(5);
    // Once DOL_ID has the alias AZON, a lookup by its dictionary name would raise 2003.
    const char* id = dolgozo.HasName("AZON", false) ? "AZON" : "DOL_ID";
    while (dolgozo.Fetch()) out += (out.empty() ? "" : " ") + static_cast<std::string>(dolgozo[id]);
    return out;
  }

  // The station must be declared before the table: the table's initializer asks it for the
  // description, and members are destroyed in reverse order.
  clitest::OpenStation station;
  RdmTable dolgozo{&station.Desc("NOXKALAP"), "DOLGOZO"};
};

TEST_F(TableRecords, WritesFindsAndSelectsThroughPublicNames) {
  Add("D3", "Fekete Péter");
  Add("D1", "Kovács Éva");
  Add("D2", "Albert Ádám");
  EXPECT_EQ(3, dolgozo.GetRecCount());

  dolgozo.SetAlias("AZON", "DOL_ID");
  // The value to search for is put into the key field itself; Find then reads it from the record
  // buffer.
  dolgozo["azon"] = "D1";
  ASSERT_TRUE(dolgozo.Find("azon"));
  EXPECT_EQ("Kovács Éva", static_cast<std::string>(dolgozo["DOL_NEV"]));
  EXPECT_EQ("AZON", dolgozo.GetIndex());

  // Another table object of the same table and description sees the same record.
  RdmTable other(&station.Desc("NOXKALAP"), "dolgozo");
  // The record is shared but the alias is not: it belongs to the object it was set on, so here the
  // field is still DOL_ID.
  EXPECT_EQ("D1", static_cast<std::string>(other["DOL_ID"]));

  dolgozo["DOL_NEV"] = "Kovács Éva Mária";
  EXPECT_TRUE(dolgozo.Update(true));
  dolgozo["AZON"] = "D9";
  // Without an argument Find uses the current key, AZON from the earlier call. The miss clears the
  // buffer, so the D9 searched for is gone too.
  EXPECT_FALSE(dolgozo.Find());
  EXPECT_EQ("", static_cast<std::string>(dolgozo["AZON"]));

  ASSERT_TRUE(dolgozo.Select(""));
  EXPECT_EQ(3, dolgozo.Size());
  EXPECT_EQ("", static_cast<std::string>(dolgozo["AZON"]));
  dolgozo.OrderBy("azon");
  EXPECT_EQ("D1 D2 D3", Ids());
  dolgozo.OrderBy("DOL_NEV", true);
  // Descending by name: Kovács (D1), Fekete (D3), Albert (D2).
  EXPECT_EQ("D1 D3 D2", Ids());
  EXPECT_EQ("3", dolgozo.DoAggregate("AZON", 0));
  // Locate searches the selected rows in their current order, ignoring case in field name and
  // value. D3 is second in D1 D3 D2, hence position 1.
  EXPECT_TRUE(dolgozo.Locate("dol_nev", "fekete péter"));
  EXPECT_EQ(1, dolgozo.GetCursorPos());
  EXPECT_EQ("D3", static_cast<std::string>(dolgozo["AZON"]));

  dolgozo["AZON"] = "D2";
  EXPECT_TRUE(dolgozo.Find("AZON"));
  EXPECT_TRUE(dolgozo.Delete(true));
  EXPECT_EQ(2, dolgozo.GetRecCount());
  EXPECT_FALSE(dolgozo.Select("AZON"));
  // IsEmpty speaks of the selection, not of the table, which still has two rows.
  EXPECT_TRUE(dolgozo.IsEmpty());
}

TEST_F(TableRecords, ACursorStepsByItsOwnKeyAndLeavesTheTablesKey) {
  Add("D2", "B");
  Add("D1", "C");
  Add("D3", "A");
  dolgozo.SetIndex("DOL_ID");
  ASSERT_TRUE(dolgozo.CreateCursor("nev", "dol_nev"));
  EXPECT_EQ(2038, Catch([&] { dolgozo.CreateCursor("nev", "DOL_ID"); }).code);
  ASSERT_TRUE(dolgozo.GoCursor("nev", 0));
  // By name the rows run A, B, C, that is D3, D2, D1: 0 goes to the first of them and 3 to the
  // last, while the table's own key stays DOL_ID.
  EXPECT_EQ("D3", static_cast<std::string>(dolgozo["DOL_ID"]));
  EXPECT_EQ("DOL_ID", dolgozo.GetIndex());
  ASSERT_TRUE(dolgozo.GoCursor("nev", 3));
  EXPECT_EQ("D1", static_cast<std::string>(dolgozo["DOL_ID"]));
  EXPECT_EQ(2037, Catch([&] { dolgozo.GoCursor("nincs", 0); }).code);
  // Dropping an unknown cursor or bookmark does nothing, whereas going to one raises.
  dolgozo.DropCursor("nincs");
  dolgozo.DropBookmark("nincs");
  EXPECT_EQ(2034, Catch([&] { dolgozo.SetBookmark("nincs"); }).code);
}

TEST_F(TableRecords, ALockHeldByAnotherConnectionIsRefusedNamingItsHolder) {
  DbDescMap otherMap;
  // The lock has to be taken over a second connection, because a lock is refused to other
  // connections and not to other table objects.
  otherMap.SetConnection(station.Connect(clitest::kAdminName, clitest::kAdminPassword));
  ASSERT_TRUE(otherMap.OpenTablespace("NOXKALAP", 21));
  RdmTable theirs(otherMap.GetDescriptor("NOXKALAP"), "DOLGOZO");
  std::string holder = "senki";
  // The table is empty at this point, so a lock needs no row behind its number. With no lock
  // found, holder keeps the text it came with.
  EXPECT_FALSE(dolgozo.WhoMadeLock(42, holder));
  EXPECT_EQ("senki", holder);
  ASSERT_TRUE(theirs.LockRecord(42, holder));
  EXPECT_FALSE(dolgozo.LockRecord(42, holder));
  EXPECT_NE(std::string::npos, holder.find(clitest::kAdminName)) << holder;
  EXPECT_TRUE(dolgozo.WhoMadeLock(42, holder));
  // Only the connection that holds the lock can release it; our attempt returns false and leaves
  // it in place.
  EXPECT_FALSE(dolgozo.UnlockRecord(42));
  EXPECT_TRUE(theirs.UnlockRecord(42));
  EXPECT_TRUE(dolgozo.LockRecord(42, holder));
}

TEST_F(TableRecords, TablesOfOneNameInAnyCaseDrawFromOneCounter) {
  RdmTable lower(&station.Desc("NOXKALAP"), "dolgozo");
  // The counter's starting value is not assumed; the test checks only that draws through either
  // object follow on from each other.
  const int32_t first = dolgozo.GetNextId();
  EXPECT_EQ(first + 1, lower.GetNextId());
  EXPECT_EQ(first + 2, dolgozo.GetNextId());
}

}  // namespace

// Names resolved once per binding: a copy resolves into its own fields, never the original's.
TEST_F(TableNames, ACopyResolvesNamesToItsOwnFields) {
  RdmTable original(&q, "MINTA");
  RdmFld& mine = original["m_egesz"];
  RdmTable copy(original);
  RdmTable assigned;
  assigned = original;
  // Both ways of copying are covered: the copy constructor, and assignment to a table that was
  // unbound until then.
  for (RdmTable* other : {&copy, &assigned}) {
    EXPECT_NE(&mine, &(*other)["m_egesz"]);
    EXPECT_EQ(&(*other)["M_EGESZ"], &(*other)["m_egesz"]);
  }
  EXPECT_EQ(&mine, &original["m_egesz"]);
}

// What a read snapshot of the connection shows while another workplace commits.
class ReadSnapshots : public TableRecords {
protected:
  void SetUp() override {
    TableRecords::SetUp();
    otherMap.SetConnection(station.Connect(clitest::kAdminName, clitest::kAdminPassword));
    ASSERT_TRUE(otherMap.OpenTablespace("NOXKALAP", 21));
    // The descriptor can be asked for only after the tablespace is open, so theirs starts unbound
    // and is bound here by assignment.
    theirs = RdmTable(otherMap.GetDescriptor("NOXKALAP"), "DOLGOZO");
  }
  // Another workplace adds a row and commits it.
  void TheyAdd(const std::string& id) {
    theirs.ClearRecBuffer();
    theirs["DOL_ID"] = id;
    theirs["DOL_NEV"] = "Más";
    theirs.Append();
  }
  std::string Listed() {
    // Selecting anew on each call makes the result show what the connection can read now, not rows
    // cached earlier. A selection without rows returns false.
    if (!dolgozo.Select("")) return "";
    dolgozo.OrderBy("DOL_ID");
    return Ids();
  }

  DbDescMap otherMap;
  RdmTable theirs;
};

TEST_F(ReadSnapshots, ShowOneStateFromTheirBeginNestedOnesCountingAndAWriteEndsIt) {
  TheyAdd("D1");
  {
    // The snapshot lasts as long as this object, so it needs a name: an unnamed temporary would
    // end it within the same statement.
    const DbDescMap::ReadSnapshot outer(station.Connection());
    ASSERT_TRUE(outer.IsOpen());
    // A commit made before the snapshot began is seen.
    EXPECT_EQ("D1", Listed());
    TheyAdd("D2");
    {
      const DbDescMap::ReadSnapshot inner(&station.Desc("NOXKALAP"));
      EXPECT_EQ("D1", Listed());
    }
    // The inner end leaves the outer snapshot standing.
    EXPECT_EQ("D1", Listed());
    // Our own write ends it: from then on every read sees the latest commit.
    Add("D3", "Saját");
    // D2, committed by the others while the snapshot stood, appears together with our D3.
    EXPECT_EQ("D1 D2 D3", Listed());
    TheyAdd("D4");
    EXPECT_EQ("D1 D2 D3 D4", Listed());
  }
  // The outer object has gone out of scope after its snapshot was already ended by the write, and
  // reading goes on normally.
  TheyAdd("D5");
  EXPECT_EQ("D1 D2 D3 D4 D5", Listed());
}

TEST_F(ReadSnapshots, InsideAWriteTransactionChangeNothingAndWithoutADescriptionAreNone) {
  ASSERT_TRUE(dolgozo.TransactionBegin("iras", true));
  {
    const DbDescMap::ReadSnapshot inside(station.Connection());
    Add("D1", "Saját");
    EXPECT_EQ("D1", Listed());
  }
  dolgozo.TransactionEnd(true);
  // The row is still there after the commit, so the end of the snapshot object did not close or
  // roll back the surrounding transaction.
  EXPECT_EQ("D1", Listed());
  // The cast picks the constructor that takes a description. A null one raises nothing and just
  // leaves the snapshot not open.
  const DbDescMap::ReadSnapshot none(static_cast<const DbDescription*>(nullptr));
  EXPECT_FALSE(none.IsOpen());
}
