// The shell tests' station, seeds, settings, clock and faults.
#include "ShellStation.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "DbHandler/DbHandler.h"
#include "DbHandler/SchemaVersion.h"
#include "LoginTyper.h"
#include "ModuleRows.h"
#include "ModuleTable.h"
#include "QelCliStl/FncLoader.h"
#include "QelUtils/TextCoder.h"
#include "RunTool.h"
#include "StaveloEntry.h"
#include "TdmShared.h"
#include "Vcl/TRdmLogin.h"
#include "Win/DataFolder.h"

namespace shelltest {

namespace {

const char* const kRowOne = "00000000000000000000001";

FncLoader& Loader() { return const_cast<FncLoader&>(FncLoader::Instance()); }

uint32_t gClock = 0;
int FixedServerClock(int32_t, uint32_t* seconds) {
  *seconds = gClock;
  return 0;
}

int gFaultKind = 0;
int gFaultCode = 0;
std::vector<int> gAsked;
qeldbfn::OpenDbEx gRealOpen = nullptr;
// The kind is recorded before the fault is decided, so Asked() lists failed and passed openings
// alike. With a kind that is not opened, such as 99, nothing fails and the function serves as a
// recorder.
int32_t FailingOpen(int32_t connection, int32_t db, const char* name) {
  gAsked.push_back(db);
  if (db != gFaultKind) return gRealOpen(connection, db, name);
  // For 10020 the database is really opened first, so that later reads work although the caller is
  // told this code.
  if (gFaultCode == 10020) gRealOpen(connection, db, name);
  return gFaultCode;
}

qeldbfn::ListOp gRealList = nullptr;
int32_t FailingRightsList(int32_t connection, int32_t* size, void** values, void** result, int32_t db, int32_t table,
                          int32_t field) {
  if (db == 43) return 10011;
  return gRealList(connection, size, values, result, db, table, field);
}

}  // namespace

void WriteSettings(const qeltest::TempDir& dir) {
  xTextCoder coder(kSettingsKey);
  std::string settings = "[XML]\r\n";
  // The key given to the coder must be the one ShellStation puts into STAVELO_SETTINGS_KEY, or the
  // file cannot be decoded.
  for (const char* key : TdmShared::kXmlKeys) settings += std::string(key) + "=\r\n";
  dir.Make(TdmShared::kSettingsFile, coder.Encode(settings));
}

// Each right yields a command row and a grant row: 3 gives "row 3 0 0 J3 1" and "row 1 3 0". A
// negative id keeps its sign in the id and loses it in the short name, so -5 becomes J5.
std::string RightsSeed(const std::set<int>& rights) {
  std::string text = "database APPRIGHT\n\ntable COMMANDS CMD_ID CMD_CMD_ID APP_ID CMD_SHORTNAME CMD_ENABLED\n";
  for (int r : rights) text += "row " + std::to_string(r) + " 0 0 J" + std::to_string(r < 0 ? -r : r) + " 1\n";
  text += "\ntable RIGHTS APU_ID CMD_ID APP_ID\n";
  for (int r : rights) text += "row 1 " + std::to_string(r) + " 0\n";
  return text;
}

std::string EmployeesSeed() {
  std::ifstream in(std::string(MASTER_TEST_SEEDS) + "/NOXKALAP.employees.seed", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string PartnerSeed() {
  return std::string("database NOXKALAP\n\ntable PARTNER PAR_ID PAT_ID PAR_NEV\nrow ZZZVUD00000000000000001 ") +
         "00000000000000000000002 \"Teszt Allomas\"\n";
}

std::string SchemaSeed(const std::string& data) {
  return std::string("database NOXKALAP\n\ntable INFORMATION INF_ID INF_DATA\nrow ") + kRowOne + " \"" + data + "\"\n";
}

std::string CertificateSeed(uint32_t seconds) {
  return "database NOXKNAPLO\n\ntable TANUSITVANY TAN_ID TAN_LETREHOZAS\nrow ZZZVUD00000000000000001 " +
         std::to_string(seconds) + "\n";
}

std::string PrintCodesSeed() {
  std::string seed = "database NOXKNAPLO\n";
  for (const char* table : {"MINOSITES MIN_ID MIN_NEV", "PLAKETT_SZIN PLASZ_ID PLASZ_NEV", "HAJTOANYAG HA_ID HA_NEV",
                            "MOTORKIV_KEVEREK MKK_ID MKK_KOD", "BESOROLAS BES_ID BES_NEV", "GEPJ_FAJTAK GJF_ID GJF_NEV",
                            "SZOLG_HASZ SZH_ID SZH_NEV", "OSZTALY KVO_ID KVO_NEV", "PLA_POTLAS_OK PPO_ID PPO_NEV",
                            "MERES_TIPUS MTIP_ID MTIP_NEV"})
    seed += std::string("\ntable ") + table + "\nrow 00000000000000000000001 X\n";
  return seed;
}

std::string StoresSeed() {
  // The marking page loads its code lists from the articles and stores at first show.
  return "database NOXKRAKT\n\ntable RAKTAR RAK_ID RAK_NEV\nrow 00000000000000000000005 Kiadott\n"
         "\ntable CIKK CIK_ID CIK_NEV\nrow 00000000000000000000001 Lap\n";
}

std::string SchemaCode(const char* digits) {
  // Twenty characters of code and a zero that the initialiser has put at the end.
  char code[21] = {};
  if (EncodeSchemaVersion(digits, code, 20) != 0) throw std::runtime_error("schema code");
  return code;
}

ShellStation::ShellStation(const std::vector<std::string>& seeds) {
  Env().Set("STAVELO_DATA", data_.Dir().c_str());
  Env().Set("STAVELO_SETTINGS_KEY", kSettingsKey);
  Env().Set(TdmShared::kEdiLibraryVariable, data_.Path("missing/libhalcor.so").c_str());
  Env().Set(TdmShared::kWebPageVariable, nullptr);
  Env().Set(TdmShared::kOwnerLineVariable, nullptr);
  win::ResetDataFolder();
  WriteSettings(data_);
  Seed(seeds);
  // Boxes of an earlier station are dropped, so Boxes() starts empty after each construction.
  vcl::MessageBoxService::Instance().Reset();
}

ShellStation::~ShellStation() { win::ResetDataFolder(); }

void ShellStation::Seed(const std::vector<std::string>& seeds) {
  if (seeds.empty()) return;
  std::vector<std::string> args;
  // Two texts give --seed seed0.seed --seed seed1.seed and then the station's file. The numbering
  // begins at 0 in each call, so a later call uses the same file names again.
  for (size_t i = 0; i < seeds.size(); ++i) {
    const std::string path = data_.Make("seed" + std::to_string(i) + ".seed", seeds[i]);
    args.insert(args.end(), {"--seed", path});
  }
  args.push_back(File());
  if (!qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, args)) throw std::runtime_error("the seed rows were refused");
}

void ShellStation::ScriptLogin(bool cancel) {
  Dialog().answers.push_back({!cancel, clitest::kAdminName, clitest::kAdminPassword, "STAVELO"});
}

FixedClock::FixedClock(uint32_t seconds) {
  gClock = seconds;
  DbHandler::SetServerClock(&FixedServerClock);
}

FixedClock::~FixedClock() { DbHandler::SetServerClock(nullptr); }

void FixedClock::Set(uint32_t seconds) { gClock = seconds; }

OpenFault::OpenFault(int kind, int code) {
  gFaultKind = kind;
  gFaultCode = code;
  gAsked.clear();
  // The real function is saved before it is replaced; with a second OpenFault alive this would
  // save FailingOpen itself, which would then call itself without end.
  gRealOpen = Loader().pfOpenDbEx;
  Loader().pfOpenDbEx = &FailingOpen;
}

OpenFault::~OpenFault() { Loader().pfOpenDbEx = gRealOpen; }

const std::vector<int>& OpenFault::Asked() { return gAsked; }

RightsFault::RightsFault() {
  gRealList = Loader().pfFindList;
  Loader().pfFindList = &FailingRightsList;
}

RightsFault::~RightsFault() { Loader().pfFindList = gRealList; }

std::vector<std::pair<std::string, std::string>> Boxes() {
  std::vector<std::pair<std::string, std::string>> boxes;
  for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
    boxes.emplace_back(r.caption, r.text);
  return boxes;
}

void ResetModuleTable() {
  ModuleTable::Instance().ClearAll();
  FillModuleTable();
}

int StartLoggedIn(StaveloEntry& entry, const std::string& user, const std::string& password) {
  ResetModuleTable();
  TRdmLogin::Register();
  // The typer has to exist before Start(), which does not return while the login dialog is open;
  // its timer then fires inside the dialog's own loop.
  LoginTyper typer(user, password);
  entry.Start();
  return typer.typed;
}

uint32_t Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // tm counts years from 1900 and months from 0, so March 2024 is 124 and 2; timegm takes the
  // fields as UTC, whatever the machine's time zone.
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
  return static_cast<uint32_t>(timegm(&t));
}

void WriteStationCard(const std::string& path) {
  std::ofstream(path) << "ALLOMAS_NEV=Proba Allomas\nALLOMAS_AZON=F0101\nALLOMAS_IRSZAM=1111\n"
                         "ALLOMAS_TELEPULES=Budapest\nALLOMAS_KOZTER=Fo utca\nALLOMAS_HAZSZAM=1.\n"
                         "TELEPHELY_NEV=Proba Telephely\nTELEPHELY_AZON=T0101\nTELEPHELY_IRSZAM=1111\n"
                         "TELEPHELY_TELEPULES=Budapest\nTELEPHELY_KOZTER=Fo utca\nTELEPHELY_HAZSZAM=2.\n"
                         "MEGYEKOD=01\n";
}

}  // namespace shelltest
