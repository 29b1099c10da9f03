// The steps of the walks on data the walk types in itself, through the pages and dialogs a clerk
// uses, with the boxes they show and the pages they leave looked at whole.
#include "OwnDataWalk.h"

#include <fstream>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "Fra_tanusitvanykiadas.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "TdmShared.h"
#include "TfrGepjarmu.h"
#include "TfrUgyfel.h"
#include "TfraKdb.h"
#include "TfrmElerhetoseg.h"
#include "TfrmInfoWin.h"
#include "TfrmStaveloM.h"
#include "TfrmUjGyartmany.h"
#include "TfrmUjModel.h"
#include "ReplacementPage.h"
#include "TypedText.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "fra_CsakMeres.h"
#include "fra_ElsoForg.h"
#include "fra_IglapPotlas.h"
#include "fra_PlakettPotlas.h"

namespace walk {

namespace {

// The first item of the combo that holds the text, chosen with the keyboard.
bool ChooseHolding(vcl::TComboBox* combo, const std::string& text) {
  // The match is case sensitive and takes the first item that holds the text; that item's full
  // text goes to ChooseItem, whose answer is returned without trying later items. An empty text is
  // found in whatever item comes first. False here means no item holds the text.
  for (int i = 0; i < combo->ItemCount(); ++i)
    if (combo->ItemText(i).find(text) != std::string::npos) return ChooseItem(combo, combo->ItemText(i));
  return false;
}

// Brackets keep neighbouring and empty items apart in a failure message, as in
// "[Benzin][Gázolaj]"; a combo without items gives an empty string.
std::string Items(const vcl::TComboBox* combo) {
  std::string all;
  for (int i = 0; i < combo->ItemCount(); ++i) all += "[" + combo->ItemText(i) + "]";
  return all;
}

// A clerk's typing into a line edit: a click, everything there selected and typed over.
void Retype(QWidget* field, const std::string& text) {
  // The window is made active first because a Qt widget takes the keyboard focus only in an active
  // window. Selecting everything makes the typing replace the old text; a widget that is no
  // QLineEdit skips that step and gets the text where the click left it.
  field->window()->activateWindow();
  QTest::mouseClick(field, Qt::LeftButton);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  qeltest::TypeText(field, text);
  Settle(20);
}

QToolButton* ToolButton(QWidget* root, const char* name) { return root->findChild<QToolButton*>(name); }

// True says that the click was sent, not that the action behind it succeeded, so the steps look
// afterwards at the boxes, the dialogs or the stored row. A missing, hidden or still disabled
// button gives false and no click.
bool ClickTool(QWidget* root, const char* name) {
  // A null button passes through the wait untouched and is caught by the test after it. The wait
  // is for the enabled state alone, at most 20 rounds of 50, so a hidden button that is enabled is
  // refused at once.
  QToolButton* button = ToolButton(root, name);
  // The actions follow the page when the program is idle.
  for (int waited = 0; button != nullptr && !button->isEnabled() && waited < 1000; waited += 50) Settle(50);
  if (button == nullptr || !button->isVisible() || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  Settle(50);
  return true;
}

}  // namespace

// Look and Printed put this prefix into file names. A parameterised test's name holds a slash,
// which would read as a folder there: "Issues/0" becomes "Issues-0".
void OwnDataWalk::SetUp() {
  StationWalk::SetUp();
  shotPrefix_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : shotPrefix_)
    if (c == '/') c = '-';
}

// The counter goes up with each look, so two looks at the same place in one test get different
// file names, and the numbers tell their order.
void OwnDataWalk::Look(QWidget* page, const std::string& where) {
  // The file's name in plain letters.
  std::string name = shotPrefix_ + "-" + std::to_string(++shots_) + "-" + where;
  // The loop goes byte by byte, so an accented letter, two bytes in UTF-8, leaves two underscores:
  // "client Győr" ends up as "client_Gy__r".
  for (char& c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) c = '_';
  // The shot takes the whole main window when there is one, while the check for cut text covers
  // just the page handed in.
  Shot(main != nullptr ? static_cast<QWidget*>(main) : page, name);
  ExpectWhole(page, where);
}

// Fills and saves a new client, looks it up in the database, then reopens it for the phone number
// if it has one. An ASSERT leaves just this function, so a caller has to ask HasFatalFailure
// before it builds on the client.
void OwnDataWalk::TypeClient(const NewClient& client) {
  Open("aUgyfel");
  ASSERT_NE(nullptr, frUgyfel);
  ASSERT_TRUE(ClickTool(frUgyfel, "tbDataSetInsert1")) << "no new client offered";
  Retype(frUgyfel->eName, client.name);
  Retype(frUgyfel->eIranyitoszam, client.postalCode);
  Retype(frUgyfel->eTelepules, client.settlement);
  Retype(frUgyfel->eKozter, client.street);
  Retype(frUgyfel->eHazszam, client.houseNumber);
  ASSERT_TRUE(ChooseHolding(frUgyfel->cdBefTip, client.payerType)) << Items(frUgyfel->cdBefTip);
  Look(frUgyfel, "client " + client.name);
  // The hook goes before the Reset, so that boxes raised by its own trial of the save are not
  // counted against the save the step makes next.
  if (beforeSave) beforeSave(frUgyfel, "új ügyfél mentése", [] { ClickTool(frUgyfel, "tbDataSetPost1"); });
  vcl::MessageBoxService::Instance().Reset();
  ASSERT_TRUE(ClickTool(frUgyfel, "tbDataSetPost1")) << "the save is not offered\n" << Boxes();
  EXPECT_EQ("", Boxes()) << client.name;
  ASSERT_FALSE(Row("NOXKNAPLO", "UGYFEL", "UF_NEV", client.name, {"UF_ID"}).empty()) << client.name << " is not stored";
  // A contact goes with a client saved already, while it is edited.
  if (!client.phone.empty()) {
    ASSERT_TRUE(ClickTool(frUgyfel, "tbDataSetEdit1")) << "no edit offered";
    Dialogs dialogs;
    // The handler is set before the click that brings the dialog up, and holds its own copy of the
    // phone number. Done, asked after the click, tells whether the dialog came.
    dialogs.Expect("frmElerhetoseg", [phone = client.phone](QWidget* w) {
      auto* d = static_cast<TfrmElerhetoseg*>(w);
      ChooseHolding(d->cbTipus, "Telefon");
      Retype(d->eAdat, phone);
      ExpectWhole(d, "frmElerhetoseg");
      QTest::mouseClick(d->bOk, Qt::LeftButton);
    });
    // The button is given up to about a second to follow the page into editing. The click is sent
    // in either case; a button that stayed disabled then shows up as the missing contact dialog.
    for (int waited = 0; !frUgyfel->bNew->isEnabled() && waited < 1000; waited += 50) Settle(50);
    QTest::mouseClick(frUgyfel->bNew, Qt::LeftButton);
    EXPECT_TRUE(dialogs.Done()) << "no contact dialog\n" << Boxes();
    ASSERT_TRUE(ClickTool(frUgyfel, "tbDataSetPost1")) << "the save is not offered\n" << Boxes();
    EXPECT_EQ("", Boxes()) << client.name;
  }
  Look(frUgyfel, "client saved " + client.name);
}

// Adds the make under its category, then the model under the make. Each dialog is opened with the
// right tree item clicked beforehand, so the order of clicks and tool buttons matters. The
// category has to be in the tree already; the step does not create it.
void OwnDataWalk::AddModel(const NewModel& model) {
  Open("aAutok");
  ASSERT_NE(nullptr, fraKdb);
  QTreeWidget* tree = fraKdb->trGyartok;
  QTreeWidgetItem* root = nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (vcl::FromQt(tree->topLevelItem(i)->text(0)) == model.category) root = tree->topLevelItem(i);
  ASSERT_NE(nullptr, root) << model.category;
  // visualItemRect answers in the coordinates of the tree's viewport, so the click is sent to the
  // viewport and not to the tree widget itself.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
  Settle(50);
  Dialogs dialogs;
  dialogs.Expect("frmUjGyartmany", [make = model.make](QWidget* w) {
    auto* d = static_cast<TfrmUjGyartmany*>(w);
    Retype(d->eName, make);
    QTest::mouseClick(d->bOk, Qt::LeftButton);
  });
  ASSERT_TRUE(ClickTool(fraKdb, "tbUjGyartmany")) << "no new make offered";
  ASSERT_TRUE(dialogs.Done()) << Boxes();
  // The new make under its category.
  QTreeWidgetItem* make = nullptr;
  // The make is looked for among the children of this one root, so a make of the same name under
  // the other category is not taken for it. The item found earlier is used again, which relies on
  // it staying in the tree while the make is added.
  for (int i = 0; i < root->childCount(); ++i)
    if (vcl::FromQt(root->child(i)->text(0)) == model.make) make = root->child(i);
  ASSERT_NE(nullptr, make) << model.make << " is not in the tree\n" << Boxes();
  tree->scrollToItem(make);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(make).center());
  Settle(50);
  dialogs.Expect("frmUjModel", [model](QWidget* w) {
    auto* d = static_cast<TfrmUjModel*>(w);
    Retype(d->eTipus, model.type);
    Retype(d->eModel, model.model);
    Retype(d->eMotorkod, model.engineCode);
    Retype(d->eHengerszam, model.cylinders);
    Retype(d->eUrtartalom, model.volume);
    Retype(d->eTeljesitmeny, model.power);
    ExpectWhole(d, "frmUjModel");
    QTest::mouseClick(d->bOk, Qt::LeftButton);
  });
  ASSERT_TRUE(ClickTool(fraKdb, "tbUjKivitel")) << "no new model offered";
  ASSERT_TRUE(dialogs.Done()) << Boxes();
  EXPECT_EQ("", Boxes());
  Look(fraKdb, "catalogue " + model.make);
}

