// Joined rows of listed fields: each row must show what the selection of the first table and a
// selection of each linked table under it show through their fields, in the same order; typed
// reads must give what the fields' conversions give; a failed read raises the library's code.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include "JournalStation.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmJoinedRows.h"
#include "TestStation.h"

using namespace clitest;

namespace {

class JoinedRows : public Journal {
protected:
  void SetUp() override {
    Journal::SetUp();
    // A log whose number repeats, with a certificate of a negative mileage and a test time; a
    // certificate without results in log N2; a log without certificates.
    Add("NAPLO", {{"NAP_ID", "N4"}, {"NAA_ID", "A"}, {"NAP_SZAM", "1"}});
    Add("NAPLO", {{"NAP_ID", "N5"}, {"NAA_ID", "C"}, {"NAP_SZAM", "5"}});
    Add("TANUSITVANY", {{"TAN_ID", "T5"}, {"NAP_ID", "N4"}, {"TAN_KILOMETER", "-12"}, {"TAN_OBD", "20260110101500"}});
    Add("TANUSITVANY", {{"TAN_ID", "T6"}, {"NAP_ID", "N2"}, {"TAN_KILOMETER", "0"}, {"TAN_OBD", "1.25"}});
    Add("MERESI_EREDMENY", {{"MEE_ID", "M5"}, {"TAN_ID", "T5"}, {"MEE_SIKERES", "1"}});
  }
};

// What the fields show of each combination, walked with selections: the logs as the selection of
// that kind lists them, under each its certificates by NAP_ID, under each of those its results
// by TAN_ID; a table without a linked row stands on none ("-").
std::vector<std::string> Walked(DbDescription& d, const std::function<bool(RdmTable&)>& select) {
  RdmTable logs(d, "NAPLO"), certs(d, "TANUSITVANY"), results(d, "MERESI_EREDMENY");
  std::vector<std::string> rows;
  std::vector<std::string> logRows;
  if (!select(logs)) return rows;
  while (logs.Fetch())
    logRows.push_back(Text(logs, "NAP_ID") + " " + Text(logs, "NAP_SZAM") + " " + Text(logs, "NAA_ID"));
  for (const std::string& log : logRows) {
    certs.ClearRecBuffer();
    certs["NAP_ID"] = log.substr(0, log.find(' '));
    std::vector<std::string> certRows;
    if (certs.Select("NAP_ID", 5))
      while (certs.Fetch())
        certRows.push_back(Text(certs, "TAN_ID") + " " + std::to_string(static_cast<long>(certs["TAN_KILOMETER"])) +
                           " " + std::to_string(static_cast<double>(certs["TAN_OBD"])));
    if (certRows.empty()) rows.push_back(log + " | - | -");
    for (const std::string& cert : certRows) {
      results.ClearRecBuffer();
      results["TAN_ID"] = cert.substr(0, cert.find(' '));
      std::vector<std::string> resultRows;
      if (results.Select("TAN_ID", 5))
        while (results.Fetch())
          resultRows.push_back(Text(results, "MEE_ID") + " " +
                               std::to_string(static_cast<long>(results["MEE_SIKERES"])));
      if (resultRows.empty()) rows.push_back(log + " | " + cert + " | -");
      for (const std::string& result : resultRows) rows.push_back(log + " | " + cert + " | " + result);
    }
  }
  return rows;
}

// The same through one joined read, its fields read typed.
std::vector<std::string> Joined(RdmJoinedRows& joined) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < joined.Count(); ++i) {
    const RdmJoinedRows::Row row = joined[i];
    std::string line = row.Text(0, 0) + " " + std::string(row.TextView(0, 1)) + " " + row.Text(0, 2);
    line += row.Present(1) ? " | " + row.Text(1, 0) + " " + std::to_string(row.Integer(1, 1)) + " " +
                                 std::to_string(row.Real(1, 2))
                           : " | -";
    line += row.Present(2) ? " | " + row.Text(2, 0) + " " + std::to_string(row.Integer(2, 1)) : " | -";
    rows.push_back(line);
  }
  return rows;
}

}  // namespace

