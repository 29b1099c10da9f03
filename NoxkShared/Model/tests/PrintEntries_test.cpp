// The print entry points on stored measurements of a station: the stored text loaded back, the
// pages chosen by the vehicle's fuel, the lambda check on its own kind, and what a request
// answers when the measurement, the page or the printout is missing. A recording hook stands in
// for the printouts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KindStation.h"
#include "PrintServices.h"
#include "QelMuszMap.h"

namespace print_entries_test {

using kindtest::Id;

// These refusals share the code 10002, so the text is what tells a caller why nothing was printed.
const char kNotFound[] = "A tárolt mérés nem található!";
const char kNoPage[] = "A jármű üzemanyaga alapján nem határozható meg a nyomtatandó oldal!";
const char kNoLambda[] = "A méréshez nem tartozik lambda számítás!";
const char kNoPrintout[] = "A nyomtatvány nem érhető el!";

class PrintEntries : public ::testing::Test {
protected:
  // Without the lambda seed the station has no lambda kind to load. The derived fixture below
  // passes false to reach that failure.
  explicit PrintEntries(bool lambdaKind = true)
      : station(true, lambdaKind ? std::vector<std::string>{"NOXKMUSZER.lambda.seed"} : std::vector<std::string>{}) {}

  void SetUp() override {
    ASSERT_EQ(0, base.Init(station.connection));
    // Each hook records a short text instead of printing: a letter for the printout, the page
    // where there is one, then what identifies the map. "T3P501" is certificate page 3 for plate
    // P501.
    SetPrintServices({[this](QelMuszMap& m, int page, int) { calls.push_back("T" + std::to_string(page) + Plate(m)); },
                      [this](QelMuszMap& m, int page) {
                        // The lambda hook records the last three characters of the map's kind.
                        // "L3012" therefore shows that page 3 was printed from a map of kind 12,
                        // and not from one of the stored measurement's own kind.
                        calls.push_back("L" + std::to_string(page) + m.GetTanusitvanyTipus().substr(20));
                      },
                      [this](QelMuszMap& m) { calls.push_back("E" + Plate(m)); }});
  }
  // The hooks capture this fixture, so they must be taken out before it is destroyed; a later call
  // would otherwise reach a dead object.
  void TearDown() override { SetPrintServices({}); }

  static std::string Plate(QelMuszMap& m) {
    std::string plate;
    m.GetValue("RENDSZAM", &plate);
    return plate;
  }

  // A vehicle of the fuel and a stored measurement of kind `kind` for it; its XBH_ID.
  int Store(const std::string& fuel, const std::string& kind = Id(1), const std::string& normalId = "",
            const std::string& gasId = "", const std::string& tail = "") {
    // Numbering starts at 501 in each test because the fixture is new each time. The plate is
    // built from the same number, so the order of the Store calls decides the plates expected
    // below.
    const std::string gjId = Id(500 + ++vehicles);
    kindtest::Add(base.dbNaplo, "GEPJARMU",
                  {{"GJ_ID", gjId}, {"HA_ID", fuel}, {"GJ_RENDSZAM", "ABC-" + gjId.substr(20)}});
    QelMuszMap m;
    modeltest::ModelBuilder(m)
        .Kind(kind)
        .DataField("RENDSZAM", 1, "P" + gjId.substr(20))
        .DataField("BELSO_MERESAZON", 1, normalId)
        .DataField("BELSO_MERESAZON_GAZOS", 1, gasId);
    // The measurement is stored as the text dump of a map, then a zero byte, then the optional
    // tail. Loading has to stop at the zero byte, so nothing in the tail may show up in a
    // printout.
    std::string text = QelTanusBase::DumpMap(m);
    text.push_back('\0');
    text += tail;
    int size = static_cast<int>(text.size());
    int address = base.fieldValueBlob.Write(text.data(), size);
    int type = 1;
    int status = 1;
    int xbhId = 0;
    std::string err;
    // The header row ties the blob's address to the vehicle and yields the id that the print calls
    // take. An ASSERT cannot be used in a function that returns a value, so after a failure here
    // the caller still goes on with whatever id was set.
    EXPECT_EQ(0, base.WriteXmlBlobHeader(&address, &size, "", gjId, "", &type, &status, 0, 0, 0, &xbhId, &err)) << err;
    return xbhId;
  }

