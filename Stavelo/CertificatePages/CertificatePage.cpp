// The certificate pages' common display, searches, log list, sheet reservation and stock warning.
#include "CertificatePage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QLabel>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "MeasurementRecord.h"
#include "PlainText.h"
#include "Raktardatamodule.h"
#include "TdmShared.h"
#include "TfrmDolgozoKereses.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace certificate_page {

using fieldtext::Text;
using measurement_record::Code;

// The separators are written even around empty fields, so a wholly empty address gives " ,  " and
// not an empty text.
std::string AddressText(const TTanusitvanyBase::Cimek& a) {
  return Text(a.CIM_IRSZAM) + " " + Text(a.CIM_TELEPULES) + ", " + Text(a.CIM_KOZTER) + " " + Text(a.CIM_HAZSZAM);
}

// The time of day is dropped and the day is packed into one number. 2024.02.29 moved by 1 year
// gives 20250228, moved by 4 years 20280229.
int32_t YearsLater(TDateTime date, int years) {
  int y = 0, m = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
  DecodeDateTime(date, y, m, d, h, mi, sec, ms);
  y += years;
  // Century years count only when divisible by 400: 2000 is a leap year, 2100 is not.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !leap) d = 28;
  return y * 10000 + m * 100 + d;
}

std::string DateText(TDateTime date, int years) {
  // No date: a server clock that could not be read shows as no day, never as 1899.12.30.
  if (static_cast<double>(date) < 1) return "__.__.__";
  const int32_t day = YearsLater(date, years);
  char buffer[16];
  // Takes the packed day apart again: 20250228 gives 20250228 / 10000 = 2025, 202502 % 100 = 02
  // and 20250228 % 100 = 28, so "2025.02.28".
  std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", day / 10000, day / 100 % 100, day % 100);
  return buffer;
}

// Sheet type 8 stands in both lists, so its sheets go into petrol and diesel logs alike. A log of
// another type takes no sheet at all.
bool LogTypeTakes(const std::string& logType, const std::string& sheetType) {
  static const int kPetrol[] = {1, 3, 4, 7, 8};
  static const int kDiesel[] = {2, 5, 6, 8};
  if (logType == ids::noxknaplo::NAPLO_TIPUS::kPetrol) {
    for (int t : kPetrol)
      if (sheetType == Code(t)) return true;
  } else if (logType == ids::noxknaplo::NAPLO_TIPUS::kDiesel) {
    for (int t : kDiesel)
      if (sheetType == Code(t)) return true;
  }
  return false;
}

// Fuel and class must match within the same pair; a fuel from one pair with the class of another
// does not count.
bool PlaqueColourChosenByHand(const TTanusitvanyBase::Gepjarmu& v) {
  const std::string fuel = Text(v.HA_ID), cls = Text(v.KVO_ID);
  for (const auto& [pairFuel, pairClass] : ids::noxknaplo::GEPJARMU::kColourChosenByHand)
    if (fuel == pairFuel && cls == pairClass) return true;
  return false;
}

bool ObdOffered(const TTanusitvanyBase::Gepjarmu& v) {
  return ids::IsOneOf(Text(v.KVO_ID), ids::noxknaplo::OSZTALY::kObdClasses);
}

// The site, owner and clerk controls are used without a null check, so a caller must supply them;
// only the issuer may be missing. The vehicle's own labels go through ShowIdentity, which passes
// over null ones.
void ShowVehicle(const TTanusitvanyBase& c, const VehicleLabels& l, TypeText typeText) {
  l.lFHNeve->setText(vcl::ToQt(Text(c.Telephely.PAR_NEV)));
  l.lFHCime->setText(vcl::ToQt(AddressText(c.TelephelyCim)));
  l.lTULNeve->setText(vcl::ToQt(Text(c.Ugyfel_.UF_NEV)));
  l.lTULCime->setText(vcl::ToQt(AddressText(c.UgyfelCim)));
  ShowIdentity(c, l, typeText);
  l.ebUgyintezo->SetText(Text(c.Ugyintezo.DOL_NEV));
  if (l.ebFelulvizsgalatVegzo != nullptr) l.ebFelulvizsgalatVegzo->SetText(Text(c.Tanusitvanyado.DOL_NEV));
}