// The owner and the model are picked through search dialogs, so both must have been entered
// before, as StartWithVehicle does. The plain fields follow, then the save. A combo without the
// wanted item is noted and the typing goes on, so one run can report several missing choices.
void OwnDataWalk::TypeVehicle(const NewVehicle& v) {
  Open("aGepjarmu");
  ASSERT_NE(nullptr, frGepjarmu);
  TfrGepjarmu* f = frGepjarmu;
  ASSERT_TRUE(ClickTool(f, "tbDataSetInsert1")) << "no new vehicle offered";
  // The owner from the clients, the model from the catalogue.
  Dialogs dialogs;
  dialogs.Expect("frmUgyfelkeres", TypeAndTake("eName", v.owner, "tbaOk"));
  ASSERT_TRUE(Click(f, "Ügyfelek")) << "the owner search is not offered";
  ASSERT_TRUE(dialogs.Done()) << Boxes();
  EXPECT_EQ(v.owner, vcl::FromQt(f->eTulaj->text()));
  // A missing tree or make ends the handler before "tbOk" is pressed. The make is then absent from
  // the vehicle page, which the comparison with eGyartmany after the dialog is there to notice.
  dialogs.Expect("frmGepjarmuKivitel", [m = v.model](QWidget* w) {
    Settle(100);
    auto* tree = w->findChild<QTreeWidget*>("trGyartok");
    if (tree == nullptr) return;
    QTreeWidgetItem* make = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* root = tree->topLevelItem(i);
      if (vcl::FromQt(root->text(0)) != m.category) continue;
      // A child of a collapsed item has no rectangle on the screen, so without expanding the root
      // the click on the make would have no place to go.
      root->setExpanded(true);
      for (int k = 0; k < root->childCount(); ++k)
        if (vcl::FromQt(root->child(k)->text(0)) == m.make) make = root->child(k);
    }
    if (make == nullptr) return;
    tree->scrollToItem(make);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(make).center());
    Settle(100);
    auto* models = w->findChild<vcl::TStringGrid*>("sgModel");
    for (int r = 1; models != nullptr && r < models->RowCount(); ++r)
      if (models->Cells(1, r) == m.model) {
        // Cells counts the heading rows and the Qt model does not, so the fixed rows are taken
        // off: with one fixed row, the model found at grid row 3 is row 2 of the Qt model. Without
        // this the click would land one row too low.
        const QModelIndex index = models->model()->index(r - models->FixedRows(), 0);
        QTest::mouseClick(models->viewport(), Qt::LeftButton, {}, models->visualRect(index).center());
      }
    Settle(50);
    ExpectWhole(w, "frmGepjarmuKivitel");
    if (auto* ok = w->findChild<QToolButton*>("tbOk")) QTest::mouseClick(ok, Qt::LeftButton);
  });
  ASSERT_TRUE(Click(f, "Kivitelek")) << "the catalogue is not offered";
  ASSERT_TRUE(dialogs.Done()) << Boxes();
  EXPECT_EQ(v.model.make, vcl::FromQt(f->eGyartmany->text()));
  TypeInto(f->meRendszam, v.plate);
  Retype(f->eAlvazszam, v.chassis);
  Retype(f->eMotorszam, v.engineNumber);
  EXPECT_TRUE(ChooseHolding(f->cbJarmufajta, v.kind)) << Items(f->cbJarmufajta);
  TypeInto(f->eGyartEv, v.year);
  TypeInto(f->meLbbTomeg, v.mass);
  EXPECT_TRUE(ChooseHolding(f->cbHajtoanyag, v.fuel)) << Items(f->cbHajtoanyag);
  TypeInto(f->eForgalombahelyez, v.firstRegistration);
  EXPECT_TRUE(ChooseHolding(f->cbKVO, v.envClass)) << Items(f->cbKVO);
  TypeInto(f->meVol, v.volume);
  TypeInto(f->mePower, v.power);
  EXPECT_TRUE(ChooseHolding(f->cbHasznalat, v.use)) << Items(f->cbHasznalat);
  EXPECT_TRUE(ChooseHolding(f->cbKivitel, v.engine)) << Items(f->cbKivitel);
  EXPECT_TRUE(ChooseHolding(f->cbUzem, v.classification)) << Items(f->cbUzem);
  Look(f, "vehicle " + v.plate);
  if (beforeSave) beforeSave(f, "új gépjármű mentése", [f] { ClickTool(f, "tbDataSetPost1"); });
  vcl::MessageBoxService::Instance().Reset();
  ASSERT_TRUE(ClickTool(f, "tbDataSetPost1")) << "the save is not offered\n" << Boxes();
  EXPECT_EQ("", Boxes()) << v.plate;
  Look(f, "vehicle saved " + v.plate);
}

