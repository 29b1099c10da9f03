// The demo station the first start makes: every seed file loaded into a sound file, the kind A1,
// the station data and the instrument register the model loads, the kinds a demo petrol vehicle
// may get, the administrative and first-registration kinds, a validity rule for every demo
// vehicle, and the administrator holding, through the one role, every right the shell asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DbSchema/NOXKNAPLO.h"
#include "DemoFolder.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmUsers.h"
#include "QelMuszMap.h"
#include "RdmEForgPreview.h"
#include "ModuleTable.h"
#include "RunTool.h"
#include "ShellStation.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/MessageBox.h"

using demotest::DemoFolder;
using demotest::kPassword;
using demotest::Login;

namespace {

namespace naplo = dbs::noxknaplo;

const std::string kKind1 = "00000000000000000000001";

// The texts of `columns` of every row of a table of the station.
std::vector<std::vector<std::string>> Rows(DbDescMap& descs, const std::string& db, const std::string& table,
                                           const std::vector<std::string>& columns) {
  std::vector<std::vector<std::string>> out;
  RdmTable t(descs.GetDescriptor(db), table);
  t.ClearRecBuffer();
  if (t.Select(""))
    while (t.Fetch()) {
      std::vector<std::string> row;
      for (const std::string& c : columns) row.push_back(std::string(t[c]));
      out.push_back(row);
    }
  return out;
}

// Each test on a demo station of its own, the administrator logged in.
class DemoStation : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
    login = std::make_unique<Login>("ADMIN", kPassword);
    ASSERT_NE(0, login->Connection());
  }
  void TearDown() override {
    login.reset();
    ModuleTable::Instance().ClearAll();
  }

  DemoFolder demo;
  std::unique_ptr<Login> login;
};

TEST_F(DemoStation, EverySeedFileLoadedIntoASoundFile) {
  std::string out;
  EXPECT_EQ(0, qeltest::RunCapturing(QELCLI_TEST_CREATE_TOOL, {"--check", demo.Station()}, out)) << out;
  QelMuszMap map;
  ASSERT_EQ(0, map.Init(login->Connection()));
  // One row of each seed file's database, read through the client layer.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"NOXKALAP", "PARTNER"}, {"NOXKNAPLO", "GEPJARMU"}, {"NOXKMUSZER", "TAN_FAJTA"},
      {"NOXKRAKT", "RAKTAR"},  {"KDB", "MODEL"},          {"APPRIGHT", "COMMANDS"}};
  DbDescMap descs;
  descs.SetConnection(login->Connection());
  for (const auto& [db, table] : rows) {
    SCOPED_TRACE(db);
    ASSERT_TRUE(descs.OpenAllTablespaces());
    DbDescription* desc = descs.GetDescriptor(db);
    ASSERT_NE(nullptr, desc);
    DbDescription copy(*desc);
    EXPECT_TRUE(copy.Go(0, table.c_str()));
  }
}

TEST_F(DemoStation, TheModelLoadsKindA1AndTheStationDataAndAPetrolVehicleMayGetIt) {
  QelMuszMap map;
  ASSERT_EQ(0, map.Init(login->Connection()));
  std::string err;
  EXPECT_EQ(0, map.LoadCertificateKind(kKind1, &err)) << err;
  QelTanusBase::StationData data;
  ASSERT_EQ(0, map.LoadStationData(data));
  EXPECT_EQ("D0001", data["FELULVIZSGALOHELY"]["PAR_AZONOSITO"]);
  EXPECT_EQ("T0001", data["TELEPHELY"]["PAR_AZONOSITO"]);
  // The measuring instrument of the register is active and fit for the measured kinds A1-A4 and
  // B1; the placeholder that administrative certificates are sent with is fit for those alone.
  QelTanusBase::InstrumentTable instruments;
  ASSERT_EQ(0, map.LoadInstruments(instruments));
  ASSERT_EQ(2u, instruments.size());
  EXPECT_EQ("1", instruments["1111111"]["MUS_AKTIV"]);
  EXPECT_EQ("00000001", instruments["1111111"]["MUS_ALK"]);
  EXPECT_EQ("1", instruments["GA-1001"]["MUS_AKTIV"]);
  EXPECT_EQ("11110100", instruments["GA-1001"]["MUS_ALK"]);
  QelTanusBase::KindList kinds;
  ASSERT_EQ(0, map.GetAllowedCertificateKinds("00000000000000000000001", "00000000000000000000004", "N", kinds));
  std::vector<std::string> ids;
  for (auto& [key, kind] : kinds) ids.push_back(kind["TAF_ID"]);
  EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), kKind1));
}