void ShowIdentity(const TTanusitvanyBase& c, const VehicleIdentity& l, TypeText typeText) {
  const TTanusitvanyBase::Gepjarmu& v = c.Gepjarmu_;
  auto show = [](QLabel* label, const std::string& text) {
    if (label != nullptr) label->setText(vcl::ToQt(text));
  };
  show(l.lRendszam, Text(v.GJ_RENDSZAM));
  show(l.lGyartmany, Text(v.GJ_GYARTMANY));
  // Only the second half of the text depends on the page; the type always stands before it,
  // followed by a space even when the second half is empty.
  const std::string second = typeText == TypeText::Model ? Text(v.GJ_MODELL) : Text(v.GJ_KIVITEL);
  show(l.lTipusKivitel, Text(v.GJ_TIPUS) + " " + second);
  show(l.lAlvazszam, Text(v.GJ_ALVAZSZAM));
  show(l.lHajtoanyag, Text(c.Hajtoanyag_.HA_NEV));
  show(l.lGyartmanyKodszam, Text(v.GJ_GYARTMANYKOD));
  show(l.lTipusKodszam, Text(v.GJ_TIPUSKOD));
  show(l.lMotorTipusJel, Text(v.GJ_MOTORKOD));
  show(l.lMotorKivitelKeverek, Text(c.MotorkivKeverek.MKK_NEV));
  // Years are numbers, so a zero shows as "0"; a blank field comes from ClearVehicleLabels, not
  // from showing an emptied vehicle.
  show(l.lGyartasiEv, std::to_string(v.GJ_GYARTASIEV));
  if (l.meForgHelyEv != nullptr) l.meForgHelyEv->SetText(std::to_string(v.GJ_FORGALOMBA));
  show(l.lJarmufajta, Text(c.GepjFajta.GJF_NEV));
  show(l.lKornyOsztaly, Text(c.Osztaly_.KVO_NEV));
  show(l.lHasznalatModja, Text(c.SzolgHasz.SZH_NEV));
}

// The values are matched to VehicleLabels by position, the identity base first. Changing the order
// of its QLabel fields would still compile but put texts under the wrong labels, so both must
// change together.
VehicleLabels PanelLabels(const VehiclePanel& p, vcl::TEdit* clerk, vcl::TEdit* issuer) {
  return {static_cast<const VehicleIdentity&>(p), p.lFHNeve, p.lFHCime, p.lTULNeve, p.lTULCime, clerk, issuer};
}

// Unlike ShowIdentity, this uses each pointer without a null check, so it needs a complete panel.
void ClearVehicleLabels(const VehicleLabels& l) {
  for (QLabel* label : {l.lFHNeve, l.lFHCime, l.lTULNeve, l.lTULCime, l.lRendszam, l.lGyartmany, l.lTipusKivitel,
                        l.lAlvazszam, l.lHajtoanyag, l.lGyartmanyKodszam, l.lTipusKodszam, l.lMotorTipusJel,
                        l.lMotorKivitelKeverek, l.lGyartasiEv, l.lJarmufajta, l.lKornyOsztaly, l.lHasznalatModja})
    label->clear();
  l.meForgHelyEv->SetText("");
}

// Empties only what is displayed. The context keeps its vehicle until ClearVehicle is called, and
// the combos are left to ResetLists.
void ClearPage(TdmShared& shared, const PageFields& p) {
  ClearVehicleLabels(p.labels);
  p.meMunkalapszam->SetText("");
  p.meKMOraallas->SetText("");
  TDateTime now;
  shared.GetServerDateTime(now);
  p.laKelt->setText(vcl::ToQt(DateText(now)));
  if (p.laErv != nullptr) p.laErv->setText("__.__.__");
  ResetGrid(*p.sgTechnikaiAdatok);
  if (p.labels.ebFelulvizsgalatVegzo != nullptr) p.labels.ebFelulvizsgalatVegzo->SetText("");
  p.labels.ebUgyintezo->SetText("");
}

// Qualifications and colours are fixed code lists, so their items stay and only the choice goes
// back to the first. Logs and sheets depend on the vehicle, so their items go too.
void ResetLists(vcl::TComboBox* qualification, vcl::TComboBox* colour, vcl::TComboBox* logs, vcl::TComboBox* sheets) {
  ChooseFirst({qualification, colour});
  logs->ClearItems();
  sheets->ClearItems();
}

