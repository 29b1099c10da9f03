// The clerk's day on data nobody seeded: clients, makes and models and vehicles typed in through
// their pages, read back from the station and on the pages after the program starts again.
#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "OwnDataWalk.h"
#include "QelCliStl/DbDescMap.h"
#include "TfrGepjarmu.h"
#include "TfrUgyfel.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

namespace {

using walk::OwnDataWalk;

TEST_F(OwnDataWalk, ClientsModelsAndVehiclesTypedInAreKeptAcrossARestart) {
  StartStation();
  ASSERT_FALSE(HasFatalFailure());
  for (const walk::NewClient& client : {Company(), Private()}) {
    TypeClient(client);
    ASSERT_FALSE(HasFatalFailure());
  }
  for (const walk::NewVehicle& vehicle : {Petrol(), Diesel()}) {
    AddModel(vehicle.model);
    ASSERT_FALSE(HasFatalFailure());
    TypeVehicle(vehicle);
    ASSERT_FALSE(HasFatalFailure());
  }

  // The program starts again on the station and finds every row as it was typed.
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  for (const walk::NewClient& client : {Company(), Private()}) {
    SCOPED_TRACE(client.name);
    const auto row = Row("NOXKNAPLO", "UGYFEL", "UF_NEV", client.name, {"UF_ID", "CIM_ID"});
    ASSERT_FALSE(row.empty()) << "the client is gone";
    const auto address = Row("NOXKALAP", "CIMEK", "CIM_ID", row.at("CIM_ID"),
                             {"CIM_IRSZAM", "CIM_TELEPULES", "CIM_KOZTER", "CIM_HAZSZAM"});
    EXPECT_EQ(client.postalCode, address.at("CIM_IRSZAM"));
    EXPECT_EQ(client.settlement, address.at("CIM_TELEPULES"));
    EXPECT_EQ(client.street, address.at("CIM_KOZTER"));
    EXPECT_EQ(client.houseNumber, address.at("CIM_HAZSZAM"));
    std::string contacts;
    for (const auto& link : walk::Rows(Map(), "NOXKNAPLO", "UGYF_ELER", "UF_ID", row.at("UF_ID"), {"ELE_ID"}))
      contacts += Row("NOXKALAP", "ELERHETOSEG", "ELE_ID", link.at("ELE_ID"), {"ELE_ADAT"})["ELE_ADAT"];
    EXPECT_EQ(client.phone, contacts);
  }
  for (const walk::NewVehicle& v : {Petrol(), Diesel()}) {
    SCOPED_TRACE(v.plate);
    const auto row = Row("NOXKNAPLO", "GEPJARMU", "GJ_RENDSZAM", v.plate,
                         {"GJ_ID", "GJ_GYARTMANY", "GJ_TIPUS", "GJ_MODELL", "GJ_ALVAZSZAM", "GJ_MOTORSZAM",
                          "GJ_FORGALOMBA", "GJ_LEGNTOMEG", "GJ_HENGERURT", "GJ_MOTORTELJ", "GJ_GYARTASIEV"});
    ASSERT_FALSE(row.empty()) << "the vehicle is gone";
    EXPECT_EQ(v.model.make, row.at("GJ_GYARTMANY"));
    EXPECT_EQ(v.model.type, row.at("GJ_TIPUS"));
    EXPECT_EQ(v.model.model, row.at("GJ_MODELL"));
    EXPECT_EQ(v.chassis, row.at("GJ_ALVAZSZAM"));
    EXPECT_EQ(v.engineNumber, row.at("GJ_MOTORSZAM"));
    EXPECT_EQ(v.firstRegistration, row.at("GJ_FORGALOMBA"));
    EXPECT_EQ(v.mass, row.at("GJ_LEGNTOMEG"));
    EXPECT_EQ(v.volume, row.at("GJ_HENGERURT"));
    EXPECT_EQ(v.power, row.at("GJ_MOTORTELJ"));
    EXPECT_EQ(v.year, row.at("GJ_GYARTASIEV"));
    // The page shows it with its owner, every value without the fields' mask blanks.
    ShowVehicle(v.plate);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(v.plate, Trimmed(frGepjarmu->meRendszam->text()));
    EXPECT_EQ(v.owner, vcl::FromQt(frGepjarmu->eTulaj->text()));
    for (QLineEdit* field : frGepjarmu->findChildren<QLineEdit*>())
      EXPECT_EQ(-1, field->text().indexOf(u'_'))
          << field->objectName().toStdString() << ": " << vcl::FromQt(field->text());
    Look(frGepjarmu, "vehicle again " + v.plate);
  }
}

}  // namespace

