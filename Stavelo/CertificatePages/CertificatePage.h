// What every page that completes a certificate on a proof sheet shows and does alike (issuing,
// the replacements, first registration): the vehicle panel, the vehicle searches, the plaque
// colour of the validity, the logs offered for the vehicle's fuel, the reservation of the chosen
// sheet and the plaque stock warning. Each page passes its own controls.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "FieldText.h"
#include "IssuingServices.h"
#include "PlainText.h"
#include "QelDbApi/ResultCodes.h"
#include "Utanusitvanybase.h"
#include "VehiclePanel.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Win/TDateTime.h"

class DbHandler;
class QLabel;
class QelCustomMaskEdit;
class TdmRaktar;
class QWidget;
class TdmShared;

namespace vcl {
class TEdit;
class TStringGrid;
}  // namespace vcl

namespace certificate_page {

// What every certificate page's data module holds alike: the check of its command rights and the
// certificate print and billing it saves with.
class PageModule {
public:
  // The rows the pages list and write.
  using Minosites = dbs::noxknaplo::MINOSITES;
  using Plakett_szin = dbs::noxknaplo::PLAKETT_SZIN;
  using Szubj_vizs_tip = dbs::noxknaplo::SZUBJ_VIZS_TIP;
  using Naplo = dbs::noxknaplo::NAPLO;
  using Meres_tipus = dbs::noxknaplo::MERES_TIPUS;
  using Tanusitvany = dbs::noxknaplo::TANUSITVANY;
  using Keszlet_Leiro = dbs::noxkrakt::KESZLET_LEIRO;
  using Tanus_Keszlei = dbs::noxkrakt::TANUS_KESZLEI;
  using Meresi_eredmeny = dbs::noxknaplo::MERESI_EREDMENY;
  using RightCheck = std::function<bool(long right)>;
  // The employee pick dialog for a type: its modal result and, on OK, the chosen id. Empty: the
  // real dialog.
  using EmployeePicker = std::function<int(const std::string& employeeType, std::string& selectedId)>;

  void SetRightCheck(RightCheck check) { rights_ = std::move(check); }
  const IssuingServices& Services() const { return services_; }

protected:
  bool Has(long right) const { return rights_ && rights_(right); }