void NextCertificate(TTanusitvanyBase& context, vcl::TComboBox* qualification, vcl::TComboBox* colour,
                     vcl::TComboBox* logs, vcl::TComboBox* sheets, QWidget* workSheet,
                     const std::function<void()>& clearVehicle) {
  ResetLists(qualification, colour, logs, sheets);
  clearVehicle();
  // Comes after `clearVehicle`, so that what is loaded into the context here is not wiped by that
  // callback.
  context.LoadStationPartners();
  workSheet->setFocus();
}

// Fresh rows replace the old ones whole, so no field of the previous vehicle can linger. The site,
// the clerk, the issuer and the validity result (ErvenyessegEv, PlakettSzin) are not touched.
void ClearVehicle(TTanusitvanyBase& c) {
  c.Gepjarmu_ = TTanusitvanyBase::Gepjarmu{};
  c.Ugyfel_ = TTanusitvanyBase::Ugyfel{};
  c.UgyfelCim = TTanusitvanyBase::Cimek{};
  c.Hajtoanyag_ = TTanusitvanyBase::Hajtoanyag{};
  c.MotorkivKeverek = TTanusitvanyBase::Motorkiv_keverek{};
  c.GepjFajta = TTanusitvanyBase::Gepj_fajtak{};
  c.Osztaly_ = TTanusitvanyBase::Osztaly{};
  c.SzolgHasz = TTanusitvanyBase::Szolg_hasz{};
}

// Only the answer 1 counts as a choice; with any other, FindVehicle is not called and the
// context's vehicle is not reloaded from here.
bool SearchVehicle(TTanusitvanyBase& context, int key) {
  if (context.ChooseVehicle(key) != 1) return false;
  return context.FindVehicle(context.KivalasztottGepjarmu);
}

// The colour shown is the context's PlakettSzin, which ApplyValidity sets, so the validity has to
// be worked out first for the colour to belong to this vehicle. When the colour is not chosen by
// hand the combo is disabled but still shows it.
void ShowVehicleAndColour(const TTanusitvanyBase& context, const VehicleLabels& labels, TypeText typeText,
                          vcl::TComboBox* colour, const std::vector<dbs::noxknaplo::PLAKETT_SZIN>& colours) {
  ShowVehicle(context, labels, typeText);
  const bool byHand = PlaqueColourChosenByHand(context.Gepjarmu_);
  colour->setEnabled(byHand);
  if (byHand) colour->SetItemIndex(-1);
  SelectColour(colour, colours, context.PlakettSzin);
}

void SetToolbarImages(vcl::TActionList* list, TdmShared* shared) {
  if (shared != nullptr && shared->ilSharedToolbar != nullptr) list->SetImages(shared->ilSharedToolbar);
}

// FillCodeList empties the row vectors but only appends to the combos, so the combos must come in
// empty. If the qualifications fail, the colours are not read.
int LoadQualificationsAndColours(DbHandler* db, std::vector<dbs::noxknaplo::MINOSITES>& qualifications,
                                 vcl::TComboBox* qualificationCombo, std::vector<dbs::noxknaplo::PLAKETT_SZIN>& colours,
                                 vcl::TComboBox* colourCombo) {
  if (const int rc = FillCodeList(db, qualifications, qualificationCombo, &dbs::noxknaplo::MINOSITES::MIN_NEV))
    return rc;
  return FillCodeList(db, colours, colourCombo, &dbs::noxknaplo::PLAKETT_SZIN::PLASZ_NEV);
}

void ChooseFirst(std::initializer_list<vcl::TComboBox*> combos) {
  for (vcl::TComboBox* combo : combos) combo->SetItemIndex(combo->ItemCount() > 0 ? 0 : -1);
}

// The row count is set before the fixed row, because a grid needs more rows than it has fixed
// ones. After shrinking, just two cells are left, so emptying those two clears the whole grid.
void ResetGrid(vcl::TStringGrid& grid) {
  grid.SetColCount(1);
  grid.SetRowCount(2);
  grid.SetFixedRows(1);
  grid.SetCells(0, 0, "");
  grid.SetCells(0, 1, "");
}

