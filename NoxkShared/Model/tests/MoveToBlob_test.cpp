// The save of a measured certificate on a seeded station: which steps run for each kind of save,
// overall result, record flag and certificate kind; every failure leaving the station as it was
// with nothing sent; the posts after the commit; a save inside a transaction of the host.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "SaveStation.h"

namespace move_to_blob_test {

using savetest::Id;
using savetest::Params;

// --- the road table ---

struct Road {
  const char* saveKind;  // nullptr: the key is missing
  // Either an Id() code or the empty string, which stands for a model whose overall result is
  // blank. Id(3) is the value the step rules below single out; blank is treated like Id(1) there.
  std::string overall;
  bool recordFlag;
  int kind;
};

// GoogleTest finds this overload through the namespace of Road and prints it for a failing
// parameter, so it has to stay in the same namespace as the struct.
void PrintTo(const Road& r, std::ostream* os) {
  *os << "CSAK_MERES " << (r.saveKind ? r.saveKind : "(none)") << ", result '" << r.overall << "', flag "
      << r.recordFlag << ", kind " << r.kind;
}

// Names must be unique and hold just letters, digits and underscores. The codes have 23
// characters, so substr(22) keeps the last digit, enough for the results 1 and 3 used here: {"0",
// Id(3), true, 6} becomes Csak0_Result3_Own_Kind6. A result code of 10 or more would need more
// digits to stay distinct.
std::string RoadName(const ::testing::TestParamInfo<Road>& info) {
  const Road& r = info.param;
  std::string overall = r.overall.empty() ? "Empty" : "Result" + r.overall.substr(22);
  return std::string("Csak") + (r.saveKind ? r.saveKind : "Missing") + "_" + overall +
         (r.recordFlag ? "_Own" : "_Host") + "_Kind" + std::to_string(r.kind);
}

// Kind 1 is crossed with three results, 5 x 3 x 2 = 30 roads; kinds 6, 8 and 10 with two results,
// 3 x 5 x 2 x 2 = 60. That makes 90 parameters, and the blank result is tried with kind 1 alone.
std::vector<Road> AllRoads() {
  std::vector<Road> roads;
  const std::vector<const char*> saveKinds = {nullptr, "0", "1", "2", "3"};
  for (const char* s : saveKinds)
    for (const std::string& overall : {Id(1), Id(3), std::string()})
      for (bool flag : {true, false}) roads.push_back({s, overall, flag, 1});
  for (int kind : {6, 8, 10})
    for (const char* s : saveKinds)
      for (const std::string& overall : {Id(1), Id(3)})
        for (bool flag : {true, false}) roads.push_back({s, overall, flag, kind});
  return roads;
}

class SaveRoads : public savetest::SaveTest, public ::testing::WithParamInterface<Road> {};
class SaveRoadsOfTheRow : public savetest::SaveTest {};

// What the step table of the save says for one road.
TEST_P(SaveRoads, RunTheStepsOfTheirRoad) {
  const Road r = GetParam();
  const std::string s = r.saveKind ? r.saveKind : "";
  // Save kind "0" has two faces: with result Id(3) it follows the logged road, with another
  // result, blank included, it is as direct as "3".
  const bool direct = s == "3" || (s == "0" && r.overall != Id(3));
  // What remains refused is a missing key with a result other than Id(3): four roads of kind 1 and
  // two each of kinds 6, 8 and 10, ten in all.
  const bool accepted = direct || s == "1" || s == "2" || r.overall == Id(3);
  const bool kind67 = r.kind == 6 || r.kind == 7;
  // The group decides the stock and measurement id expectations further down. Kind 1 has the empty
  // group and so takes the default branches.
  const std::string group = r.kind == 6 ? Id(5) : r.kind == 8 ? Id(6) : r.kind == 10 ? Id(7) : "";

  StationCertificate("T1");
  Model(r.kind, r.overall);
  Params p = Base(r.saveKind);
  p["TAN_ID"] = "T1";
  const std::string before = Fingerprint();
  const int certificatesBefore = Count(map.dbNaplo, "TANUSITVANY");
  // A value the save would not hand out; the refused branch checks that it is still there, so the
  // output is written on success alone.
  int xbhId = -1;
  std::string err;
  const int rc = QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, r.recordFlag ? 1 : 0);