namespace {

// One line for each recorded box, "caption: text", in the order of the records; an empty string
// means that no box was shown, which is what a test can compare with.
std::string BoxText() {
  std::string out;
  for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
    out += r.caption + ": " + r.text + "\n";
  return out;
}

// The page's "Mentés-Nyomtatás": its boxes, information windows, the certificate it left (the
// sheet's prepared row filled, or a new row) and its printouts go into `out`; `held` says what the
// page held when the save is not offered.
void SaveAndPrint(QWidget* page, const std::string& plate, qeltest::PreviewCatcher& catcher, DbDescMap& map,
                  const std::string& held, Issued& out, const OwnDataWalk::SaveHook& beforeSave) {
  // The hook runs before the certificates are listed and the catcher and boxes are emptied.
  // Whatever its trial of the save leaves behind therefore counts as the state before, and `out`
  // tells of the step's own save.
  if (beforeSave) beforeSave(page, "Mentés-Nyomtatás", [page] { Click(page, "Mentés-Nyomtatás"); });
  const auto before = CertificatePlates(map);
  catcher.infos.clear();
  catcher.shown.clear();
  vcl::MessageBoxService::Instance().Reset();
  // When the save is not offered the failure is noted and `out` gets no id, boxes or printouts
  // from here. The caller still goes on to its last look at the page.
  if (!Click(page, "Mentés-Nyomtatás")) {
    ADD_FAILURE() << "the save is not offered\n" << BoxText() << held;
    return;
  }
  Settle(300);
  out.boxes = BoxText();
  for (const auto& info : catcher.infos) out.infos += info.caption + ": " + info.heading + ": " + info.text + "\n";
  out.printouts = catcher.shown;
  // A row counts when it carries the plate now and either did not exist before or carried another
  // one. A prepared row 17 that went from "" to "RAB456" is taken; a row that was "RAB456" already
  // is not. The count is asked first because at() throws on an unknown id. Without a match the id
  // stays empty, for the test to check.
  for (const auto& [id, owner] : CertificatePlates(map))
    if (owner == plate && (before.count(id) == 0 || before.at(id) != owner)) out.id = id;
}

}  // namespace