TEST_F(DemoStation, TheModelLoadsEveryAdministrativeKindWithItsRecordsFields) {
  QelMuszMap map;
  ASSERT_EQ(0, map.Init(login->Connection()));
  for (int n : {6, 7, 8, 9, 10, 11, 13, 14, 15, 16}) {
    const std::string kind = std::string(21, '0') + (n < 10 ? "0" : "") + std::to_string(n);
    SCOPED_TRACE(kind);
    std::string err;
    ASSERT_EQ(0, map.LoadCertificateKind(kind, &err)) << err;
    EXPECT_EQ(kind, map.GetTanusitvanyTipus());
    const bool diesel = n == 7 || n == 9 || n == 11 || n == 16;
    const std::string limit = diesel ? "GY_FENYELNYELES_MAX" : "GY_ALAPJARATI_CO_MAX";
    for (const std::string& field : {std::string("SORSZAM"), std::string("TULAJ_HAZSZAM"), limit})
      EXPECT_TRUE(map.SetValue(field.c_str(), "1", &err)) << field << ": " << err;
    EXPECT_EQ(n <= 9, map.SetValue("POTLAS_OK", "Elveszett", &err)) << "only the replacements have a reason";
  }
}

// The plain first-registration frame's kinds 10 and 11 (letter "E", group 7): one per fuel, offered
// where the "F" kinds are, with an open log to issue from, the grid the frame lays out (the factory and the normal
// run's value as the two alternative columns, the gas run's column hidden by the fuel), and a printout that reads as a
// page: the printout's captions on its fields and one technical row per measured row, holding the alternative the
// row was given.
TEST_F(DemoStation, ThePlainFirstRegistrationKindsOneForEachFuelWithTheirGridAndPrintout) {
  const std::string group = std::string(21, '0') + "07";
  const auto code = [](int n) { return std::string(21, '0') + (n < 10 ? "0" : "") + std::to_string(n); };
  struct Case {
    int kind;
    int fuel;
    std::vector<int> classes;
    std::vector<std::string> rows;
    // Of the normal and the gas run's columns, the one the fuel shows (neither demo fuel is gas).
    int valueColumn;
    int hiddenColumn;
    std::string lastValueMask;
  };
  const std::vector<Case> cases = {
      {10,
       1,
       {4, 2, 1},
       {"Alapjárati fordulatszám", "CO alapjáraton", "HC alapjáraton", "Emelt alapjárati fordulatszám",
        "CO emelt alapjáraton", "Lambda"},
       2,
       3,
       "9,999;1;_"},
      {11, 2, {5, 6}, {"Leszabályozási fordulatszám", "Gépkocsit jellemző füstölés - K"}, 2, 3, "9,99;1;_"},
  };
  const std::vector<std::pair<std::string, std::string>> captions = {{"ALVAZSZAM", "- alvázszám:"},
                                                                     {"MOTORKOD", "- motorkód:"},
                                                                     {"MOTORSZAM", "- motorszám:"},
                                                                     {"PLAKETT_SZIN", "Kiadott plakett színe:"},
                                                                     {"KORNYEZETVEDELMI_OSZTALY_KOD", "Osztálya:"},
                                                                     {"DATUM", "Kelt:"},
                                                                     {"ERVENYESSEG_IDO", "Érvényességi idő:"},
                                                                     {"RENDSZAM", "Kiadott rendszám:"},
                                                                     {"IGAZOLOLAP_SZAM", "Kiadott igazolólap száma:"}};
  QelMuszMap map;
  ASSERT_EQ(0, map.Init(login->Connection()));
  for (const Case& c : cases) {
    const std::string kind = code(c.kind);
    SCOPED_TRACE(kind);
    for (const int kvo : c.classes) {
      SCOPED_TRACE(kvo);
      for (const char* letter : {"E", "F"}) {
        QelTanusBase::KindList kinds;
        ASSERT_EQ(0, map.GetAllowedCertificateKinds(code(c.fuel), code(kvo), letter, kinds));
        std::vector<std::string> ids;
        for (auto& [key, row] : kinds) ids.push_back(row["TAF_ID"]);
        if (std::string(letter) == "E") {
          EXPECT_EQ(std::vector<std::string>{kind}, ids) << "the frame preselects the only kind";
        } else {
          // The station's own first registration asks these.
          EXPECT_FALSE(ids.empty());
          EXPECT_EQ(ids.end(), std::find(ids.begin(), ids.end(), kind));
        }
      }
    }

    std::string err;
    QelTanusBase::RowList logs;
    EXPECT_EQ(0, map.GetLogForKind(kind, false, &logs, &err)) << err;
    EXPECT_FALSE(logs.empty()) << "an open log of the fuel with sheets to issue";
    ASSERT_EQ(0, map.LoadCertificateKind(kind, &err)) << err;
    EXPECT_EQ("Tanúsítvány első forgalomba helyezéshez", map.GetTanusitvanyTipusCaption());
    ASSERT_TRUE(map.SetValue("HAJTOANYAG_ID", code(c.fuel), &err)) << err;
    ASSERT_EQ(static_cast<int>(c.rows.size()), map.GetGroupRowCount(group));
    ASSERT_EQ(3, map.GetGroupColCount(group));
    EXPECT_EQ("Gyári érték", map.GetColumnCaption(group, 1));
    for (int r = 1; r <= static_cast<int>(c.rows.size()); ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(c.rows[static_cast<size_t>(r - 1)], map.GetRowCaption(group, r));
      EXPECT_TRUE(map.IsCellEditable(group, 1, r));
      EXPECT_TRUE(map.IsCellEditable(group, c.valueColumn, r));
      EXPECT_FALSE(map.IsCellEditable(group, c.hiddenColumn, r));
    }
    EXPECT_EQ(c.lastValueMask, map.GetCellEditMask(group, 3, static_cast<int>(c.rows.size())));

    for (const auto& [field, caption] : captions) {
      std::string text;
      EXPECT_TRUE(map.GetFieldCaption(field, text)) << field;
      EXPECT_EQ(caption, text) << field;
      EXPECT_TRUE(map.SetValue(field.c_str(), "X1", &err)) << field << ": " << err;
    }
    int printed = 0;
    ASSERT_TRUE(map.GetPrintTableRowCount("2", printed));
    ASSERT_EQ(static_cast<int>(c.rows.size()), printed);
    // A row is given by one of its two alternatives, the factory interval or the normal run's
    // value, and prints the one it was given.
    struct Given {
      const char* name;
      int column;
      int other;
    };
    for (const Given& given : {Given{"factory interval", 1, c.valueColumn}, Given{"value", c.valueColumn, 1}}) {
      SCOPED_TRACE(given.name);
      for (int r = 1; r <= printed; ++r) {
        const std::string text = given.column == 1 ? std::to_string(r) + "-" + std::to_string(r + 10) : "7";
        ASSERT_TRUE(map.SetData(group, given.other, r, ""));
        ASSERT_TRUE(map.SetData(group, given.column, r, text));
      }
      const EForgMainDataType page = RdmEForgPreview::Gather(map);
      ASSERT_EQ(static_cast<size_t>(printed), page.TechRows.size());
      for (int r = 1; r <= printed; ++r) {
        SCOPED_TRACE(r);
        const EForgDataType& row = page.TechRows[static_cast<size_t>(r - 1)];
        EXPECT_EQ(c.rows[static_cast<size_t>(r - 1)], row.Name);
        EXPECT_EQ(map.GetCellData(group, given.column, r), row.Value);
        EXPECT_NE(std::string::npos, row.Value.find(given.column == 1 ? std::to_string(r + 10) : "7")) << row.Value;
      }
    }
  }
}