namespace {

using walk::OwnDataWalk;

// What a clerk types into the diesel grid: limits of the model (which the catalogue lacks) and
// values that pass them, or values that fail them (the petrol grid is the steps' own).
std::map<std::string, std::vector<std::string>> DieselGrid(bool passing) {
  return {
      {"Motorhőmérséklet (dízel)", {"80", "", "85"}},
      {"Alapjárati fordulatszám (dízel)", {"800-900", "", "850"}},
      {"Leszabályozási fordulatszám", {"4500-4800", "", "4600"}},
      {"Leszabályozási fordulatszámon tartás ideje", {"2,0", "", "1,5"}},
      {"Gyorsítási idő", {"0,90", "", "0,85"}},
      {"Gépkocsit jellemző füstölés - K", {"1,50", "", passing ? "0,80" : "2,50"}},
      {"Méréshez alkalmazott műszer jellemzője", {"A", "", "A"}},
      {"Alkalmazott szonda jelzése", {"2", "", "2"}},
  };
}

struct FuelCase {
  const char* name;
  walk::NewVehicle (*vehicle)();
  walk::NewClient (*owner)();
  const char* log;
  std::map<std::string, std::vector<std::string>> (*grid)(bool passing);
  const char* failedValue;  // a failing value the failed inspection keeps
  const char* amount;       // what the receipt says the clerk took for a sheet and a plaque, outside VAT
  const char* mistake;      // a row the clerk first types a value of the wrong form into
  const char* lastRow;      // the printout's last measurement row, named by its code's meaning
};

void PrintTo(const FuelCase& c, std::ostream* os) { *os << c.name; }

class EveryQualification : public OwnDataWalk, public ::testing::WithParamInterface<FuelCase> {};

// On "Tanúsítvány" the two passing qualifications give a sheet, a plaque, a validity and a bill;
// the failed inspection keeps its failing values and prints without sheet, plaque or validity.
TEST_P(EveryQualification, EachIsSavedAndPrintedAsItsMeaningSays) {
  const FuelCase& c = GetParam();
  const walk::NewVehicle vehicle = c.vehicle();
  StartWithVehicle(c.owner(), vehicle);
  ASSERT_FALSE(HasFatalFailure());

  struct Qualification {
    const char* name;
    bool passing;
  };
  for (const Qualification& q : {Qualification{"Megfelelt", true}, Qualification{"Javítással megfelelt", true},
                                 Qualification{"Nem felelt meg", false}}) {
    SCOPED_TRACE(q.name);
    walk::Issue issue{vehicle.plate, c.log, q.name, "4711", "45678", c.grid(q.passing)};
    // A time in seconds where the Part's form wants hundredths is refused and the clerk goes on.
    if (c.mistake != nullptr) issue.mistakes[c.mistake] = "15";
    const walk::Issued issued = IssueCertificate(issue);
    if (HasFatalFailure()) return;
    EXPECT_EQ("", issued.boxes);
    EXPECT_EQ("", issued.infos);
    ASSERT_FALSE(issued.id.empty()) << "no certificate of " << vehicle.plate << " was stored";
    const auto row =
        Row("NOXKNAPLO", "TANUSITVANY", "TAN_ID", issued.id, {"MIN_ID", "PLASZ_ID", "TAN_ERVENYES", "NAP_ID"});
    const bool billed = !walk::Rows(Map(), "NOXKNAPLO", "SZAMLAF_TAN", "TAN_ID", issued.id, {"SZF_ID"}).empty();
    const bool stocked = !walk::Rows(Map(), "NOXKRAKT", "TANUS_KESZLEI", "TAN_ID", issued.id, {"KEL_ID"}).empty();
    std::string measured;
    for (const auto& r : walk::Rows(Map(), "NOXKNAPLO", "MERESI_EREDMENY", "TAN_ID", issued.id, {"MEE_EREDMENY"}))
      measured += "[" + r.at("MEE_EREDMENY") + "]";
    ASSERT_FALSE(issued.printouts.empty()) << "no printout";
    const std::string pdf =
        Printed(issued.printouts, std::string("issued-") + (q.passing ? "" : "failed-") + q.name[0]);
    EXPECT_NE(std::string::npos, pdf.find(vehicle.plate)) << pdf;
    EXPECT_NE(std::string::npos, pdf.find(q.name)) << pdf;
    EXPECT_NE(std::string::npos, pdf.find(c.lastRow)) << pdf;
    EXPECT_EQ(std::string::npos, pdf.find("Olajhőmérséklet")) << "a row named after another code\n" << pdf;
    if (q.passing) {
      EXPECT_EQ(2u, issued.printouts.size()) << "the certificate and its receipt";
      EXPECT_TRUE(billed) << "not billed";
      EXPECT_TRUE(stocked) << "no sheet or plaque given out";
      EXPECT_NE("", issued.plaque);
      for (const std::string& text : {issued.sheet, issued.plaque, issued.validity, std::string(c.amount)})
        EXPECT_NE(std::string::npos, pdf.find(text)) << text << "\n" << pdf;
    } else {
      EXPECT_EQ(1u, issued.printouts.size()) << "the certificate alone: no receipt";
      EXPECT_EQ("00000000000000000000003", row.at("MIN_ID"));
      EXPECT_FALSE(billed) << "a failed inspection is not billed";
      EXPECT_FALSE(stocked) << "a failed inspection takes no sheet or plaque";
      EXPECT_NE(std::string::npos, measured.find(c.failedValue)) << "the failing value is not kept: " << measured;
      for (const std::string& text : {issued.sheet, issued.validity, std::string("Zöld"), std::string("Sárga")})
        EXPECT_EQ(std::string::npos, pdf.find(text)) << text << " printed on a failed inspection\n" << pdf;
    }
  }
}

const FuelCase kFuels[] = {
    {"Petrol", &OwnDataWalk::Petrol, &OwnDataWalk::Private, "B0501231000126", &OwnDataWalk::PetrolGrid, "0,90",
     "A fenti bizonylat alapján négyezer Ft-ot", nullptr, "Számított lambda"},
    {"Diesel", &OwnDataWalk::Diesel, &OwnDataWalk::Company, "D0501231000126", &DieselGrid, "2,50",
     "A fenti bizonylat alapján négyezer-ötszáz Ft-ot", "Gyorsítási idő",
     "Szabadáramú műszer esetén a beállított átm."},
};

INSTANTIATE_TEST_SUITE_P(Fuels, EveryQualification, ::testing::ValuesIn(kFuels),
                         [](const ::testing::TestParamInfo<FuelCase>& info) { return info.param.name; });

}  // namespace

