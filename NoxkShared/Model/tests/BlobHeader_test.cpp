// The blob of a stored measurement and its header: the header's counter, both forms of the row,
// the posts of its measurements (at once outside a transaction, after the commit inside one,
// never after a rollback), the blob itself, and the drop of the instrument certificate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "SaveStation.h"

namespace blob_header_test {

using kindtest::Add;
using savetest::Id;

// Runs the header writer, the blob store and the certificate drop of the map against a station,
// then reads the tables back. Header supplies fixed blob data, HeaderRow and CounterValue fetch
// what was stored, and the sender notes the measurement ids it is asked to post, in order. When a
// post goes out depends on the transaction open while Header runs, so the tests vary who begins
// and who ends it. Rows and counters carry over between the calls of one test.
class BlobHeader : public savetest::SaveTest {
protected:
  // An empty tanId selects the vehicle form through gjId, while a filled one selects the
  // certificate form. Of n, g and s, a 0 means there is no such measurement to post.
  int Header(const std::string& tanId, const std::string& gjId, long n, long g, long s, int* xbhId, std::string* err) {
    int address = 7, size = 9, type = 0, status = 2;
    return map.WriteXmlBlobHeader(&address, &size, tanId, gjId, "B0001", &type, &status, n, g, s, xbhId, err);
  }
  std::map<std::string, std::string> HeaderRow(int id) {
    RdmTable t(map.dbMuszer, "XML_BLOB_HEADER");
    t["XBH_ID"] = static_cast<long>(id);
    std::map<std::string, std::string> row;
    // No row gives an empty map, whose columns then read as "", so a missing row shows up in the
    // checks that expect a filled column.
    if (!t.Find("XBH_ID")) return row;
    for (const char* c : {"XBH_BLOB_ADDR", "XBH_BLOB_SIZE", "TAN_ID", "TAN_RENDSZAM", "XBH_IGLAPSZAM", "GJ_ID",
                          "TAN_ALVAZSZAM", "XBH_TYPE", "XBH_STATUS", "XBH_DATUM", "XBH_MERES_AZONOSITO_N",
                          "XBH_MERES_AZONOSITO_G", "XBH_MERES_AZONOSITO_S", "XBH_SENT_DTM"})
      row[c] = std::string(t[c]);
    return row;
  }
  std::string CounterValue() {
    RdmTable t(map.dbNaplo, "NOXKNAPLOSYS");
    t["TABLE_NAME"] = "XML_BLOB_HEADER";
    // The marker can't be taken for a number, so a counter row that was never made differs from
    // one with any value.
    return t.Find("TABLE_NAME") ? std::string(t["NEXTID"]) : "<nincs>";
  }
};

TEST_F(BlobHeader, TheCounterHandsOutOneThenTwoUnderOneName) {
  int value = 0;
  ASSERT_EQ(0, map.GetNextIntId("XML_BLOB_HEADER", &value));
  EXPECT_EQ(1, value);
  EXPECT_EQ("1", CounterValue());
  // The lower-case name must continue the same row: the value goes on to 2, and the row stored
  // under the upper-case name shows it.
  ASSERT_EQ(0, map.GetNextIntId("xml_blob_header", &value));
  EXPECT_EQ(2, value);
  EXPECT_EQ("2", CounterValue());
}

TEST_F(BlobHeader, BothFormsOfTheRow) {
  StationCertificate("T1");
  std::string err = "elozo";
  int id = 0;
  ASSERT_EQ(0, Header("", Id(21), 5, 7, 3, &id, &err)) << err;
  EXPECT_EQ(1, id);
  auto row = HeaderRow(1);
  EXPECT_EQ("", row["TAN_ID"]);
  EXPECT_EQ("", row["XBH_IGLAPSZAM"]) << "the sheet number is not used for a vehicle";
  EXPECT_EQ("ABC123", row["TAN_RENDSZAM"]);
  EXPECT_EQ("TMB123", row["TAN_ALVAZSZAM"]);
  EXPECT_EQ("7", row["XBH_BLOB_ADDR"]);
  EXPECT_EQ("9", row["XBH_BLOB_SIZE"]);
  EXPECT_EQ("2", row["XBH_STATUS"]);
  // Compared as a number, 2008-06-15 12:00:00, so the check doesn't depend on how the column is
  // written as text.
  EXPECT_EQ(20080615120000.0, std::stod(row["XBH_DATUM"])) << "the server's time in UTC";
  EXPECT_EQ("5", row["XBH_MERES_AZONOSITO_N"]);
  EXPECT_EQ("7", row["XBH_MERES_AZONOSITO_G"]);
  EXPECT_EQ("3", row["XBH_MERES_AZONOSITO_S"]);
  EXPECT_EQ(0.0, std::stod(row["XBH_SENT_DTM"])) << "not sent by the writer";
  // With n = 5, g = 7 and s = 3, the order S, N, G gives 3, 5, 7.
  EXPECT_EQ((std::vector<long>{3, 5, 7}), sender.sent) << "outside a transaction: at once, S N G";
  EXPECT_EQ((std::vector<int>{1, 1, 1}), sender.modes);

  ASSERT_EQ(0, Header("T1", "", 0, 0, 0, &id, &err)) << err;
  EXPECT_EQ(2, id);
  row = HeaderRow(2);
  EXPECT_EQ("T1", row["TAN_ID"]);
  EXPECT_EQ("B0001", row["XBH_IGLAPSZAM"]);
  EXPECT_EQ("ABC123", row["TAN_RENDSZAM"]);
  EXPECT_EQ("TMB123", row["TAN_ALVAZSZAM"]);
  EXPECT_EQ(3u, sender.sent.size()) << "no ids, no posts";
  // The text set before the first call is still there, so success leaves err alone in both forms.
  EXPECT_EQ("elozo", err);
}

// The counter is drawn before the vehicle or certificate is looked up, so a failed lookup costs a
// number: 1 after the first case, 2 after the second. The id output keeps its -1.
TEST_F(BlobHeader, WhatIsNotFoundUsesACounterValueAndWritesNothing) {
  struct Case {
    const char* name;
    std::string tanId;
    std::string gjId;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"no such vehicle", "", Id(99), "A keresett gépjármű nem található!"},
      {"one blank is a certificate id", " ", Id(21), "A keresett tanúsítvány nem található!"},
  };
  int expectedCounter = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int id = -1;
    std::string err;
    EXPECT_EQ(10002, Header(c.tanId, c.gjId, 5, 0, 0, &id, &err));
    EXPECT_EQ(c.err, err);
    EXPECT_EQ(-1, id);
    EXPECT_EQ(std::to_string(++expectedCounter), CounterValue());
    EXPECT_EQ(0, Count(map.dbMuszer, "XML_BLOB_HEADER"));
    EXPECT_TRUE(sender.sent.empty());
  }
}