TEST_F(DemoStation, EveryDemoVehicleHasAValidityRuleAndTheAdministratorHoldsEveryRightTheShellAsks) {
  shelltest::ResetModuleTable();
  TdmShared dm;
  dm.SetUserName("ADMIN");
  dm.InitDatabase(login->Connection());
  ASSERT_EQ(0, dm.OpenDatabases());
  std::vector<naplo::GEPJARMU> vehicles;
  ASSERT_EQ(0, dm.GetDbHandler()->GetAllRec(22, vehicles, naplo::GEPJARMU::kRecNo));
  ASSERT_FALSE(vehicles.empty());
  for (const naplo::GEPJARMU& v : vehicles) {
    SCOPED_TRACE(v.GJ_RENDSZAM);
    naplo::HAJT_IGLAP sheet{};
    std::memcpy(sheet.HA_ID, v.HA_ID, sizeof sheet.HA_ID);
    ASSERT_EQ(0, dm.GetDbHandler()->FindRec(22, sheet, naplo::HAJT_IGLAP::kRecNo, naplo::HAJT_IGLAP::Fld::HA_ID));
    ValidityResult result;
    EXPECT_TRUE(dm.CheckValidity(v.GJ_GYARTASIEV, v.HA_ID, v.KVO_ID, v.SZH_ID, sheet.IGT_ID, v.MKK_ID, result));
    EXPECT_GT(result.years, 0);
    EXPECT_FALSE(result.plaqueColour.empty());
  }

  // Every action whose module is built is shown by the rights.
  ASSERT_TRUE(dm.InitRights(login->UserId()));
  dm.ApplyRights();
  int shown = 0;
  for (int header = 0; header < 4; ++header) {
    for (vcl::TAction* action : dm.HeaderActions(header)) {
      SCOPED_TRACE(action->Name());
      EXPECT_EQ(dm.ActionReady(action->Name()), action->Visible());
      shown += action->Visible();
    }
  }
  for (const char* name : {"aKiadas", "aTorzsadat", "aNaplokezeles", "aStatisztika", "aDolgozo", "aUgyfel",
                           "aCegadatok", "aUgyintezoNezet", "aTanado", "aHelp", "aNevjegy"})
    EXPECT_EQ(dm.ActionReady(name), dm.Action(name)->Visible()) << name;
  EXPECT_GE(shown, 3);
  // Every command of the seed is the administrator's, through the role.
  std::vector<int> commands;
  RdmTable command(dm.GetDbDescMap()["APPRIGHT"], "COMMANDS");
  command.ClearRecBuffer();
  command["CMD_ID"] = -1000000;
  if (command.SelectGe("CMD_ID"))
    while (command.Fetch()) commands.push_back(std::stoi(std::string(command["CMD_ID"])));
  EXPECT_GE(commands.size(), 80u);
  for (const int right : commands) EXPECT_TRUE(dm.Rights().HasRight(right)) << right;
  // The role's name was stored scrambled with the installation's key, as the administrator's.
  RdmUsers users;
  ASSERT_TRUE(users.Open(dm.GetDbDescMap(), true, false));
  std::map<int32_t, std::string> roles, accounts;
  users.GetRoles(roles, true, false);
  users.GetUsers(accounts, true, false, false);
  EXPECT_EQ((std::map<int32_t, std::string>{{900, "TELJES"}}), roles);
  EXPECT_EQ((std::map<int32_t, std::string>{{1, "ADMIN"}}), accounts);
  // Each account link puts an account into a role; a right written there would be no one's.
  RdmTable link(dm.GetDbDescMap()["APPRIGHT"], "USERLINK");
  link.ClearRecBuffer();
  link["APU_ID"] = -1000000;
  std::vector<std::string> links;
  if (link.SelectGe("APU_ID"))
    while (link.Fetch()) links.push_back(std::string(link["APU_ID"]) + " in " + std::string(link["ROLE_ID"]));
  EXPECT_EQ(std::vector<std::string>{"1 in 900"}, links);
}

