// The stored field values of an instrument test on the real library: the storing setter's
// outcomes, the map's store of its own test only, the save of every checked field all or none,
// the reload of a stored certificate, the dump file and the clearing of a grid column.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "MttStation.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QelUtils/Files.h"
#include "QelUtils/plv_z_stub.h"
#include "TarnMgLogger.h"
#include "Win/DataFolder.h"

namespace mtt_store_test {

using kindtest::Add;
using mtttest::Id;
using mtttest::Stored;

// There is no line end after the second line. Where sizeof is taken of this array, the closing NUL
// counts as well, as it does in the stored block.
const char kTwoLines[] = "első sor\r\nmásodik sor";
// What the model hands back: CR LF after each line.
const char kTwoLinesRead[] = "első sor\r\nmásodik sor\r\n";

// The nth write from now answers that the database is busy.
std::function<void(int)> FailSwitch(int32_t connection) {
  // Found by name in the module FncLoader has loaded, so the switch acts on the same library the
  // model calls. A library without it stops the test with an exception.
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  if (fail == nullptr) throw std::runtime_error("the library has no failure switch");
  // A positive nth arms the switch with code 10054; 0 disarms it. ASSERT_EQ leaves just this
  // function, so after a failure here the calling test still runs on.
  return [fail, connection](int nth) { ASSERT_EQ(0, fail(connection, nth, nth > 0 ? 10054 : 0)); };
}

// Fixture for the stored field values. It adds a data folder of its own, where the log and the
// dump file go, and helpers that store through the base class and read back what the row and its
// blob block hold.
class FieldStore : public mtttest::MttTest {
protected:
  // The base comes first because it sets up the station whose environment is changed here. The
  // reset follows the new setting, so that the data folder is worked out from it.
  void SetUp() override {
    MttTest::SetUp();
    station.Env().Set("STAVELO_DATA", dataDir.Dir().c_str());
    win::ResetDataFolder();
  }
  // Reset before the base takes the station down, so a later test does not go on with this test's
  // folder.
  void TearDown() override {
    win::ResetDataFolder();
    MttTest::TearDown();
  }
  // The qualified name calls the base class's setter even if the map overrides it. That setter
  // takes whatever certificate id it is given, while StoreValue accepts just the map's own test.
  int Store(const std::string& id, const std::string& field, const std::string& value, std::string* err = nullptr) {
    std::string spare = "elozo";
    return map.QelTanusBase::SetData(map, id.c_str(), field, value, err ? err : &spare);
  }
  // The address and size of a type-8 row, and the bytes its block holds uncompressed.
  std::string BlockText(const std::string& id, const std::string& field, long* address = nullptr) {
    // Stored gives the value, a bar and the mark. For "4096,37|0" the part before the comma is
    // address 4096, and stol stops at the bar, so the size is 37. Without a comma there is no
    // block to read.
    const std::string stored = Stored(map.dbNaplo, id, field);
    const size_t comma = stored.find(',');
    if (comma == std::string::npos) return "<nincs>";
    const long at = std::stol(stored.substr(0, comma));
    const long size = std::stol(stored.substr(comma + 1));
    if (address) *address = at;
    // The size from the row is the packed one. GetSize is asked after the read because it gives
    // the length of the bytes that came out. They are copied into a string with that length, so a
    // closing NUL is kept.
    const char* bytes = map.fieldValueBlob.ReadBlob(int32_t(at), int(size), false);
    return std::string(bytes, size_t(map.fieldValueBlob.GetSize()));
  }
  std::string DataFile(const char* name) const { return dataDir.Path(name); }

