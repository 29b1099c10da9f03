// The sheet frames' core: binding, the form's reset, the code lists, the vehicle choice under its
// record lock, the chosen sheet's lock, the completeness check with its validators and the
// technology grid's layout, each on the frame's copy of its controls.
//
// Locks: FCarLock and FSheetLock are -1 or a number this connection holds in GEPJARMU and in
// TANUSITVANY of NOXKNAPLO (the last nine digits of the record's id, as every workplace locks
// it). Moves: a new number is locked before the held one is released; a number already held is
// kept; a refusal names the holder and leaves the members as they were. A release of -1 is not
// sent.
#include "SheetFrameCore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "KvqGlobals.h"
#include "LockRefusal.h"
#include "QelCliStl/DbDescMap.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/EditMask.h"
#include "Vcl/SoftCheck.h"

namespace sheetframe {

namespace {

constexpr char kSheetCarRefused[] = "Az gépjármű nem választható ki, mert %s már használatba vette!";
constexpr char kSheetSheetRefused[] = "Az igazololap nem választható, mert %s már használatba vette!";
constexpr char kSheetCloseQuestion[] = "Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?";
// The answer confirmClose and ask must give for the work to go on. Another answer declines, and so
// does the 0 that HideFrame puts in place of a missing confirmClose.
constexpr int kSheetIdYes = 6;
constexpr char kSheetNoKind[] =
    "Katalizátor nélküli vagy szabályozatlan keverékképzésű jármű első forgalomba helyezése nem lehetséges!";
constexpr char kSheetNoValidity[] = "Az érvényességi idő nem meghatározható!";
constexpr char kSheetBadFirstDate[] = "A gépjármű első forgalomba helyezésének dátuma hibás!";

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool SheetLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table directly. SheetCivilDate tests the month
// before calling, and RefreshValidity passes a month that came through SheetCivilDate.
int SheetMonthDays(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && SheetLeapYear(y) ? 29 : days[m - 1];
}

// Eight digits of a real day (yyyymmdd): its year, month and day.
bool SheetCivilDate(const std::string& text, int& y, int& m, int& d) {
  // The length and digit test comes first, so std::stoi below gets nothing but digits and cannot
  // throw.
  if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  y = std::stoi(text.substr(0, 4));
  m = std::stoi(text.substr(4, 2));
  d = std::stoi(text.substr(6, 2));
  // The month's range is tested before SheetMonthDays uses it as an index. "20240229" passes;
  // "20230229" fails because that February has 28 days. The three outputs are already written when
  // a date fails here, so callers may use them only after true.
  return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= SheetMonthDays(y, m);
}

std::string SheetValue(const std::map<std::string, std::string>& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() ? it->second : std::string();
}

// Takes off blanks only; tabs and other control characters stay. SheetTrimControls further down
// removes those as well.
std::string SheetTrim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The whole text as a decimal integer (a sign allowed); `fallback` for anything else.
long SheetInteger(const std::string& text, long fallback) {
  const std::string t = SheetTrim(text);
  if (t.empty()) return fallback;
  const char* begin = t.data();
  // std::from_chars accepts a minus but no plus, so a leading plus is stepped over by hand.
  if (*begin == '+') ++begin;
  long value = 0;
  const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
  // Reading must end exactly at the end of the text: "12a" stops early and gives the fallback, and
  // so does a number too large for a long.
  if (ec != std::errc() || end != t.data() + t.size()) return fallback;
  return value;
}

// Compares without regard to case for the letters a to z only. Bytes outside that range, such as
// accented letters, must match exactly, and the result does not depend on the locale.
bool SheetSameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto la = static_cast<unsigned char>(a[i]), lb = static_cast<unsigned char>(b[i]);
    const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; };
    if (fold(la) != fold(lb)) return false;
  }
  return true;
}

// The frame shows itself busy while the scope lasts.
struct Busy {
  // The destructor also runs when an exception leaves the scope, so a failed fill or save does not
  // leave the frame busy. The services are held by reference and must outlive the scope.
  const SheetServices& s;
  explicit Busy(const SheetServices& services) : s(services) {
    if (s.busy) s.busy(true);
  }
  ~Busy() {
    if (s.busy) s.busy(false);
  }
};

// The sorted lists order their captions by the bytes of the system's code page, as the database
// orders its text keys; equal captions keep their order.
void SortByCaption(std::vector<ListItem>& items) {
  // Captions compare as text, not as numbers: "10" comes before "9". The items carry their ids
  // with them, so the order of the source maps no longer matters after sorting.
  std::stable_sort(items.begin(), items.end(),
                   [](const ListItem& a, const ListItem& b) { return a.caption < b.caption; });
}

// The date of a yyyymmddhhmmss number as "yyyy.mm.dd.".
std::string IssueDateText(double number) {
  // Written as a negated comparison so that a NaN is refused along with zero and negative numbers.
  // 20240315101530 becomes "2024.03.15."; a number of fewer than eight digits gives an empty text.
  if (!(number > 0)) return {};
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0f", std::floor(number));
  const std::string d = digits;
  if (d.size() < 8) return {};
  return d.substr(0, 4) + "." + d.substr(4, 2) + "." + d.substr(6, 2) + ".";
}

// `sheets` tells whether the frame offers the log list and the certificate sheet list. A control
// left out here is skipped by ClearForm and HasInput through Has.
std::vector<Control> SheetControls(bool sheets) {
  std::vector<Control> all = {Control::Type, Control::SheetNum, Control::OldNum};
  if (sheets) all.insert(all.end(), {Control::Agenda, Control::VerifNum});
  all.insert(all.end(), {Control::Admin, Control::Cause, Control::PlColor, Control::Valid, Control::Km});
  return all;
}

// Control::Valid is among the controls but not among the required ones, because the date field
// holds a date from the reset on. SavePrintExecute judges that date instead.
std::vector<Control> SheetCompleteness(bool sheets) {
  std::vector<Control> required = {Control::Type, Control::SheetNum, Control::OldNum};
  if (sheets) required.insert(required.end(), {Control::Agenda, Control::VerifNum});
  required.insert(required.end(), {Control::Admin, Control::Cause, Control::PlColor, Control::Km});
  return required;
}

// The save parameters every sheet frame writes, in the map's order; a kind chooses its markers,
// where its log and its verification sheet come from, its validity and its cause.
struct ParamChoice {
  const char* measureOnly;
  const char* firstRegistration;
  std::vector<ValueRule> log;
  Source validity;
  ValueRule cause;
  std::vector<ValueRule> sheet;
};

// The rules are evaluated in this order by SetParams. One chosen colour fills two parameters and
// one chosen clerk fills three, so each group stays equal by construction.
std::vector<ValueRule> SaveParams(const ParamChoice& c) {
  using S = Source;
  std::vector<ValueRule> rules = {
      {"CSAK_MERES", S::Constant, c.measureOnly},
      {"ELSOFORG", S::Constant, c.firstRegistration},
      {"IGT_ID", S::View, "HAJT_IGLAP", "IGT_ID"},
      {"PLASZ_ID", S::ChosenId, "", "", Control::PlColor},
      {"PLAKETT_SZIN_ID", S::ChosenId, "", "", Control::PlColor},
  };
  rules.insert(rules.end(), c.log.begin(), c.log.end());
  rules.insert(rules.end(), {
                                {"GJ_ID", S::View, "GEPJARMU", "GJ_ID"},
                                {"MIN_ID", S::Constant, ids::noxknaplo::MINOSITES::kPassed},
                                {"KM_ORA_ALLAS", S::EditText, "", "", Control::Km},
                                // The certificate's issue date as the frame shows it.
                                {"KIALLITAS", S::IssueDate},
                                {"ERVENYESSEG", c.validity},
                                {"UGYI_DOL_ID", S::ChosenId, "", "", Control::Admin},
                                {"UGYINTEZO_ID", S::ChosenId, "", "", Control::Admin},
                                {"TANA_DOL_ID", S::ChosenId, "", "", Control::Admin},
                                {"MUNKALAPSZAM", S::EditText, "", "", Control::SheetNum},
                                c.cause,
                            });
  rules.insert(rules.end(), c.sheet.begin(), c.sheet.end());
  return rules;
}

// The save parameters of a replacement; the plaque frame takes its log from the station's
// replacement log and its sheet number from the old-number edit.
std::vector<ValueRule> ReplacementParams(bool sheets) {
  using S = Source;
  ParamChoice c{"2", "0", {}, S::ValidDate, {"PPO_ID", S::ChosenId, "", "", Control::Cause}, {}};
  // With sheets, the log's id and number come from the same chosen list item. Without them, both
  // come from one reading of the replacement log, so they also belong together.
  if (sheets)
    c.log = {{"NAP_ID", S::ChosenId, "", "", Control::Agenda}, {"NAP_SZAM", S::ChosenCaption, "", "", Control::Agenda}};
  else
    c.log = {{"NAP_ID", S::ReplacementLog, "NAP_ID"}, {"NAP_SZAM", S::ReplacementLog, "NAP_SZAM"}};
  if (sheets)
    c.sheet = {{"TAN_ID", S::ChosenId, "", "", Control::VerifNum},
               {"IGAZOLOLAPSZAM", S::ChosenCaption, "", "", Control::VerifNum}};
  else
    c.sheet = {{"TAN_ID", S::Constant, ""}, {"IGAZOLOLAPSZAM", S::EditText, "", "", Control::OldNum}};
  return SaveParams(c);
}