void DropGrid(vcl::TStringGrid& grid) {
  // The corner cell exists only while both counts are above 0, so a grid already dropped can be
  // dropped again.
  if (grid.ColCount() > 0 && grid.RowCount() > 0) grid.SetCells(0, 0, "");
  grid.SetColCount(0);
  grid.SetRowCount(0);
}

bool ApplyValidity(TdmShared& shared, TTanusitvanyBase& context, const std::string& logNumber, QLabel* issued,
                   QLabel* valid, vcl::TComboBox* colour) {
  const TTanusitvanyBase::Gepjarmu& v = context.Gepjarmu_;
  const std::string registered = std::to_string(v.GJ_FORGALOMBA);
  // The first four digits are the year, so 20150312 and a plain 2015 both give 2015. A number with
  // fewer digits is taken as it stands, 0 included.
  const int modelYear = std::atoi(registered.substr(0, 4).c_str());
  std::string use = Text(v.SZH_ID);
  // Ids above 2 are looked up as kUse02; 1, 2 and an empty id go on unchanged.
  if (std::atol(use.c_str()) > 2) use = ids::noxknaplo::SZOLG_HASZ::kUse02;
  std::string fuelKind;
  // An empty log number or another first letter leaves `fuelKind` empty, and the lookup still runs
  // with it.
  if (!logNumber.empty() && logNumber[0] == 'B')
    fuelKind = ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol;
  else if (!logNumber.empty() && logNumber[0] == 'D')
    fuelKind = ids::noxknaplo::IGAZOLOLAP_TIPUS::kDiesel;
  ValidityResult validity;
  const bool found = shared.CheckValidity(modelYear, Text(context.Hajtoanyag_.HA_ID), Text(v.KVO_ID), use, fuelKind,
                                          Text(v.MKK_ID), validity);
  // Written before `found` is looked at, so after a failed lookup the context holds what this call
  // left in `validity`, not the previous vehicle's result.
  context.ErvenyessegEv = validity.years;
  context.PlakettSzin = validity.plaqueColour;
  TDateTime now;
  // The clock is read once for both dates, so the issue day and the validity day cannot fall on
  // either side of midnight.
  shared.GetServerDateTime(now);
  issued->setText(vcl::ToQt(DateText(now)));
  if (found) {
    valid->setText(vcl::ToQt(DateText(now, validity.years)));
  } else {
    shared.ShowInfo(issuingcodes::kCaption, "Figyelem",
                    "Az autóadatok alapján a plakettszín és az évjárat nem meghatározható!");
    // Only a failed lookup touches the combo. After a successful one, choosing the colour is left
    // to the caller, through SelectColour or ShowVehicleAndColour.
    colour->SetItemIndex(-1);
    valid->setText("__.__.__");
  }
  return found;
}

// The page is emptied before the search opens, so a cancelled search leaves it without a vehicle
// and does not bring back the previous one. UnsavedData is raised only once a vehicle is loaded.
bool SearchForSheet(TdmShared& shared, TTanusitvanyBase& context, int key, vcl::TComboBox* colour, QWidget* workSheet,
                    const std::function<void()>& clear, const std::function<void()>& found) {
  colour->SetItemIndex(-1);
  clear();
  if (!SearchVehicle(context, key)) return false;
  found();
  shared.UnsavedData = true;
  workSheet->setFocus();
  return true;
}

// Works in two steps, from the id to the row's index and from there to the item carrying that
// index. With the colour in row 2, the item whose object is 2 is chosen wherever it stands in the
// combo.
void SelectColour(vcl::TComboBox* combo, const std::vector<dbs::noxknaplo::PLAKETT_SZIN>& colours,
                  const std::string& colourId) {
  for (size_t i = 0; i < colours.size(); ++i) {
    if (Text(colours[i].PLASZ_ID) != colourId) continue;
    for (int item = 0; item < combo->ItemCount(); ++item)
      if (combo->ItemObject(item) == static_cast<int32_t>(i)) {
        combo->SetItemIndex(item);
        return;
      }
    // Only the first row with the id counts; if no item stands for it, the choice is cleared
    // below.
    break;
  }
  combo->SetItemIndex(-1);
}