// The row is stored before the posts start, so 10002 here doesn't mean that nothing was written. S
// = 3 is tried first and refused, and N = 5 and G = 7 are then not tried; the sender notes a
// refused id too.
TEST_F(BlobHeader, ARefusedPostOutsideATransactionStopsTheRest) {
  sender.refuse[3] = true;
  int id = 0;
  std::string err;
  EXPECT_EQ(10002, Header("", Id(21), 5, 7, 3, &id, &err));
  EXPECT_EQ("elutasítva", err);
  EXPECT_EQ(1, Count(map.dbMuszer, "XML_BLOB_HEADER"));
  EXPECT_EQ((std::vector<long>{3}), sender.sent);
}

TEST_F(BlobHeader, InsideATransactionPostsWaitForTheCommitAndGoWithARollback) {
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    sender.sent.clear();
    ASSERT_EQ(0, map.BeginTransaction("teszt"));
    int id = 0;
    std::string err;
    // After the commit S = 3 passes, N = 5 is refused and G = 7 is not tried, hence 3, 5 in the
    // list.
    sender.refuse[5] = true;
    ASSERT_EQ(0, Header("", Id(21), 5, 7, 3, &id, &err)) << "a post never fails the header";
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_EQ(commit ? 0 : 0, map.EndTransaction(commit));
    EXPECT_EQ(commit ? (std::vector<long>{3, 5}) : std::vector<long>{}, sender.sent)
        << "after the commit, in order, up to the first refusal";
  }
  // Two headers were written, but the first round was rolled back, so one row remains.
  EXPECT_EQ(1, Count(map.dbMuszer, "XML_BLOB_HEADER"));
}