// The vehicle's data both kinds of frame write, in the map's order.
std::vector<ValueRule> VehicleFields() {
  using S = Source;
  // Most values are read from the rows the joined vehicle view stands on, so the view must still
  // stand on the chosen vehicle when the map is filled. The mileage is the exception: it comes
  // from what the clerk typed, not from the vehicle's record.
  return {
      {"RENDSZAM", S::View, "GEPJARMU", "GJ_RENDSZAM"},
      {"KM_ALLAS", S::EditTrimmed, "", "", Control::Km},
      {"GYARTMANY", S::View, "GEPJARMU", "GJ_GYARTMANY"},
      {"TIPUS", S::View, "GEPJARMU", "GJ_TIPUS"},
      {"KIVITEL", S::View, "GEPJARMU", "GJ_MODELL"},
      {"HASZNALAT_MODJA", S::View, "SZOLG_HASZ", "SZH_NEV"},
      {"HASZNALAT_MODJA_ID", S::View, "SZOLG_HASZ", "SZH_ID"},
      {"ALVAZSZAM", S::View, "GEPJARMU", "GJ_ALVAZSZAM"},
      {"UZEMBESOROLAS", S::View, "BESOROLAS", "BES_NEV"},
      {"UZEMBESOROLAS_ID", S::View, "BESOROLAS", "BES_ID"},
      {"KORNYEZETVEDELMI_OSZTALY", S::View, "OSZTALY", "KVO_NEV"},
      {"KORNYEZETVEDELMI_OSZTALY_ID", S::View, "OSZTALY", "KVO_ID"},
      {"KORNYEZETVEDELMI_OSZTALY_KOD", S::View, "OSZTALY", "KVO_KOD"},
      {"GYARTASI_EV", S::View, "GEPJARMU", "GJ_GYARTASIEV"},
      {"HAJTOANYAG", S::View, "HAJTOANYAG", "HA_NEV"},
      {"HAJTOANYAG_ID", S::View, "HAJTOANYAG", "HA_ID"},
      {"GYARTO_KOD", S::View, "GEPJARMU", "GJ_GYARTMANYKOD"},
      {"TIPUS_KOD", S::View, "GEPJARMU", "GJ_TIPUSKOD"},
      {"KIVITEL_KEVEREKKEPZES", S::View, "MOTORKIV_KEVEREK", "MKK_NEV"},
      {"KIVITEL_KEVEREKKEPZES_ID", S::View, "MOTORKIV_KEVEREK", "MKK_ID"},
      {"KIVITEL_KEVEREKKEPZES_KOD", S::View, "MOTORKIV_KEVEREK", "MKK_KOD"},
      {"MOTORKOD", S::View, "GEPJARMU", "GJ_MOTORKOD"},
      {"MOTORSZAM", S::View, "GEPJARMU", "GJ_MOTORSZAM"},
      {"JARMUFAJTA", S::View, "GEPJ_FAJTAK", "GJF_NEV"},
      {"JARMUFAJTA_ID", S::View, "GEPJ_FAJTAK", "GJF_ID"},
      {"ELSO_FORG_HELYEZES", S::ViewDate, "GEPJARMU", "GJ_FORGALOMBA"},
      {"MOTOR_TELJESITMENY", S::View, "GEPJARMU", "GJ_MOTORTELJ"},
      {"HENGERURTARTALOM", S::View, "GEPJARMU", "GJ_HENGERURT"},
      {"LEGNAGYOBB_OSSZES_TOMEG", S::View, "GEPJARMU", "GJ_LEGNTOMEG"},
  };
}

// The certificate's fields every sheet frame writes, in the map's order, around the vehicle's; a
// kind chooses its head, its sheet number, its validity, what stands before the clerk and its tail.
struct FieldChoice {
  std::vector<ValueRule> head;
  ValueRule sheet;
  Source validity;
  std::vector<ValueRule> beforeClerk;
  std::vector<ValueRule> tail;
};

// Joins the parts in a fixed order: head, vehicle, sheet and plaque, what stands before the clerk,
// clerk, tail. The issuer and the clerk are both taken from the one choice in the admin list.
std::vector<ValueRule> CertificateFields(const FieldChoice& c) {
  using S = Source;
  std::vector<ValueRule> rules = c.head;
  const std::vector<ValueRule> vehicle = VehicleFields();
  rules.insert(rules.end(), vehicle.begin(), vehicle.end());
  rules.insert(rules.end(), {
                                c.sheet,
                                {"PLAKETT_SZIN", S::ChosenCaption, "", "", Control::PlColor},
                                {"PLAKETT_SZIN_ID", S::ChosenId, "", "", Control::PlColor},
                                {"ERVENYESSEG_IDO", c.validity},
                                {"TANUSITVANYADO_NEV", S::ChosenCaption, "", "", Control::Admin},
                                {"TANUSITVANYADO_AZON", S::Clerk, "DOL_AZON"},
                                {"DATUM", S::IssueDate},
                            });
  rules.insert(rules.end(), c.beforeClerk.begin(), c.beforeClerk.end());
  rules.insert(rules.end(), {
                                {"UGYINTEZO_AZON", S::Clerk, "DOL_AZON"},
                                {"UGYINTEZO_NEV", S::Clerk, "DOL_NEV"},
                            });
  rules.insert(rules.end(), c.tail.begin(), c.tail.end());
  return rules;
}

std::vector<ValueRule> ReplacementFields(bool sheets) {
  using S = Source;
  FieldChoice c{};
  // Without sheets the log number is taken back out of the save parameters, so SetParams must have
  // run before FillMap evaluates this rule. With sheets it is the caption chosen in the log list.
  c.head = {sheets ? ValueRule{"VIZSGALATI_NAPLOSZAM", S::ChosenCaption, "", "", Control::Agenda}
                   : ValueRule{"VIZSGALATI_NAPLOSZAM", S::Param, "NAP_SZAM"}};
  c.sheet = sheets ? ValueRule{"IGAZOLOLAP_SZAM", S::ChosenCaption, "", "", Control::VerifNum}
                   : ValueRule{"IGAZOLOLAP_SZAM", S::EditText, "", "", Control::OldNum};
  c.validity = S::ValidDate;
  c.beforeClerk = {{"POTLAS_OK", S::ChosenCaption, "", "", Control::Cause},
                   {"POTLAS_OK_ID", S::ChosenId, "", "", Control::Cause},
                   {"MUNKALAP_SZAM", S::EditTrimmed, "", "", Control::SheetNum}};
  c.tail = {{"LEJART_IGLAP_SORSZAM", S::EditTrimmed, "", "", Control::OldNum}};
  return CertificateFields(c);
}

// The owner and address rows are reached through the vehicle view's joins, so they follow the
// vehicle the view stands on.
std::vector<ValueRule> OwnerFields() {
  return {{"TULAJ_NEV", Source::View, "UGYFEL", "UF_NEV"},
          {"TULAJ_IRSZAM", Source::View, "CIMEK", "CIM_IRSZAM"},
          {"TULAJ_VAROS", Source::View, "CIMEK", "CIM_TELEPULES"},
          {"TULAJ_KOZTERULET", Source::View, "CIMEK", "CIM_KOZTER"},
          {"TULAJ_HAZSZAM", Source::View, "CIMEK", "CIM_HAZSZAM"}};
}

// The controls of the first-registration frames, and their completeness in the order it is tested.
std::vector<Control> FirstRegistrationControls() {
  return {Control::Type,  Control::SheetNum, Control::Agenda, Control::VerifNum,
          Control::Admin, Control::PlColor,  Control::Km};
}

// The same seven controls as FirstRegistrationControls, in another order. CheckControls stops at
// the first one missing, so the order decides only how early it stops, not its result.
std::vector<Control> FirstRegistrationCompleteness() {
  return {Control::Type,    Control::Agenda,   Control::VerifNum, Control::Admin,
          Control::PlColor, Control::SheetNum, Control::Km};
}

// The validity is the computed label text, not a typed date, and the log's number is not among the
// parameters; only its id is.
std::vector<ValueRule> FirstRegistrationParams() {
  using S = Source;
  return SaveParams({"3",
                     "1",
                     {{"NAP_ID", S::ChosenId, "", "", Control::Agenda}},
                     S::ValidLabel,
                     {"PPO_ID", S::Constant, ""},
                     {{"TAN_ID", S::ChosenId, "", "", Control::VerifNum},
                      {"IGAZOLOLAPSZAM", S::ChosenCaption, "", "", Control::VerifNum}}});
}

std::vector<ValueRule> FirstRegistrationFields() {
  using S = Source;
  FieldChoice c{};
  c.head = {{"MUNKALAP_SZAM", S::EditTrimmed, "", "", Control::SheetNum},
            {"VIZSGALATI_NAPLOSZAM", S::ChosenCaption, "", "", Control::Agenda}};
  c.sheet = {"IGAZOLOLAP_SZAM", S::ChosenCaption, "", "", Control::VerifNum};
  c.validity = S::ValidLabel;
  return CertificateFields(c);
}

constexpr char kFirstRegistrationRefused[] = "Az adat nem választható ki, mivel '%s' már használatba vette!";

// Builds both first-registration kinds; `parameters` picks the names, letter, measurement group
// and several switches. The braces fill the members by position, so a member added to or moved
// within the profile's declaration needs the same change here and in the two replacement profiles.
SheetFrameProfile FirstRegistrationProfile(bool parameters) {
  SheetFrameProfile p{7,
                      parameters ? "frm_ElsoForgPar" : "frm_ElsoForg",
                      parameters ? "TfrmElsoForgPar" : "TfrmElsoForg",
                      "Első forgalomba helyezés",
                      5100,
                      false,
                      555,
                      123,
                      parameters ? "F" : "E",
                      parameters ? ids::noxkmuszer::MERES_TIPUS_CSOPORT::kFirstRegistrationParameters
                                 : ids::noxkmuszer::MERES_TIPUS_CSOPORT::kFirstRegistration,
                      "",
                      FirstRegistrationControls(),
                      FirstRegistrationCompleteness(),
                      true,
                      true,
                      true,
                      nullptr,
                      false,
                      FirstRegistrationParams(),
                      FirstRegistrationFields(),
                      OwnerFields(),
                      false,
                      parameters};
  // The validity is worked out by RefreshValidity. This makes CheckControls demand a result before
  // it lays out the grid, and CheckGrid demand it before saving is offered.
  p.computedValidity = true;
  p.refuseWithoutKind = parameters;
  p.carRefused = kFirstRegistrationRefused;
  p.sheetRefused = kFirstRegistrationRefused;
  p.refusalCaption = "Figyelmeztetés";
  // The two kinds treat an edit differently. Without parameters, typing in column 1 or 2 empties
  // the other one; with parameters, typing in column 1 fills the derived columns instead.
  p.clearsAlternative = !parameters;
  p.derivesAlways = parameters;
  // DeriveValues writes to this column and the next, here 2 and 3.
  p.derivedColumn = 2;
  p.wholeNumberType = false;
  p.parameterRows = true;
  p.tidiesLeftCell = true;
  p.layoutSetsVisibility = false;
  p.print = parameters ? PrintKind::IssuedCertificate : PrintKind::FirstRegistration;
  p.releaseOnFailedPrint = true;
  // Init then gives up both locks after the reset. The same switch makes HideFrame release before
  // it hides rather than after.
  p.initReleasesLocks = true;
  return p;
}

}  // namespace