// Numbers are compared without surrounding whitespace. The index is set in any case, so a held
// sheet that is not in the list also clears the choice.
void ChooseHeldSheet(vcl::TComboBox* combo, const std::string& held) {
  int keep = -1;
  for (int i = 0; i < combo->ItemCount(); ++i)
    if (!Blank(held) && plaintext::TrimWhitespace(combo->ItemText(i)) == plaintext::TrimWhitespace(held)) keep = i;
  combo->SetItemIndex(keep);
}

// A log passes three sieves: its type must take one of the sheet types of the vehicle's fuel, it
// must be open, and one of its blank certificates must have its sheet in the issuable store. A
// failure before the loop returns at once with `logs` empty; a failure inside it costs only that
// log.
int OfferedLogs(TTanusitvanyBase& context, DbHandler& db, const CertificateReader& read,
                bool offerLogsWithoutCertificates, std::vector<TTanusitvanyBase::Naplo>& logs) {
  using namespace issuingcodes;
  logs.clear();
  // The sheet types, logs, certificates and stock rows are read as one moment of the database.
  const DbHandler::ReadSnapshot snapshot(db);
  std::vector<std::string> sheetTypes;
  int rc = context.ListFuelSheetTypes(sheetTypes, context.Gepjarmu_);
  if (rc != kOk) return rc;
  std::vector<TTanusitvanyBase::Naplo> all;
  rc = db.GetAllRec(kNaploDb, all, TTanusitvanyBase::Naplo::kRecNo);
  // kNotFound only means there are no logs, so the answer is an empty list and kOk.
  if (rc != kOk && rc != kNotFound) return rc;
  int result = kOk;
  for (const TTanusitvanyBase::Naplo& log : all) {
    bool suits = false;
    for (const std::string& type : sheetTypes) suits = suits || LogTypeTakes(Text(log.NAT_ID), type);
    if (!suits || Text(log.NAA_ID) != ids::noxknaplo::NAPLO::kOpen) continue;
    std::vector<TTanusitvanyBase::Tanusitvany> certificates;
    rc = read(log, certificates);
    if (rc == kNotFound && offerLogsWithoutCertificates) {
      logs.push_back(log);
      continue;
    }
    if (rc != kOk) {
      // The code is remembered and the loop goes on, so a caller can get an error code together
      // with usable logs. A later failure replaces an earlier one.
      if (rc != kNotFound) result = rc;
      continue;
    }
    bool onHand = false;
    for (const TTanusitvanyBase::Tanusitvany& certificate : certificates) {
      // A chassis number means the certificate is already used, so its sheet does not count.
      if (!Blank(Text(certificate.TAN_ALVAZSZAM))) continue;
      std::vector<TTanusitvanyBase::Tanus_Keszlei> links;
      context.ListCertificateStockLinks(links, Text(certificate.TAN_ID));
      for (const TTanusitvanyBase::Tanus_Keszlei& link : links) {
        TTanusitvanyBase::Keszlet_Leiro piece{};
        if (context.LoadStockItem(piece, Text(link.KEL_ID)) != kOk || piece.KEL_MENNYI <= 0) continue;
        // The first piece with a quantity decides for this certificate. With quantities 0 in the
        // issuable store, 1 in another store and 1 in the issuable store, the second piece decides
        // and the sheet is not on hand. The next certificate may still qualify the log.
        onHand = Text(piece.RAK_ID) == ids::noxkrakt::RAKTAR::kIssuable;
        break;
      }
      if (onHand) break;
    }
    if (onHand) logs.push_back(log);
  }
  return result;
}

// The combo is emptied before the connection is checked, so a lost connection leaves no old logs
// to choose. The logs found are listed even when the code is an error, and each item carries its
// index into `logs`, so the two must stay in step.
int FillLogList(TdmShared& shared, TTanusitvanyBase& context, const CertificateReader& read,
                bool offerLogsWithoutCertificates, std::vector<TTanusitvanyBase::Naplo>& logs, vcl::TComboBox* combo) {
  combo->ClearItems();
  DbHandler* db = shared.GetDbHandler();
  if (db == nullptr) return issuingcodes::kDisconnected;
  const int rc = OfferedLogs(context, *db, read, offerLogsWithoutCertificates, logs);
  for (size_t i = 0; i < logs.size(); ++i) combo->AddItem(Text(logs[i].NAP_SZAM), static_cast<int32_t>(i));
  return rc;
}