  // A member of the derived fixture, so it is created after the base part and removed before it,
  // once TearDown has run.
  qeltest::TempDir dataDir{"mttdata"};
};

// Storing the same field of the same certificate again replaces its row, so three calls leave two
// rows.
TEST_F(FieldStore, TheStoringSetterWritesOneRowPerCertificateAndField) {
  const std::string id = Started();
  EXPECT_EQ(0, Store(id, "RENDSZAM", "ABC123"));
  EXPECT_EQ(0, Store(id, "RENDSZAM", "XYZ789"));
  // This certificate was not started here, and the storing setter does not ask for that.
  EXPECT_EQ(0, Store("MASIK", "RENDSZAM", "QQQ111"));
  EXPECT_EQ("XYZ789|0", Stored(map.dbNaplo, id, "RENDSZAM"));
  EXPECT_EQ("QQQ111|0", Stored(map.dbNaplo, "MASIK", "RENDSZAM"));
  EXPECT_EQ(2, mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
  // The model holds one value per field, whatever the certificate, so the last store shows here
  // even though it was for the other one.
  EXPECT_EQ("QQQ111", Value("RENDSZAM"));
  // A value longer than the column is stored cut at its width.
  EXPECT_EQ(0, Store(id, "RENDSZAM", std::string(300, 'x')));
  // Of 300 characters 254 are kept, and the call still answers 0, so the caller is not told about
  // the cut.
  EXPECT_EQ(std::string(254, 'x') + "|0", Stored(map.dbNaplo, id, "RENDSZAM"));
}

TEST_F(FieldStore, ALongTextLivesInItsOwnBlockWhichARestoreWritesOver) {
  const std::string id = Started();
  // Blocks are compared with this starting count, since the database may already hold some.
  const int blocks = Blocks();
  ASSERT_EQ(0, Store(id, "N_MEGJEGYZES_MUSZERES", kTwoLines));
  ASSERT_EQ(0, Store(id, "G_MEGJEGYZES_MUSZERES", "egy"));
  // Two long-text fields, two blocks: even the three letters of "egy" go into a block, so the
  // field's type decides and not the length.
  EXPECT_EQ(blocks + 2, Blocks());
  long address = 0;
  // The closing NUL is part of the block and has to be added to the expected string explicitly.
  EXPECT_EQ(std::string(kTwoLines) + '\0', BlockText(id, "N_MEGJEGYZES_MUSZERES", &address));
  // The row holds the address and the compressed size.
  char* packed = nullptr;
  uint32_t packedSize = 0;
  // The packed size must match to the byte, so the same input is packed here: sizeof takes in the
  // NUL, and the level is 9. The buffer is allocated by compress and freed by the caller.
  plv_z_stub::compress(packed, packedSize, kTwoLines, sizeof kTwoLines, 9);
  delete[] packed;
  EXPECT_EQ(std::to_string(address) + "," + std::to_string(packedSize) + "|0",
            Stored(map.dbNaplo, id, "N_MEGJEGYZES_MUSZERES"));
  EXPECT_EQ(kTwoLinesRead, Value("N_MEGJEGYZES_MUSZERES"));

  long again = 0;
  ASSERT_EQ(0, Store(id, "N_MEGJEGYZES_MUSZERES", "harmadik"));
  EXPECT_EQ(std::string("harmadik") + '\0', BlockText(id, "N_MEGJEGYZES_MUSZERES", &again));
  // The same address and an unchanged count show that the new text went over the old block. A
  // fresh block would leave the old one behind without a row pointing to it.
  EXPECT_EQ(address, again);
  EXPECT_EQ(blocks + 2, Blocks());

  // A long-text field no place of the model holds is refused before any block is written.
  map.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", "X_HOSSZU") = "8";
  std::string err;
  EXPECT_EQ(10002, Store(id, "X_HOSSZU", kTwoLines, &err));
  EXPECT_EQ("Ismeretlen virtuális mezőnév!", err);
  // Had the block been written before the field was checked, it would stay in the database with no
  // row holding its address.
  EXPECT_EQ(blocks + 2, Blocks());
  EXPECT_EQ("<nincs>", Stored(map.dbNaplo, id, "X_HOSSZU"));
}

// A refused store leaves no row, whatever the reason. The cases differ in whether the caller's
// text is touched: an unknown field type and a missing blob kind leave it, the two value checks
// replace it.
TEST_F(FieldStore, RefusalsStoreNothing) {
  const std::string id = Started();
  struct Case {
    const char* name;
    std::function<void()> before;
    const char* field;
    std::string value;
    int rc;
    std::string err;  // "elozo": untouched
  };
  // The case without a blob alias stays last because it swaps the model's blob field for an empty
  // one and does not put it back.
  const std::vector<Case> cases = {
      {"no field type", [] {}, "NINCS_ILYEN", "1", 10002, "elozo"},
      {"an unknown dictionary item", [] {}, "N_CO_EID", Id(9), 10002, "Nem létező szótárazonosító"},
      {"a refused instrument", [] {}, "MUSZER_GYARISZAM", "100", 10002, "A műszer hitelesség érvényessége lejárt!"},
      {"no blob alias", [&] { map.fieldValueBlob = RdmFileBlobFld(); }, "N_MEGJEGYZES_MUSZERES", "x", 2015, "elozo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    std::string err = "elozo";
    EXPECT_EQ(c.rc, Store(id, c.field, c.value, &err));
    EXPECT_EQ(c.err, err);
    EXPECT_EQ(0, mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
  }
  std::string text;
  // Set by the third case and still there after the fourth: storing an unrelated field does not
  // clear it.
  EXPECT_TRUE(map.IsInstrumentUnregistered(&text));
  EXPECT_EQ("A műszer hitelesség érvényessége lejárt!", text);
}

TEST_F(FieldStore, AnAcceptedSerialClearsTheUnregisteredStateAndIsStored) {
  const std::string id = Started();
  // The refused serial comes first to set the state, so that the accepted one has something to
  // clear.
  EXPECT_NE(0, Store(id, "MUSZER_GYARISZAM", "99"));
  std::string text;
  EXPECT_TRUE(map.IsInstrumentUnregistered(&text));
  EXPECT_EQ(0, Store(id, "MUSZER_GYARISZAM", "200"));
  EXPECT_FALSE(map.IsInstrumentUnregistered(&text));
  EXPECT_EQ("", text);
  EXPECT_EQ("200|0", Stored(map.dbNaplo, id, "MUSZER_GYARISZAM"));
  // Accepting a serial also fills the instrument's version from its registration.
  EXPECT_EQ("GA-200", Value("MUSZER_VERZIO"));
}

// The item's id is what gets stored; its text is derived and lives in the model alone. Id(1) puts
// "Megfelelt" into N_CO_ERT, but no row is made for that field.
TEST_F(FieldStore, ADictionaryItemSetsItsTextFieldInTheModelOnly) {
  const std::string id = Started();
  EXPECT_EQ(0, Store(id, "N_CO_EID", Id(1)));
  EXPECT_EQ("Megfelelt", Value("N_CO_ERT"));
  EXPECT_EQ(Id(1) + "|0", Stored(map.dbNaplo, id, "N_CO_EID"));
  EXPECT_EQ("<nincs>", Stored(map.dbNaplo, id, "N_CO_ERT"));
  EXPECT_EQ(0, Store(id, "N_CO_EID", ""));
  EXPECT_EQ("", Value("N_CO_ERT"));
  // Storing an empty id empties the text and keeps the row, now with an empty value; the row is
  // not deleted.
  EXPECT_EQ("|0", Stored(map.dbNaplo, id, "N_CO_EID"));
}

TEST_F(FieldStore, MarksTravelWithTheRowsAndTheDataSourceFieldsFollowTheDeliverable) {
  struct Case {
    ModelDeliverable deliverable;
    const char* field;
    const char* value;
    const char* mark;
  };
  using D = ModelDeliverable;
  // The XML library's empty version numbers get the mark: its in-memory rule runs last.
  const std::vector<Case> cases = {
      {D::InstrumentLibrary, "ADATBAZIS", "AUTODATAC", "0"},
      {D::InstrumentLibrary, "ADATBAZIS", "SAJAT", "0"},
      {D::InstrumentLibrary, "VERZIOSZAM", "", "0"},
      {D::InstrumentLibrary, "VERZIOSZAM", "7", "0"},
      {D::XmlLibrary, "ADATBAZIS", "AUTODATAC", "0"},
      {D::XmlLibrary, "ADATBAZIS", "SAJAT", "1"},
      {D::XmlLibrary, "VERZIOSZAM", "", "1"},
      {D::XmlLibrary, "VERZIOSZAM", "7", "0"},
      {D::XmlLibrary, "GK_AZONOSITO_SZAM", "", "1"},
      {D::XmlLibrary, "GK_AZONOSITO_SZAM", "K9", "0"},
  };
  const std::string id = Started();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.value + (c.deliverable == D::XmlLibrary ? " xml" : " library"));
    // The deliverable is a global setting, so it is set for each case and put back to Station
    // after the loop.
    SetModelDeliverable(c.deliverable);
    // The mark is set before the store, so a "0" in the row shows that the rule removed it. Under
    // the XML library "SAJAT" ends marked and "K9" unmarked; under the instrument library all four
    // cases end unmarked.
    map.SetHashMark(c.field, true);
    EXPECT_EQ(0, Store(id, c.field, c.value));
    EXPECT_EQ(std::string(c.value) + "|" + c.mark, Stored(map.dbNaplo, id, c.field));
  }
  SetModelDeliverable(D::Station);

  // RENDSZAM is not governed by the deliverable, so its mark goes into the row as it was set and
  // comes back with the reload.
  map.SetHashMark("RENDSZAM", true);
  ASSERT_EQ(0, Store(id, "RENDSZAM", "ABC123"));
  ASSERT_EQ(0, Store(id, "N_MEGJEGYZES_MUSZERES", kTwoLines));
  EXPECT_EQ("ABC123|1", Stored(map.dbNaplo, id, "RENDSZAM"));
  std::string err;
  ASSERT_EQ(0, map.LoadCertificateFields(map, id, &err)) << err;
  EXPECT_TRUE(map.IsHashMarked("RENDSZAM"));
  // Each field's mark follows its own row: the neighbour's mark does not spill over.
  EXPECT_FALSE(map.IsHashMarked("N_MEGJEGYZES_MUSZERES"));
  EXPECT_EQ("ABC123", Value("RENDSZAM"));
  EXPECT_EQ(kTwoLinesRead, Value("N_MEGJEGYZES_MUSZERES"));
  EXPECT_EQ(id, map.GetMeresId());
  EXPECT_FALSE(map.IsHashMarked("NINCS_ILYEN"));
  // Asking for the mark of an unknown field answers false and must not create an entry on the way,
  // or the model would grow by being read.
  EXPECT_EQ(nullptr, map.FindValue("ELLENORIZENDO", "HASHMARK", "NINCS_ILYEN"));
}

TEST_F(FieldStore, TheSetterLogsItsLinesAtLevel22AndNothingAtZero) {
  const std::string id = Started();
  ASSERT_EQ(0, Store(id, "RENDSZAM", "ABC"));
  // At level zero the log file is not even created.
  EXPECT_FALSE(Files::Exists(DataFile("Ormidex.log"), false));

  // 2 + 4 + 16 gives the level 22 of the test's name.
  map.SetLogLevel(2 | 4 | 16);
  ASSERT_EQ(0, Store(id, "RENDSZAM", "ABC"));
  const std::string banner = "--- QelTanusBase::SetData --------------------------------------\r\n";
  const std::string done = "--- QelTanusBase::SetData Sikeres ------------------------------\r\n";
  // The setter's lines appear as one pair inside another: opening and parameter line, a second
  // opening, then two closings. The whole file is compared, so an extra or missing line fails as
  // well.
  const std::string expected = banner + TarnMgLogger::ParamLine(4, "RENDSZAM", "ABC", 0, "") + banner + done + done;
  std::ifstream in(DataFile("Ormidex.log"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(expected, text.str());
}

TEST_F(FieldStore, TheMapStoresIntoItsOwnTestOnly) {
  const std::string id = Started();
  map.SetValue("RENDSZAM", "ELOTTE", nullptr);
  // An empty id is refused like a foreign one.
  for (const char* other : {"MASIK", ""}) {
    SCOPED_TRACE(other);
    std::string err;
    EXPECT_EQ(10002, map.StoreValue(other, "RENDSZAM", "UJ", &err));
    EXPECT_EQ("A keresett tanúsítvány nem található!", err);
    // The check comes before the model is changed, so a refused store leaves the old value in
    // place.
    EXPECT_EQ("ELOTTE", Value("RENDSZAM"));
  }
  EXPECT_EQ(0, mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
  std::string err;
  EXPECT_EQ(0, map.StoreValue(id.c_str(), "RENDSZAM", "UJ", &err)) << err;
  EXPECT_EQ("UJ|0", Stored(map.dbNaplo, id, "RENDSZAM"));
}

// Save goes through the checked fields the model holds and writes their rows in one transaction.
// The parts build on each other: no test yet, a first save, values that are refused later on, and
// finally a field that already has a row.
TEST_F(FieldStore, SaveStoresTheHeldCheckedFieldsAllOrNone) {
  LoadKind(1);
  std::string err;
  // A loaded kind is not enough: without a started test there is no certificate to store under.
  EXPECT_EQ(10002, map.Save(&err));
  EXPECT_EQ(0, mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));

  const std::string id = Started();
  map.SetValue("RENDSZAM", "ABC123", nullptr);
  map.SetValue("N_MEGJEGYZES_MUSZERES", kTwoLines, nullptr);
  // A checked field the model does not hold is not stored.
  map.FindKey("ADATOK", "ERTEKEK")->erase("TARN_NEV");
  std::vector<std::string> names;
  map.GetCheckedFieldNames(names);
  ASSERT_EQ(0, map.Save(&err)) << err;
  // One fewer than the checked names, because TARN_NEV was taken out of the model above.
  EXPECT_EQ(int(names.size()) - 1, mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
  EXPECT_EQ("<nincs>", Stored(map.dbNaplo, id, "TARN_NEV"));
  EXPECT_EQ("ABC123|0", Stored(map.dbNaplo, id, "RENDSZAM"));
  // A depth of 0 means that Save closed the transaction it opened.
  EXPECT_EQ(0, map.trans.Depth());

  // A value its check refuses keeps its earlier row; the other fields are stored all the same.
  struct Refusal {
    const char* name;
    std::function<void()> refuse;
  };
  // These go round SetValue, which would refuse such a serial: the first changes the registration
  // behind an accepted serial, the others write the value directly into the model.
  const Refusal refusals[] = {
      {"an instrument lapsed since accepted", [&] { map.instruments["200"]["MUS_HITELERV"] = "2008.01.01."; }},
      {"an unregistered instrument", [&] { map.CreateValue("ADATOK", "ERTEKEK", "MUSZER_GYARISZAM") = "999"; }},
      {"no instrument", [&] { map.CreateValue("ADATOK", "ERTEKEK", "MUSZER_GYARISZAM") = ""; }},
  };
  // The first refusal changes the map's instruments, so a copy is kept and put back at the start
  // of each round.
  const auto registered = map.instruments;
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    map.instruments = registered;
    ASSERT_TRUE(map.SetValue("MUSZER_GYARISZAM", "200", &err)) << err;
    map.SetValue("RENDSZAM", "ELOTTE", nullptr);
    // Gives both fields a known row, 200 and ELOTTE, before the refusal, so that a kept row and a
    // changed one can be told apart.
    ASSERT_EQ(0, map.Save(&err)) << err;
    ASSERT_EQ("200|0", Stored(map.dbNaplo, id, "MUSZER_GYARISZAM"));
    r.refuse();
    // The round's name serves as the value of another field, so its row shows that this very save
    // went on past the refused serial.
    map.SetValue("RENDSZAM", r.name, nullptr);
    err = "elotte";
    // The refusal of a single value is not reported: the answer is 0, so a caller cannot tell from
    // it that one row is out of date.
    EXPECT_EQ(0, map.Save(&err));
    EXPECT_EQ("elotte", err) << "a save that went through leaves the text";
    EXPECT_EQ("200|0", Stored(map.dbNaplo, id, "MUSZER_GYARISZAM"));
    EXPECT_EQ(std::string(r.name) + "|0", Stored(map.dbNaplo, id, "RENDSZAM"));
    EXPECT_EQ(1, map.GetStateFlag());
    EXPECT_EQ(0, map.trans.Depth());
    EXPECT_EQ(int(names.size()) - 1, mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO"))
        << "a stored field got a row again";
  }
  // A field stored before the save keeps its one row; the fields without one get theirs.
  map.FindKey("ADATOK", "ERTEKEK")->erase("RENDSZAM");
  // The field was erased earlier; without a place in the model it would be passed over again.
  map.CreateValue("ADATOK", "ERTEKEK", "TARN_NEV") = "";
  ASSERT_EQ(0, map.StoreValue(id.c_str(), "TARN_NEV", "Elsőként", &err)) << err;
  ASSERT_EQ(0, map.Save(&err)) << err;
  // Now the count equals the number of names: TARN_NEV has its row from StoreValue, and RENDSZAM
  // still has its earlier one although the model no longer holds it.
  EXPECT_EQ(int(names.size()), mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
  EXPECT_EQ("Elsőként|0", Stored(map.dbNaplo, id, "TARN_NEV"));
  // The text is the name of the last refusal round, the value saved there.
  EXPECT_EQ("no instrument|0", Stored(map.dbNaplo, id, "RENDSZAM")) << "a field the save passes over keeps its row";
}

// When the caller already has a transaction open on the connection, Save works inside it. A good
// save is kept by the caller's commit, while a failed one makes that commit fail, so the caller
// cannot keep half of the rows.
TEST_F(FieldStore, SaveInsideACallersTransactionDecidesItsCommit) {
  const std::string id = Started();
  const FncLoader& lib = FncLoader::Instance();
  // Saved inside: the caller's commit keeps the rows.
  ASSERT_EQ(0, lib.pfBeginTransaction(station.connection, "hivo", 0, nullptr));
  ASSERT_EQ(0, map.Save());
  EXPECT_EQ(0, lib.pfEndTransaction(station.connection, 1));
  const int rows = mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO");
  EXPECT_LT(0, rows);

  // A write failing inside: the caller's commit fails and the rows of the second save are gone.
  kindtest::Remove(map.dbNaplo, "MUSZERTAN_TAN_MEZO", "MTT_ID", {{"MTT_ID", id}});
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(lib.module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, fail);
  ASSERT_EQ(0, lib.pfBeginTransaction(station.connection, "hivo", 0, nullptr));
  // The second write fails, so one row has already been written when Save gives up, and the final
  // count of 0 proves that it was taken back.
  ASSERT_EQ(0, fail(station.connection, 2, 10054));
  EXPECT_EQ(10002, map.Save());
  // Disarmed before the commit, so the commit's failure comes from the failed Save and not from
  // the switch.
  ASSERT_EQ(0, fail(station.connection, 0, 0));
  EXPECT_NE(0, lib.pfEndTransaction(station.connection, 1));
  EXPECT_EQ(0, mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
}

// Replaces the stored text of one field by hand and reloads the certificate each time. A value
// with an address before the comma is read as a block; other text is taken as the value itself.
TEST_F(FieldStore, AStoredCertificateReloadsAsItsRowsSay) {
  // Kind 1 with a test whose long-text rows are written by hand.
  const std::string id = Started();
  ASSERT_EQ(0, Store(id, "N_MEGJEGYZES_MUSZERES", kTwoLines));
  long address = 0;
  // The address of a real block is needed for the case with size 0.
  BlockText(id, "N_MEGJEGYZES_MUSZERES", &address);
  int32_t garbage = 0;
  // Plain bytes in place of packed ones, so that unpacking them during the reload fails.
  map.dbNaplo.WriteFileBlob("nem tömörített", 14, &garbage, map.fieldValueBlob.GetBlobType(false),
                            map.fieldValueBlob.GetKindId());
  struct Case {
    const char* name;
    std::string stored;
    int rc;
    std::string value;  // of G_MEGJEGYZES_MUSZERES
  };
  // Size 0 gives an empty text although the address is valid. Without a comma, or with nothing
  // before it, the stored text is the value and gets its CR LF like other long texts. The -1 is no
  // real code but stands for the range checked below.
  const std::vector<Case> cases = {
      {"size 0", std::to_string(address) + ",0", 0, ""},
      {"no comma", "csak szöveg", 0, "csak szöveg\r\n"},
      {"comma first", ",12", 0, ",12\r\n"},
      {"a damaged block", std::to_string(garbage) + ",14", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row of the previous round has to go first, so that the certificate has one row for this
    // field.
    kindtest::Remove(map.dbNaplo, "MUSZERTAN_TAN_MEZO", "MTT_NAME",
                     {{"MTT_ID", id}, {"MTM_NAME", "G_MEGJEGYZES_MUSZERES"}});
    Add(map.dbNaplo, "MUSZERTAN_TAN_MEZO",
        {{"MTT_ID", id}, {"MTM_NAME", "G_MEGJEGYZES_MUSZERES"}, {"MTTM_ERTEK", c.stored}, {"HASHMARK", "0"}});
    std::string err;
    const int rc = map.LoadCertificateFields(map, id, &err);
    if (c.rc < 0) {
      EXPECT_GE(rc, 850) << err;
      EXPECT_LE(rc, 858) << err;
      EXPECT_FALSE(err.empty());
      // A reload that fails leaves the model without a test id, so later stores cannot go to a
      // certificate that was loaded in part.
      EXPECT_EQ("", map.GetMeresId());
      continue;
    }
    ASSERT_EQ(c.rc, rc) << err;
    EXPECT_EQ(c.value, Value("G_MEGJEGYZES_MUSZERES"));
    EXPECT_EQ(kTwoLinesRead, Value("N_MEGJEGYZES_MUSZERES"));
  }
}

TEST_F(FieldStore, AReloadFailsWithoutItsRowOrItsKind) {
  std::string err;
  LoadKind(1);
  // An id from before, to show that a failed reload empties it and does not keep the old one.
  map.SetMeresId("ELOZO");
  EXPECT_EQ(10002, map.LoadCertificateFields(map, "NINCS", &err));
  EXPECT_EQ("A megadott műszeres tanúsítvány (MTT_ID=\"NINCS\") nem található!", err);
  EXPECT_EQ("", map.GetMeresId());

  // No stored rows: the kind's own values.
  Add(map.dbNaplo, "MUSZER_TANUSITVANY", {{"MTT_ID", "URES"}, {"MTT_FORM", Id(1)}});
  // A certificate row without field rows is valid, and its kind is taken from MTT_FORM.
  ASSERT_EQ(0, map.LoadCertificateFields(map, "URES", &err)) << err;
  EXPECT_EQ("URES", map.GetMeresId());
  EXPECT_EQ(Id(1), map.GetTanusitvanyTipus());
  EXPECT_FALSE(map.GetInstrumentSerials().empty());

  Add(map.dbNaplo, "MUSZER_TANUSITVANY", {{"MTT_ID", "ROSSZ"}, {"MTT_FORM", Id(9)}});
  // Emptied so that the last check means something: the instruments are there again although the
  // reload failed at the missing kind.
  map.SetInstrumentMap({});
  const int rc = map.LoadCertificateFields(map, "ROSSZ", &err);
  EXPECT_NE(0, rc);
  // The text names the table in which the kind was looked for.
  EXPECT_NE(std::string::npos, err.find("TAN_FAJTA")) << err;
  EXPECT_EQ("", map.GetMeresId());
  EXPECT_FALSE(map.GetInstrumentSerials().empty());
}

TEST_F(FieldStore, TheMapReloadsAStoredTestIntoAFreshMap) {
  const std::string id = Started();
  ASSERT_TRUE(map.SetHashMark("RENDSZAM", true));
  ASSERT_EQ(0, Store(id, "RENDSZAM", "ABC123"));
  ASSERT_EQ(0, Store(id, "N_MEGJEGYZES_MUSZERES", kTwoLines));

  // A second map on the same connection starts without the first one's values, so what it shows
  // after loading came from the database.
  QelMuszMap reload;
  ASSERT_EQ(0, reload.Init(station.connection));
  std::string err = "elozo";
  reload.SetMeresId("ELOZO");
  EXPECT_EQ(10002, reload.LoadCertificate("NINCS", &err));
  EXPECT_EQ("A megadott műszeres tanúsítvány (MTT_ID=\"NINCS\") nem található!", err);
  // The id set before is dropped when the certificate is not found.
  EXPECT_TRUE(reload.IsMeresIdEmpty());

  ASSERT_EQ(0, reload.LoadCertificate(id, &err)) << err;
  EXPECT_EQ(id, reload.GetMeresId());
  EXPECT_EQ(Id(1), reload.GetTanusitvanyTipus());
  std::string value;
  EXPECT_TRUE(reload.GetValue("RENDSZAM", &value));
  EXPECT_EQ("ABC123", value);
  EXPECT_TRUE(reload.IsHashMarked("RENDSZAM"));
  EXPECT_TRUE(reload.GetValue("N_MEGJEGYZES_MUSZERES", &value));
  EXPECT_EQ(kTwoLinesRead, value);
  EXPECT_FALSE(reload.GetInstrumentSerials().empty());

  // The dump text rebuilds the same model over whatever the map held.
  QelMuszMap copy;
  ASSERT_EQ(0, copy.Init(station.connection));
  // An entry the dump does not contain. It has to be gone afterwards, since loading replaces the
  // model and does not merge into it.
  copy.CreateValue("MARADEK", "KULCS", "ERTEK") = "x";
  EXPECT_TRUE(copy.LoadFromText(reload.DumpMap()));
  EXPECT_EQ(nullptr, copy.FindCategory("MARADEK"));
  EXPECT_EQ(Id(1), copy.GetTanusitvanyTipus());
  EXPECT_TRUE(copy.GetValue("N_MEGJEGYZES_MUSZERES", &value));
  EXPECT_EQ(kTwoLinesRead, value);
  EXPECT_TRUE(copy.IsHashMarked("RENDSZAM"));
  // Loading from text also leaves the map with its instruments.
  EXPECT_FALSE(copy.GetInstrumentSerials().empty());
}

// --- the dump file ---

TEST_F(FieldStore, TheDumpGoesIntoAPrivateFileOfTheDataFolderOnly) {
  LoadKind(1);
  const std::string text = map.DumpMap();
  // A leading "./" is accepted and the file lands directly in the data folder. The returned text
  // is the same as the one written.
  EXPECT_EQ(text, map.DumpMapToFile("./dump.txt"));
  std::ifstream in(DataFile("dump.txt"), std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(text, written.str());
  struct stat st {};
  ASSERT_EQ(0, ::stat(DataFile("dump.txt").c_str(), &st));
  // Read and write for the owner, nothing for the group or others.
  EXPECT_EQ(0600u, st.st_mode & 0777);

  // A planted link is not followed: its target stays as it was.
  std::ofstream(DataFile("cel.txt")) << "marad";
  ASSERT_EQ(0, ::symlink(DataFile("cel.txt").c_str(), DataFile("link.txt").c_str()));
  // The text is returned here too, so the return value does not show whether a file was written;
  // the link's target has to be read.
  EXPECT_EQ(text, map.DumpMapToFile("link.txt"));
  std::ifstream target(DataFile("cel.txt"));
  std::string kept;
  std::getline(target, kept);
  EXPECT_EQ("marad", kept);

  // An empty name, a subfolder, the parent folder and an absolute path are all refused with 705,
  // the absolute one even though its folder normally exists.
  for (const char* name : {"", "sub/dump.txt", "../dump.txt", "/tmp/dump.txt"}) {
    SCOPED_TRACE(name);
    try {
      map.DumpMapToFile(name);
      // Reached when no exception came; without it such a name would pass unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const QelFileExcept& e) {
      EXPECT_EQ(705, e.GetCode());
    }
  }
}

// --- clearing a grid column ---

class GridClear : public FieldStore {
protected:
  // Group 1, column 2 holds N_CO (type 1) and N_CO_ERT, whose companion is N_CO_EID.
  void Fill() {
    // Values and marks are both set, so that clearing either can be seen. N_CO_GY belongs to
    // column 1 and serves as the neighbour that must stay.
    for (const char* field : {"N_CO", "N_CO_ERT", "N_CO_GY"}) {
      map.SetValue(field, "1,5", nullptr);
      map.SetHashMark(field, true);
    }
    // This field holds a dictionary id, so it gets one in place of a number.
    map.SetValue("N_CO_EID", Id(1), nullptr);
    map.SetHashMark("N_CO_EID", true);
  }
  // Gives the mark the way the rows write it after the bar.
  std::string Mark(const char* field) { return map.IsHashMarked(field) ? "1" : "0"; }
};

TEST_F(GridClear, AColumnIsEmptiedInTheModelAndTheRowsWithItsMarksCleared) {
  const std::string id = Started();
  Fill();
  // The rows must exist with values and marks before the clearing, or the changes in the table
  // would not show.
  ASSERT_EQ(0, map.Save());
  EXPECT_TRUE(map.ClearGroup(Id(1), 2));
  for (const char* field : {"N_CO", "N_CO_ERT", "N_CO_EID"}) EXPECT_EQ("", Value(field)) << field;
  EXPECT_EQ("0", Mark("N_CO"));
  EXPECT_EQ("0", Mark("N_CO_ERT"));
  // The companion N_CO_EID loses its value but keeps its mark, in the model and in its row, while
  // the two fields of the column lose both.
  EXPECT_EQ("1", Mark("N_CO_EID"));
  EXPECT_EQ("|0", Stored(map.dbNaplo, id, "N_CO"));
  EXPECT_EQ("|0", Stored(map.dbNaplo, id, "N_CO_ERT"));
  EXPECT_EQ("|1", Stored(map.dbNaplo, id, "N_CO_EID"));
  // Column 1 was not touched, and a column beyond the grid holds nothing.
  EXPECT_EQ("1,5", Value("N_CO_GY"));
  const std::string before = savetest::Fingerprint(station.File());
  // A column or a group that does not exist counts as success and writes nothing, as the
  // fingerprint shows.
  EXPECT_TRUE(map.ClearGroup(Id(1), 9));
  EXPECT_TRUE(map.ClearGroup(Id(7), 1));
  EXPECT_EQ(before, savetest::Fingerprint(station.File()));
}

TEST_F(GridClear, AFailedStorePutsTheValuesAndMarksBack) {
  const std::string id = Started();
  Fill();
  ASSERT_EQ(0, map.Save());
  // Taken of the file and of the whole model, so the comparison also covers fields the clearing
  // was not meant to touch.
  const std::string rows = savetest::Fingerprint(station.File());
  const std::string model = map.DumpMap();
  const auto fail = FailSwitch(station.connection);
  // The first write succeeds and the second fails, so both the table and the model have something
  // to undo.
  fail(2);
  EXPECT_FALSE(map.ClearGroup(Id(1), 2));
  fail(0);
  // The dump has to be identical, which covers values as well as marks.
  EXPECT_EQ(model, map.DumpMap());
  EXPECT_EQ(rows, savetest::Fingerprint(station.File()));
  EXPECT_EQ(0, map.trans.Depth());
}

TEST_F(GridClear, WithoutATestOnlyTheModelIsEmptied) {
  // A kind without CreateMtt: the model has fields but no test id, so there is no certificate
  // whose rows could be cleared.
  LoadKind(1);
  Fill();
  EXPECT_TRUE(map.ClearGroup(Id(1), 2));
  EXPECT_EQ("", Value("N_CO"));
  EXPECT_EQ("", Value("N_CO_EID"));
  EXPECT_EQ("0", Mark("N_CO"));
  EXPECT_EQ(0, mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
}

}  // namespace mtt_store_test