// The names are split in two lists because ClearForm and HasInput deal with the mileage edit
// between them. A label that FillCar sets must be in one of the lists, or the reset would leave it
// filled.
const std::vector<const char*> kCarLabels = {"lRegNum",   "lProd",        "lCarType",    "lCarKiv", "lFuel",
                                             "lProdCode", "lCarTypeCode", "lCarKivCode", "lVin"};
const std::vector<const char*> kUseLabels = {"lEngine",  "lEngineMode", "lProdDate", "lUseDate",
                                             "lVehicle", "lUseMode",    "lEco"};

bool SheetFrameProfile::Has(Control c) const {
  return std::find(controls.begin(), controls.end(), c) != controls.end();
}

// Built on the first call and kept to the end of the program, so the returned reference and the
// pointers in All stay valid. The address of gIglapPotPar is stored rather than its value, so a
// later change of the setting is seen at the next edit.
const SheetFrameProfile& SheetFrameProfile::IglapPot() {
  static const SheetFrameProfile profile{5,
                                         "frm_IglapPot",
                                         "TfrmIglapPot",
                                         "Igazolólap pótlás",
                                         7000,
                                         false,
                                         587,
                                         150,
                                         "I",
                                         ids::noxkmuszer::MERES_TIPUS_CSOPORT::kSheetReplacement,
                                         "Régi igazolólapszám:",
                                         SheetControls(true),
                                         SheetCompleteness(true),
                                         true,
                                         true,
                                         true,
                                         &gIglapPotPar,
                                         false,
                                         ReplacementParams(true),
                                         ReplacementFields(true),
                                         OwnerFields(),
                                         false,
                                         true};
  return profile;
}

// The variant without log and sheet lists: it passes false to the helpers, which then take the log
// from the replacement log and the sheet number from the old-number edit.
const SheetFrameProfile& SheetFrameProfile::PlakettPot() {
  static const SheetFrameProfile profile{6,
                                         "frm_PlakettPot",
                                         "TfrmPlakettPot",
                                         "Plakett pótlás",
                                         8000,
                                         true,
                                         0,
                                         124,
                                         "P",
                                         ids::noxkmuszer::MERES_TIPUS_CSOPORT::kPlaqueReplacement,
                                         "Igazolólap száma:",
                                         SheetControls(false),
                                         SheetCompleteness(false),
                                         false,
                                         false,
                                         false,
                                         &gPlakettPotPar,
                                         true,
                                         ReplacementParams(false),
                                         ReplacementFields(false),
                                         OwnerFields(),
                                         true,
                                         true};
  return profile;
}

const SheetFrameProfile& SheetFrameProfile::ElsoForg() {
  static const SheetFrameProfile profile = FirstRegistrationProfile(false);
  return profile;
}

const SheetFrameProfile& SheetFrameProfile::ElsoForgPar() {
  static const SheetFrameProfile profile = FirstRegistrationProfile(true);
  return profile;
}

const std::vector<const SheetFrameProfile*>& SheetFrameProfile::All() {
  static const std::vector<const SheetFrameProfile*> all = {&IglapPot(), &PlakettPot(), &ElsoForg(), &ElsoForgPar()};
  return all;
}

// With nothing chosen the output is left untouched. Callers pass a fresh string, so a missing
// choice reads as an empty id.
bool SheetList::ChosenId(std::string& id) const {
  if (!Selected()) return false;
  id = items[static_cast<size_t>(index)].id;
  return true;
}

// Cells lie row by row at r * cols + c, so a new column count moves them: going from 2 by 2 to 4
// by 3, cell (1, 1) moves from index 3 to index 5. The overlap keeps its text and disabled state;
// the rest starts empty and enabled.
void SheetGrid::Resize(int newCols, int newRows) {
  std::vector<std::string> newCells(static_cast<size_t>(newCols * newRows));
  std::vector<char> newDisabled(newCells.size(), 0);
  for (int c = 0; c < std::min(cols, newCols); ++c)
    for (int r = 0; r < std::min(rows, newRows); ++r) {
      newCells[static_cast<size_t>(r * newCols + c)] = Cell(c, r);
      newDisabled[static_cast<size_t>(r * newCols + c)] = Disabled(c, r) ? 1 : 0;
    }
  // The size changes only after the copying, because Cell and Disabled compute their index from
  // the old column count.
  cols = newCols;
  rows = newRows;
  cells.swap(newCells);
  disabled.swap(newDisabled);
}

// A place outside the grid gives a shared empty text instead of failing. The size of the storage
// is tested too, since cols and rows can be set without it, as ClearGrid does.
const std::string& SheetGrid::Cell(int c, int r) const {
  static const std::string none;
  const size_t at = static_cast<size_t>(r * cols + c);
  return c >= 0 && r >= 0 && c < cols && r < rows && at < cells.size() ? cells[at] : none;
}

void SheetGrid::SetCell(int c, int r, const std::string& text) {
  if (c < 0 || r < 0 || c >= cols || r >= rows) return;
  // Brings the storage to the stated size first, in case cols and rows were set directly. Writes
  // outside the grid have already been dropped by the range test.
  if (cells.size() != static_cast<size_t>(cols * rows)) Resize(cols, rows);
  cells[static_cast<size_t>(r * cols + c)] = text;
}

bool SheetGrid::Disabled(int c, int r) const {
  const size_t at = static_cast<size_t>(r * cols + c);
  return c >= 0 && r >= 0 && c < cols && r < rows && at < disabled.size() && disabled[at] != 0;
}

void SheetGrid::Disable(int c, int r, bool on) {
  if (c < 0 || r < 0 || c >= cols || r >= rows) return;
  if (disabled.size() != static_cast<size_t>(cols * rows)) Resize(cols, rows);
  disabled[static_cast<size_t>(r * cols + c)] = on ? 1 : 0;
}

// Null for a control that is not a list. CheckControls relies on this to tell lists from edits.
SheetList* SheetForm::List(Control c) {
  switch (c) {
    case Control::Type: return &type;
    case Control::Agenda: return &agenda;
    case Control::VerifNum: return &verifNum;
    case Control::Admin: return &admin;
    case Control::Cause: return &cause;
    case Control::PlColor: return &plColor;
    default: return nullptr;
  }
}

// Null for lists and for the validity, which is kept as a date. ClearForm and IsMaskEmpty handle
// the null.
std::string* SheetForm::Edit(Control c) {
  switch (c) {
    case Control::SheetNum: return &sheetNum;
    case Control::OldNum: return &oldNum;
    case Control::Km: return &km;
    default: return nullptr;
  }
}

const std::string& SheetForm::Mask(Control c) const {
  return c == Control::SheetNum ? sheetNumMask : c == Control::OldNum ? oldNumMask : kmMask;
}

// Looks the name up without inserting it, so asking for an unknown label adds no entry.
std::string SheetForm::Label(const char* name) const {
  const auto it = labels.find(name);
  return it != labels.end() ? it->second : std::string();
}

SheetFrameCore::SheetFrameCore(const SheetFrameProfile& profile) : profile_(profile) {}

// Throws with a position made from the profile's own names, so one shared function reports under
// the frame it ran for: a failing FillType of the sheet replacement is reported as
// "TfrmIglapPot::FillType".
void SheetFrameCore::Raise(const std::string& message, const char* function, int line) const {
  const std::string text = std::string(profile_.className) + "::" + function;
  throw QelExceptBaseArg(message.c_str(), QelErrPos(profile_.unit, text.c_str(), line), StrVector());
}

// With `open`, binds the tables, the vehicle view and the measurement map, which locking and
// filling depend on. Without it, only resets the form, as FillType does when it turns a vehicle
// away.
void SheetFrameCore::Init(bool open) {
  if (open) {
    VCL_SOFT_CHECK(services.descMap && services.descMap() != nullptr, return);
    DbDescMap& map = *services.descMap();
    // Each member is built whole before it replaces the old one.
    {
      DbDescription desc = map["NOXKNAPLO"];
      FCauseDesc = desc;
    }
    // The table is built on the member description, not the local one, so the member has to be set
    // first. FCauseDesc also serves the lock tables in Take, Release and Relock.
    FCauseTable = RdmTable(FCauseDesc, "PLA_POTLAS_OK");
    {
      DbDescription desc = map["NOXKNAPLO"];
      FColorDesc = desc;
    }
    FColorTable = RdmTable(FColorDesc, "PLAKETT_SZIN");
    FCarView = RdmView(map, "CarView", DbDescription::DefaultTableOptions());
    // The vehicle is the root of the view. Its owner is reached through GEPJ_UGYFEL and the
    // owner's address through UGYFEL, from another table space. HAJT_IGLAP hangs on the fuel, not
    // on the vehicle. ViewText and the value rules address these members by table name.
    FCarView.AddTable("", "NOXKNAPLO", "GEPJARMU")
        .AddTable("", "NOXKNAPLO", "GEPJ_UGYFEL", "GJ_ID", "GEPJARMU", "GJ_ID", "GJ_ID")
        .AddTable("", "NOXKNAPLO", "UGYFEL", "UF_ID", "GEPJ_UGYFEL", "UF_ID", "UF_ID")
        .AddTable("", "NOXKALAP", "CIMEK", "CIM_ID", "UGYFEL", "CIM_ID", "CIM_ID")
        .AddTable("", "NOXKNAPLO", "HAJTOANYAG", "HA_ID", "GEPJARMU", "HA_ID", "HA_ID")
        .AddTable("", "NOXKNAPLO", "HAJT_IGLAP", "HA_ID", "HAJTOANYAG", "HA_ID", "HA_ID")
        .AddTable("", "NOXKNAPLO", "MOTORKIV_KEVEREK", "MKK_ID", "GEPJARMU", "MKK_ID", "MKK_ID")
        .AddTable("", "NOXKNAPLO", "GEPJ_FAJTAK", "GJF_ID", "GEPJARMU", "GJF_ID", "GJF_ID")
        .AddTable("", "NOXKNAPLO", "SZOLG_HASZ", "SZH_ID", "GEPJARMU", "SZH_ID", "SZH_ID")
        .AddTable("", "NOXKNAPLO", "OSZTALY", "KVO_ID", "GEPJARMU", "KVO_ID", "KVO_ID")
        .AddTable("", "NOXKNAPLO", "BESOROLAS", "BES_ID", "GEPJARMU", "BES_ID", "BES_ID");
    // A map that cannot open its databases fails the binding with its code.
    const int rc = FMuszMap.Init(map.GetConnection());
    if (rc != 0) throw QelExceptBaseArg(rc, StrVector());
    // Set last, after everything above has succeeded; an exception on the way leaves it unset by
    // this call.
    bound_ = true;
  }
  ClearForm();
  if (profile_.initReleasesLocks) {
    Release("TANUSITVANY", FSheetLock);
    Release("GEPJARMU", FCarLock);
  }
}