int ReadLogCertificates(TdmShared& shared, const TTanusitvanyBase::Naplo& log,
                        std::vector<TTanusitvanyBase::Tanusitvany>& rows) {
  using Tanusitvany = TTanusitvanyBase::Tanusitvany;
  DbHandler* db = shared.GetDbHandler();
  if (db == nullptr) return issuingcodes::kDisconnected;
  // Only NAP_ID is filled in, as the list is read by that field. The whole fixed-size field is
  // copied, so both rows must declare it with the same size.
  Tanusitvany key{};
  std::memcpy(key.NAP_ID, log.NAP_ID, sizeof key.NAP_ID);
  return db->FindList(issuingcodes::kNaploDb, key, rows, Tanusitvany::kRecNo, Tanusitvany::Fld::NAP_ID);
}

void ListLogSheets(TTanusitvanyBase& context, const std::string& logNumber,
                   std::vector<TTanusitvanyBase::Keszlet_Leiro>& sheets, vcl::TComboBox* combo) {
  // ListLogStockItems is given no log number, so the log has to be made the context's before its
  // sheets are listed.
  context.FindLogByNumber(logNumber);
  context.ListLogStockItems(sheets);
  combo->ClearItems();
  for (size_t i = 0; i < sheets.size(); ++i) combo->AddItem(Text(sheets[i].KEL_EGYAZON), static_cast<int32_t>(i));
}

void ChooseFirstSheet(vcl::TComboBox* sheets, const std::function<void()>& sheetChanged) {
  if (sheets->ItemCount() == 0) return;
  // The item is chosen before the handler runs, so the handler already meets the new choice. With
  // an empty list it is not called.
  sheets->SetItemIndex(0);
  sheetChanged();
}

void ChangeSheet(vcl::TComboBox* combo, const std::string& number, const std::string& held,
                 const std::function<bool(const std::string& number, std::string& holder)>& reserve) {
  // The sheet held already: nothing to take or give up.
  if (Blank(number) || plaintext::TrimWhitespace(number) == plaintext::TrimWhitespace(held)) return;
  std::string holder;
  // `held` is a reference. A `reserve` such as ReserveSheet leaves the held number unchanged when
  // it refuses, so the combo goes back to the sheet that is still locked.
  if (!reserve(number, holder)) ChooseHeldSheet(combo, held);
}

// The pointer is copied into the returned function, so `shared` must be valid whenever that
// function is called.
std::function<void(const std::string& text)> ErrorWindow(TdmShared* shared) {
  return [shared](const std::string& text) { shared->ShowInfo(issuingcodes::kCaption, "Hiba", text); };
}

// Takes the new lock first and gives up the old one last, so there is no moment in which the page
// loses its sheet without having another. `held` changes only on success.
bool ReserveSheet(TdmShared& shared, TTanusitvanyBase& context, std::string& held, const std::string& number,
                  std::string& holder, const std::function<void(const std::string& text)>& showError) {
  using namespace issuingcodes;
  const std::string sheet = plaintext::TrimWhitespace(number);
  // Each Retry tries the lock again, without a limit. `holder` is emptied each time so that a name
  // from an earlier refusal does not linger.
  for (;;) {
    holder.clear();
    const int rc = context.LockSheetCertificate(sheet, holder);
    if (rc == kOk) break;
    if (rc != kLocked) {
      showError(DbHandler::GetErrorText(rc));
      return false;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "A %s számú igazolólapot már %s használja.\r\nKérem válasszon másikat, vagy várja megamíg a "
                  "kívánt igazolólap felszabadul.",
                  sheet.c_str(), holder.c_str());
    if (shared.AskQuestion("Foglalt igazolólap!", text, vcl::MB_RETRYCANCEL) != vcl::IDRETRY) return false;
  }
  // The new lock is held; only now the previous one goes.
  if (!Blank(held) && plaintext::TrimWhitespace(held) != sheet)
    context.UnlockSheetCertificate(plaintext::TrimWhitespace(held));
  held = sheet;
  return true;
}

// Emptying `held` makes a second call do nothing, so the lock is not given up twice.
void ReleaseSheet(TTanusitvanyBase& context, std::string& held) {
  if (Blank(held)) return;
  context.UnlockSheetCertificate(plaintext::TrimWhitespace(held));
  held.clear();
}