  if (!accepted) {
    EXPECT_EQ(10002, rc);
    EXPECT_EQ(
        "A műszeres tanúsítvány archiválása nem sikerült,\r\nmert a CSAK_MERES paraméter csak 1 és 0 értéket "
        "vehet fel!",
        err);
    // Each refused road starts without this key, so a count of 1 shows that the lookup inside the
    // save inserted it.
    EXPECT_EQ(1u, p.count("CSAK_MERES")) << "read, so left in the caller's map";
    EXPECT_EQ(before, Fingerprint());
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_EQ(-1, xbhId);
    return;
  }
  ASSERT_EQ(0, rc) << err;
  // For the accepted roads this comes down to the save kind: "2" and "3" keep the model and its
  // instrument certificate, while "0", "1" and a missing key empty both.
  const bool dropped = direct ? s != "3" : s != "2";
  EXPECT_EQ(dropped, map.IsEmpty());
  EXPECT_EQ(dropped, map.IsMeresIdEmpty());

  // Log and parties row.
  const bool logged = !direct && !kind67;
  // The log number can be read back only from a model that was kept, which leaves save kinds "2"
  // and "3". "3" is direct and gives a blank; "2" gives P0112340108 except for kind 6, which is
  // not logged.
  std::string logNumber;
  if (!dropped) map.GetData(map, "VIZSGALATI_NAPLOSZAM", &logNumber);
  if (!dropped) {
    EXPECT_EQ(logged ? "P0112340108" : "", logNumber);
  }
  const bool partiesRow = logged && r.recordFlag;
  EXPECT_EQ(certificatesBefore + (partiesRow ? 1 : 0), Count(map.dbNaplo, "TANUSITVANY"));
  // When a new parties row is made, the save writes its id back into the caller's parameters. All
  // later checks on the row, the header and the stock must follow that id and not T1.
  const std::string tanId = partiesRow ? p["TAN_ID"] : "T1";
  if (partiesRow) {
    EXPECT_NE("T1", tanId);
    RdmTable t(map.dbNaplo, "TANUSITVANY");
    t["TAN_ID"] = tanId;
    ASSERT_TRUE(t.Find("TAN_ID"));
    EXPECT_EQ("NP3", std::string(t["NAP_ID"])) << "entered in the replacement log";
  } else {
    EXPECT_EQ("T1", p["TAN_ID"]);
  }
  {
    RdmTable t(map.dbNaplo, "TANUSITVANY");
    t["TAN_ID"] = tanId;
    ASSERT_TRUE(t.Find("TAN_ID"));
    // The flag decides whether the row is completed: 124 with it, 0 without, even on roads where
    // the header and blob are still stored.
    EXPECT_EQ(r.recordFlag ? 124L : 0L, static_cast<long>(t["TAN_SORSZAM"])) << "the certificate writer ran";
  }

  // Blob and header.
  const auto headers = Rows(
      map.dbMuszer, "XML_BLOB_HEADER",
      {"XBH_ID", "TAN_ID", "XBH_STATUS", "XBH_MERES_AZONOSITO_N", "XBH_MERES_AZONOSITO_G", "XBH_MERES_AZONOSITO_S"});
  // An assertion that stops the test, because the lines below index headers[0].
  ASSERT_EQ(1u, headers.size());
  EXPECT_EQ(1, xbhId);
  EXPECT_EQ(tanId, headers[0].at("TAN_ID"));
  // Save kind "3" wins over the result: "3" with Id(3) gives 0, "0" with Id(3) gives 1, and "0"
  // with Id(1) or a blank result gives 2.
  EXPECT_EQ(std::to_string(s == "3" ? 0 : r.overall == Id(3) ? 1 : 2), headers[0].at("XBH_STATUS"));
  EXPECT_EQ(1, savetest::CommittedRows(station.File(), "qeldb_fileblob"));
  // A group-7 first registration or replacement takes a new normal id: the subjective one, which
  // the model then gives up.
  const bool newNormal = (s == "2" || s == "3") && group == Id(7);
  // The vector compares the order of the posts as well as the ids. With a new normal id, 13 has
  // taken the place of 11, so 11 is not posted and 13 goes out once.
  const std::vector<long> sent = newNormal ? std::vector<long>{13, 12} : std::vector<long>{13, 11, 12};
  EXPECT_EQ(newNormal ? "13" : "11", headers[0].at("XBH_MERES_AZONOSITO_N"));
  EXPECT_EQ(newNormal ? "0" : "13", headers[0].at("XBH_MERES_AZONOSITO_S"));
  EXPECT_EQ(sent, sender.sent);