// The page comes as a function because the pointer to it may be set only when the action opens it;
// asked before Open, it could still be null. The catcher belongs to the caller and must live
// through the save, where SaveAndPrint reads it.
bool OwnDataWalk::OpenAndFind(const std::string& action, const std::function<QWidget*()>& page,
                              const std::string& plate, qeltest::PreviewCatcher& catcher) {
  Open(action);
  // Failures are noted with ADD_FAILURE and a return value, since GoogleTest's ASSERT macros work
  // only in functions that return void. The null test comes first, so isVisible is not called
  // without a page.
  if (page() == nullptr || !page()->isVisible()) {
    ADD_FAILURE() << "no page of " << action;
    return false;
  }
  Dialogs dialogs;
  dialogs.Expect("frmGepjarmuKereses", TypeAndTake("eFilter", plate));
  if (!Click(page(), "Rendszám keresése") || !dialogs.Done()) {
    ADD_FAILURE() << "the vehicle search did not run\n" << Boxes();
    return false;
  }
  // An information window during the search fails the test but does not stop the step. The list is
  // emptied so that it is not reported again with the windows of the save.
  for (const auto& info : catcher.infos) ADD_FAILURE() << plate << ": " << info.caption << ": " << info.text;
  catcher.infos.clear();
  // The plate shown is compared where the page has such a label; a page without it passes this
  // point unchecked.
  if (auto* shown = page()->findChild<QLabel*>("lRendszam")) {
    EXPECT_EQ(plate, Trimmed(shown->text()));
  }
  return true;
}

// Each search is expected, opened and finished before the next button is pressed, so a failure
// belongs to one button. It is noted without stopping the rest.
void OwnDataWalk::PickEmployees(std::initializer_list<QPushButton*> picks) {
  Dialogs dialogs;
  for (QPushButton* pick : picks) {
    dialogs.Expect("frmDolgozoKereses", TakeAsOpened("frmDolgozoKereses"));
    QTest::mouseClick(pick, Qt::LeftButton);
    EXPECT_TRUE(dialogs.Done()) << "no employee search";
  }
}

