// The shared module's main actions: the action set with captions, places and rights, the main
// menu built from it, the rights that show and enable each action, and what each one runs. An
// action that reaches a module not built yet stays hidden whatever the rights.
#include <climits>
#include <cstring>

#include <QDialog>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>

#include "ModuleTable.h"
#include "TdmShared.h"
#include "TfrMain.h"
#include "Vcl/Application.h"
#include "Vcl/Help.h"
#include "Vcl/OutlookBar.h"
#include "Vcl/Text.h"
#include "Win/Registry.h"

namespace {

// One table, kActions, drives this code: BuildActions turns its entries into actions with
// handlers, BuildMenu and HeaderActions group them by header, and ActionReady, ApplyRights and
// Execute look entries up by name. A click goes from the action's OnExecute to Execute, which
// finds the rows in the shared ModuleTable and then switches frames, runs an operation or opens a
// window. BuildActions has to come first, because the others reach the actions through
// mainActions, and ApplyRights also needs loaded rights. The bar may be absent, so code that
// touches bar_ tests it first.
constexpr int kNone = INT_MIN;  // no right decides
constexpr int kMainHelpContext = 1000;

enum class Runs {
  Nothing,      // no execute handler: the kit keeps it disabled
  Switch,       // frame switch, then the module's initialisation when the switch happened
  FirstSwitch,  // the module's initialisation first, then the frame switch
  Header,       // activates its navigation header and shows the header frame
  Operation,    // an operation of a module or service, no frame switch
  ClerkView,    // the clerk's view
  Help,
  About,
  Standard  // the kit's own file-exit and browse actions
};

struct ActionSpec {
  // Key of the entry: Spec searches by it, and Execute receives it back from the clicked action,
  // so it must be unique in the table.
  const char* name;
  const char* caption;
  const char* category;
  const char* hint;
  int helpContext;
  int header;  // navigation header 0-3 with a button, -1 none
  bool menu;   // an item of its header's menu
  // Right number that ApplyRights passes to HasRight. -1 is passed on like any other number; only
  // entries left out of kRightsOrder carry kNone here.
  int shownBy;
  // Right number tested in OnUpdate. With kNone no update handler is installed, as for
  // aBefizetoBontas, which is shown by right 105 but has no enabling right.
  int enabledBy;
  Runs runs;
  // Name of the module table row whose instance is the widget to show, not an object name.
  const char* frame;  // the frame switched to
  const char* title;
  const char* module;  // the module initialised (or the row whose operation runs)
  const char* leave;   // the module whose leave operation is the leave callback
};

// In button order within each header; the menu follows the same order.
const ActionSpec kActions[] = {
    {"aUgyintezoNezet", "Ügyintező", "obKiadas", "Ügyintező|Ügyintezői nézet", 0, 0, false, -1, kNone, Runs::ClerkView,
     "TfrUgyintezoNezet", "Tanúsítvány ügyintézői nézete", nullptr, nullptr},
    {"aTanado", "Tanúsítványadó", "obKiadas", "Tanúsítványadó|Tanúsítványadó nézet", 0, 0, false, -1, kNone,
     Runs::Nothing, nullptr, nullptr, nullptr, nullptr},
    {"aTanusitvany", "Tanúsítvány", "obKiadas", "", 17, 0, true, 4, 4, Runs::Switch, "TfraTanusitvanyKiadas",
     "Tanúsítvány adatok", "TdmTanusitvanyKiadas", "TdmTanusitvanyKiadas"},
    {"aIglapPotlas", "Igazolólap pótlása", "obKiadas", "", 21, 0, true, 5, 5, Runs::Switch, "TfraIglapPotlas",
     "Igazolólap pótlása", "TdmIglapPotlas", "TdmIglapPotlas"},
    {"aPalkettPotlas", "Plakett pótlása", "obKiadas", "", 22, 0, true, 6, 6, Runs::Switch, "TfraPlakettPotlas",
     "Plakett pótlása", "TdmPlakettPotlas", nullptr},
    {"aKiadNelkuliMentes", "Csak mérés", "obKiadas", "", 23, 0, true, 7, 7, Runs::Switch, "TfraCsakMeres", "Csak mérés",
     "TdmCsakMeres", nullptr},
    {"aElsoForg", "Első forg. helyezés", "obKiadas", "Első forgalomba helyezés", 0, 0, true, 87, 87, Runs::Switch,
     "TfraElsoForg", "Első forgalomba helyezés", "TdmElsoForg", "TdmElsoForg"},
    {"aETan", "Műsz. tanúsítvány", "obKiadas", "Műszeres tanúsítvány", 1550, 0, true, 91, 91, Runs::Operation, nullptr,
     nullptr, "TdmETanKiad", nullptr},
    {"aToMerolta", "Átadás", "obKiadas", "Rendszám átadása az BIVO programnak", 0, 0, true, kNone, 106, Runs::Operation,
     nullptr, nullptr, "TdmETanKiad", nullptr},
    {"aGepjarmu", "Gépjármű", "obTorzsadat", "", 11, 1, true, 11, 11, Runs::Switch, "TfrGepjarmu", "Gépjármű adatok",
     "TdmGepjarmu", nullptr},
    {"aAutok", "Autó adatbázis", "obTorzsadat", "", 24, 1, true, 13, 13, Runs::FirstSwitch, "TfraKdb",
     "Autó adatbázis karbantartás", "TdmKdb", nullptr},
    {"aUgyfel", "Ügyfelek", "obTorzsadat", "", 7, 1, true, 10, 10, Runs::Switch, "TfrUgyfel", "Ügyfelek adatai",
     "TdmUgyfel", nullptr},
    {"aDolgozo", "Dolgozók", "obTorzsadat", "", 4, 1, true, 9, 9, Runs::Switch, "TfrDolgozo", "Dolgozók adatai",
     "TdmDolgozo", nullptr},
    {"aJogosultsag", "Jogosultság", "obTorzsadat", "Jogosultságok beállítása", 28, 1, true, 72, 72, Runs::Switch,
     "TfraAppRights", "Felhasználói jogok beállítása", nullptr, nullptr},
    {"aCegadatok", "Cégadatok", "obTorzsadat", "", 3, 1, true, 12, 12, Runs::Switch, "TfrCegadatok", "Cégadatok",
     "TdmCegadatok", nullptr},
    {"aElszamolas", "Elszámolás", "obElszamolas", "", 19, 2, true, 15, 15, Runs::Switch, "TfraElszamolas", "Elszámolás",
     "TdmElszamolas", nullptr},
    {"aBetoltes", "Betöltés", "obElszamolas", "", 26, 2, true, 16, 16, Runs::Operation, nullptr, nullptr, "EdiManager",
     nullptr},
    {"aIglap", "Igazolólap/Plakett", "obElszamolas", "", 20, 2, true, 17, 17, Runs::Switch, "TfraIglap",
     "Igazolólap és plakett jelölése", "TdmIglap", nullptr},
    {"aKeszlet", "Raktárkészlet", "obElszamolas", "Felhasználható készlet", 27, 2, true, 18, 18, Runs::FirstSwitch,
     "TfraKeszlet", "Raktár készlet", "TfraKeszlet", nullptr},
    {"aNyomtat", "Nyomtatások", "obElszamolas", "", 25, 2, true, 19, 19, Runs::FirstSwitch, "TfraPrintMain",
     "Nyomtatások", "TdmPrintMain", nullptr},
    {"aUjra", "Újraküldés", "obElszamolas", "Üzenet újraküldése", 30, 2, true, 85, 85, Runs::FirstSwitch, "TfraResend",
     "Üzenet újraküldése", "TdmResend", nullptr},
    {"aBIVOUtanny", "BIVO u.nyomtatás", "obElszamolas", "BIVO utánnyomtatás nyomtatás", 0, 2, false, kNone, 103,
     Runs::Operation, nullptr, nullptr, "TdmETanKiad", nullptr},
    {"aLambdaNyomtat", "Lambda nyomtatás", "obElszamolas", "", 2950, 2, false, kNone, 104, Runs::Operation, nullptr,
     nullptr, "TdmETanKiad", nullptr},
    {"aIdoszakpo", "Összevont össz.", "obStatisztika", "", 0, 3, true, 97, 97, Runs::Switch, "TfraIdoszakosPO",
     "Összevont összesítő", "TdmIdoszakosPO", "TdmIdoszakosPO"},
    {"aTetelesPO", "Tételes össz.", "obStatisztika", "", 0, 3, true, 97, 97, Runs::Switch, "TfraNapiPO",
     "Tételes összesítő", "TdmNapiPO", "TdmNapiPO"},
    {"aNapipo", "Idősz. pénztár ö.", "obStatisztika", "", 0, 3, true, 96, 96, Runs::Switch, "TfraBizOssz",
     "Időszakos pénztárösszesítő", "TdmBizOssz", nullptr},
    {"aNaploOSSZ", "Napló összesítő", "obStatisztika", "", 0, 3, true, 98, 98, Runs::Switch, "TfraNapiOSSZ",
     "Napló összesítő", "TdmNapiOSSZ", nullptr},
    {"aLezartNaploOSSZ", "Lezárt naplók ö.", "obStatisztika", "", 0, 3, true, 99, 99, Runs::Switch,
     "TfraLezartNaplokOSSZ", "Lezárt naplók összesítője", "TdmLezartNaplokOSSZ", "TdmLezartNaplokOSSZ"},
    {"aUgyiRont", "Ügyi.ront.", "obStatisztika", "Ügyintézői rontások", 0, 3, true, 102, 102, Runs::Operation, nullptr,
     nullptr, "TdmUgyiRont", nullptr},
    {"aBefizetoBontas", "Befiz. össz.", "obStatisztika", "", 0, 3, true, 105, kNone, Runs::Switch, "TfraBefizetoBontas",
     "Bizonylatok befizető szerinti bontása", "TdmBefizetoBontas", nullptr},
    {"aKiadas", "Kiadás", "OutlookHeader", "", 16, -1, false, 3, 3, Runs::Header, nullptr,
     "Igazolólap és plakett kiadás", nullptr, nullptr},
    {"aTorzsadat", "Törzsadatok", "OutlookHeader", "", 2, -1, false, 8, 8, Runs::Header, nullptr,
     "Törzsadatok kezelése", nullptr, nullptr},
    {"aNaplokezeles", "Naplókezelés", "OutlookHeader", "", 18, -1, false, 14, 14, Runs::Header, nullptr,
     "Elszámolás, naplók, készletkezelés", nullptr, nullptr},
    {"aStatisztika", "Statisztika", "OutlookHeader", "", 40, -1, false, 95, 95, Runs::Header, nullptr, "Statisztika",
     nullptr, nullptr},
    {"FileExit1", "Kilépés", "File", "Kilépés|Alkalmazás bezárása", 0, -1, false, kNone, kNone, Runs::Standard, nullptr,
     nullptr, nullptr, nullptr},
    {"aHelp", "Súgó megtekintése", "Help", "", 0, -1, false, 20, kNone, Runs::Help, nullptr, nullptr, nullptr, nullptr},
    {"BrowseQel", "", "Internet", "", 0, -1, false, kNone, kNone, Runs::Standard, nullptr, nullptr, nullptr, nullptr},
    {"aNevjegy", "Névjegy", "Help", "", 0, -1, false, 22, kNone, Runs::About, nullptr, nullptr, "TfrmNevjegy", nullptr},
};

// The headers' actions by index and the order in which the rights are applied.
const char* const kHeaderActions[4] = {"aKiadas", "aTorzsadat", "aNaplokezeles", "aStatisztika"};
// ApplyRights uses the Spec and Action results for these names without a null test, so each must
// exist in kActions with a real shownBy. Names left out (aToMerolta, aBIVOUtanny, aLambdaNyomtat,
// FileExit1, BrowseQel) keep the visibility BuildActions gave them.
const char* const kRightsOrder[] = {
    "aUgyintezoNezet",
    "aDolgozo",
    "aUgyfel",
    "aGepjarmu",
    "aCegadatok",
    "aTanusitvany",
    "aKiadas",
    "aTorzsadat",
    "aNaplokezeles",
    "aIglap",
    "aElszamolas",
    "aTanado",
    "aBetoltes",
    "aKeszlet",
    "aIglapPotlas",
    "aPalkettPotlas",
    "aKiadNelkuliMentes",
    "aHelp",
    "aNevjegy",
    "aNyomtat",
    "aAutok",
    "aJogosultsag",
    "aUjra",
    "aElsoForg",
    "aStatisztika",
    "aIdoszakpo",
    "aTetelesPO",
    "aNapipo",
    "aNaploOSSZ",
    "aLezartNaploOSSZ",
    "aUgyiRont",
    "aETan",
    "aBefizetoBontas",
};

// Linear search by exact name. The result points into the constant table, so it stays valid for
// the whole run; an unknown name gives null.
const ActionSpec* Spec(const std::string& name) {
  for (const ActionSpec& s : kActions)
    if (name == s.name) return &s;
  return nullptr;
}

// The evaluation images of a visual-inspection item, drawn at 16 x 16: 0 failed or not yet
// evaluated (a red cross in an empty box), 1 passed (a green tick), 2 not given (a grey dash).
QIcon LogicalButton(int state) {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined content; without this the area outside the rounded box would show
  // garbage.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(96, 96, 96), 1));
  p.setBrush(Qt::white);
  // The half-pixel offset puts the 1-wide pen exactly on whole pixels: a line centred at 1.5
  // covers 1 to 2, and the far edge at 14.5 covers 14 to 15, leaving a one-pixel margin.
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
  if (state == 0) {
    p.setPen(QPen(QColor(200, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
  } else if (state == 1) {
    p.setPen(QPen(QColor(20, 140, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(4, 8.5);
    tick.lineTo(7, 11.5);
    tick.lineTo(12, 4.5);
    // drawPath also fills, so the white brush of the box would otherwise paint the area between
    // the arms of the tick.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  } else {
    p.setPen(QPen(QColor(110, 110, 110), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
  }
  // Painting is closed before the pixmap is copied into the icon, so no painter is still active on
  // it.
  p.end();
  return QIcon(pixmap);
}

// A null name counts as ready: an entry without a frame, module or leave row has nothing to wait
// for in that place.
bool RowReady(const char* name) { return name == nullptr || ModuleTable::Instance().Filled(name); }

// Only a missing setting takes the fallback; a setting that is present but empty is returned as it
// is.
std::string Setting(const char* variable, const char* name, const char* fallback) {
  return win::InstallationSetting(variable, name).value_or(fallback);
}

}  // namespace

// Builds in dependency order: image lists, action list, actions with their handlers, then the
// menu, which looks the finished actions up by name. The last step hides what cannot run yet, so
// ApplyRights can later show only what is both permitted and ready.
void TdmShared::BuildActions() {
  ilOutlookBar = new vcl::TImageList(this, 32, 32);
  ilOutlookBar->setObjectName("ilOutlookBar");
  ilSharedToolbar = new vcl::TImageList(this, 16, 16);
  ilSharedToolbar->setObjectName("ilSharedToolbar");
  ilLogicalButtons = new vcl::TImageList(this, 16, 16);
  ilLogicalButtons->setObjectName("ilLogicalButtons");
  // Added in state order, so that the position in the list equals the evaluation state 0, 1 or 2.
  for (int state = 0; state < 3; ++state) ilLogicalButtons->Add(LogicalButton(state));
  mainActions = new vcl::TActionList("mainActions", this);
  mainActions->SetImages(ilOutlookBar);
  for (const ActionSpec& s : kActions) {
    vcl::TAction* action = nullptr;
    const std::string name = s.name;
    // These two need their own action classes because their behaviour comes from the kit; they get
    // no OnExecute below.
    if (name == "FileExit1")
      action = new vcl::TFileExit(mainActions, name);
    else if (name == "BrowseQel") {
      auto* browse = new vcl::TBrowseURL(mainActions, name);
      browse->SetURL(WebPage());
      action = browse;
    } else
      action = new vcl::TAction(mainActions, name);
    action->SetCategory(s.category);
    action->SetHelpContext(s.helpContext);
    // Caption and hint of the web page action come from the installation settings, so its blank
    // caption in the table is never used.
    if (name == "BrowseQel") {
      action->SetCaption(Setting(kWebCaptionVariable, kWebCaptionSetting, "Honlap"));
      action->SetHint(Setting(kWebHintVariable, kWebHintSetting, "Honlap|A program honlapjának megnyitása"));
    } else {
      action->SetCaption(s.caption);
      action->SetHint(s.hint);
    }
    if (s.enabledBy != kNone) {
      // Copied to a local so that the handler captures the number by value and does not depend on
      // the loop variable.
      const int right = s.enabledBy;
      // This header's update handler sets visibility instead of the enabled state, so it follows
      // right 95 at each update and not only when ApplyRights runs.
      if (name == "aStatisztika")
        action->OnUpdate = [this, right](vcl::TAction* a) {
          a->SetVisible(rights_.HasRight(right) && ActionReady(a->Name()));
        };
      else
        action->OnUpdate = [this, right](vcl::TAction* a) { a->SetEnabled(rights_.HasRight(right)); };
    }
    // One handler form serves all remaining kinds: it passes on only the name, and Execute reads
    // the entry again to choose what to do.
    if (s.runs != Runs::Nothing && s.runs != Runs::Standard)
      action->OnExecute = [this](vcl::TAction* a) { Execute(a->Name()); };
  }
  // Must follow the loop, since BuildMenu adds actions it finds by name.
  BuildMenu();
  // The main window's help context opens the program's help file.
  vcl::HelpSystem::Instance().MapContext(kMainHelpContext, "stavelo.chm");
  // Until the rights say otherwise, every action that reaches a module not built is hidden.
  for (const ActionSpec& s : kActions)
    if (!ActionReady(s.name)) Action(s.name)->SetVisible(false);
}

// Makes the bar without a parent and fills it in fixed order: file, the four headers, help. Menu
// items are the same action objects the buttons use, so hiding or disabling an action affects both
// places.
void TdmShared::BuildMenu() {
  MainMenu1 = new QMenuBar();
  MainMenu1->setObjectName("MainMenu1");
  QMenu* file = MainMenu1->addMenu(vcl::ToQt("&Fájl"));
  file->setObjectName("mnuFile");
  file->addAction(Action("FileExit1"));
  // The loop number is at once the index into kHeaderActions and the value matched against
  // ActionSpec::header, so the two numberings must stay in step.
  for (int header = 0; header < 4; ++header) {
    vcl::TAction* headerAction = Action(kHeaderActions[header]);
    auto* menu = new QMenu(MainMenu1);
    menu->setObjectName(QString("mnu") + headerAction->objectName());
    vcl::LinkMenu(menu, headerAction);
    MainMenu1->addMenu(menu);
    // Table order becomes menu order. For header 0, nine entries match but aUgyintezoNezet and
    // aTanado have menu false, so the menu gets seven items, from aTanusitvany to aToMerolta.
    for (const ActionSpec& s : kActions)
      if (s.header == header && s.menu) menu->addAction(Action(s.name));
  }
  QMenu* help = MainMenu1->addMenu(vcl::ToQt("Súgó"));
  help->setObjectName("mnuHelp");
  for (const char* name : {"aHelp", "BrowseQel", "aNevjegy"}) help->addAction(Action(name));
}

QMenuBar* TdmShared::MainMenu() const { return MainMenu1.data(); }

// Callers here use the result without a null test, so they pass only names from kActions, after
// BuildActions.
vcl::TAction* TdmShared::Action(const std::string& name) const { return mainActions->FindAction(name); }

// Returns the actions in table order, including those without a menu item and those currently
// hidden: header 0 gives nine, two more than its menu. An index above 3 gives an empty list, while
// -1 would collect the entries that belong to no header.
std::vector<vcl::TAction*> TdmShared::HeaderActions(int header) const {
  std::vector<vcl::TAction*> actions;
  for (const ActionSpec& s : kActions)
    if (s.header == header) actions.push_back(Action(s.name));
  return actions;
}

// Tells whether the action has what it needs to run, without looking at rights. BuildActions,
// ApplyRights and Execute all ask it, so a new kind in Runs needs a case here as well as in
// Execute. An unknown name is not ready.
bool TdmShared::ActionReady(const std::string& name) const {
  const ActionSpec* s = Spec(name);
  if (s == nullptr) return false;
  switch (s->runs) {
    case Runs::Nothing:
    case Runs::Header:
    case Runs::Help: return true;
    // The file-exit action is ready at once; the browse action only while a web page is
    // configured.
    case Runs::Standard: return name != "BrowseQel" || !WebPage().empty();
    case Runs::ClerkView:
    case Runs::Switch:
    // All named rows must be filled, the leave row included, because Execute takes its callback
    // from there. For aJogosultsag only TfraAppRights counts, as its module and leave are null.
    case Runs::FirstSwitch: return RowReady(s->frame) && RowReady(s->module) && RowReady(s->leave);
    case Runs::Operation:
    case Runs::About: return RowReady(s->module);
  }
  return false;
}

// Gives an empty string both for an unknown name and for an action without a frame: "aGepjarmu"
// gives "TfrGepjarmu", "aETan" gives "".
std::string TdmShared::ActionFrame(const std::string& name) const {
  const ActionSpec* s = Spec(name);
  return s != nullptr && s->frame != nullptr ? s->frame : "";
}

std::string TdmShared::OwnerLine() const {
  return Setting(kOwnerLineVariable, kOwnerLineSetting, "Környezetvédelmi nyilvántartás");
}

std::string TdmShared::WebPage() const { return Setting(kWebPageVariable, kWebPageSetting, ""); }

// Can be run again after the rights change, since it sets each listed action to shown or hidden
// outright. An action needs both conditions: aKeszlet appears with right 18 and a filled
// TfraKeszlet row, and with only one of them it stays hidden.
void TdmShared::ApplyRights() {
  for (const char* name : kRightsOrder) {
    const ActionSpec* s = Spec(name);
    const bool shown = rights_.HasRight(s->shownBy) && ActionReady(name);
    Action(name)->SetVisible(shown);
    // The navigation bar has its own header objects, so a header's visibility is copied to the one
    // at the same index. A missing bar, or one with fewer headers, is skipped.
    for (int header = 0; header < 4; ++header) {
      if (bar_ && std::strcmp(kHeaderActions[header], name) == 0 && header < bar_->HeaderCount())
        bar_->Header(header)->SetVisible(shown);
    }
  }
}

// Common target of the OnExecute handlers. Readiness is tested again here, so a call by name for
// an action that is not ready does nothing.
void TdmShared::Execute(const std::string& name) {
  const ActionSpec* s = Spec(name);
  if (s == nullptr || !ActionReady(name)) return;
  ModuleTable& table = ModuleTable::Instance();
  // Gives null when the row is missing, its instance has not been made or is gone, or the instance
  // is not a widget.
  auto frameOf = [&table](const char* row) -> QWidget* {
    ModuleRow* r = table.Find(row);
    return r ? qobject_cast<QWidget*>(r->instance.data()) : nullptr;
  };
  // Passes false for a visit to the page; CreateFrames passes true once at the first show. Entries
  // without a module, such as aUgyintezoNezet, skip it.
  auto init = [&table](const char* row) {
    if (row == nullptr) return;
    ModuleRow& r = table.Row(row);
    if (r.init) r.init(false);
  };
  // Stays empty when the entry names no leave row. It is handed to the frame switch and runs when
  // the new page is left, not now.
  LeaveCallback leave;
  if (s->leave != nullptr) leave = table.Row(s->leave).leave;
  // A page whose frame is not made yet (before the first show) is not switched to.
  QWidget* frame = s->frame != nullptr ? frameOf(s->frame) : nullptr;
  // Returning before the switch also keeps FirstSwitch from initialising its module. ShowFrame
  // given null would still leave the current page, so null must not reach it.
  if (s->frame != nullptr && frame == nullptr) return;
  switch (s->runs) {
    case Runs::ClerkView:
    case Runs::Switch:
      // ShowFrame returns false when the current page refuses to be left, for instance when the
      // clerk answers no to the unsaved-data question; the target module is then not initialised.
      if (ShowFrame(frame, s->title, leave)) init(s->module);
      break;
    case Runs::FirstSwitch:
      // Initialisation runs here while the old page is still current, and it has already happened
      // even if the switch is then refused.
      init(s->module);
      ShowFrame(frame, s->title, leave);
      break;
    case Runs::Header:
      for (int header = 0; header < 4; ++header)
        if (name == kHeaderActions[header]) ActivateHeader(header, s->title);
      break;
    case Runs::Operation: {
      ModuleRow& r = table.Row(s->module);
      // The action name tells the operations apart: TdmETanKiad serves aETan, aToMerolta,
      // aBIVOUtanny and aLambdaNyomtat through this one function. Its return value is not used.
      if (r.run) r.run(name);
      break;
    }
    // Opens the context that BuildActions mapped to the help file, whatever helpContext the entry
    // itself has.
    case Runs::Help: vcl::HelpSystem::Instance().ShowContext(kMainHelpContext); break;
    case Runs::About:
      // Runs modally, so control returns here only when the dialog closes. If the instance is
      // missing or is no dialog, nothing happens.
      if (auto* about = qobject_cast<QDialog*>(table.Row(s->module).instance.data())) about->exec();
      break;
    case Runs::Nothing:
    case Runs::Standard: break;
  }
}

// Selects the header in the bar first and then shows the matching picture frame. Without a bar, or
// past its last header, neither happens.
void TdmShared::ActivateHeader(int index, const std::string& title) {
  if (!bar_ || index >= bar_->HeaderCount()) return;
  bar_->SetActiveHeader(bar_->Header(index));
  // The bar is asked which header is now active, so the frame follows what the bar really
  // selected; the requested index is used only when it reports none.
  ShowHeaderFrame(bar_->ActiveHeader() ? bar_->ActiveHeader()->Index() : index, title);
}