// Brings every control to its starting state through the same path as typing. The order matters:
// lists, then edits, then the grid. The edits' handlers may touch the grid and the locks, so the
// grid and the save switch are settled at the end.
void SheetFrameCore::ClearForm() {
  // Emptying an edit is a change like any other: its handler runs.
  const auto clearEdit = [this](Control c) {
    std::string* text = form.Edit(c);
    if (text == nullptr || !profile_.Has(c)) return;
    // Empty means what the mask yields for no input, which need not be an empty string. An edit
    // already in that state is left alone, so its handler does not run for nothing.
    const std::string empty = EmptyValue(form.Mask(c));
    if (*text == empty) return;
    *text = empty;
    Changed(c);
  };
  // The lists go first, so the change handlers that emptying the edits runs find no sheet chosen
  // and take none.
  form.type.Clear();
  form.agenda.Clear();
  form.verifNum.Clear();
  form.admin.Clear();
  form.cause.Clear();
  form.plColor.Clear();
  form.plColor.enabled = true;
  clearEdit(Control::SheetNum);
  clearEdit(Control::OldNum);
  // Set after the edit was emptied, so the emptying was judged by the mask the old text was typed
  // under.
  form.oldNumMask = "L-00-0000000;0;_";
  form.valid = OfferedValidity();
  const double now = services.serverDateTime ? services.serverDateTime() : 0;
  for (const char* name : kCarLabels) form.labels[name].clear();
  clearEdit(Control::Km);
  for (const char* name : kUseLabels) form.labels[name].clear();
  form.date = IssueDateText(now);
  form.validText = "____";
  validityKnown_ = false;
  // Forgetting the last warning lets the same reason be told again after a reset, even for the
  // same vehicle.
  validityWarned_.clear();
  ClearGrid();
  form.savePrint = false;
}

// The blank grid is two by two with no layout key. CheckControls recognises it by exactly these
// signs, so a change of the size here must be made there as well.
void SheetFrameCore::ClearGrid() {
  SheetGrid& g = form.grid;
  g.cols = 2;
  g.rows = 2;
  g.cells.assign(4, std::string());
  // The one data cell stands for no measurement: nothing typed there could be kept, so nothing
  // is typed there.
  g.disabled.assign(4, 0);
  g.Disable(1, 1, true);
  g.visible = true;
  ++g.version;
  laidOut_.clear();
}

// Loads the certificate kinds allowed for the fuel and the environmental class. False means the
// vehicle was turned away and the form reset; FillCar must then stop. A failing query raises
// instead.
bool SheetFrameCore::FillType(const std::string& fuelId, const std::string& classId) {
  form.type.Clear();
  const int rc = FMuszMap.GetAllowedCertificateKinds(fuelId, classId, profile_.kindLetter, FTypes);
  if (rc != 0) Raise("Hiba kód: " + std::to_string(rc), "FillType", __LINE__);
  for (const auto& [key, entry] : FTypes)
    form.type.items.push_back({SheetValue(entry, "TAF_CAPTION"), SheetValue(entry, "TAF_ID")});
  if (FTypes.size() == 1) {
    // Chosen without the change handler: the grid stays reset.
    form.type.index = 0;
    // The handler that would load the logs does not run for this preset choice, so they are loaded
    // directly where the profile wants it.
    if (profile_.oneKindLoadsLogs) FillAgenda(form.type.items.front().id);
  }
  if (profile_.refuseWithoutKind && form.type.items.empty()) {
    if (services.showMessage) services.showMessage(kSheetNoKind);
    // The id is cleared before the reset so that nothing still counts the vehicle as chosen. Where
    // the profile releases locks in Init, the reset also frees the vehicle for others.
    carId_.clear();
    Init(false);
    return false;
  }
  return true;
}

// Fills the lists that do not depend on the vehicle. The kinds follow from the vehicle, the logs
// from the kind and the sheets from the log, so those are filled later, each after its source.
void SheetFrameCore::FillLists() {
  FillAdmin();
  if (profile_.Has(Control::Cause)) FillCombo("PPO_ID", "PPO_NEV", FCauseTable, form.cause, FCauses);
  FillCombo("PLASZ_ID", "PLASZ_NEV", FColorTable, form.plColor, FColors);
  form.valid = OfferedValidity();
}

TDateTime SheetFrameCore::OfferedValidity() const {
  // The server's moment, which the save refuses: the clerk types the validity of the sheet being
  // replaced rather than keep a day nobody chose.
  const double now = services.serverDateTime ? services.serverDateTime() : 0;
  return services.setDayTime ? services.setDayTime(now, 0) : TDateTime(0);
}

void SheetFrameCore::FillAdmin() {
  form.admin.Clear();
  const int rc = FMuszMap.GetDolgozok(ids::noxkalap::DOLGOZO_TIPUS::kClerk, FAdmins);
  if (rc != 0) Raise("Hiba kód: " + std::to_string(rc), "FillAdmin", __LINE__);
  // FAdmins is kept beside the list because the list holds just name and id. The clerk's other
  // data, such as DOL_AZON, is looked up there when the certificate is filled.
  for (const auto& [key, entry] : FAdmins)
    form.admin.items.push_back({SheetValue(entry, "DOL_NEV"), SheetValue(entry, "DOL_ID")});
  SortByCaption(form.admin.items);
}

// Reads the whole table in the order of its id index; unlike the other lists, this one is not
// sorted by caption. Both the map and the list are emptied first, so a refill does not double the
// items.
void SheetFrameCore::FillCombo(const char* idField, const char* nameField, RdmTable& table, SheetList& list,
                               std::map<std::string, std::string>& map) {
  map.clear();
  list.Clear();
  table.SetIndex(idField);
  table.Select("", 5);
  while (table.Fetch()) {
    const std::string id = table[idField];
    const std::string name = table[nameField];
    // An identifier met again keeps its first name.
    const auto entry = map.emplace(id, name).first;
    list.items.push_back({entry->second, entry->first});
  }
}

// Loads the logs that accept the given kind. The error text comes from the map itself, so it is
// raised as it stands instead of a bare code.
void SheetFrameCore::FillAgenda(const std::string& kindId) {
  form.agenda.Clear();
  std::string error;
  if (FMuszMap.GetLogForKind(kindId, false, &FAgendas, &error) != 0) Raise(error, "FillAgenda", __LINE__);
  for (const auto& [key, entry] : FAgendas)
    form.agenda.items.push_back({SheetValue(entry, "NAPLOSZAM"), SheetValue(entry, "NAP_ID")});
  SortByCaption(form.agenda.items);
}

void SheetFrameCore::FillVerifNum(const std::string& logId) {
  form.verifNum.Clear();
  std::string error;
  if (FMuszMap.GetCertificateStockItem(logId, &FVerifNums, &error) != 0) Raise(error, "FillVerifNum", __LINE__);
  for (const auto& [key, entry] : FVerifNums)
    form.verifNum.items.push_back({SheetValue(entry, "IGLAPSZAM"), SheetValue(entry, "TAN_ID")});
  SortByCaption(form.verifNum.items);
}

// Chooses the plaque colour that the fuel and the class prescribe and locks the list on it. If the
// colour is not among the items, the list stays open for the clerk. The items must be loaded
// before, and ClearForm opens the list again for the next vehicle.
void SheetFrameCore::SetPlColor(const std::string& fuelId, const std::string& classId) {
  std::string colour;
  const int rc = FMuszMap.GetPlakettSzinId(fuelId, classId, &colour);
  if (rc != 0) Raise("Hiba kód: " + std::to_string(rc), "SetPlColor", __LINE__);
  for (size_t i = 0; i < form.plColor.items.size(); ++i)
    if (form.plColor.items[i].id == colour) {
      form.plColor.index = static_cast<int>(i);
      form.plColor.enabled = false;
      return;
    }
}

// Loads the logs of the chosen kind before the completeness check, since the check tests the log
// choice as well.
void SheetFrameCore::TypeChange() {
  std::string kind;
  if (form.type.ChosenId(kind)) FillAgenda(kind);
  CheckControls();
}

void SheetFrameCore::AgendaChange() {
  std::string log;
  if (form.agenda.ChosenId(log)) FillVerifNum(log);
  CheckControls();
}

// Runs for every change without a handler of its own. Saving is switched off in both branches and
// comes back only through CheckGrid. Where the profile locks on change, the chosen sheet's lock is
// brought in line with the choice first.
void SheetFrameCore::ControlChange() {
  if (!profile_.sheetLockOnChange) {
    CheckControls();
    form.savePrint = false;
    return;
  }
  form.savePrint = false;
  std::string tanId;
  // No sheet is chosen, so the one held is given back. ClearForm reaches this too when emptying an
  // edit, as it has cleared the lists by then.
  if (!form.verifNum.ChosenId(tanId)) {
    Release("TANUSITVANY", FSheetLock);
    return;
  }
  const int32_t number = DbHandler::RecordCounter(tanId);
  // An id without a record number cannot be locked, so the choice is dropped instead of being kept
  // unprotected.
  VCL_SOFT_CHECK(number != -1, form.verifNum.index = -1; return);
  if (Take("TANUSITVANY", number, profile_.sheetRefused != nullptr ? profile_.sheetRefused : kSheetSheetRefused)) {
    // Choosing the held sheet again gives the same number; releasing it then would give up the
    // lock that is still needed.
    if (FSheetLock != number) Release("TANUSITVANY", FSheetLock);
    FSheetLock = number;
    CheckControls();
    return;
  }
  // The sheet held so far stays the chosen one.
  form.verifNum.index = -1;
  // Goes back to the item whose number is the one held. With no lock held the loop does not run,
  // and nothing stays chosen.
  for (size_t i = 0; FSheetLock != -1 && i < form.verifNum.items.size(); ++i)
    if (DbHandler::RecordCounter(form.verifNum.items[i].id) == FSheetLock) form.verifNum.index = static_cast<int>(i);
}