// What the demo shows a clerk reads as a real station's would: the check lists of "Csak mérés" and
// of the instrument frame, the kinds' names and captions, the grids' rows and columns and the
// captions of the administrative kinds' fields, which their printouts print beside the values.
TEST_F(DemoStation, EveryCaptionAndListTheDemoShowsReadsAsText) {
  const std::regex internal(R"(.*_.*|[a-z].*|Szemrevételezés [0-9]+|ADM[0-9]+|DATA)");
  struct Shown {
    std::string db, table, column;
    // Only the rows whose filter column holds one of these values (none: every row).
    std::string filter;
    std::set<std::string> values;
  };
  std::set<std::string> administrative;
  for (int n = 6; n <= 16; ++n) administrative.insert(std::string(21, '0') + (n < 10 ? "0" : "") + std::to_string(n));
  DbDescMap descs;
  descs.SetConnection(login->Connection());
  ASSERT_TRUE(descs.OpenAllTablespaces());
  const auto rows = [&](const std::string& db, const std::string& table, const std::vector<std::string>& columns) {
    return Rows(descs, db, table, columns);
  };
  // The captions of the administrative kinds' fields.
  std::set<std::string> fieldCaptions;
  for (const auto& link : rows("NOXKMUSZER", "TANF_ADATOK", {"TAF_ID", "AN_ID"}))
    if (administrative.count(link[0]) != 0) fieldCaptions.insert(link[1]);
  // The kinds a frame lists by their short name: the measured ones and the two-stroke ones.
  std::set<std::string> listedKinds;
  for (const auto& kind : rows("NOXKMUSZER", "TAN_FAJTA", {"TAF_ID", "TAF_FAJTA", "TAF_TOROLT"}))
    if ((kind[1] == "N" || kind[1] == "U") && kind[2] != "1") listedKinds.insert(kind[0]);
  const std::vector<Shown> shown = {
      {"NOXKNAPLO", "SZUBJ_VIZS_TIP", "SVT_NEV", "", {}},
      {"NOXKNAPLO", "MERES_TIPUS", "MTIP_NEV", "", {}},
      {"NOXKMUSZER", "SZUBJ_EREDMENY", "SZUE_NEV", "", {}},
      {"NOXKMUSZER", "TAN_FAJTA", "TAF_CAPTION", "", {}},
      {"NOXKMUSZER", "TAN_FAJTA", "TAF_NEV", "TAF_ID", listedKinds},
      {"NOXKMUSZER", "MERES_TIPUS_CSOPORT", "MTCS_CAPTION", "", {}},
      {"NOXKMUSZER", "MUSZERTAN_OSZLOPOK", "MO_CAPTION", "", {}},
      {"NOXKMUSZER", "ADAT_NEVEK", "AN_CAPTION", "AN_ID", fieldCaptions},
  };
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.table + "." + s.column);
    const std::vector<std::string> columns =
        s.filter.empty() ? std::vector<std::string>{s.column} : std::vector<std::string>{s.column, s.filter};
    const auto found = rows(s.db, s.table, columns);
    EXPECT_FALSE(found.empty());
    std::set<std::string> seen;
    for (const auto& row : found) {
      if (!s.filter.empty() && s.values.count(row[1]) == 0) continue;
      EXPECT_FALSE(std::regex_match(row[0], internal)) << row[0];
      EXPECT_FALSE(row[0].empty());
      if (s.table == "SZUBJ_VIZS_TIP") {
        EXPECT_TRUE(seen.insert(row[0]).second) << "listed twice: " << row[0];
      }
    }
  }
  // Kind A1 asks each of its checks once.
  QelMuszMap map;
  ASSERT_EQ(0, map.Init(login->Connection()));
  std::string err;
  ASSERT_EQ(0, map.LoadCertificateKind(kKind1, &err)) << err;
  std::set<std::string> checks;
  std::vector<std::string> fields;
  ASSERT_TRUE(map.GetSubjFieldNames(fields));
  for (const std::string& field : fields) {
    std::string svtId, caption;
    ASSERT_TRUE(map.GetSubjIdOfField(field, svtId)) << field;
    ASSERT_EQ(0, map.GetSubjCaption(svtId, caption)) << field;
    EXPECT_FALSE(std::regex_match(caption, internal)) << caption;
    EXPECT_TRUE(checks.insert(caption).second) << "asked twice: " << caption;
  }
  EXPECT_GE(checks.size(), 5u);
  // The replacement and first-registration printouts print a technical row per measured row
  // (kind 16's wide page from its own table), each under the measured type's name.
  const std::vector<std::pair<int, std::string>> printed = {{6, "2"},  {7, "2"},  {8, "2"},  {9, "2"},
                                                            {14, "2"}, {15, "2"}, {16, "20"}};
  for (const auto& [n, table] : printed) {
    const std::string kind = std::string(21, '0') + (n < 10 ? "0" : "") + std::to_string(n);
    SCOPED_TRACE(kind);
    ASSERT_EQ(0, map.LoadCertificateKind(kind, &err)) << err;
    const bool diesel = n == 7 || n == 9 || n == 16;
    ASSERT_TRUE(map.SetValue("HAJTOANYAG_ID", std::string(22, '0') + (diesel ? "2" : "1"), &err)) << err;
    int count = 0;
    EXPECT_TRUE(map.GetPrintTableRowCount(table, count));
    EXPECT_GE(count, 2);
    for (int r = 1; r <= count; ++r) {
      std::string caption;
      EXPECT_TRUE(map.GetPrintTableRowCaption(table, r, caption)) << r;
      EXPECT_FALSE(caption.empty() || std::regex_match(caption, internal)) << r << ": " << caption;
    }
  }
}