  // Stock.
  size_t pieces = 0;
  // Without the flag no stock moves. Groups Id(5) and Id(6) take one piece whatever the save kind;
  // the others take two, except on the logged road of save kind "1", which takes none.
  if (r.recordFlag) {
    if (group == Id(5) || group == Id(6))
      pieces = 1;
    else if (direct || s != "1")
      pieces = 2;
  }
  EXPECT_EQ(pieces, Rows(map.dbRakt, "TANUS_KESZLEI", {"TAN_ID"}).size());
  for (const auto& link : Rows(map.dbRakt, "TANUS_KESZLEI", {"TAN_ID"})) EXPECT_EQ(tanId, link.at("TAN_ID"));
  const bool stockCalled = r.recordFlag && (group == Id(5) || group == Id(6) || direct || s != "1");
  // Two movement rows are expected whether one piece or two are taken, so this count cannot stand
  // in for the number of pieces.
  EXPECT_EQ(stockCalled ? 2 : 0, Count(map.dbRakt, "MOZGAS"));
  // The single piece of group Id(6) is the plaque and that of group Id(5) is the sheet. Kind 8
  // therefore leaves the sheets at 3 and lowers the plaques to 17, and kind 6 gives 2 and 18.
  EXPECT_EQ(r.recordFlag && group != Id(6) && pieces > 0 ? 2 : 3, Level(1, 4)) << "the proof sheet";
  EXPECT_EQ(r.recordFlag && group != Id(5) && pieces > 0 ? 17 : 18, Level(3, 4)) << "the green plaque";

  // Instrument certificate.
  EXPECT_EQ(dropped ? 0 : 1, Count(map.dbNaplo, "MUSZER_TANUSITVANY"));
  // The three field rows belong to the instrument certificate and must go or stay together with
  // it.
  EXPECT_EQ(dropped ? 0 : 3, Count(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
}

INSTANTIATE_TEST_SUITE_P(Roads, SaveRoads, ::testing::ValuesIn(AllRoads()), RoadName);

// A proof-sheet replacement completes the row the station prepared for its new sheet, which holds
// no sheet type; the saved row carries the save's, so that the station can print it again.
TEST_F(SaveRoadsOfTheRow, AProofSheetReplacementGivesThePreparedRowItsSheetType) {
  StationCertificate("T1");
  Model(6, Id(1));
  Params p = Base("2");
  p["TAN_ID"] = "T1";
  p["IGT_ID"] = Id(1);
  // Kind 6 is not logged, so save kind "2" makes no new parties row here and the type is looked
  // for on T1 itself.
  ASSERT_EQ(0, Save(p, 1));
  RdmTable t(map.dbNaplo, "TANUSITVANY");
  t["TAN_ID"] = "T1";
  ASSERT_TRUE(t.Find("TAN_ID"));
  EXPECT_EQ(Id(1), std::string(t["IGT_ID"]));
}

// --- failures ---

bool g_clockThrows = false;
// Throws a standard exception, not one of the library's own, to show how the save reports an error
// it does not know. While the switch is off it answers like a normal clock.
int32_t ThrowingClock(int32_t, int64_t* seconds) {
  if (g_clockThrows) throw std::runtime_error("idegen");
  *seconds = savetest::kNoon;
  return 0;
}

class SaveFailures : public savetest::SaveTest {
protected:
  void TearDown() override {
    // The switch is a global and outlives the test, so it is cleared before the base class takes
    // the station down.
    g_clockThrows = false;
    SaveTest::TearDown();
  }
};

TEST_F(SaveFailures, EveryFailureLeavesTheStationAsItWasAndSendsNothing) {
  struct Case {
    const char* name;
    const char* saveKind;
    int kind;
    bool recordFlag;
    std::set<std::string> omit;
    // Runs after the model and parameters are filled, so it can spoil either of them or the
    // station itself.
    std::function<void(Params&)> arrange;
    int rc;
    std::string err;  // empty: any text but the empty one
  };
  // The last case takes the replacement log away for good.
  // clang-format off
  const std::vector<Case> cases = {
      {"no new measurement id", "3", 10, true, {"BELSO_MERESAZON_SZUBJ"}, [](Params&) {}, 10002,
       "A tanúsítvány nem tartalmaz szubjektív mérésazonosítót."},
      {"the clerk is no clerk", "1", 1, true, {}, [](Params& p) { p["UGYINTEZO_ID"] = Id(99); }, 10002,
       "Sikertelen tanúsítvány létrehozás!"},
      {"the certificate row is missing", "0", 1, true, {}, [](Params& p) { p["TAN_ID"] = "NINCS"; }, 10002, ""},
      {"the blob cannot be written", "0", 1, true, {}, [this](Params&) { map.fieldValueBlob = RdmFileBlobFld(); },
       2015, ""},
      {"the overall result cannot be read", "0", 1, true, {"OSSZESEN_EREDMENY_ID"}, [](Params&) {}, 10002,
       "Nem található összeredmény!"},
      {"the header finds no certificate", "1", 6, false, {}, [](Params& p) { p["TAN_ID"] = "NINCS"; }, 10002,
       "A keresett tanúsítvány nem található!"},
      {"the sheet is not on hand", "0", 1, true, {}, [](Params& p) { p["IGAZOLOLAPSZAM"] = "B0009"; }, 10002,
       "Nincs tétel elég készleten."},
      {"the instrument certificate cannot be dropped", "0", 1, true, {},
       [this](Params&) { map.SetMeresId(std::string(40, 'M')); }, 10016, ""},
      {"a foreign exception", "0", 1, true, {},
       [](Params&) {
         QelTransBase::SetServerClock(ThrowingClock);
         g_clockThrows = true;
       },
       10044, "Ismeretlen hibakód!"},
      {"no replacement log", "1", 1, true, {},
       [this](Params&) {
         // Both rows have to go for this case. They are not put back, so a case placed after this
         // one would run without them.
         kindtest::Remove(map.dbNaplo, "NAPLO", "NAP_ID", {{"NAP_ID", "NP3"}});
         kindtest::Remove(map.dbNaplo, "MEGYEKOD", "MEK_ID", {{"MEK_ID", Id(1)}});
       },
       10002, "A pótlónapló egyedi azonosítójának elkérése sikertelen!"},
  };
  // clang-format on
  StationCertificate("T1");
  // All cases share one station and one map, which works because each must leave the station as it
  // found it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model(c.kind, Id(1), c.omit);
    Params p = Base(c.saveKind);
    p["TAN_ID"] = "T1";
    c.arrange(p);
    // Taken after arrange, so that rows the case itself removed do not count as a change made by
    // the save.
    const std::string before = Fingerprint();
    // Also read after arrange, since one case swaps in an id of 40 characters that must survive
    // the failure.
    const std::string mtt = map.GetMeresId();
    int xbhId = -1;
    std::string err;
    EXPECT_EQ(c.rc, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, c.recordFlag ? 1 : 0));
    if (c.err.empty())
      EXPECT_FALSE(err.empty());
    else
      EXPECT_EQ(c.err, err);
    g_clockThrows = false;
    // The ordinary clock must be back before the next case builds its model and saves.
    QelTransBase::SetServerClock(savetest::PinnedClock);
    EXPECT_EQ(0, map.trans.Depth());
    EXPECT_EQ(before, Fingerprint());
    EXPECT_TRUE(sender.sent.empty());
    // The model keeps what a retry needs: its ids, its map, its instrument certificate.
    std::string value;
    // The lookups are conditional because a case may have left the field out of its model; where
    // it is present, the value must be the one from before the save.
    if (map.GetData(map, "BELSO_MERESAZON", &value)) {
      EXPECT_EQ("11", value);
    }
    if (map.GetData(map, "BELSO_MERESAZON_SZUBJ", &value)) {
      EXPECT_EQ("13", value);
    }
    EXPECT_FALSE(map.IsEmpty());
    EXPECT_EQ(mtt, map.GetMeresId());
    // One case replaced this member with an empty object; without a new one the following cases
    // would fail on the blob instead of on their own fault.
    map.fieldValueBlob = RdmFileBlobFld(map.fieldValueTable, "NOXMUSZER", "", "", true);
  }
}