// The one entry for a changed control, used by ClearForm as well. A kind change takes the plain
// path where the profile does not load logs from it; a log change loads the sheets for all
// profiles.
void SheetFrameCore::Changed(Control c) {
  if (c == Control::Type && profile_.typeChangeLoadsLogs) return TypeChange();
  if (c == Control::Agenda) return AgendaChange();
  ControlChange();
  // The validity is typed last, replacing the offered one: it decides again, as a grid edit does.
  if (c == Control::Valid && !laidOut_.empty()) CheckGrid();
}

// Tries to lock a record and tells the user when someone else holds it. It does not store the
// number: on true the caller releases the old lock and then records the new one, so a refusal
// changes nothing.
bool SheetFrameCore::Take(const char* table, int32_t number, const char* refusal) {
  // The table name picks the member to compare with; any name other than GEPJARMU means the
  // sheet's lock.
  int32_t& held = std::string(table) == "GEPJARMU" ? FCarLock : FSheetLock;
  if (number == held) return true;
  RdmTable locks(FCauseDesc, table);
  std::string holder;
  if (locks.LockRecord(number, holder)) return true;
  const std::string text = kvq::LockRefusal(locks, number, refusal, holder);
  // The refusal goes to the captioned warning where the profile has a caption and the service
  // exists, otherwise to the plain message. With neither service it is silent, but still a
  // refusal.
  if (profile_.refusalCaption != nullptr && services.warn)
    services.warn(text, profile_.refusalCaption);
  else if (services.showMessage)
    services.showMessage(text);
  return false;
}

// The member is passed by reference and set to -1 only after the unlock. If the unlock raises, the
// number stays recorded and a later release can try again.
void SheetFrameCore::Release(const char* table, int32_t& lock) {
  if (lock == -1) return;
  RdmTable locks(FCauseDesc, table);
  locks.UnlockRecord(lock);
  lock = -1;
}

// Replaces the vehicle in steps ordered so that everything that can refuse comes first: the pick,
// the completeness of its data, its number and its lock. Until those have passed, the old vehicle,
// its locks and the form stay as they were.
void SheetFrameCore::SelectCar(const std::string& searchField) {
  std::string carId;
  if (!services.pickVehicle || !services.pickVehicle(searchField, carId)) return;
  std::string message;
  if (!FMuszMap.IsVehicleDataComplete(carId, &message)) throw QelExceptBase(message.c_str());
  const int32_t number = DbHandler::RecordCounter(carId);
  if (number == -1) throw QelExceptBase("A gépjármű nem található az adatbázisban!");
  // The new vehicle is held before the old one goes; a refusal keeps the old one with its data.
  if (!Take("GEPJARMU", number, profile_.carRefused != nullptr ? profile_.carRefused : kSheetCarRefused)) return;
  // When the same vehicle is picked again its lock is kept, but the form is still reset and filled
  // anew.
  if (FCarLock != number) Release("GEPJARMU", FCarLock);
  FCarLock = number;
  // The sheet chosen for the old vehicle goes with it.
  form.verifNum.index = -1;
  Release("TANUSITVANY", FSheetLock);
  const Busy busy(services);
  // With the id empty, HoldsLocks answers false. Should the filling below raise, saving therefore
  // stays off although the vehicle's lock is held.
  carId_.clear();
  ClearForm();
  FMuszMap.Clear();
  // The lists come before the vehicle, because FillCar chooses the first cause and the prescribed
  // colour from them.
  FillLists();
  FillCar(carId);
}

// Reads one field, as text, from the row the named member of the view stands on. It does no search
// itself, so the result belongs to the vehicle FillCar last found.
std::string SheetFrameCore::ViewText(const char* member, const char* field) {
  return static_cast<std::string>((*FCarView[member])[field]);
}

void SheetFrameCore::FillCar(const std::string& carId) {
  RdmTable& vehicle = *FCarView["GEPJARMU"];
  // The record buffer carries the key for the search below. It is emptied first so that values of
  // the previous vehicle do not stay beside the new id.
  vehicle.ClearRecBuffer();
  vehicle["GJ_ID"] = carId;
  // Step mode 0: every member stands on its first row of the vehicle.
  if (!FCarView.Find("GJ_ID", 0)) Raise("A gépjármű nem található az adatbázisban!", "FillCar", __LINE__);
  // Recorded only once the view stands on the vehicle, so the id and the view's rows agree.
  carId_ = carId;
  static const struct {
    const char* label;
    const char* member;
    const char* field;
  } kShown[] = {{"lRegNum", "GEPJARMU", "GJ_RENDSZAM"},
                {"lProd", "GEPJARMU", "GJ_GYARTMANY"},
                {"lCarType", "GEPJARMU", "GJ_TIPUS"},
                {"lCarKiv", "GEPJARMU", "GJ_MODELL"},
                {"lFuel", "HAJTOANYAG", "HA_NEV"},
                {"lProdCode", "GEPJARMU", "GJ_GYARTMANYKOD"},
                {"lCarTypeCode", "GEPJARMU", "GJ_TIPUSKOD"},
                {"lCarKivCode", "GEPJARMU", "GJ_KIVITELKOD"},
                {"lVin", "GEPJARMU", "GJ_ALVAZSZAM"},
                {"lEngine", "GEPJARMU", "GJ_MOTORKOD"},
                {"lEngineMode", "MOTORKIV_KEVEREK", "MKK_NEV"},
                {"lProdDate", "GEPJARMU", "GJ_GYARTASIEV"},
                {"lVehicle", "GEPJ_FAJTAK", "GJF_NEV"},
                {"lUseMode", "SZOLG_HASZ", "SZH_NEV"},
                {"lEco", "OSZTALY", "KVO_NEV"}};
  for (const auto& shown : kShown) form.labels[shown.label] = ViewText(shown.member, shown.field);
  // Stored yyyymmdd, shown as yyyy.mm.dd.
  const std::string used = ViewText("GEPJARMU", "GJ_FORGALOMBA");
  // Guards each piece because substr throws when it starts past the end. "20190704" is shown as
  // "2019.07.04"; an empty date gives just the two dots.
  const auto part = [&used](size_t at, size_t n) { return at < used.size() ? used.substr(at, n) : std::string(); };
  form.labels["lUseDate"] = part(0, 4) + "." + part(4, 2) + "." + part(6, 2);
  // Gathered before the kinds are filled, as later completeness checks compute the validity from
  // this record and not from the view.
  if (profile_.computedValidity) FillCalcRecIn();
  const std::string fuel = ViewText("GEPJARMU", "HA_ID");
  const std::string klass = ViewText("OSZTALY", "KVO_ID");
  // A refused vehicle is gone with the reset form: no colour, no focus.
  if (!FillType(fuel, klass)) return;
  if (profile_.Has(Control::Cause) && !form.cause.items.empty()) form.cause.index = 0;
  SetPlColor(fuel, klass);
  form.focusSheetNum = true;
}

// Collects the inputs of CalcValidity. The year is the stored date without its last four digits:
// 20190704 / 10000 = 2019. A date that is not a number counts as 0, but RefreshValidity refuses
// such a date before the year is used.
void SheetFrameCore::FillCalcRecIn() {
  FCalcRec.firstYear = static_cast<int>(SheetInteger(ViewText("GEPJARMU", "GJ_FORGALOMBA"), 0) / 10000);
  FCalcRec.haId = ViewText("GEPJARMU", "HA_ID");
  FCalcRec.kvoId = ViewText("OSZTALY", "KVO_ID");
  FCalcRec.szhId = ViewText("SZOLG_HASZ", "SZH_ID");
  FCalcRec.igtId = ViewText("HAJT_IGLAP", "IGT_ID");
  FCalcRec.mkkId = ViewText("GEPJARMU", "MKK_ID");
}

// Works out the validity as today plus the number of years the map gives for this vehicle. It
// starts from unknown, so each early return leaves the label blank and saving barred.
// CheckControls calls it once all required controls are filled.
bool SheetFrameCore::RefreshValidity() {
  validityKnown_ = false;
  form.validText = "____";
  // Each reason is told once for the vehicle shown, not at every keystroke of the form.
  const std::string firstDate = SheetTrim(ViewText("GEPJARMU", "GJ_FORGALOMBA"));
  // The key joins vehicle, date and reason, so a different reason for the same vehicle is still
  // told. The result is always false, which lets the callers return it directly.
  const auto refuse = [this, &firstDate](const char* text) {
    const std::string key = carId_ + "|" + firstDate + "|" + text;
    if (validityWarned_ != key && services.showMessage) services.showMessage(text);
    validityWarned_ = key;
    return false;
  };
  int y = 0, m = 0, d = 0;
  // The whole date must be real although the calculation takes only its year. "20191301" is
  // refused here for its month.
  if (!SheetCivilDate(firstDate, y, m, d)) return refuse(kSheetBadFirstDate);
  int years = 0;
  if (FMuszMap.CalcValidity(FCalcRec.firstYear, FCalcRec.haId, FCalcRec.kvoId, FCalcRec.szhId, FCalcRec.igtId,
                            FCalcRec.mkkId, &years) != 0)
    return refuse(kSheetNoValidity);
  const double now = services.serverDateTime ? services.serverDateTime() : 0;
  char digits[32];
  // A missing server time becomes "0", which is not eight digits long, so the date test below
  // refuses it instead of computing from a false day.
  std::snprintf(digits, sizeof digits, "%.0f", std::floor(now > 0 ? now : 0));
  const std::string today = std::string(digits).substr(0, 8);
  if (!SheetCivilDate(today, y, m, d)) return refuse(kSheetNoValidity);
  y += years;
  // The day is cut to the length of the month in the new year: 29 February 2024 plus one year
  // gives 2025.02.28., plus four years 2028.02.29. The year must be added before this line.
  d = std::min(d, SheetMonthDays(y, m));
  char text[32];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d.", y, m, d);
  form.validText = text;
  validityKnown_ = true;
  return true;
}