// `sheet` needs at least its leading letter, because substr(1) throws on an empty string:
// "A123456" is typed as "00123456". `validity` is a date of ten characters with dots, such as
// "2025.06.30"; the typing and the expected box text both rest on that form.
Issued OwnDataWalk::Replace(bool plaque, const std::string& plate, const std::string& sheet, const std::string& log,
                            const std::string& validity, const GridTyping& typeGrid) {
  Issued out;
  const std::string action = plaque ? "aPalkettPotlas" : "aIglapPotlas";
  // The two page pointers have different types, so both are cast to their common base to make one
  // conditional expression. They are read at the call, after Open, and a null pointer stays null
  // through the cast.
  const auto pageOf = [plaque]() -> TfraPotlasBase* {
    return plaque ? static_cast<TfraPotlasBase*>(fraPlakettPotlas) : static_cast<TfraPotlasBase*>(fraIglapPotlas);
  };
  qeltest::PreviewCatcher catcher;
  if (!OpenAndFind(action, pageOf, plate, catcher)) return out;
  TfraPotlasBase* page = pageOf();
  // The sheet's letter stands in the field's mask: the clerk types its digits.
  TypeInto(page->meRegIglSzam, "00" + sheet.substr(1));
  TypeInto(page->meMunkalapszam, "4712");
  TypeInto(page->meKMOraallas, "45700");
  // A log is chosen for the sheet replacement alone; for a plaque `log` goes unused and out.sheet
  // stays empty. The sheet number is read after the log is chosen, as the page then shows it.
  if (!plaque) {
    EXPECT_TRUE(ChooseItem(page->cbNaplo, log)) << log << " is not offered: " << Items(page->cbNaplo);
    out.sheet = page->cbIgazololapSzam->Text();
  }
  // One Down moves on from whatever reason the combo stood at; the step does not check which
  // reason that gives.
  page->cbPotlasOka->setFocus();
  QTest::keyClick(page->cbPotlasOka, Qt::Key_Down);
  PickEmployees({page->bUgyintKeres});
  // The validity of the sheet replaced, read off it.
  std::string keys;
  // The dots are left out of the typing: "2025.06.30" is typed as "20250630".
  for (char c : validity)
    if (c != '.') keys += c;
  TypeInto(page->dtErvenyesseg->Edit(), keys);
  // A click into another field makes the date field lose the focus, so the typed date is finished
  // before the half-typed one is tried.
  QTest::mouseClick(page->meMunkalapszam, Qt::LeftButton);
  // Back in the field, one BackSpace leaves a half-typed day: leaving the field refuses it with the
  // kit's box and puts the date back; it is never read as another day.
  vcl::MessageBoxService::Instance().Reset();
  QTest::mouseClick(page->dtErvenyesseg->Edit(), Qt::LeftButton);
  QTest::keyClick(page->dtErvenyesseg->Edit(), Qt::Key_End);
  QTest::keyClick(page->dtErvenyesseg->Edit(), Qt::Key_Backspace);
  QTest::mouseClick(page->meMunkalapszam, Qt::LeftButton);
  Settle(50);
  // For "2025.06.30" the BackSpace leaves "2025.06.3" and a blank, and the box has to quote just
  // that. Without a box the comparison is made with an empty string, so the test fails with a
  // message instead of reading a record that is not there.
  EXPECT_EQ("'" + validity.substr(0, 9) + " ' nem érvényes dátum\n",
            vcl::MessageBoxService::Instance().Records().empty()
                ? ""
                : vcl::MessageBoxService::Instance().Records()[0].text + "\n");
  EXPECT_EQ(validity, page->dtErvenyesseg->Text()) << "the date typed, not another";
  if (typeGrid)
    typeGrid(page->sgTechnikaiAdatok);
  else
    FillGrid(page->sgTechnikaiAdatok);
  // Leaving the grid ends the typing in its last cell. The date is then compared once more,
  // because filling the grid must not change a validity the clerk typed.
  QTest::mouseClick(page->meKMOraallas, Qt::LeftButton);
  Settle(50);
  EXPECT_EQ(validity, page->dtErvenyesseg->Text());
  out.plaque = page->cbPlakettSzin->Text();
  Look(page, action + " " + plate);
  SaveAndPrint(page, plate, catcher, Map(), GridText(page->sgTechnikaiAdatok), out, beforeSave);
  // The validity handed back is the one passed in, already compared with the page, whereas
  // Register and IssueCertificate read theirs from the page's label.
  out.validity = validity;
  Look(page, action + " saved " + plate);
  ExpectWhole(out.printouts, action + " " + plate);
  return out;
}