TEST_F(SaveFailures, ASaveThatCannotBeginWritesNothing) {
  // Init is not called on this map, so it has no connection; the station's own map is used just to
  // show that nothing changed.
  QelMuszMap unbound;
  modeltest::ModelBuilder(unbound).Kind(Id(1)).DataField("OSSZESEN_EREDMENY_ID", 1, Id(1));
  StationCertificate("T1");
  const std::string before = Fingerprint();
  Params p = Base("0");
  p["TAN_ID"] = "T1";
  int xbhId = -1;
  std::string err;
  EXPECT_NE(0, QelMuszMap::MoveToBlob(unbound, unbound, p, &xbhId, &err, 1));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(-1, xbhId);
  EXPECT_EQ(0, unbound.trans.Depth());
  EXPECT_EQ(before, Fingerprint());
  EXPECT_TRUE(sender.sent.empty());
}

TEST_F(SaveFailures, ARolledBackSaveGivesItsNewIdsBack) {
  StationCertificate("T1");
  Model(10, Id(1));
  Params p = Base("3");
  p["TAN_ID"] = "T1";
  // On success this road would store 13 as the normal id and 0 as the subjective one. The sheet
  // that is not on hand makes the save fail, and the model must show 11 and 13 again.
  p["IGAZOLOLAPSZAM"] = "B0009";
  int xbhId = 0;
  std::string err;
  ASSERT_EQ(10002, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1));
  std::string normal, subj;
  ASSERT_TRUE(map.GetData(map, "BELSO_MERESAZON", &normal));
  ASSERT_TRUE(map.GetData(map, "BELSO_MERESAZON_SZUBJ", &subj));
  EXPECT_EQ("11", normal);
  EXPECT_EQ("13", subj);
}