// Without a stock module nothing is known, so the plaques do not count as used up; a read that
// fails, by contrast, does.
bool PlaquesUsedUp(TdmRaktar* stock, const std::string& article) {
  if (stock == nullptr) return false;
  double quantity = 0;
  // An unreadable or missing stock row counts as none.
  if (stock->GetQuantity(ids::noxkrakt::RAKTAR::kIssuable, article, quantity) != 0) quantity = 0;
  return quantity == 0;
}

std::string PlaquesUsedUpText(const std::string& colour) {
  char text[256];
  std::snprintf(text, sizeof text, "A %s színű plakettek elfogytak!", colour.c_str());
  return text;
}

// The item's object is an index into `colours`, so the combo must have been filled from the same
// vector. Without a chosen colour it ends silently, before the checks.
void WarnPlaquesUsedUp(vcl::TComboBox* combo, const std::vector<dbs::noxknaplo::PLAKETT_SZIN>& colours,
                       TdmRaktar* stock, const std::function<void(const std::string& text)>& show) {
  const int item = combo->ItemIndex();
  if (item < 0) return;
  const int32_t row = combo->ItemObject(item);
  VCL_SOFT_CHECK(row >= 0 && row < static_cast<int32_t>(colours.size()), return);
  VCL_SOFT_CHECK(stock != nullptr, return);
  // Only an empty stock warns; a negative balance is the stock page's business.
  if (!PlaquesUsedUp(stock, Text(colours[static_cast<size_t>(row)].CIKK_ID))) return;
  show(PlaquesUsedUpText(combo->Text()));
}

// An unknown commit gets its own text, because calling it failed could lead the clerk to save
// twice. Any other status is put in brackets, so 12 gives "Sikertelen mentés (12)"; a lost
// connection adds a second line.
std::string FailedSaveText(int status) {
  // Not a failure: nobody knows whether it happened.
  if (status == dbcode::kCommitUnknown) return DbHandler::UnknownCommitText();
  char text[64];
  std::snprintf(text, sizeof text, "%s (%d)", "Sikertelen mentés", status);
  // A lost connection says what became of the save.
  if (status == dbcode::kBadConnection) return text + ("\n" + DbHandler::LostConnectionNote(true));
  return text;
}

// When the clock cannot be read, `date` keeps its old value, so the caller must look at the code
// before using it.
int ValidUntil(TdmShared& shared, int years, int32_t& date) {
  TDateTime now;
  if (const int rc = shared.GetServerDateTime(now)) return rc;
  date = YearsLater(now, years);
  return 0;
}

// A set `picker` replaces the dialog entirely. Otherwise the shared frmDolgozoKereses is used when
// it exists, and the local one only when it does not. On cancel the dialog branch leaves `id` as
// it was.
bool PickEmployee(TdmShared* shared, QWidget* parent, const EmployeePicker& picker, const std::string& type,
                  std::string& id) {
  int result = 0;
  if (picker) {
    result = picker(type, id);
  } else {
    TfrmDolgozoKereses own(parent, shared);
    TfrmDolgozoKereses* dialog = frmDolgozoKereses != nullptr ? frmDolgozoKereses : &own;
    dialog->Prepare(TfrmDolgozoKereses::kTypeDeletedNameKey, type);
    result = dialog->exec();
    if (result == 1) id = dialog->GetSelectedId();
  }
  return result == 1;
}

SaveScope::SaveScope(TdmShared* shared, vcl::TActionList* actions, bool busy) : shared_(shared), busy_(busy) {
  // The states are saved before the actions are disabled; the other way round, End would restore
  // them all as disabled.
  TdmShared::SaveActionStates(*actions, states_);
  TdmShared::DisableActions(states_);
  if (busy_) shared_->SetBusy(true, true);
}

void SaveScope::End() {
  if (ended_) return;
  // Marked as ended first, so the destructor after an explicit End does nothing: it neither
  // overwrites action states the page has changed since nor switches busy mode off a second time.
  ended_ = true;
  TdmShared::RestoreActionStates(states_);
  if (busy_) shared_->SetBusy(false, true);
}

}  // namespace certificate_page