Issued OwnDataWalk::Register(const std::string& plate, const std::string& log, const GridTyping& typeGrid) {
  Issued out;
  qeltest::PreviewCatcher catcher;
  if (!OpenAndFind(
          "aElsoForg", [] { return fraElsoForg; }, plate, catcher))
    return out;
  TfraElsoForg* page = fraElsoForg;
  if (!ChooseItem(page->cbNaplo, log)) {
    ADD_FAILURE() << log << " is not offered: " << Items(page->cbNaplo);
    return out;
  }
  out.sheet = page->cbIgazololapSzam->Text();
  PickEmployees({page->BitBtn1, page->BitBtn2});
  TypeInto(page->meMunkalapszam, "4713");
  TypeInto(page->meKMOraallas, "12");
  // A model without factory data: the clerk types every row the vehicle takes.
  const std::map<std::string, std::string> typed = {
      {"Alapjárati fordulatszám", "750-850"},         {"CO alapjáraton", "0,3-0,5"},   {"HC alapjáraton", "900"},
      {"Emelt alapjárati fordulatszám", "2500-2800"}, {"CO emelt alapjáraton", "0,3"}, {"Lambda", "0,97-1,03"},
  };
  vcl::TStringGrid* grid = page->sgTechnikaiAdatok;
  // With a `typeGrid` of the caller's the loop does not run at all. Otherwise a row is typed when
  // its first value cell is empty and its name is in the table: an empty "Lambda" gets
  // "0,97-1,03", a limit already there is kept, and a row with an unknown name stays empty.
  for (int row = 1; !typeGrid && row < grid->RowCount(); ++row) {
    if (!grid->Cells(1, row).empty()) continue;
    const auto value = typed.find(grid->Cells(0, row));
    if (value != typed.end()) TypeCell(grid, 1, row, value->second);
  }
  if (typeGrid) typeGrid(grid);
  QTest::mouseClick(page->meKMOraallas, Qt::LeftButton);
  Settle(50);
  out.validity = vcl::FromQt(page->laErv->text());
  out.plaque = page->cbPlakettSzin->Text();
  Look(page, "first registration " + plate);
  SaveAndPrint(page, plate, catcher, Map(), GridText(grid), out, beforeSave);
  Look(page, "first registration saved " + plate);
  ExpectWhole(out.printouts, "aElsoForg " + plate);
  return out;
}

// `typeGrid` has no default and is called without a test, so an empty function would throw
// std::bad_function_call. The sheet, validity and plaque of the result stay empty, as this step
// does not read them.
Issued OwnDataWalk::MeasureOnly(const std::string& plate, const GridTyping& typeGrid) {
  Issued out;
  qeltest::PreviewCatcher catcher;
  if (!OpenAndFind(
          "aKiadNelkuliMentes", [] { return fraCsakMeres; }, plate, catcher))
    return out;
  TfraCsakMeres* page = fraCsakMeres;
  PickEmployees({page->BitBtn1, page->BitBtn2});
  TypeInto(page->meMunkalapszam, "4714");
  TypeInto(page->meKMOraallas, "45710");
  typeGrid(page->sgTechnikaiAdatok);
  vcl::TListView* checks = page->lvSzemrevetelezes;
  for (int i = 0; i < checks->ItemCount(); ++i) {
    // The item is scrolled into view before its rectangle is asked for, since the double click is
    // aimed at a point of the viewport.
    checks->scrollTo(checks->model()->index(i, 0));
    QTest::mouseDClick(checks->viewport(), Qt::LeftButton, {}, checks->ItemRect(i).center());
  }
  QTest::mouseClick(page->meKMOraallas, Qt::LeftButton);
  Settle(50);
  Look(page, "measurement only " + plate);
  SaveAndPrint(page, plate, catcher, Map(), GridText(page->sgTechnikaiAdatok) + vcl::FromQt(page->laErv->text()), out,
               beforeSave);
  Look(page, "measurement only saved " + plate);
  ExpectWhole(out.printouts, "aKiadNelkuliMentes " + plate);
  return out;
}

void OwnDataWalk::ShowVehicle(const std::string& plate) {
  Open("aGepjarmu");
  ASSERT_NE(nullptr, frGepjarmu);
  Dialogs dialogs;
  // "Keresés" opens its menu; the plate search is its first item.
  dialogs.Expect("mnTool", [](QWidget* w) {
    auto* menu = static_cast<QMenu*>(w);
    // The entry is recognised by its object name, so its caption and place in the menu may change
    // without breaking the step.
    for (QAction* item : menu->actions())
      if (item->objectName() == "Rendszmszerintikeress1")
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  });
  // The menu and the search are both expected before the one click on the tool button, because
  // choosing the menu entry leads straight on to the search.
  dialogs.Expect("frmGepjarmuKereses", TypeAndTake("eFilter", plate));
  ASSERT_TRUE(ClickTool(frGepjarmu, "tbFindGepjarmu1")) << "no search offered";
  ASSERT_TRUE(dialogs.Done()) << Boxes();
  Settle(100);
}

std::string OwnDataWalk::Trimmed(const QString& text) { return vcl::FromQt(text.trimmed()); }

// When several rows match the value, the first one returned is given and the others are passed
// over, so the key should single out one row where the columns matter.
std::map<std::string, std::string> OwnDataWalk::Row(const char* db, const char* table, const char* key,
                                                    const std::string& value,
                                                    std::initializer_list<const char*> columns) {
  const auto rows = Rows(Map(), db, table, key, value, columns);
  return rows.empty() ? std::map<std::string, std::string>{} : rows.front();
}

// Each document gets a PDF of its own, numbered from 0, and the texts are joined in that order
// with nothing put between them. The `name` becomes part of file names, so it should hold no
// slash. The returned text does not depend on the copy being written.
std::string OwnDataWalk::Printed(const std::vector<report::Document>& docs, const std::string& name) {
  std::string text;
  for (size_t i = 0; i < docs.size(); ++i) text += PdfText(docs[i], ovra.Path(name + std::to_string(i) + ".pdf"));
  // Kept beside the shots, to be read as the clerk reads the paper.
  std::ofstream(std::string(TEST_OUTPUT_DIR) + "/shots/" + shotPrefix_ + "-" + name + ".txt") << text;
  return text;
}