namespace {

using walk::OwnDataWalk;

// The morning's certificate replaced the same day: its proof sheet (the log's next sheet, the old
// number and the validity typed off the old sheet) and then its plaque (for the new sheet); each
// printout names the plate, the validity typed and the plaque's colour; every row is there again
// after the program starts again.
TEST_F(OwnDataWalk, ACertificateIssuedThisMorningHasItsSheetAndItsPlaqueReplaced) {
  // Registered nine years ago: a yellow plaque valid for two years, within the three years a
  // replacement may carry.
  walk::NewVehicle vehicle = Petrol();
  vehicle.year = "2017";
  vehicle.firstRegistration = "20170415";
  StartWithVehicle(Private(), vehicle);
  ASSERT_FALSE(HasFatalFailure());
  const walk::Issued issued =
      IssueCertificate({vehicle.plate, "B0501231000126", "Megfelelt", "4711", "45678", PetrolGrid(true)});
  ASSERT_FALSE(issued.id.empty()) << issued.boxes << issued.infos;
  ASSERT_EQ(10u, issued.validity.size()) << issued.validity;

  const walk::Issued sheet = Replace(false, vehicle.plate, issued.sheet, "B0501231000126", issued.validity);
  EXPECT_EQ("", sheet.boxes);
  EXPECT_EQ("", sheet.infos);
  ASSERT_FALSE(sheet.id.empty()) << "no proof-sheet replacement was stored";
  ASSERT_FALSE(sheet.printouts.empty());
  std::string pdf = Printed(sheet.printouts, "sheet");
  for (const std::string& text :
       {vehicle.plate, sheet.sheet, issued.validity, issued.plaque, "B-00-" + issued.sheet.substr(1)})
    EXPECT_NE(std::string::npos, pdf.find(text)) << text << "\n" << pdf;

  const walk::Issued plaque = Replace(true, vehicle.plate, sheet.sheet, "", issued.validity);
  EXPECT_EQ("", plaque.boxes);
  EXPECT_EQ("", plaque.infos);
  ASSERT_FALSE(plaque.id.empty()) << "no plaque replacement was stored";
  EXPECT_EQ(issued.plaque, plaque.plaque);
  ASSERT_FALSE(plaque.printouts.empty());
  pdf = Printed(plaque.printouts, "plaque");
  for (const std::string& text : {vehicle.plate, issued.validity, issued.plaque})
    EXPECT_NE(std::string::npos, pdf.find(text)) << text << "\n" << pdf;

  // Started again, the program finds the three certificates as they were saved.
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  struct Kept {
    const walk::Issued& issued;
    const char* replacement;  // the replacement mark, "" for none
  };
  for (const Kept& k :
       {Kept{issued, ""}, Kept{sheet, "00000000000000000000001"}, Kept{plaque, "00000000000000000000002"}}) {
    SCOPED_TRACE(k.issued.id);
    const auto row = Row("NOXKNAPLO", "TANUSITVANY", "TAN_ID", k.issued.id, {"TAN_RENDSZAM", "TAN_ERVENYES", "MIN_ID"});
    ASSERT_FALSE(row.empty()) << "the certificate is gone";
    EXPECT_EQ(vehicle.plate, row.at("TAN_RENDSZAM"));
    std::string until = issued.validity;
    until.erase(std::remove(until.begin(), until.end(), '.'), until.end());
    EXPECT_EQ(until, row.at("TAN_ERVENYES"));
    const auto marks = walk::Rows(Map(), "NOXKNAPLO", "POTLAS_TANUS", "TAN_ID", k.issued.id, {"POT_ID"});
    EXPECT_EQ(std::string(k.replacement), marks.empty() ? std::string() : marks.front().at("POT_ID"));
    EXPECT_FALSE(walk::Rows(Map(), "NOXKNAPLO", "MERESI_EREDMENY", "TAN_ID", k.issued.id, {"MEE_ID"}).empty());
    EXPECT_FALSE(walk::Rows(Map(), "NOXKNAPLO", "SZAMLAF_TAN", "TAN_ID", k.issued.id, {"SZF_ID"}).empty())
        << "not billed";
  }
}

// A vehicle typed in, of a model without factory data, registered for the first time: the clerk
// types the rows the catalogue lacks; the printout names the vehicle and its authority once.
TEST_F(OwnDataWalk, AVehicleTypedInIsRegisteredForTheFirstTime) {
  walk::NewVehicle vehicle = Petrol();
  vehicle.plate = "NEW001";
  vehicle.chassis = "WFURGE00000000001";
  vehicle.owner = Company().name;
  StartWithVehicle(Company(), vehicle);
  ASSERT_FALSE(HasFatalFailure());
  const walk::Issued registered = Register(vehicle.plate, "B0501231000126");
  EXPECT_EQ("", registered.boxes);
  EXPECT_EQ("", registered.infos);
  ASSERT_FALSE(registered.id.empty()) << "no first registration was stored";
  const auto row = Row("NOXKNAPLO", "TANUSITVANY", "TAN_ID", registered.id, {"TAN_ELSOFORG"});
  EXPECT_EQ(std::string(1, 1), row.at("TAN_ELSOFORG")) << "not a first registration";
  ASSERT_FALSE(registered.printouts.empty());
  const std::string pdf = Printed(registered.printouts, "first");
  for (const std::string& text : {std::string("ELSŐ FORGALOMBA HELYEZÉSHEZ"), vehicle.plate, vehicle.model.make,
                                  registered.sheet, std::string("Járműfelügyeleti Osztály")})
    EXPECT_NE(std::string::npos, pdf.find(text)) << text << "\n" << pdf;
  EXPECT_EQ(pdf.find("Közlekedési Felügyelet"), pdf.rfind("Közlekedési Felügyelet")) << "the authority named twice\n"
                                                                                     << pdf;
}

}  // namespace
