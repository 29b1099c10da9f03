// The proof-sheet issue frame's controls, its two layout routines and the handlers of its issue
// fields; everything it does goes through its data module.
#include "Frm_iglapkiadas.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "DbIds/FixedIds.h"
#include "Dm_iglapkiadas.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/RichView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "WinControls/RegistryToolBar.h"

namespace {

// Background of the combo boxes, the preview and the work sheet number while it can be edited.
const QColor kIglapMoneyGreen(0xC0, 0xDC, 0xC0);

// Changes only the Base role on a copy of the widget's palette, so its other colours stay as they
// were.
void Colour(QWidget* w, const QColor& colour) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Base, colour);
  w->setPalette(palette);
}

QelCustomMaskEdit* MaskEdit(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = new QelCustomMaskEdit(parent, name);
  edit->SetEditMask(mask);
  edit->SetMaxLength(maxLength);
  edit->QelErrorText = "A megadott adat nem megfelelő!";
  return edit;
}

vcl::TComboBox* Combo(QWidget* parent, const char* name) {
  auto* box = new vcl::TComboBox(parent, name);
  box->SetStyle(vcl::csDropDownList);
  box->setFixedWidth(145);
  Colour(box, kIglapMoneyGreen);
  return box;
}

QLabel* IglapLabel(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(vcl::ToQt(caption), parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

// The data module must exist before BuildControls, which reads the tool bar's actions and the
// search menu from it through the global pointer.
TfrmIglapKiadas::TfrmIglapKiadas(QWidget* owner) : QWidget(owner) {
  setObjectName("frmIglapKiadas");
  dmIglapKiadas = new TdmIglapKiadas(this);
  BuildControls();
}

// The global is nulled before the delete, so code reached during the module's destruction finds no
// module instead of a half-destroyed one. The child controls still exist at this point, because
// QWidget deletes them only after this body has run.
TfrmIglapKiadas::~TfrmIglapKiadas() {
  TdmIglapKiadas* dm = dmIglapKiadas;
  dmIglapKiadas = nullptr;
  delete dm;
}

// Builds the frame from top to bottom: tool bar, red information text, then Panel1, which takes
// the remaining height. The change handlers are attached at the very end, so the initial settings
// made here do not reach the data module as if the clerk had entered them.
void TfrmIglapKiadas::BuildControls() {
  TdmIglapKiadas* dm = dmIglapKiadas;
  resize(850, 653);
  setMinimumSize(700, 610);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);

  // A row of flat buttons: a tool bar that never folds a button away.
  const wincontrols::RegistryBar bar = wincontrols::BuildRegistryBar(this, 1);
  ToolBar1 = bar.bar;
  ToolBar1->setFixedHeight(29);
  QHBoxLayout* tools = bar.rows[0];
  tools->setSpacing(0);
  ToolButton3 = wincontrols::AddRegistryButton(bar, 0, dm->aCancel, 0, "ToolButton3");
  tbSearch = wincontrols::AddRegistryButton(bar, 0, dm->aJarmuKeres, 0, "tbSearch");
  // A click on the button runs aJarmuKeres, while its arrow opens the menu with the two searches.
  tbSearch->setPopupMode(QToolButton::MenuButtonPopup);
  tbSearch->setMenu(dm->mnTool);
  wincontrols::AddGap(bar, 0, 8);
  tbSavePrint = wincontrols::AddRegistryButton(bar, 0, dm->aSaveTan, 0, "tbSavePrint");
  tbPrePrint = wincontrols::AddRegistryButton(bar, 0, dm->aPrePrint, 0, "tbPrePrint");
  ToolButton2 = wincontrols::AddRegistryButton(bar, 0, dm->aCsakMeres, 0, "ToolButton2");
  tools->addStretch();
  main->addWidget(ToolBar1);

  pKorveltInfo = new QWidget(this);
  pKorveltInfo->setObjectName("pKorveltInfo");
  pKorveltInfo->setFixedHeight(68);
  auto* info = new QVBoxLayout(pKorveltInfo);
  info->setContentsMargins(0, 0, 0, 0);
  RichEdit1 = new QPlainTextEdit(pKorveltInfo);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  QFont bold = RichEdit1->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  RichEdit1->setFont(bold);
  RichEdit1->setStyleSheet("color: red;");
  info->addWidget(RichEdit1);
  main->addWidget(pKorveltInfo);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* panel = new QVBoxLayout(Panel1);
  main->addWidget(Panel1, 1);

  GroupBox2 = new QGroupBox(vcl::ToQt("Járműadatok"), Panel1);
  GroupBox2->setObjectName("GroupBox2");
  GroupBox2->setFixedHeight(83);
  auto* vehicle = new QGridLayout(GroupBox2);
  Label2 = IglapLabel(GroupBox2, "Label2", "Rendszám:");
  meRendszam = MaskEdit(GroupBox2, "meRendszam", "aaaaaaa;1;_", 7);
  meRendszam->SetCharCase(vcl::ecUpperCase);
  meRendszam->SetReadOnly(true);
  meRendszam->setFixedWidth(150);
  Label5 = IglapLabel(GroupBox2, "Label5", "Alvázszám:");
  eAlvazszam = new vcl::TEdit(GroupBox2, "eAlvazszam");
  eAlvazszam->SetCharCase(vcl::ecUpperCase);
  eAlvazszam->SetMaxLength(30);
  eAlvazszam->SetReadOnly(true);
  // The vehicle's two fields are read-only and take the window's colour, so they do not look like
  // fields to fill in.
  for (QWidget* w : std::initializer_list<QWidget*>{meRendszam, eAlvazszam})
    Colour(w, palette().color(QPalette::Window));
  vehicle->addWidget(Label2, 0, 0);
  vehicle->addWidget(meRendszam, 0, 1, Qt::AlignLeft);
  vehicle->addWidget(Label5, 1, 0);
  vehicle->addWidget(eAlvazszam, 1, 1);
  vehicle->setColumnStretch(1, 1);
  panel->addWidget(GroupBox2);

  GroupBox1 = new QGroupBox(vcl::ToQt("Munkalap- és igazolólapszám"), Panel1);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setFixedHeight(210);
  auto* issue = new QHBoxLayout(GroupBox1);
  lvMeresek = new vcl::TListView(GroupBox1, "lvMeresek");
  lvMeresek->AddColumn("Lezárás dátuma és ideje", 200);
  lvMeresek->AddColumn("Minősítés", 150);
  lvMeresek->SetFixedColumnWidth(0, 200);
  lvMeresek->SetFixedColumnWidth(1, 150);
  lvMeresek->OnCompare = &TfrmIglapKiadas::lvMeresekCompare;
  // A change of row raises the event for the row left and the row chosen; the choice loads once.
  lvMeresek->OnSelectItem = [this](int, bool selected) {
    // A deselection that leaves no row chosen must pass as well, as this is how the handler gets
    // to clear SelectedMeresId. Moving from row 2 to row 5 loads only once, on the selection of
    // row 5.
    if (selected || lvMeresek->ItemIndex() < 0) lvMeresekSelectItem();
  };
  issue->addWidget(lvMeresek, 1);

  auto* column = new QWidget(GroupBox1);
  auto* fields = new QGridLayout(column);
  cbCsakMeres = new QCheckBox(vcl::ToQt("Csak mérés"), column);
  cbCsakMeres->setObjectName("cbCsakMeres");
  cbCsakMeres->setLayoutDirection(Qt::RightToLeft);
  cbCsakMeres->setVisible(false);
  Label3 = IglapLabel(column, "Label3", "Munkalap száma");
  eMunkalap = MaskEdit(column, "eMunkalap", "99999999;1;_", 8);
  eMunkalap->setFixedWidth(144);
  lNaploSzam = IglapLabel(column, "lNaploSzam", "Vizsgálati napló");
  cbNaploSzam = Combo(column, "cbNaploSzam");
  lIglapSzam = IglapLabel(column, "lIglapSzam", "Igazolólap száma");
  cbIglapSzam = Combo(column, "cbIglapSzam");
  lPlakettSzin = IglapLabel(column, "lPlakettSzin", "Plakett színe");
  cbPlakettSzin = Combo(column, "cbPlakettSzin");
  // The plaque colour is only displayed: the box is disabled and has no change handler below.
  cbPlakettSzin->setEnabled(false);
  Label4 = IglapLabel(column, "Label4", "Ügyintéző");
  cbUgyintezo = Combo(column, "cbUgyintezo");
  Label6 = IglapLabel(column, "Label6", "Lejárt iglap. száma");
  // The length of 12 covers the whole mask with its hyphens: 1 letter, 2 digits, 7 digits and 2
  // hyphens. Upper case matters here, since meLejartIglapChange compares the first letter with 'B'
  // and 'D' only.
  meLejartIglap = MaskEdit(column, "meLejartIglap", "L-99-9999999;0;_", 12);
  meLejartIglap->SetCharCase(vcl::ecUpperCase);
  meLejartIglap->setFixedWidth(145);
  cbLambdaNeeded = new QCheckBox(vcl::ToQt("Lambda számítás"), column);
  cbLambdaNeeded->setObjectName("cbLambdaNeeded");
  cbLambdaNeeded->setLayoutDirection(Qt::RightToLeft);
  cbLambdaNeeded->setVisible(false);
  fields->addWidget(cbCsakMeres, 0, 0, 1, 2);
  const std::pair<QWidget*, QWidget*> pairs[] = {{Label3, eMunkalap},       {lNaploSzam, cbNaploSzam},
                                                 {lIglapSzam, cbIglapSzam}, {lPlakettSzin, cbPlakettSzin},
                                                 {Label4, cbUgyintezo},     {Label6, meLejartIglap}};
  // Row 0 holds cbCsakMeres, so the six pairs take rows 1 to 6, the lambda box row 7, and the
  // empty row 8 stretches to push the fields upwards.
  int row = 1;
  for (const auto& [label, box] : pairs) {
    fields->addWidget(label, row, 0);
    fields->addWidget(box, row++, 1);
  }
  fields->addWidget(cbLambdaNeeded, row++, 0, 1, 2);
  fields->setRowStretch(row, 1);
  issue->addWidget(column);
  panel->addWidget(GroupBox1);

  // The preview as read-only text until the rich view of the certificate exists.
  rvIglapPreview = new vcl::TRichView(Panel1, "rvIglapPreview");
  Colour(rvIglapPreview, kIglapMoneyGreen);
  panel->addWidget(rvIglapPreview, 1);

  eMunkalap->OnChange = [this] { eMunkalapChange(); };
  meLejartIglap->OnChange = [this] { meLejartIglapChange(); };
  cbNaploSzam->OnChange = [this] { cbNaploSzamChange(); };
  cbIglapSzam->OnChange = [this] { cbIglapSzamSelect(); };
  cbUgyintezo->OnChange = [this] { cbUgyintezoSelect(); };
  // Connected to clicked rather than toggled, so a setChecked from code does not run the handler.
  QObject::connect(cbCsakMeres, &QCheckBox::clicked, this, [this] { cbCsakMeresClick(); });
}

// Read-only state and colour change together, so a locked work sheet number looks like the other
// read-only fields.
void TfrmIglapKiadas::SetMunkalapEditable(bool editable) {
  eMunkalap->SetReadOnly(!editable);
  Colour(eMunkalap, editable ? kIglapMoneyGreen : palette().color(QPalette::Window));
}

// Empties the preview and the issue fields, and passes each emptied value to the data module
// itself, because the controls' own handlers are silenced or not relied on. Controls and module
// must stay in step here: a value cleared on one side only would show one thing and issue another.
void TfrmIglapKiadas::ResetIssueFields() {
  TdmIglapKiadas* dm = dmIglapKiadas;
  rvIglapPreview->Clear();
  rvIglapPreview->Format();
  dm->ClearPreview();
  // A work sheet number that is read-only, or shown while the vehicle search is hidden, survives
  // the reset.
  if (!eMunkalap->ReadOnly() && dm->aJarmuKeres->Visible()) {
    // While filling_ is set, the change handlers return at once, so a text set by code is not
    // taken for typing.
    filling_ = true;
    eMunkalap->SetText("");
    filling_ = false;
    dm->SetMunkalapSzam("");
  }
  cbNaploSzam->ClearItems();
  dm->SetNaploSzam("");
  cbIglapSzam->ClearItems();
  cbPlakettSzin->ClearItems();
  cbUgyintezo->ClearItems();
  dm->SelectUgyintezo(-1);
  filling_ = true;
  meLejartIglap->SetText("");
  filling_ = false;
  dm->SetLejartIglap("");
  // Ends in measurement-only mode, with the log, sheet and plaque fields hidden until a later call
  // shows them.
  ShowSheetFields(true, true);
}

// Shows or hides the log, sheet and plaque fields and empties the log and sheet choices in either
// case. CsakMeresParam overrides the argument: with it on, the fields stay hidden even when
// measurementOnly is false.
void TfrmIglapKiadas::ShowSheetFields(bool measurementOnly, bool reloadClerks) {
  TdmIglapKiadas* dm = dmIglapKiadas;
  const bool visible = !measurementOnly && !dm->CsakMeresParam;
  for (QWidget* w :
       std::initializer_list<QWidget*>{cbNaploSzam, lNaploSzam, cbIglapSzam, lIglapSzam, cbPlakettSzin, lPlakettSzin})
    w->setVisible(visible);
  cbNaploSzam->ClearItems();
  dm->SetNaploSzam("");
  cbIglapSzam->ClearItems();
  // Comes after the clearing, so nothing the module fills in for the new mode is wiped. Without a
  // chosen measurement the module's mode is left as it is.
  if (lvMeresek->ItemIndex() >= 0) dm->SetCsakMeres(measurementOnly, reloadClerks);
}

void TfrmIglapKiadas::eMunkalapChange() {
  if (filling_) return;
  dmIglapKiadas->SetMunkalapSzam(eMunkalap->Text());
}

void TfrmIglapKiadas::cbNaploSzamChange() {
  TdmIglapKiadas* dm = dmIglapKiadas;
  if (cbNaploSzam->ItemIndex() >= 0) {
    const std::string text = cbNaploSzam->Text();
    // The sheets offered depend on the log, so a new log refills their list before its number goes
    // to the module.
    dm->FillIglapCombo(text);
    dm->SetNaploSzam(text);
  }
  dm->RefreshActions();
}

void TfrmIglapKiadas::cbIglapSzamSelect() {
  TdmIglapKiadas* dm = dmIglapKiadas;
  if (cbIglapSzam->ItemIndex() >= 0) dm->SelectIglap(cbIglapSzam->Text());
  dm->RefreshActions();
}

void TfrmIglapKiadas::cbUgyintezoSelect() {
  TdmIglapKiadas* dm = dmIglapKiadas;
  // The clerk is passed by list index, unlike the log and the sheet, which are passed by their
  // text; the index must therefore match the keys of the module's clerk rows.
  if (cbUgyintezo->ItemIndex() >= 0) dm->SelectUgyintezo(cbUgyintezo->ItemIndex());
  dm->RefreshActions();
}

void TfrmIglapKiadas::cbCsakMeresClick() {
  // A failed overall result, or no chosen measurement, leaves only the measurement to issue.
  // Otherwise the sheet fields appear, unless CsakMeresParam keeps them hidden.
  const bool failed = dmIglapKiadas->GetOsszesenEredmeny() == ids::noxkmuszer::VEGEREDMENY::kFailed;
  ShowSheetFields(failed || lvMeresek->ItemIndex() < 0, true);
}

// Checks the first letter of the expired sheet's number on every change and hands the text to the
// module. "B" or "D" passes; a "C" brings the message, empties the field and gives the module an
// empty number. An empty field is accepted without a message.
void TfrmIglapKiadas::meLejartIglapChange() {
  if (filling_) return;
  TdmIglapKiadas* dm = dmIglapKiadas;
  std::string typed = meLejartIglap->Text();
  // A text a key was refused in is not what the clerk typed: leaving the field refuses it whole.
  if (!typed.empty() && !meLejartIglap->KeyRefused()) {
    std::string edit = meLejartIglap->EditText();
    const size_t first = edit.find_first_not_of(' ');
    // A text of blanks alone yields '\0' and is refused like a wrong letter.
    const char letter = first == std::string::npos ? '\0' : edit[first];
    if (letter != 'B' && letter != 'D') {
      vcl::ShowMessage("Az igazolólapszámnak 'B' vagy 'D' betűvel kell kezdődnie!");
      // Without the guard, emptying the field would run this handler again from within itself.
      filling_ = true;
      meLejartIglap->SetText("");
      filling_ = false;
      typed.clear();
    }
  }
  dm->SetLejartIglap(typed);
  dm->RefreshActions();
}

// For "B" against "A" the result is -1, so "B" is listed first; equal captions give 0.
int TfrmIglapKiadas::lvMeresekCompare(const std::string& caption1, const std::string& caption2) {
  // The second caption against the first: the latest closing time comes first.
  return vcl::SortsBefore(caption2, caption1) ? -1 : (vcl::SortsBefore(caption1, caption2) ? 1 : 0);
}

// Loads the chosen measurement into the data module. SelectedMeresId is set before the load and
// cleared again when the module reports a failure, so it then names no measurement.
void TfrmIglapKiadas::lvMeresekSelectItem() {
  TdmIglapKiadas* dm = dmIglapKiadas;
  const int index = lvMeresek->ItemIndex();
  if (index < 0) {
    SelectedMeresId.clear();
    return;
  }
  // Override cursors are stacked in Qt, so each way out of the try block must restore exactly
  // once.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    bool isXbh = false;
    // The row is found by the item's stored data, not its position, because sorting can put an
    // item at another place than its row. The call also sets isXbh, which decides the loader
    // below, so it has to come first.
    SelectedMeresId = dm->GetMeresRowId(lvMeresek->ItemData(index), isXbh);
    std::string error;
    const bool loaded =
        isXbh ? dm->LoadXbh(std::atol(SelectedMeresId.c_str()), error) : dm->LoadMtt(SelectedMeresId, error);
    if (!loaded) {
      vcl::ShowMessage(error);
      // A measurement that did not load is not the chosen one.
      SelectedMeresId.clear();
      ResetIssueFields();
    }
    dm->RefreshActions();
    cbLambdaNeeded->setVisible(false);
    // No sheet stays chosen after a change of measurement, so the clerk has to pick one for the
    // new measurement.
    cbIglapSzam->SetItemIndex(-1);
    QApplication::restoreOverrideCursor();
  } catch (const QelExceptBase& e) {
    // Restored before the message box, so that the box does not open under the wait cursor.
    QApplication::restoreOverrideCursor();
    vcl::MessageBox(nullptr, e.what(), "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    vcl::MessageBox(nullptr, e.what(), "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (...) {
    // Catches whatever the other two handlers do not, since an exception must not leave an event
    // handler and pass through Qt's event loop.
    QApplication::restoreOverrideCursor();
    vcl::MessageBox(nullptr, "Ismeretlen hiba!", "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  }
}