// The three entries of a row go into grid columns 1 to 3, and the empty middle one is left as it
// stands. The failing set differs in two values: CO 0,9 against 0,1-0,3 and HC 350 against 100.
// The keys must equal the grid's row names, since IssueCertificate passes over a row it finds no
// key for.
std::map<std::string, std::vector<std::string>> OwnDataWalk::PetrolGrid(bool passing) {
  return {
      {"Motorhőmérséklet", {"80", "", "85"}},
      {"Alapjárati fordulatszám", {"750-850", "", "800"}},
      {"CO alapjáraton", {"0,1-0,3", "", passing ? "0,2" : "0,9"}},
      {"HC alapjáraton", {"100", "", passing ? "50" : "350"}},
      {"Emelt alapjárati fordulatszám", {"2500-3000", "", "2700"}},
      {"CO emelt alapjáraton", {"0,2", "", "0,1"}},
      {"Lambda", {"0,97-1,03", "", "1,00"}},
  };
}

// The values follow the order of NewClient's fields, so a field added or moved there shifts them
// here. This client has a phone and takes TypeClient through the contact dialog; the other has
// none and skips it.
NewClient OwnDataWalk::Company() {
  return {"Árvíztűrő Tükörfúrógép Kft.", "9021", "Győr", "Ősz utca", "12/Á", "Cég", "+36 96 555 777"};
}

NewClient OwnDataWalk::Private() {
  return {"Öllős Éva Ágnes", "6720", "Szeged", "Kőrösi út", "3/Ü", "Magánszemély", ""};
}

// The owner's name is taken from Private(), so this vehicle goes with that client in
// StartWithVehicle; with another one the owner search would have nobody to find. "Szabályozott"
// and "szabályozott" differ on purpose in their first letter, as ChooseHolding minds the case and
// each is looked for in a different combo.
NewVehicle OwnDataWalk::Petrol() {
  NewVehicle v;
  v.plate = "RAB456";
  v.chassis = "WFURGE00000000456";
  v.engineNumber = "FE144560";
  v.kind = "Személygépkocsi";
  v.year = "2022";
  v.mass = "1580";
  v.fuel = "Benzin";
  v.firstRegistration = "20220415";
  v.envClass = "Szabályozott";
  v.volume = "1395";
  v.power = "85";
  v.use = "Magáncélú";
  v.engine = "Négyütemű";
  v.classification = "szabályozott";
  v.owner = Private().name;
  v.model = {"Ottó motor", "Fürge", "Fürge", "1.4 Élmény", "FÉ14", "4", "1395", "85"};
  return v;
}

// Belongs with Company() as its owner. Texts such as "Belső" and "Dízel" may be just a part of the
// item, since ChooseHolding takes the first item that contains them.
NewVehicle OwnDataWalk::Diesel() {
  NewVehicle v;
  v.plate = "DOB789";
  v.chassis = "WMESTER0000000789";
  v.engineNumber = "MT287890";
  v.kind = "Tehergépkocsi";
  v.year = "2021";
  v.mass = "3500";
  v.fuel = "Gázolaj";
  v.firstRegistration = "20210910";
  v.envClass = "Dízel, korszerű";
  v.volume = "2798";
  v.power = "110";
  v.use = "Magáncélú";
  v.engine = "Belső";
  v.classification = "Dízel";
  v.owner = Company().name;
  v.model = {"Dízel motor", "Mester", "Mester", "2.8 TD", "MT28", "4", "2798", "110"};
  return v;
}

// The order is needed: the vehicle's dialogs search for the owner and the model, so both must
// exist first. A fatal failure ends just the step it happens in, hence the question after each
// one. The last step is not followed by one, so the test asks HasFatalFailure itself.
void OwnDataWalk::StartWithVehicle(const NewClient& owner, const NewVehicle& vehicle) {
  StartStation();
  if (HasFatalFailure()) return;
  TypeClient(owner);
  if (HasFatalFailure()) return;
  AddModel(vehicle.model);
  if (HasFatalFailure()) return;
  TypeVehicle(vehicle);
}