// Tells whether closing would lose anything. The validity date is not looked at, since a reset
// always puts an offered value there. The const_cast only reaches the non-const lookup; nothing is
// changed through it.
bool SheetFrameCore::HasInput() const {
  const auto selected = [this](Control c) {
    SheetList* list = const_cast<SheetForm&>(form).List(c);
    return profile_.Has(c) && list != nullptr && list->Selected();
  };
  const auto typed = [this](Control c) { return profile_.Has(c) && !IsMaskEmpty(c); };
  if (selected(Control::Type) || typed(Control::SheetNum)) return true;
  if (profile_.Has(Control::OldNum) && !IsOldNumEmpty()) return true;
  for (Control c : {Control::Agenda, Control::VerifNum, Control::Admin, Control::Cause, Control::PlColor})
    if (selected(c)) return true;
  // A vehicle's labels count as input, so choosing a vehicle alone is enough for HideFrame to ask.
  for (const char* name : kCarLabels)
    if (!form.Label(name).empty()) return true;
  if (typed(Control::Km)) return true;
  for (const char* name : kUseLabels)
    if (!form.Label(name).empty()) return true;
  return false;
}

// Answers whether the frame is closed. The question comes before anything is released, so a clerk
// who declines keeps both the data and the locks.
bool SheetFrameCore::HideFrame() {
  // A frame that is closed already (hidden, its locks released) is not asked again.
  if (services.hidden && services.hidden() && FCarLock == -1 && FSheetLock == -1) return true;
  if (HasInput()) {
    const int answer = services.confirmClose ? services.confirmClose(kSheetCloseQuestion) : 0;
    if (answer != kSheetIdYes) return false;
  }
  if (profile_.initReleasesLocks) {
    // Released first: a failed release leaves the frame shown with its data.
    Release("TANUSITVANY", FSheetLock);
    Release("GEPJARMU", FCarLock);
    if (services.hide) services.hide();
    return true;
  }
  // These frames hide first. If a release then raises, the lock number is still recorded, so the
  // next call does not take the frame for closed.
  if (services.hide) services.hide();
  Release("GEPJARMU", FCarLock);
  Release("TANUSITVANY", FSheetLock);
  return true;
}

void SheetFrameCore::SetLogLevel(int level) { FMuszMap.SetLogLevel(level); }

// A held number alone is not enough: it must be the number of the vehicle shown and, where sheets
// are locked on choice, of the sheet chosen now. This keeps saving off if lock and choice ever
// drift apart.
bool SheetFrameCore::HoldsLocks() const {
  if (carId_.empty() || FCarLock == -1 || FCarLock != DbHandler::RecordCounter(carId_)) return false;
  if (!profile_.sheetLockOnChange) return true;
  std::string tanId;
  return form.verifNum.ChosenId(tanId) && FSheetLock != -1 && FSheetLock == DbHandler::RecordCounter(tanId);
}

// Names everything the layout is made from: kind, vehicle, fuel, environmental class and
// classification. The separators keep neighbouring ids from running together into the same key.
// FillGrid loads its map from the same values, so a new influence there belongs here too.
std::string SheetFrameCore::LayoutKey() {
  std::string kind;
  form.type.ChosenId(kind);
  return kind + "|" + carId_ + "|" + ViewText("GEPJARMU", "HA_ID") + "|" + ViewText("OSZTALY", "KVO_ID") + "|" +
         ViewText("BESOROLAS", "BES_ID");
}

// Decides whether the grid may be shown. While a required control is empty the grid is blank; once
// all are filled it is laid out, and later calls keep it until the layout key changes.
void SheetFrameCore::CheckControls() {
  bool complete = true;
  for (Control c : profile_.required) {
    if (SheetList* list = form.List(c)) {
      complete = list->Selected();
    } else if (c == Control::OldNum) {
      complete = !IsOldNumEmpty();
    } else {
      complete = !IsMaskEmpty(c);
    }
    // The flag is overwritten in every round, so the loop must stop at the first gap or a later
    // filled control would hide it.
    if (!complete) break;
  }
  // Computed only when the form is otherwise complete, so its warnings do not appear while the
  // clerk is still filling in.
  if (complete && profile_.computedValidity) complete = RefreshValidity();
  if (!complete) {
    if (profile_.computedValidity) {
      form.validText = "____";
      validityKnown_ = false;
    }
    // A grid already blank is not cleared again, which keeps its version from rising at every
    // keystroke.
    if (!laidOut_.empty() || form.grid.cols != 2 || form.grid.rows != 2) ClearGrid();
    return;
  }
  // Only a change of what decides the layout lays the grid out again; typed values stay.
  const std::string key = LayoutKey();
  if (!laidOut_.empty() && key == laidOut_) return;
  FillGrid();
  // Recorded after the filling. If FillGrid raises, the old key stays and the next change tries
  // the layout again.
  laidOut_ = key;
}

// Asks the mask for the value it stores when nothing is typed. All emptiness tests of the masked
// edits go through this, so they follow the mask when it changes.
std::string SheetFrameCore::EmptyValue(const std::string& mask) {
  const vcl::EditMask m(mask);
  return m.ValueFromEditText(m.EmptyEditText());
}

bool SheetFrameCore::IsMaskEmpty(const std::string& text, const std::string& mask) {
  return SheetSameText(text, EmptyValue(mask));
}

// A control that is not an edit counts as empty.
bool SheetFrameCore::IsMaskEmpty(Control edit) const {
  std::string* text = const_cast<SheetForm&>(form).Edit(edit);
  return text == nullptr || IsMaskEmpty(*text, form.Mask(edit));
}

// Accepts a plain empty text as well as the mask's own empty value, because the old number's mask
// can be exchanged under the text.
bool SheetFrameCore::IsOldNumEmpty() const { return form.oldNum.empty() || IsMaskEmpty(form.oldNum, form.oldNumMask); }

// A blank text is valid here because its absence is judged by the completeness check. "0012"
// passes as 12; "0" and "12a" both come out as 0 and are refused.
bool SheetFrameCore::SheetNumValid(const std::string& text) {
  return SheetTrim(text).empty() || SheetInteger(text, 0) != 0;
}