TEST_F(JoinedRows, EachRowIsWhatTheSelectionsOfItsTablesShow) {
  RdmTable logs(Naplo(), "NAPLO"), certs(Naplo(), "TANUSITVANY"), results(Naplo(), "MERESI_EREDMENY");
  // A public name for the number, as a frame would bind it.
  logs.SetAlias("Szam", "NAP_SZAM");
  RdmJoinedRows joined(logs, {"NAP_ID", "Szam", "NAA_ID"});
  EXPECT_EQ(1, joined.Join(certs, "NAP_ID", 0, "NAP_ID", {"TAN_ID", "TAN_KILOMETER", "TAN_OBD"}));
  EXPECT_EQ(2, joined.Join(results, "TAN_ID", 1, "TAN_ID", {"MEE_ID", "MEE_SIKERES"}));
  struct Case {
    const char* name;
    const char* number;
    std::function<bool(RdmTable&, const char*)> select;
    std::function<bool(RdmJoinedRows&, const char*)> read;
  };
  const auto ge = [](RdmTable& t, const char* key) { return t.SelectGe(key, 5); };
  const auto le = [](RdmTable& t, const char* key) { return t.SelectLe(key, 5); };
  const auto eq = [](RdmTable& t, const char* key) { return t.Select(key, 5); };
  const std::vector<Case> cases = {
      {"from the first on", "", ge, [](RdmJoinedRows& j, const char* key) { return j.SelectGe(key); }},
      {"from a repeated number on", "1", ge, [](RdmJoinedRows& j, const char* key) { return j.SelectGe(key); }},
      {"up to a number", "2", le, [](RdmJoinedRows& j, const char* key) { return j.SelectLe(key); }},
      {"a repeated number", "1", eq, [](RdmJoinedRows& j, const char* key) { return j.Select(key); }},
      {"a certificate without results", "2", eq, [](RdmJoinedRows& j, const char* key) { return j.Select(key); }},
      {"a log without certificates", "5", eq, [](RdmJoinedRows& j, const char* key) { return j.Select(key); }},
      {"nothing", "9", eq, [](RdmJoinedRows& j, const char* key) { return j.Select(key); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> expected = Walked(Naplo(), [&](RdmTable& t) {
      t.ClearRecBuffer();
      t["NAP_SZAM"] = c.number;
      return c.select(t, "NAP_SZAM");
    });
    logs.ClearRecBuffer();
    logs["Szam"] = c.number;
    EXPECT_EQ(!expected.empty(), c.read(joined, "Szam"));
    EXPECT_EQ(expected, Joined(joined));
  }
}

TEST_F(JoinedRows, TypedReadsGiveWhatTheFieldsConvertTo) {
  RdmTable certs(Naplo(), "TANUSITVANY");
  RdmJoinedRows joined(certs, {"TAN_KILOMETER", "TAN_OBD", "TAN_ID", "NAP_ID"});
  certs.ClearRecBuffer();
  certs["TAN_ID"] = "T5";
  ASSERT_TRUE(joined.Select("TAN_ID"));
  ASSERT_EQ(1u, joined.Count());
  ASSERT_TRUE(certs.Find("TAN_ID", 5));
  const RdmJoinedRows::Row row = joined[0];
  EXPECT_EQ(static_cast<long>(certs["TAN_KILOMETER"]), row.Integer(0, 0));
  EXPECT_EQ(static_cast<double>(certs["TAN_KILOMETER"]), row.Real(0, 0));
  EXPECT_EQ(static_cast<double>(certs["TAN_OBD"]), row.Real(0, 1));
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    const char* names[] = {"TAN_KILOMETER", "TAN_OBD", "TAN_ID", "NAP_ID"};
    EXPECT_EQ(static_cast<std::string>(certs[names[f]]), row.Text(0, f));
  }
  // Texts are no numbers, numbers no texts, and a field outside the lists is none.
  EXPECT_EQ(2006, Catch([&] { row.Integer(0, 2); }).code);
  EXPECT_EQ(2006, Catch([&] { row.Real(0, 3); }).code);
  EXPECT_EQ(2006, Catch([&] { row.TextView(0, 0); }).code);
  EXPECT_EQ(2003, Catch([&] { row.Text(0, 4); }).code);
  EXPECT_EQ(2003, Catch([&] { row.Text(1, 0); }).code);
  EXPECT_FALSE(row.Present(1));
}

TEST_F(JoinedRows, UnknownNamesAndFailedReadsRaise) {
  RdmTable logs(Naplo(), "NAPLO"), certs(Naplo(), "TANUSITVANY");
  EXPECT_EQ(2003, Catch([&] { RdmJoinedRows bad(logs, {"NAP_ID", "NINCS"}); }).code);
  RdmJoinedRows joined(logs, {"NAP_ID"});
  EXPECT_EQ(2003, Catch([&] { joined.Join(certs, "NINCS", 0, "NAP_ID", {}); }).code);
  EXPECT_EQ(10022, Catch([&] { joined.Join(certs, "NAP_ID", 1, "NAP_ID", {}); }).code);
  EXPECT_EQ(2003, Catch([&] { joined.SelectGe("NINCS"); }).code);
  // The library's code of a failed read, and no rows left from the one before.
  logs.ClearRecBuffer();
  ASSERT_TRUE(joined.SelectGe("NAP_SZAM"));
  auto* fail = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  ASSERT_NE(nullptr, fail);
  ASSERT_EQ(0, fail(station.Connection(), 1, 10054));
  const Raised r = Catch([&] { joined.SelectGe("NAP_SZAM"); });
  EXPECT_EQ(10054, r.code);
  EXPECT_EQ((StrVector() << "NAPLO"
                         << "NAP_SZAM"),
            r.args);
  EXPECT_EQ(0u, joined.Count());
  EXPECT_TRUE(joined.SelectGe("NAP_SZAM"));
}