TEST_F(BlobHeader, AHandlerTransactionDecidesThePosts) {
  // The second handler works on the same connection as the map, so the map's transaction becomes
  // an inner level of the host's, and only the host's end decides on row and post.
  DbHandler host(station.connection);
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    sender.sent.clear();
    ASSERT_EQ(0, host.BeginTransaction("host"));
    int id = 0;
    std::string err;
    ASSERT_EQ(0, map.BeginTransaction("model")) << "joins";
    ASSERT_EQ(0, Header("", Id(21), 5, 0, 0, &id, &err)) << err;
    ASSERT_EQ(0, map.EndTransaction(true));
    EXPECT_TRUE(sender.sent.empty()) << "the model's end is not the commit";
    EXPECT_EQ(0, host.EndTransaction(commit));
    EXPECT_EQ(commit ? std::vector<long>{5} : std::vector<long>{}, sender.sent);
  }
}

TEST_F(BlobHeader, TheBlobHoldsTheDumpWithItsZero) {
  Model(1, Id(1));
  int address = 0, size = 0;
  std::string err = "elozo";
  ASSERT_EQ(0, map.StoreMapBlob(map, &address, &size, &err)) << err;
  EXPECT_EQ("elozo", err);
  EXPECT_NE(0, address);
  const std::string dump = map.DumpMap();
  RdmFileBlobFld reader = map.fieldValueBlob;
  const char* back = reader.ReadBlob(address, size, false);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(static_cast<int>(dump.size() + 1), reader.GetSize()) << "the text and its zero";
  EXPECT_EQ(dump, std::string(back));

  // A default-made blob field can't store anything: the call answers 2015 with a reason, and
  // address and size keep their -5.
  map.fieldValueBlob = RdmFileBlobFld();
  address = size = -5;
  EXPECT_EQ(2015, map.StoreMapBlob(map, &address, &size, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(-5, address);
  EXPECT_EQ(-5, size);
}

TEST_F(BlobHeader, TheDropDeletesTheCertificateAndItsValuesAndEmptiesTheMap) {
  Model(1, Id(1));
  std::string err = "elozo";
  ASSERT_EQ(0, map.DeleteInstrumentCertificate(map, &err));
  EXPECT_EQ(0, Count(map.dbNaplo, "MUSZER_TANUSITVANY"));
  EXPECT_EQ(0, Count(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_TRUE(map.IsMeresIdEmpty());
  EXPECT_EQ("elozo", err);

  // Values of a certificate whose row is gone still go; an empty id drops nothing.
  Add(map.dbNaplo, "MUSZERTAN_TAN_MEZO", {{"MTT_ID", "MTT2"}, {"MTM_NAME", "N_CO"}});
  Add(map.dbNaplo, "MUSZERTAN_TAN_MEZO", {{"MTT_ID", "MTT3"}, {"MTM_NAME", "N_CO"}});
  // A successful drop empties the map, so the model has to be filled again before the next one.
  Model(1, Id(1));
  map.SetMeresId("MTT2");
  ASSERT_EQ(0, map.DeleteInstrumentCertificate(map, &err));
  // MTT2 is gone and MTT3 stays, so the drop goes by the id in the map.
  EXPECT_EQ(1, Count(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
  Model(1, Id(1));
  map.SetMeresId("");
  ASSERT_EQ(0, map.DeleteInstrumentCertificate(map, &err));
  EXPECT_EQ(1, Count(map.dbNaplo, "MUSZERTAN_TAN_MEZO"));
  // With an empty id the call still answers 0, but it neither deletes rows nor empties the map.
  EXPECT_FALSE(map.IsEmpty());

  // A failing drop answers 10016 with the reason, the map kept.
  Model(1, Id(1));
  map.SetMeresId(std::string(40, 'M'));
  EXPECT_EQ(10016, map.DeleteInstrumentCertificate(map, &err));
  EXPECT_NE("elozo", err);
  EXPECT_FALSE(map.IsEmpty());
}

}  // namespace blob_header_test