// What the stock page and the receipts' reprint read of the demo's stock and receipts agrees with
// what was moved and billed: every store a seeded movement moved an article into or out of has its
// stock row, holding the pieces moved in less those moved out (the issuable and the issued stores
// hold the station's starting stock, which no movement brought), and no receipt number is given
// twice.
TEST_F(DemoStation, EveryStoreTheFormsMovedIntoHoldsThemAndEveryReceiptNumberIsOnce) {
  DbDescMap descs;
  descs.SetConnection(login->Connection());
  ASSERT_TRUE(descs.OpenAllTablespaces());
  const auto rows = [&](const std::string& db, const std::string& table, const std::vector<std::string>& columns) {
    return Rows(descs, db, table, columns);
  };
  std::map<std::string, bool> intake;
  for (const auto& type : rows("NOXKRAKT", "MOZG_TIP", {"MTI_ID", "MTI_BEVET"})) intake[type[0]] = !type[1].empty();
  std::map<std::string, std::string> typeOf;
  for (const auto& move : rows("NOXKRAKT", "MOZGAS", {"MOZ_ID", "MTI_ID"})) typeOf[move[0]] = move[1];
  std::map<std::string, double> moved;
  for (const auto& line : rows("NOXKRAKT", "MOZGAS_TETEL", {"MOZ_ID", "CIK_ID", "RAK_ID", "MZT_MENNYI"})) {
    ASSERT_EQ(1u, typeOf.count(line[0])) << line[0];
    moved[line[1] + " in " + line[2]] += (intake[typeOf[line[0]]] ? 1 : -1) * std::stod(line[3]);
  }
  ASSERT_FALSE(moved.empty());
  std::map<std::string, double> held;
  for (const auto& stock : rows("NOXKRAKT", "KESZLET", {"CIK_ID", "RAK_ID", "KESZ_MENNYISEG"}))
    held[stock[0] + " in " + stock[1]] = std::stod(stock[2]);
  for (const auto& [where, pieces] : moved) {
    if (held.count(where) == 0)
      ADD_FAILURE() << "no stock row of " << where;
    else
      EXPECT_EQ(pieces, held[where]) << where;
  }

  std::map<std::string, int> numbers;
  for (const auto& receipt : rows("NOXKNAPLO", "SZAMLA_FEJ", {"SZF_SZAMLASZAM"})) ++numbers[receipt[0]];
  ASSERT_FALSE(numbers.empty());
  for (const auto& [number, times] : numbers) EXPECT_EQ(1, times) << number;
}

}  // namespace