// --- the posts and the host's transaction ---

TEST_F(SaveFailures, PostsLeaveAfterTheCommitOnly) {
  StationCertificate("T1");
  Model(1, Id(1));
  Params p = Base("0");
  p["TAN_ID"] = "T1";
  // Starts at -1 so that a save without posts cannot pass for one that saw a committed header.
  int committedHeaders = -1;
  struct Watching : savetest::RecordingSender {
    std::function<void()> onSend;
    bool SendRecord(long id, std::string* s, std::string* err, int mode, int flag) override {
      onSend();
      return RecordingSender::SendRecord(id, s, err, mode, flag);
    }
  } watching;
  watching.onSend = [&] { committedHeaders = savetest::CommittedRows(station.File(), "NOXKMUSZER$XML_BLOB_HEADER"); };
  QelMuszMap2Xml::SetCurrent(&watching);
  int xbhId = 0;
  std::string err;
  ASSERT_EQ(0, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1)) << err;
  EXPECT_EQ((std::vector<long>{13, 11, 12}), watching.sent);
  EXPECT_EQ(1, committedHeaders) << "the header was committed before the first post";
}

TEST_F(SaveFailures, AnUnboundSenderChangesNothing) {
  QelMuszMap2Xml::SetCurrent(nullptr);
  StationCertificate("T1");
  Model(1, Id(1));
  Params p = Base("0");
  p["TAN_ID"] = "T1";
  int xbhId = 0;
  // Filled beforehand to show that a successful save leaves the caller's error text alone, even
  // when there is nobody to send to.
  std::string err = "elozo";
  ASSERT_EQ(0, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1)) << err;
  EXPECT_EQ("elozo", err);
  EXPECT_EQ(1, xbhId);
  EXPECT_EQ(1, Count(map.dbMuszer, "XML_BLOB_HEADER"));
}

TEST_F(SaveFailures, ASaveJoinsTheHostsTransactionWhichThenDecides) {
  StationCertificate("T1");
  // Opened on the connection the map uses, so the save runs inside this transaction and its own
  // end does not commit.
  DbHandler host(station.connection);
  std::string before = Fingerprint();
  struct Case {
    const char* name;
    const char* sheet;
    bool hostCommits;
    int saveRc;
    int hostRc;  // 0 or non-zero
    bool stored;
  };
  // The order matters: the rollback comes first, so the one header counted after the second case
  // is that case's own, and the third case must leave that stored save in place.
  const std::vector<Case> cases = {
      {"the host rolls back a good save", "B0001", false, 0, 0, false},
      {"the host commits a good save", "B0001", true, 0, 0, true},
      {"a failing save makes the host's commit fail", "B0009", true, 10002, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sender.sent.clear();
    Model(1, Id(1));
    Params p = Base("0");
    p["TAN_ID"] = "T1";
    p["IGAZOLOLAPSZAM"] = c.sheet;
    ASSERT_EQ(0, host.BeginTransaction("host"));
    int xbhId = 0;
    std::string err;
    // A return of 0 means the save did its part; whether it is stored is still open until the host
    // ends its transaction.
    EXPECT_EQ(c.saveRc, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1)) << err;
    EXPECT_TRUE(sender.sent.empty()) << "nothing leaves before the host's commit";
    // The handler raises a failed commit as its own error.
    int hostRc = 0;
    try {
      hostRc = host.EndTransaction(c.hostCommits);
    } catch (const QelExceptBase& e) {
      // An error with code 0 is turned into -1, so that a thrown commit cannot be read as a
      // success.
      hostRc = e.GetCode() != 0 ? e.GetCode() : -1;
    }
    EXPECT_EQ(c.hostRc != 0, hostRc != 0) << hostRc;
    if (c.stored) {
      EXPECT_EQ((std::vector<long>{13, 11, 12}), sender.sent);
      EXPECT_EQ(1, savetest::CommittedRows(station.File(), "NOXKMUSZER$XML_BLOB_HEADER"));
      // The stored save becomes the new baseline; the failing case after it is compared with this
      // state and not with the empty station.
      before = Fingerprint();
    } else {
      EXPECT_TRUE(sender.sent.empty());
      EXPECT_EQ(before, Fingerprint());
    }
  }
}

}  // namespace move_to_blob_test