  kindtest::KindStation station;
  QelTanusBase base;
  std::vector<std::string> calls;
  int vehicles = 0;
};

struct Case {
  const char* name;
  std::function<int(QelTanusBase&, std::string*)> call;
  int code;
  std::string text;
  std::vector<std::string> calls;
};

// The recorder is emptied before each case, and the comparison covers order as well as content. A
// refused request must therefore leave it empty, not merely return its code.
void RunCases(std::vector<std::string>& calls, QelTanusBase& base, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    std::string err;
    EXPECT_EQ(c.code, c.call(base, &err));
    EXPECT_EQ(c.text, err);
    EXPECT_EQ(c.calls, calls);
  }
}

// The Store calls give plates P501 to P505 in this order. Fuel 7 yields pages 3 and 4, fuel 4 page
// 4 alone, fuel 1 page 3 alone, and fuel 9 no page, which refuses the request before the lambda
// check is looked at.
TEST_F(PrintEntries, PagesByFuelAndWhatIsRefused) {
  const int petrolGas = Store(Id(7));
  const int gas = Store(Id(4));
  const int other = Store(Id(9));
  // The tail sets another plate behind the zero byte. If it were read, the hook would record
  // "VÉGE" instead of P504.
  const int cut = Store(Id(1), Id(1), "", "", "RENDSZAM=VÉGE\n");
  // Only the normal measurement id is filled, so the lambda check has page 3 and no page 4.
  const int lambda = Store(Id(7), Id(2), "11", "");
  const int unknown = 9999;
  // clang-format off
  const std::vector<Case> cases = {
      {"unknown: certificate", [&](QelTanusBase& b, std::string* e) { return b.PrintCertificate(unknown, false, e); },
       10002, kNotFound, {}},
      {"unknown: lambda", [&](QelTanusBase& b, std::string* e) { return b.PrintCertificate(unknown, true, e); }, 10002,
       kNotFound, {}},
      {"unknown: issued", [&](QelTanusBase& b, std::string* e) { return b.PrintIssuedCertificate(unknown, true, e, true); },
       10002, kNotFound, {}},
      {"unknown: first registration", [&](QelTanusBase& b, std::string* e) { return b.PrintFirstRegistration(unknown, e); },
       10002, kNotFound, {}},
      {"fuel 7: both pages", [&](QelTanusBase& b, std::string* e) { return b.PrintCertificate(petrolGas, false, e); }, 0,
       "", {"T3P501", "T4P501"}},
      {"fuel 4: the gas page", [&](QelTanusBase& b, std::string* e) { return b.PrintCertificate(gas, false, e); }, 0, "",
       {"T4P502"}},
      {"fuel 9: no page", [&](QelTanusBase& b, std::string* e) { return b.PrintCertificate(other, false, e); }, 10002,
       kNoPage, {}},
      {"fuel 9 issued: no lambda either", [&](QelTanusBase& b, std::string* e) { return b.PrintIssuedCertificate(other, true, e, true); },
       10002, kNoPage, {}},
      {"lambda asked of a measurement without one", [&](QelTanusBase& b, std::string* e) { return b.PrintCertificate(gas, true, e); },
       10002, kNoLambda, {}},
      {"a zero byte ends the stored text", [&](QelTanusBase& b, std::string* e) { return b.PrintCertificate(cut, false, e); }, 0,
       "", {"T3P504"}},
      {"lambda without its gas id: page 3 only", [&](QelTanusBase& b, std::string* e) { return b.PrintCertificate(lambda, true, e); },
       0, "", {"L3012"}},
      {"issued with pages and lambda", [&](QelTanusBase& b, std::string* e) { return b.PrintIssuedCertificate(lambda, true, e, true); },
       0, "", {"T3P505", "T4P505", "L3012"}},
      {"issued without lambda and pages", [&](QelTanusBase& b, std::string* e) { return b.PrintIssuedCertificate(lambda, false, e, false); },
       0, "", {}},
      {"first registration", [&](QelTanusBase& b, std::string* e) { return b.PrintFirstRegistration(gas, e); }, 0, "",
       {"EP502"}},
  };
  // clang-format on
  RunCases(calls, base, cases);
}