  RightCheck rights_;
  IssuingServices services_;
};

// The row a combo's chosen item stands for (the item's object is the row's index); null without a
// choice or with an index outside the rows.
template <typename T, typename Combo>
const T* ChosenRow(const Combo* combo, const std::vector<T>& rows) {
  if (combo == nullptr) return nullptr;
  const int item = combo->ItemIndex();
  if (item < 0) return nullptr;
  const int32_t row = combo->ItemObject(item);
  if (row < 0 || row >= static_cast<int32_t>(rows.size())) return nullptr;
  return &rows[static_cast<size_t>(row)];
}

// Blank: nothing but spaces, tabs and line ends.
inline bool Blank(const std::string& text) { return plaintext::TrimWhitespace(text).empty(); }
// "postcode town, street number".
std::string AddressText(const TTanusitvanyBase::Cimek& address);
// The day of the date moved by whole years, yyyymmdd; a 29 February the target year lacks is the
// 28th.
int32_t YearsLater(TDateTime date, int years);
// "yyyy.mm.dd" of the date moved by whole years (YearsLater); "__.__.__" for no date (0).
std::string DateText(TDateTime date, int years = 0);
// Whether a log of the type takes sheets of the proof-sheet type.
bool LogTypeTakes(const std::string& logType, const std::string& sheetType);
// Gas vehicles of classes 8 and 9 (hybrids of 9) choose their plaque colour by hand.
bool PlaqueColourChosenByHand(const TTanusitvanyBase::Gepjarmu& vehicle);
// The OBD box is offered for classes 10 and 13.
bool ObdOffered(const TTanusitvanyBase::Gepjarmu& vehicle);

// The panel's labels of the vehicle, the site and the owner, with the clerk and the issuer.
struct VehicleLabels : VehicleIdentity {
  QLabel *lFHNeve, *lFHCime, *lTULNeve, *lTULCime;
  vcl::TEdit* ebUgyintezo;
  vcl::TEdit* ebFelulvizsgalatVegzo;  // null where the page names no issuer
};
// The labels of a frame's panel with its clerk and issuer.
VehicleLabels PanelLabels(const VehiclePanel& panel, vcl::TEdit* clerk, vcl::TEdit* issuer);
// The controls every certificate page empties alike.
struct PageFields {
  VehicleLabels labels;
  QelCustomMaskEdit* meMunkalapszam;
  QelCustomMaskEdit* meKMOraallas;
  QLabel* laKelt;
  QLabel* laErv;  // null where the page shows no validity date
  vcl::TStringGrid* sgTechnikaiAdatok;
};
// The page without a vehicle: the panel, work sheet and odometer empty, issued on the server's
// day, the validity blank, the grid empty, no clerk or issuer.
void ClearPage(TdmShared& shared, const PageFields& fields);
// The lists of a page refreshed for the next certificate: the first qualification and colour, no
// log or sheet.
void ResetLists(vcl::TComboBox* qualification, vcl::TComboBox* colour, vcl::TComboBox* logs, vcl::TComboBox* sheets);
// A proof-sheet page made ready for the next certificate: its lists reset (ResetLists), the
// vehicle given up (`clearVehicle`), the station's partners loaded and the work sheet focused.
void NextCertificate(TTanusitvanyBase& context, vcl::TComboBox* qualification, vcl::TComboBox* colour,
                     vcl::TComboBox* logs, vcl::TComboBox* sheets, QWidget* workSheet,
                     const std::function<void()>& clearVehicle);
// Which vehicle text follows the type in "Típus és kivitel".
enum class TypeText { Variant, Model };
void ShowVehicle(const TTanusitvanyBase& context, const VehicleLabels& labels, TypeText typeText);
// The vehicle's identification and data alone; a null control is passed over.
void ShowIdentity(const TTanusitvanyBase& context, const VehicleIdentity& identity, TypeText typeText);
// Empties the panel's labels and the first-registration year (clerk and issuer stay).
void ClearVehicleLabels(const VehicleLabels& labels);
// Empties the context's vehicle, owner and their code rows.
void ClearVehicle(TTanusitvanyBase& context);
// The vehicle search of the key (registration or chassis number) and the chosen vehicle's load;
// false when nothing was chosen or it could not be loaded (the context said why).
bool SearchVehicle(TTanusitvanyBase& context, int key);
// The panel of the vehicle, and the plaque colour: open and unchosen for a vehicle whose colour is
// chosen by hand, then the context's colour chosen where the list has it.
void ShowVehicleAndColour(const TTanusitvanyBase& context, const VehicleLabels& labels, TypeText typeText,
                          vcl::TComboBox* colour, const std::vector<dbs::noxknaplo::PLAKETT_SZIN>& colours);

// One action of a page: its name, texts and image, what it runs and, where the page has one, its
// idle update.
template <typename Page>
struct PageAction {
  vcl::TAction** action;
  const char* name;
  const char* caption;
  const char* hint;
  int image;
  void (Page::*run)();
  void (Page::*update)() = nullptr;
  bool visible = true;
};
void SetToolbarImages(vcl::TActionList* list, TdmShared* shared);
// The page's action list with the shared toolbar's images and its actions, each enabled by the
// page's own rules, never by the idle update.
template <typename Page>
vcl::TActionList* MakeActionList(Page* page, const char* name, TdmShared* shared,
                                 std::initializer_list<PageAction<Page>> actions) {
  auto* list = new vcl::TActionList(name, page);
  SetToolbarImages(list, shared);
  for (const PageAction<Page>& a : actions) {
    auto* action = new vcl::TAction(list, a.name);
    action->SetCaption(a.caption);
    action->SetHint(a.hint);
    action->SetImageIndex(a.image);
    action->SetVisible(a.visible);
    if (auto run = a.run) action->OnExecute = [page, run](vcl::TAction*) { (page->*run)(); };
    if (auto update = a.update) action->OnUpdate = [page, update](vcl::TAction*) { (page->*update)(); };
    action->DisableIfNoHandler = false;
    *a.action = action;
  }
  return list;
}

// All rows of a code table into the combo, each item standing for its row by index; 0, or the
// read's code (an empty table has no rows).
template <typename Row, typename Name>
int FillCodeList(DbHandler* db, std::vector<Row>& rows, vcl::TComboBox* combo, Name Row::*name) {
  rows.clear();
  if (db == nullptr) return dbcode::kBadConnection;
  const int rc = db->GetAllRec(dbs::noxknaplo::kDbNumber, rows, Row::kRecNo);
  if (rc != 0 && rc != dbcode::kNotFound) return rc;
  for (size_t i = 0; i < rows.size(); ++i) combo->AddItem(fieldtext::Text(rows[i].*name), static_cast<int32_t>(i));
  return 0;
}
// The qualifications and the plaque colours into their lists; 0 or the failing read's code.
int LoadQualificationsAndColours(DbHandler* db, std::vector<dbs::noxknaplo::MINOSITES>& qualifications,
                                 vcl::TComboBox* qualificationCombo, std::vector<dbs::noxknaplo::PLAKETT_SZIN>& colours,
                                 vcl::TComboBox* colourCombo);
// The first item of each list chosen, none in an empty one.
void ChooseFirst(std::initializer_list<vcl::TComboBox*> combos);
// The grid of a page without a vehicle: one column, its header row and one empty row.
void ResetGrid(vcl::TStringGrid& grid);
// The grid without rows or columns, its corner cell emptied first.
void DropGrid(vcl::TStringGrid& grid);

// The validity of the vehicle for the log's letter (B petrol, D diesel): its years and plaque
// colour into the context, the issue date and the validity date shown; without one the warning,
// no colour chosen and the validity blank. True when found.
bool ApplyValidity(TdmShared& shared, TTanusitvanyBase& context, const std::string& logNumber, QLabel* issued,
                   QLabel* valid, vcl::TComboBox* colour);

// The vehicle search of a page that completes a proof sheet: the colour and the vehicle given up
// (`clear`), then for a found vehicle `found` (its logs, display and actions), the page unsaved
// and the work sheet focused. False when no vehicle was found.
bool SearchForSheet(TdmShared& shared, TTanusitvanyBase& context, int key, vcl::TComboBox* colour, QWidget* workSheet,
                    const std::function<void()>& clear, const std::function<void()>& found);
// Whether the seven fields of a proof-sheet page are filled and the chosen sheet is the one held
// here (only that one counts as chosen).
template <typename Frame>
bool SheetFieldsFilled(const Frame* f, const std::string& held) {
  for (const std::string& text :
       {f->ebUgyintezo->Text(), f->ebFelulvizsgalatVegzo->Text(), f->cbNaplo->Text(), f->cbIgazololapSzam->Text(),
        f->meMunkalapszam->Text(), f->meKMOraallas->Text(), f->cbPlakettSzin->Text()})
    if (Blank(text)) return false;
  return plaintext::TrimWhitespace(f->cbIgazololapSzam->Text()) == plaintext::TrimWhitespace(held);
}
// Whether the row chosen in the combo has the code in the field.
template <typename Row, typename Field>
bool ChosenHas(const vcl::TComboBox* combo, const std::vector<Row>& rows, Field Row::*field, const std::string& code) {
  const Row* row = ChosenRow(combo, rows);
  return row != nullptr && fieldtext::Text(row->*field) == code;
}

// Chooses the item of the colour row `colourId`; none when no row has it.
void SelectColour(vcl::TComboBox* combo, const std::vector<dbs::noxknaplo::PLAKETT_SZIN>& colours,
                  const std::string& colourId);
// The item of the held sheet chosen again (none when no sheet is held).
void ChooseHeldSheet(vcl::TComboBox* combo, const std::string& held);

// The open logs of a type the vehicle's fuel takes that hold a certificate still blank whose
// sheet lies in the issuable store (the first of its pieces with a quantity above 0 counts). A log
// whose certificates cannot be read is not offered; one without any is offered only when the page
// asks for it. The code of the last failing read, else 0.
using CertificateReader =
    std::function<int(const TTanusitvanyBase::Naplo& log, std::vector<TTanusitvanyBase::Tanusitvany>& rows)>;
int OfferedLogs(TTanusitvanyBase& context, DbHandler& db, const CertificateReader& read,
                bool offerLogsWithoutCertificates, std::vector<TTanusitvanyBase::Naplo>& logs);
// The offered logs listed into the combo by number; OfferedLogs' code, or the disconnection's.
int FillLogList(TdmShared& shared, TTanusitvanyBase& context, const CertificateReader& read,
                bool offerLogsWithoutCertificates, std::vector<TTanusitvanyBase::Naplo>& logs, vcl::TComboBox* combo);
// The certificate rows of a log (the list read of record 10027 by its log); a code of the read.
int ReadLogCertificates(TdmShared& shared, const TTanusitvanyBase::Naplo& log,
                        std::vector<TTanusitvanyBase::Tanusitvany>& rows);
// The log of the number made the context's and its sheets on hand listed into the combo.
void ListLogSheets(TTanusitvanyBase& context, const std::string& logNumber,
                   std::vector<TTanusitvanyBase::Keszlet_Leiro>& sheets, vcl::TComboBox* combo);
// After a log was chosen: its first sheet chosen, when it has one, and handled as the clerk's choice.
void ChooseFirstSheet(vcl::TComboBox* sheets, const std::function<void()>& sheetChanged);
// The sheet `number` chosen in the combo reserved unless it is the one held; refused, the held one
// is chosen again (none when none is held).
void ChangeSheet(vcl::TComboBox* combo, const std::string& number, const std::string& held,
                 const std::function<bool(const std::string& number, std::string& holder)>& reserve);
// The station's error window of the issuing caption, for a page's failures.
std::function<void(const std::string& text)> ErrorWindow(TdmShared* shared);

// The sheet's certificate locked for this workplace before the one held so far is let go. Held by
// another workplace: asks Retry or Cancel naming the holder; another failure shows `showError`'s
// one window. On a refusal the sheet held so far stays held.
bool ReserveSheet(TdmShared& shared, TTanusitvanyBase& context, std::string& held, const std::string& number,
                  std::string& holder, const std::function<void(const std::string& text)>& showError);
void ReleaseSheet(TTanusitvanyBase& context, std::string& held);

// True when the issuable store holds no plaque of the article: quantity 0 or no stock row.
bool PlaquesUsedUp(TdmRaktar* stock, const std::string& article);
// "A %s színű plakettek elfogytak!"
std::string PlaquesUsedUpText(const std::string& colour);
// The warning, through `show`, that the plaques of the colour chosen in the combo are used up.
void WarnPlaquesUsedUp(vcl::TComboBox* combo, const std::vector<dbs::noxknaplo::PLAKETT_SZIN>& colours,
                       TdmRaktar* stock, const std::function<void(const std::string& text)>& show);

// "Sikertelen mentés (%d)": a save that failed after its transaction began.
std::string FailedSaveText(int status);
// The server's date moved by whole years, yyyymmdd (a 29 February the target year lacks is the
// 28th); 0 or the clock's code.
int ValidUntil(TdmShared& shared, int years, int32_t& date);
// The employee search of a type, or the page's scripted picker when one is set; true with the
// chosen id on OK.
using EmployeePicker = std::function<int(const std::string& employeeType, std::string& selectedId)>;
bool PickEmployee(TdmShared* shared, QWidget* parent, const EmployeePicker& picker, const std::string& type,
                  std::string& id);

// A save's hold on the page: the actions disabled (their states kept) and busy mode on, both given
// back on every way out, an exception passing on included.
class SaveScope {
public:
  SaveScope(TdmShared* shared, vcl::TActionList* actions, bool busy = true);
  ~SaveScope() { End(); }
  void End();
  SaveScope(const SaveScope&) = delete;
  SaveScope& operator=(const SaveScope&) = delete;

private:
  TdmShared* shared_;
  vcl::ActionStateMap states_;
  bool busy_;
  bool ended_ = false;
};

// The lists of a proof-sheet page refreshed: with `loadCodeLists` the qualifications and colours
// read into them, else the page made ready for the next certificate (NextCertificate). 0 or the
// failing read's code.
template <typename Frame>
int RefreshLists(TTanusitvanyBase& context, DbHandler* db, bool loadCodeLists,
                 std::vector<dbs::noxknaplo::MINOSITES>& qualifications,
                 std::vector<dbs::noxknaplo::PLAKETT_SZIN>& colours, Frame* f,
                 const std::function<void()>& clearVehicle) {
  if (loadCodeLists)
    return LoadQualificationsAndColours(db, qualifications, f->cbFelulvizsgalatMinositese, colours, f->cbPlakettSzin);
  NextCertificate(context, f->cbFelulvizsgalatMinositese, f->cbPlakettSzin, f->cbNaplo, f->cbIgazololapSzam,
                  f->meMunkalapszam, clearVehicle);
  return 0;
}

}  // namespace certificate_page