bool SheetFrameCore::OldNumValid(const std::string& text) {
  if (SheetSameText(text, " -  -       ") || SheetTrim(text).empty()) return true;
  // The text is not empty here, as the line above has returned for blank input. "B123456789" is
  // valid; "C123456789" fails on its letter and "B12345678" on its length.
  if (text[0] != 'B' && text[0] != 'D') return false;
  // A series letter and nine digits: a number with blank positions is no number.
  if (text.size() != 10) return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The fallback -1 stands for text that is no whole number. "0" and "125000" pass, "12.5" and "-5"
// do not.
bool SheetFrameCore::KmValid(const std::string& text) { return SheetTrim(text).empty() || SheetInteger(text, -1) >= 0; }

// Loads the chosen kind into the measurement map and copies captions, values and editability into
// the grid. The grid is only a picture of the map: later edits go to both, and the map is what
// gets saved.
void SheetFrameCore::FillGrid() {
  std::string kind;
  if (!form.type.ChosenId(kind)) return;
  FMuszMap.Clear();
  std::string error;
  const int rc = FMuszMap.LoadCertificateKind(kind, &error);
  SetInstrumentSerial();
  if (rc != 0) Raise(error, "FillGrid", __LINE__);
  std::string ignored;
  // The three ids go in after the kind is loaded and before the grid is read from the map.
  // DeriveValues later reads the fuel back from here to find its target columns.
  FMuszMap.SetValue("HAJTOANYAG_ID", ViewText("GEPJARMU", "HA_ID"), &ignored);
  FMuszMap.SetValue("KORNYEZETVEDELMI_OSZTALY_ID", ViewText("OSZTALY", "KVO_ID"), &ignored);
  FMuszMap.SetValue("UZEMBESOROLAS_ID", ViewText("BESOROLAS", "BES_ID"), &ignored);
  const std::string group = profile_.group;
  // One row and one column are added for the captions: a group with 4 measurement rows gives 5
  // grid rows.
  const int rows = FMuszMap.GetGroupRowCount(group) + 1;
  const int cols = FMuszMap.GetGroupColCount(group) + 1;
  SheetGrid& g = form.grid;
  // Never smaller than two by two, the size of the blank grid, even if the group has no rows.
  // Texts carried over by Resize are overwritten in the loop below.
  g.Resize(std::max(cols, 2), std::max(rows, 2));
  for (int c = 0; c < g.cols; ++c) {
    g.SetCell(c, 0, FMuszMap.GetColumnCaption(group, c));
    for (int r = 1; r < g.rows; ++r) {
      if (c == 0) {
        g.SetCell(0, r, FMuszMap.GetRowCaption(group, r));
      } else {
        g.SetCell(c, r, FMuszMap.GetCellData(group, c, r));
        g.Disable(c, r, !FMuszMap.IsCellEditable(group, c, r));
      }
    }
  }
  if (profile_.layoutSetsVisibility) {
    // A count of 1 is the caption row alone, so a group without measurements hides the grid.
    g.visible = rows > 1;
    g.col = 1;
  }
  ++g.version;
}

void SheetFrameCore::SetInstrumentSerial() { FMuszMap.SetInstrumentSerial(); }

std::string SheetFrameCore::GridEditMask(int col, int row) {
  return FMuszMap.GetCellEditMask(profile_.group, col, row);
}

// Takes the hash mark off a cell as soon as typing starts. Keys that write nothing, such as Enter
// or Backspace, leave the mark, and so does a cell that is not editable.
void SheetFrameCore::GridKeyPress(int col, int row, char key) {
  const bool typing = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') ||
                      key == '-' || key == '+' || key == '.' || key == ',';
  if (typing && FMuszMap.IsCellEditable(profile_.group, col, row))
    FMuszMap.SetCellHashMark(profile_.group, col, row, false);
}

// Brings a typed cell into the form its mask prescribes. Caption cells, disabled cells, empty
// cells and cells without a mask are left as they are.
void SheetFrameCore::TidyCell(int col, int row) {
  SheetGrid& g = form.grid;
  // Cleared before the tests, so a hint from an earlier refusal does not outlive it.
  g.refusedHint.clear();
  if (col < 1 || col >= g.cols || row < 1 || row >= g.rows || g.Disabled(col, row)) return;
  const std::string text = g.Cell(col, row);
  if (text.empty()) return;
  // The mask the cell was edited under: the model keeps the masks with the row's measurement
  // type, not under the row's number.
  const std::string mask = FMuszMap.GetCellEditMask(profile_.group, col, row);
  if (mask.empty()) return;
  // A number cell reads what was typed the natural way, or keeps it and says why not.
  const vcl::EditMask editMask(mask);
  const vcl::NumberRead read = editMask.ReadNumber(text);
  if (read.outcome == vcl::NumberRead::Refused) {
    g.refusedHint = read.hint;
    return;
  }
  // Other cells are formatted by their mask where the profile says so.
  if (read.outcome != vcl::NumberRead::Read && !profile_.tidiesLeftCell) return;
  const std::string tidied = read.outcome == vcl::NumberRead::Read ? read.text : editMask.EditTextFromValue(text);
  // Text already in its final form is not written again.
  if (tidied == text) return;
  // The map gets the tidied text too, so the printout shows what the grid shows.
  g.SetCell(col, row, tidied);
  FMuszMap.SetData(profile_.group, col, row, tidied);
}

namespace {

constexpr char kSheetValidityRefused[] =
    "Nem megfelelő érvényességi idő! \r\nAz érvényességi idő nem lehet kisebb és nem lehet egyenlő az aktuális "
    "dátummal.";
constexpr char kSheetNoValidityText[] = "Az érvényességi idő nem meghatározható!";
constexpr char kSheetSaveQuestion[] = "Biztosan menteni kívánja a tanúsítványt?";
constexpr char kSheetSaveCaption[] = "Mentés";
constexpr char kSheetTransaction[] = "SheetFrameCore::SavePrint";

// "%.3f" without the process locale.
std::string SheetFixed3(double value) {
  // std::to_chars writes a point whatever the locale; DeriveValues relies on that when it looks
  // for the decimal sign. 1.23456 gives "1.235", and a value too long for the buffer gives
  // "0.000".
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  return ec == std::errc() ? std::string(text, end) : std::string("0.000");
}

// Cuts towards zero without rounding: 12.9 gives "12". The negated comparison also catches NaN,
// and the limit lies just below the largest long long, beyond which the conversion would be
// undefined.
std::string SheetWhole(double value) {
  const double t = std::trunc(value);
  if (!(std::fabs(t) < 9.2e18)) return "0";
  return std::to_string(static_cast<long long>(t));
}

// What the mask makes of a value, as the kit's masked edit shows it.
std::string SheetFormatMask(const std::string& mask, const std::string& value) {
  const vcl::EditMask m(mask);
  return m.IsMasked() ? m.EditTextFromValue(value) : value;
}

// Blanks and control characters off both ends.
std::string SheetTrimControls(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

// Turns a day count into a civil date by arithmetic alone, without the system's calendar. Day
// 45366 gives z = 739265, era 5 and day 8780 of the era, then year 24, day 14 of a year starting
// in March, and so "2024.03.15.".
std::string SheetDayText(TDateTime value) {
  const double days = std::floor(static_cast<double>(value));
  // Days from 1899-12-30 to a civil date.
  long z = static_cast<long>(days) - 25569 + 719468;
  // Integer division cuts towards zero, so negative days are shifted first to land in the earlier
  // 400-year era.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Years are counted from 1 March, which puts the leap day at the very end of a year, where it
  // shifts no other month.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began in March, so they belong to the next civil year.
  const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char text[96];
  std::snprintf(text, sizeof text, "%04ld.%02ld.%02ld.", y, m, d);
  return text;
}

}  // namespace

// The map has the last word: a text it accepts is shown as typed, and after a refusal the grid
// shows what the map still holds. Grid and map therefore agree afterwards.
void SheetFrameCore::StoreCell(int col, int row, const std::string& text) {
  SheetGrid& g = form.grid;
  if (col < 1 || col >= g.cols || row < 1 || row >= g.rows) return;
  if (FMuszMap.SetData(profile_.group, col, row, text))
    g.SetCell(col, row, text);
  else
    g.SetCell(col, row, FMuszMap.GetCellData(profile_.group, col, row));
}

// Handles one typed cell: shows it, empties the alternative column where the profile has one,
// stores it in the map, derives what follows from it and decides again about saving. Storing must
// come before deriving, because DeriveValues reads the value from the map.
void SheetFrameCore::SetEditText(int col, int row, const std::string& text) {
  SheetGrid& g = form.grid;
  if (col < 1 || col >= g.cols || row < 1 || row >= g.rows) return;
  g.SetCell(col, row, text);
  if (profile_.clearsAlternative && (col == 1 || col == 2)) {
    // Columns 1 and 2 exclude each other here. The emptied side goes out of the map too, and loses
    // its hash mark, so no earlier value is saved beside the new one.
    const int other = col == 1 ? 2 : 1;
    if (other < g.cols) g.SetCell(other, row, std::string());
    FMuszMap.SetData(profile_.group, other, row, std::string());
    FMuszMap.SetCellHashMark(profile_.group, other, row, false);
  }
  StoreCell(col, row, text);
  if (profile_.derivesAlways) {
    if (col == 1) DeriveValues(col, row);
    FMuszMap.SetCellHashMark(profile_.group, col, row, false);
  } else if ((col == 1 || col == 2) && profile_.parameterMode != nullptr && *profile_.parameterMode == 1) {
    // Reached by the profiles that carry a setting, and only while that setting is 1. It is read
    // through the pointer at every edit.
    DeriveValues(col, row);
  }
  CheckGrid();
}

// Stores a derived value like a typed one and, in the profile that always derives, takes off the
// cell's hash mark as an edit would.
void SheetFrameCore::StoreDerived(int col, int row, const std::string& text) {
  StoreCell(col, row, text);
  if (profile_.derivesAlways) FMuszMap.SetCellHashMark(profile_.group, col, row, false);
}

// Fills the derived columns from a typed cell. A cell with two or more fields is an interval and
// gives the mean of the first two; a cell with fewer gives half its value, except in the parameter
// rows, which pass the value on unchanged.
void SheetFrameCore::DeriveValues(int col, int row) {
  const std::string group = profile_.group;
  // The two derived columns: the first for fuel groups 3 and 5, the second for 4 and 5.
  const int first = profile_.derivedColumn, second = profile_.derivedColumn + 1;
  // Without a field behind it a cell has nothing to store to, so the interval branch skips that
  // column.
  const auto hasFields = [&](int c) {
    std::vector<std::string> fields;
    FMuszMap.GetCellFields(group, c, row, fields);
    return !fields.empty();
  };
  std::vector<std::string> fields;
  FMuszMap.GetCellFields(group, col, row, fields);
  std::string fuel;
  FMuszMap.GetValue("HAJTOANYAG_ID", &fuel);
  // The fuel comes from the map, where FillGrid put it. Group 5 fills both targets; a group other
  // than 3, 4 and 5 fills neither.
  const int fuelGroup = QelTanusBase::GetFuelGroup(fuel);
  const bool toFirst = fuelGroup == 3 || fuelGroup == 5, toSecond = fuelGroup == 4 || fuelGroup == 5;
  if (fields.size() >= 2) {
    std::string a, b;
    FMuszMap.GetValue(fields[0], &a);
    FMuszMap.GetValue(fields[1], &b);
    const std::string mask = FMuszMap.GetCellEditMask(group, first, row);
    if (profile_.intervalBlanksRemoved) {
      std::erase(a, ' ');
      std::erase(b, ' ');
    }
    // For the limits 1 and 2 this is (1 + 2) * 0.5 = 1.5, which becomes "1.500" on the next line.
    const double x = static_cast<double>((QelMuszMap::StrToDouble(a) + QelMuszMap::StrToDouble(b)) * 0.5L);
    std::string t = SheetFixed3(x);
    // Takes over the mask's decimal comma, but only where it stands at the same position: "1.500"
    // becomes "1,500" when the mask has its comma second. The mask is that of the first derived
    // column and serves both.
    for (size_t p = 0; p < t.size() && p < mask.size(); ++p)
      if (t[p] == '.' && mask[p] == ',') t[p] = ',';
    std::string shown = SheetFormatMask(mask, t);
    // A point left at the end by the formatting is dropped before the value is stored.
    if (!shown.empty() && shown.back() == '.') shown.pop_back();
    if (toFirst && hasFields(first)) StoreDerived(first, row, shown);
    if (toSecond && hasFields(second)) StoreDerived(second, row, shown);
    return;
  }
  // Read back from the map rather than passed in, so a text the map refused is not used.
  const std::string typed = FMuszMap.GetCellData(group, col, row);
  if (profile_.parameterRows) {
    // The rows of the measuring parameters record the typed value itself.
    static const struct {
      const char* type;
      const char* petrol;
      const char* diesel;
    } kParameterRows[] = {
        {ids::noxknaplo::MERES_TIPUS::kMeasuringMode, "N_MERESI_MODUSZ_ERT", "G_MERESI_MODUSZ_ERT"},
        {ids::noxknaplo::MERES_TIPUS::kProbeSize, "N_SZONDA_MERET_ERT", "G_SZONDA_MERET_ERT"},
        {ids::noxknaplo::MERES_TIPUS::kSpeedHold, "N_FORDULATONTARTAS_ERT", "G_FORDULATONTARTAS_ERT"}};
    const std::string type = FMuszMap.GetRowMeasureType(group, row);
    for (const auto& p : kParameterRows)
      if (type == p.type) {
        std::string ignored;
        // These values go to named fields of the map and not to cells of the grid. The return
        // keeps them from being halved below.
        if (toFirst) FMuszMap.SetValue(p.petrol, typed, &ignored);
        if (toSecond) FMuszMap.SetValue(p.diesel, typed, &ignored);
        return;
      }
  }
  // A typed 5 gives 2.5, stored as "2.500", or as "2" where the whole-number type applies.
  const double x = static_cast<double>(QelMuszMap::StrToDouble(typed) * 0.5L);
  std::string t = SheetFixed3(x);
  if (toFirst) {
    std::vector<std::string> derived;
    FMuszMap.GetCellFields(group, first, row, derived);
    std::string type;
    // The whole-number type (the idle HC) cuts the value for both derived columns.
    if (profile_.wholeNumberType && !derived.empty() && FMuszMap.GetFieldMeasureType(derived.front(), type) &&
        type == ids::noxknaplo::MERES_TIPUS::kIdleHc)
      t = SheetWhole(x);
    StoreDerived(first, row, t);
  }
  if (toSecond) StoreDerived(second, row, t);
}

// A disabled cell counts as filled, since nobody can type there. A place outside the grid reads as
// enabled and empty, so it counts as empty. A text that shows just the mask's blanks is empty as
// well.
bool SheetFrameCore::IsCellEmpty(int col, int row) {
  const SheetGrid& g = form.grid;
  if (g.Disabled(col, row)) return false;
  const std::string& text = g.Cell(col, row);
  if (text.empty()) return true;
  const vcl::EditMask mask(FMuszMap.GetCellEditMask(profile_.group, col, row));
  return SheetSameText(text, mask.EmptyEditText());
}

// Decides whether saving is offered. It starts from no and returns at the first gap. Columns 1 and
// 2 are alternatives, so one of them per row is enough; from column 3 on every cell must be
// filled. In a grid of two columns the missing column 2 counts as empty, so column 1 is required.
void SheetFrameCore::CheckGrid() {
  const SheetGrid& g = form.grid;
  form.savePrint = false;
  for (int r = 1; r < g.rows; ++r)
    if (IsCellEmpty(1, r) && IsCellEmpty(2, r)) return;
  for (int c = 3; c < g.cols; ++c)
    for (int r = 1; r < g.rows; ++r)
      if (IsCellEmpty(c, r)) return;
  // A full grid is not enough: the locks must match the vehicle and sheet shown and, where the
  // validity is computed, it must be known.
  form.savePrint = HoldsLocks() && (!profile_.computedValidity || validityKnown_);
}

// Gives the text one rule stands for, or an empty text where nothing is chosen. `log` and
// `logRead` belong to the caller and last for one pass over a rule list.
std::string SheetFrameCore::RuleValue(const ValueRule& rule, Params& params, Params& log, bool& logRead) {
  switch (rule.source) {
    case Source::Constant: return rule.a;
    case Source::View: return ViewText(rule.a, rule.b);
    case Source::ViewDate: {
      const std::string s = ViewText(rule.a, rule.b);
      const auto part = [&s](size_t at, size_t n) { return at < s.size() ? s.substr(at, n) : std::string(); };
      return part(0, 4) + "." + part(4, 2) + "." + part(6, 2);
    }
    case Source::ChosenId: {
      std::string id;
      if (SheetList* list = form.List(rule.control)) list->ChosenId(id);
      return id;
    }
    case Source::ChosenCaption: {
      SheetList* list = form.List(rule.control);
      return list != nullptr && list->Selected() ? list->items[static_cast<size_t>(list->index)].caption
                                                 : std::string();
    }
    case Source::EditText: {
      const std::string* text = form.Edit(rule.control);
      return text != nullptr ? *text : std::string();
    }
    case Source::EditTrimmed: {
      const std::string* text = form.Edit(rule.control);
      return text != nullptr ? SheetTrimControls(*text) : std::string();
    }
    case Source::Label: return form.Label(rule.a);
    case Source::IssueDate: return form.date;
    case Source::ValidDate: return SheetDayText(form.valid);
    case Source::ValidLabel: return form.validText;
    case Source::ReplacementLog: {
      // The replacement log is asked for at the first rule that needs it, and the later rules of
      // the pass share that answer. The flag is set after success only; a failure raises.
      if (!logRead) {
        const int rc = FMuszMap.GetPotloNaplo(&log);
        if (rc != 0) Raise("Hiba kód: " + std::to_string(rc), "SetParams", __LINE__);
        logRead = true;
      }
      return SheetValue(log, rule.a);
    }
    // Reads a parameter set earlier, so the list that uses this source must be evaluated after
    // SetParams. The lookup adds an empty entry when the name is absent.
    case Source::Param: return params[rule.a];
    case Source::Clerk: {
      std::string id;
      form.admin.ChosenId(id);
      // Searches by id, because the list on the form is sorted by caption and its positions say
      // nothing about the order in FAdmins.
      for (const auto& [index, clerk] : FAdmins)
        if (SheetValue(clerk, "DOL_ID") == id) return SheetValue(clerk, rule.a);
      return {};
    }
  }
  return {};
}

// Builds the save parameters from scratch in the profile's order. This must come before FillMap,
// whose rules may read them.
void SheetFrameCore::SetParams(Params& params) {
  params.clear();
  Params log;
  bool logRead = false;
  for (const ValueRule& rule : profile_.params) {
    std::string value = RuleValue(rule, params, log, logRead);
    params[rule.name] = std::move(value);
  }
}

// Writes the certificate's fields and then the owner's into the measurement map. The texts of
// refused values are dropped, so a field the map does not take does not stop the filling.
void SheetFrameCore::FillMap(Params& params) {
  Params log;
  bool logRead = false;
  std::string ignored;
  for (const ValueRule& rule : profile_.fields)
    FMuszMap.SetValue(rule.name, RuleValue(rule, params, log, logRead), &ignored);
  FillOwner(params);
}

void SheetFrameCore::FillOwner(Params& params) {
  Params log;
  bool logRead = false;
  std::string ignored;
  for (const ValueRule& rule : profile_.owner)
    FMuszMap.SetValue(rule.name, RuleValue(rule, params, log, logRead), &ignored);
}

// Asks for both locks again inside the save's transaction. Unlike Take it shows no box but throws,
// which makes SavePrint roll back and report the holder. A number of -1 is skipped.
void SheetFrameCore::Relock() {
  const auto take = [this](const char* table, int32_t number, const char* refusal) {
    if (number == -1) return;
    RdmTable locks(FCauseDesc, table);
    std::string holder;
    if (locks.LockRecord(number, holder)) return;
    throw QelExceptBase(kvq::LockRefusal(locks, number, refusal, holder).c_str());
  };
  take("GEPJARMU", FCarLock, profile_.carRefused != nullptr ? profile_.carRefused : kSheetCarRefused);
  if (profile_.sheetLockOnChange)
    take("TANUSITVANY", FSheetLock, profile_.sheetRefused != nullptr ? profile_.sheetRefused : kSheetSheetRefused);
}

// Stores the certificate and prints it. Parameters, map and serial are prepared first, then locks
// and storing share one transaction, and the printing follows the commit. The failures before the
// commit leave the form filled for another attempt.
void SheetFrameCore::SavePrint() {
  Params params;
  SetParams(params);
  FillMap(params);
  std::string error;
  // The serial is taken before and outside the store's transaction: a failed save burns it.
  std::string serial;
  int32_t counter = 0;
  if (FMuszMap.TakeNextCertificateNumber(&serial, &counter) == 0 && !FMuszMap.SetValue("SORSZAM", serial, &error))
    Raise(error, "SavePrint", __LINE__);
  if (const int begun = FMuszMap.BeginTransaction(kSheetTransaction); begun != 0)
    Raise(DbHandler::GetErrorText(begun), "SavePrint", __LINE__);
  // The store writes the stored rows' ids into the map; a save that does not commit leaves the
  // map as it was, so the next attempt is judged on the clerk's data alone.
  QelMuszMap before;
  // Taken after the fields and the serial are in and before the store can write to the map; both
  // failure paths below put this copy back.
  before = FMuszMap;
  int xbhId = 0;
  try {
    // Inside the try, so a lock refused now also ends the transaction and restores the map.
    Relock();
    if (FMuszMap.CallMoveToBlob(params, &xbhId, &error, true) != 0) Raise(error, "SavePrint", __LINE__);
  } catch (...) {
    FMuszMap.EndTransaction(false);
    FMuszMap = before;
    throw;
  }
  // A commit that fails is treated like a failed store: the map is restored and the form stays as
  // the clerk left it.
  if (const int ended = FMuszMap.EndTransaction(true); ended != 0) {
    FMuszMap = before;
    Raise(DbHandler::GetErrorText(ended), "SavePrint", __LINE__);
  }
  // The certificate is stored from here on, so the form is emptied even if printing fails, and the
  // same data cannot be saved a second time from it. The printing needs only the id kept in xbhId.
  ClearForm();
  std::string printError;
  const int printed = profile_.print == PrintKind::FirstRegistration
                          ? FMuszMap.PrintFirstRegistration(xbhId, &printError)
                          : FMuszMap.PrintIssuedCertificate(xbhId, false, &printError, true);
  if (printed != 0) {
    // Raising below skips the releases in SavePrintExecute, so the profiles with this switch
    // release here.
    if (profile_.releaseOnFailedPrint) {
      // The certificate is stored: its vehicle and sheet are free whatever the printer did.
      Release("TANUSITVANY", FSheetLock);
      Release("GEPJARMU", FCarLock);
      FMuszMap.Clear();
    }
    Raise(printError.empty() ? error : printError, "SavePrint", __LINE__);
  }
  // Cleared only now, because the printing above still runs through the map.
  FMuszMap.Clear();
}

// Runs the checks in the order validity, limits, question, so the clerk is asked only about a
// certificate that can be saved. A refused check shows its reason and leaves the form unchanged.
void SheetFrameCore::SavePrintExecute() {
  const double now = services.serverDateTime ? services.serverDateTime() : 0;
  const TDateTime today = services.setDayTime ? services.setDayTime(now, 1) : TDateTime(0);
  if (profile_.computedValidity) {
    if (!validityKnown_) {
      if (services.showMessage) services.showMessage(kSheetNoValidityText);
      return;
    }
  } else if (std::floor(static_cast<double>(form.valid)) <= std::floor(static_cast<double>(today))) {
    // Whole days are compared, so a validity of today is refused whatever its time and tomorrow is
    // the first day accepted. The date offered by the reset falls under this too.
    if (services.showMessage) services.showMessage(kSheetValidityRefused);
    return;
  }
  if (profile_.dumpOnSave) FMuszMap.DumpMapToFile(std::string("dump.txt"));
  if (profile_.checkLimits) {
    std::string error;
    // Evaluate runs only after the interval check has passed, and whichever fails supplies the
    // text shown.
    if (!FMuszMap.CheckLimitIntervals(error) || !FMuszMap.Evaluate(error)) {
      if (services.showMessage) services.showMessage(error);
      return;
    }
  }
  // Without a way to ask, nothing is saved.
  if (!services.ask || services.ask(kSheetSaveQuestion, kSheetSaveCaption) != kSheetIdYes) return;
  const Busy busy(services);
  SavePrint();
  // Reached only when saving and printing succeeded. If SavePrint raises, the locks stay with the
  // frame for the next attempt, unless the failed print has already released them.
  Release("GEPJARMU", FCarLock);
  Release("TANUSITVANY", FSheetLock);
}

}  // namespace sheetframe