TEST_F(PrintEntries, BothLambdaPagesAndAnEmptyHookEntry) {
  // With both measurement ids filled, the lambda check prints page 3 and then page 4.
  const int both = Store(Id(1), Id(3), "11", "12");
  std::string err;
  EXPECT_EQ(0, base.PrintCertificate(both, true, &err)) << err;
  EXPECT_EQ((std::vector<std::string>{"L3012", "L4012"}), calls);

  calls.clear();
  // All the hooks a request needs are looked at before the first page goes out, so an issued
  // certificate is not left half printed. The same request without lambda does not need this hook
  // and prints page 3.
  PrintServices().LambdaPage = nullptr;
  EXPECT_EQ(10002, base.PrintIssuedCertificate(both, true, &err, true));
  EXPECT_EQ(kNoPrintout, err);
  EXPECT_TRUE(calls.empty()) << "no page printed before the refusal";
  err.clear();
  EXPECT_EQ(0, base.PrintIssuedCertificate(both, false, &err, true)) << err;
  EXPECT_EQ((std::vector<std::string>{"T3P501"}), calls);
  PrintServices().CertificatePage = nullptr;
  EXPECT_EQ(10002, base.PrintCertificate(both, false, &err));
  EXPECT_EQ(kNoPrintout, err);
}

// The hook overwrites the plate while page 3 is printed. Page 4 then shows "MAS", so the pages of
// one request share a single working map, while the dump of the caller's map stays the same.
TEST_F(PrintEntries, PrePrintWorksOnACopy) {
  QelMuszMap map;
  modeltest::ModelBuilder(map).Kind(Id(2)).DataField("RENDSZAM", 1, "ELO-1").DataField("BELSO_MERESAZON", 1, "7");
  PrintServices().CertificatePage = [this](QelMuszMap& m, int page, int) {
    calls.push_back("T" + std::to_string(page) + Plate(m));
    m.CreateValue("ADATOK", "ERTEKEK", "RENDSZAM") = "MAS";
  };
  const std::string before = map.DumpMap();
  std::string err;
  EXPECT_EQ(0, base.PrePrintCertificate(map, Id(6), true, &err, true)) << err;
  EXPECT_EQ((std::vector<std::string>{"T3ELO-1", "T4MAS", "L3012"}), calls);
  EXPECT_EQ(before, map.DumpMap()) << "the caller's map is unchanged";
  calls.clear();
  EXPECT_EQ(10002, base.PrePrintCertificate(map, Id(9), true, &err, true));
  EXPECT_EQ(kNoPage, err);
  EXPECT_TRUE(calls.empty());
}

class PrintEntriesNoLambdaKind : public PrintEntries {
protected:
  PrintEntriesNoLambdaKind() : PrintEntries(false) {}
};

// The lambda kind is loaded only after the certificate pages are out, so this failure, unlike an
// empty hook, comes too late to hold them back. Asked for the lambda check alone, the same
// measurement prints nothing and gives the same code.
TEST_F(PrintEntriesNoLambdaKind, ALambdaKindThatCannotLoadGivesItsCode) {
  const int lambda = Store(Id(1), Id(2), "11", "");
  std::string err;
  // The number itself is left open, since it comes from the loading of the kind; the test asks
  // that it is not zero and that both entry points pass on the same one.
  const int rc = base.PrintIssuedCertificate(lambda, true, &err, true);
  EXPECT_NE(0, rc);
  EXPECT_FALSE(err.empty());
  EXPECT_EQ((std::vector<std::string>{"T3P501"}), calls) << "the pages print, the check does not";
  calls.clear();
  err.clear();
  EXPECT_EQ(rc, base.PrintCertificate(lambda, true, &err));
  EXPECT_TRUE(calls.empty());
}

// Init reports a failed binding by its return value, but a constructor has none, so the one taking
// a connection throws and carries the code 10015 in the exception.
TEST(PrintEntriesBinding, TheSecondConstructorRaisesAFailedBinding) {
  try {
    QelTanusBase base(123456);
    FAIL() << "bound to no connection";
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(10015, e.GetCode());
  }
}

}  // namespace print_entries_test