// Runs from the search through the log, numbers, employees, checks and qualification to the grid,
// then saves. If the vehicle or the log is not there, it returns early with an empty id; later
// mismatches are noted and the step goes on.
Issued OwnDataWalk::IssueCertificate(const Issue& issue) {
  Issued out;
  qeltest::PreviewCatcher catcher;
  if (!OpenAndFind(
          "aTanusitvany", [] { return fraTanusitvanyKiadas; }, issue.plate, catcher))
    return out;
  TfraTanusitvanyKiadas* page = fraTanusitvanyKiadas;
  if (!ChooseItem(page->cbNaplo, issue.log)) {
    ADD_FAILURE() << issue.log << " is not offered: " << Items(page->cbNaplo);
    return out;
  }
  out.sheet = page->cbIgazololapSzam->Text();
  TypeInto(page->meMunkalapszam, issue.workSheet);
  TypeInto(page->meKMOraallas, issue.odometer);
  PickEmployees({page->bUgyintKeres, page->bTanadKeres});
  if (issue.evaluateChecks) {
    vcl::TListView* checks = page->lvSzemrevetelezes;
    for (int i = 0; i < checks->ItemCount(); ++i) {
      checks->scrollTo(checks->model()->index(i, 0));
      QTest::mouseDClick(checks->viewport(), Qt::LeftButton, {}, checks->ItemRect(i).center());
    }
  }
  EXPECT_TRUE(ChooseItem(page->cbFelulvizsgalatMinositese, issue.qualification))
      << issue.qualification << " is not offered: " << Items(page->cbFelulvizsgalatMinositese);
  // The grid as the clerk reads it, every row on the page without scrolling it: each row by its
  // name, a mistake first where the clerk makes one, the cells typed left to right.
  vcl::TStringGrid* grid = page->sgTechnikaiAdatok;
  Settle(50);
  // Each row's name cell must lie wholly inside the viewport, with no scrolling beforehand. The
  // fixed rows are subtracted because the Qt model does not count them.
  for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
    const QRect cell = grid->visualRect(grid->model()->index(row - grid->FixedRows(), 0));
    EXPECT_TRUE(!cell.isEmpty() && grid->viewport()->rect().contains(cell))
        << "row " << row << " \"" << grid->Cells(0, row) << "\" is not shown on the page";
  }
  for (int row = 1; row < grid->RowCount(); ++row) {
    const auto mistake = issue.mistakes.find(grid->Cells(0, row));
    if (mistake == issue.mistakes.end()) continue;
    // The boxes are emptied for each mistake, so that the count of one belongs to this row alone.
    // The old value is kept to see that the refusal puts it back. Down must lead to the next row,
    // so a mistake can be given only for a row that has another below it.
    vcl::MessageBoxService::Instance().Reset();
    const std::string before = grid->Cells(3, row);
    TypeCellThenDown(grid, 3, row, mistake->second);
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    EXPECT_EQ(1u, boxes.size()) << "the cell's hint once: " << Boxes();
    if (!boxes.empty()) {
      EXPECT_NE(std::string::npos, boxes[0].text.find("Nem olvasható érték: " + mistake->second + "."))
          << boxes[0].text;
    }
    EXPECT_EQ(before, grid->Cells(3, row)) << "back to what it held";
    EXPECT_EQ(row + 1, grid->Row()) << "the clerk is in the row he went to";
  }
  if (issue.typeGrid) issue.typeGrid(grid);
  for (int row = 1; !issue.typeGrid && row < grid->RowCount(); ++row) {
    const auto typed = issue.grid.find(grid->Cells(0, row));
    if (typed == issue.grid.end()) continue;
    // Entry 0 goes to grid column 1, because column 0 holds the row's name: {"750-850", "", "800"}
    // fills columns 1 and 3 and leaves column 2 alone.
    for (size_t col = 0; col < typed->second.size(); ++col)
      if (!typed->second[col].empty()) TypeCell(grid, static_cast<int>(col) + 1, row, typed->second[col]);
  }
  QTest::mouseClick(page->meKMOraallas, Qt::LeftButton);
  Settle(50);
  // Information windows met while filling the page are collected now, because SaveAndPrint empties
  // the catcher's list before it presses the save.
  for (const auto& info : catcher.infos) out.infos += info.caption + ": " + info.heading + ": " + info.text + "\n";
  catcher.infos.clear();
  out.validity = vcl::FromQt(page->laErv->text());
  out.plaque = page->cbPlakettSzin->Text();
  // The values typed in show as typed, without the fields' mask blanks.
  for (QLineEdit* field : page->findChildren<QLineEdit*>())
    if (!field->hasFocus()) {
      // The field that has the focus is left out, since a mask may show its blanks while it is
      // being edited.
      EXPECT_EQ(-1, field->text().indexOf(u'_')) << field->objectName().toStdString();
    }
  Look(page, "issuing " + issue.plate + " " + issue.qualification);
  const std::string typed = out.infos;
  SaveAndPrint(page, issue.plate, catcher, Map(),
               typed + GridText(grid) + page->meMunkalapszam->Text() + " / " + page->meKMOraallas->Text() + " / " +
                   out.sheet + " / " + page->ebUgyintezo->Text() + " / " + page->ebFelulvizsgalatVegzo->Text() + " / " +
                   out.plaque,
               out, beforeSave);
  out.infos = typed + out.infos;
  Look(page, "issued " + issue.plate + " " + issue.qualification);
  ExpectWhole(out.printouts, "issuing " + issue.plate);
  return out;
}

}  // namespace walk
