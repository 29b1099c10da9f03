// The first-registration page's controls in the groups of the page and the grid's mask, edit,
// select and exit handlers.
#include "fra_ElsoForg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "dm_ElsoForg.h"

TfraElsoForg* fraElsoForg = nullptr;

namespace {

constexpr char kEfInvalidEdit[] = "A megadott adat nem megfelelő!";
const QColor kEfMoneyGreen(192, 220, 192);

void EfGreen(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, kEfMoneyGreen);
  palette.setColor(QPalette::Button, kEfMoneyGreen);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QLabel* EfValue(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet("color: blue;");
  return label;
}

QelCustomMaskEdit* EfMasked(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = new QelCustomMaskEdit(parent, name);
  edit->SetEditMask(mask);
  edit->SetMaxLength(maxLength);
  edit->QelErrorText = kEfInvalidEdit;
  return edit;
}

vcl::TComboBox* EfCombo(QWidget* parent, const char* name, bool sorted) {
  auto* combo = new vcl::TComboBox(parent, name);
  combo->SetStyle(vcl::csDropDownList);
  combo->SetSorted(sorted);
  EfGreen(combo);
  return combo;
}

vcl::TEdit* EfReadOnly(QWidget* parent, const char* name) {
  auto* edit = new vcl::TEdit(parent, name);
  edit->SetReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);
  EfGreen(edit);
  return edit;
}

QLabel* EfCaption(QWidget* parent, const char* text) { return new QLabel(vcl::ToQt(text), parent); }

}  // namespace

TfraElsoForg::TfraElsoForg(QWidget* owner, TdmShared* shared) : QWidget(owner), shared_(shared) {
  setObjectName("fraElsoForg");
  if (fraElsoForg == nullptr) fraElsoForg = this;
  dm_ = new TdmElsoForg(this, shared);
  BuildControls();
  tbSep->hide();
}

TfraElsoForg::~TfraElsoForg() {
  delete dm_;
  dm_ = nullptr;
  if (fraElsoForg == this) fraElsoForg = nullptr;
}

void TfraElsoForg::BuildControls() {
  vcl::SetHelpContext(this, 1500);
  vcl::SetHelpKeyword(this, "html\\elso_forg.htm");
  TdmElsoForg* dm = dm_;
  auto* main = new QVBoxLayout(this);

  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setFocusPolicy(Qt::StrongFocus);
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(0, 0, 0, 0);
  auto tool = [this, bar](const char* name, vcl::TAction* action) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumWidth(123);
    vcl::LinkButton(b, action);
    bar->addWidget(b);
    return b;
  };
  auto separator = [this, bar](const char* name) {
    auto* s = new QWidget(ToolBar1);
    s->setObjectName(name);
    s->setFixedWidth(8);
    bar->addWidget(s);
    return s;
  };
  ToolButton4 = tool("ToolButton4", dm->aMegsem);
  tbSep = separator("tbSep");
  ToolButton1 = tool("ToolButton1", dm->aFindRsz);
  ToolButton2 = tool("ToolButton2", dm->aFindAlvsz);
  ToolButton5 = separator("ToolButton5");
  ToolButton3 = tool("ToolButton3", dm->aNyomtat);
  bar->addStretch();
  main->addWidget(ToolBar1);

  auto* GroupBox1 = new QGroupBox(vcl::ToQt("A felülvizsgáló hely és a tulajdonos vagy üzembentartó adatai"), this);
  GroupBox1->setObjectName("GroupBox1");
  auto* hely = new QGridLayout(GroupBox1);
  lFHNeve = EfValue(GroupBox1, "lFHNeve");
  lFHCime = EfValue(GroupBox1, "lFHCime");
  lTULNeve = EfValue(GroupBox1, "lTULNeve");
  lTULCime = EfValue(GroupBox1, "lTULCime");
  hely->addWidget(EfCaption(GroupBox1, "A felülvizsgáló hely neve:"), 0, 0);
  hely->addWidget(lFHNeve, 0, 1);
  hely->addWidget(EfCaption(GroupBox1, "Címe:"), 0, 2);
  hely->addWidget(lFHCime, 0, 3);
  hely->addWidget(EfCaption(GroupBox1, "Tulajdonos v. üzembentartó neve:"), 1, 0);
  hely->addWidget(lTULNeve, 1, 1);
  hely->addWidget(EfCaption(GroupBox1, "Címe:"), 1, 2);
  hely->addWidget(lTULCime, 1, 3);
  main->addWidget(GroupBox1);

  auto* middle = new QHBoxLayout();
  auto* GroupBox6 = new QGroupBox(vcl::ToQt("Munkalap és igazolólapszám"), this);
  GroupBox6->setObjectName("GroupBox6");
  auto* work = new QGridLayout(GroupBox6);
  meMunkalapszam = EfMasked(GroupBox6, "meMunkalapszam", "99999999;1;_", 8);
  EfGreen(meMunkalapszam);
  cbNaplo = EfCombo(GroupBox6, "cbNaplo", true);
  cbIgazololapSzam = EfCombo(GroupBox6, "cbIgazololapSzam", true);
  ebUgyintezo = EfReadOnly(GroupBox6, "ebUgyintezo");
  BitBtn1 = new QPushButton(GroupBox6);
  BitBtn1->setObjectName("BitBtn1");
  vcl::LinkButton(BitBtn1, dm->aUgyintKeres);
  work->addWidget(EfCaption(GroupBox6, "Munkalapszám:"), 0, 0);
  work->addWidget(meMunkalapszam, 0, 1);
  work->addWidget(EfCaption(GroupBox6, "Vizsgálati napló:"), 1, 0);
  work->addWidget(cbNaplo, 1, 1);
  work->addWidget(EfCaption(GroupBox6, "Igazolólap száma:"), 2, 0);
  work->addWidget(cbIgazololapSzam, 2, 1);
  work->addWidget(EfCaption(GroupBox6, "Ügyintéző:"), 3, 0);
  work->addWidget(ebUgyintezo, 3, 1);
  work->addWidget(BitBtn1, 3, 2);
  work->setRowStretch(4, 1);

  auto* GroupBox2 = new QGroupBox(vcl::ToQt("Gépkocsi azonosítása"), this);
  GroupBox2->setObjectName("GroupBox2");
  auto* ident = new QGridLayout(GroupBox2);
  lRendszam = EfValue(GroupBox2, "lRendszam");
  lGyartmany = EfValue(GroupBox2, "lGyartmany");
  lTipusKivitel = EfValue(GroupBox2, "lTipusKivitel");
  lAlvazszam = EfValue(GroupBox2, "lAlvazszam");
  lHajtoanyag = EfValue(GroupBox2, "lHajtoanyag");
  lTipusKodszam = EfValue(GroupBox2, "lTipusKodszam");
  lGyartmanyKodszam = EfValue(GroupBox2, "lGyartmanyKodszam");
  lMotorTipusJel = EfValue(GroupBox2, "lMotorTipusJel");
  lMotorKivitelKeverek = EfValue(GroupBox2, "lMotorKivitelKeverek");
  lGyartasiEv = EfValue(GroupBox2, "lGyartasiEv");
  meKMOraallas = EfMasked(GroupBox2, "meKMOraallas", "99999999;1;_", 8);
  EfGreen(meKMOraallas);
  meForgHelyEv = EfMasked(GroupBox2, "meForgHelyEv", "9999;1;_", 4);
  meForgHelyEv->SetReadOnly(true);
  meForgHelyEv->setFocusPolicy(Qt::ClickFocus);
  meForgHelyEv->setFrame(false);
  const struct {
    const char* text;
    QWidget* control;
  } identRows[] = {{"Rendszám:", lRendszam},
                   {"Gyártmány:", lGyartmany},
                   {"Típus és kivitel:", lTipusKivitel},
                   {"Alvázszám:", lAlvazszam},
                   {"Hajtóanyag:", lHajtoanyag},
                   {"Típus kódszám:", lTipusKodszam},
                   {"Gyártmány kódszám:", lGyartmanyKodszam},
                   {"Motortípus azonosító jel:", lMotorTipusJel},
                   {"Motor kivitel és keverékképzés:", lMotorKivitelKeverek},
                   {"Gyártási év:", lGyartasiEv},
                   {"KM-számláló állás:", meKMOraallas},
                   {"Első forgalomba helyezés éve:", meForgHelyEv}};
  int row = 0;
  for (const auto& r : identRows) {
    ident->addWidget(EfCaption(GroupBox2, r.text), row, 0);
    ident->addWidget(r.control, row++, 1);
  }

  auto* GroupBox3 = new QGroupBox(vcl::ToQt("Műszaki, környezetvédelmi és üzemeltetési adatok"), this);
  GroupBox3->setObjectName("GroupBox3");
  auto* tech = new QGridLayout(GroupBox3);
  lJarmufajta = EfValue(GroupBox3, "lJarmufajta");
  lKornyOsztaly = EfValue(GroupBox3, "lKornyOsztaly");
  lHasznalatModja = EfValue(GroupBox3, "lHasznalatModja");
  laKelt = EfValue(GroupBox3, "laKelt");
  laErv = EfValue(GroupBox3, "laErv");
  laKelt->setText("__.__.__");
  laErv->setText("__.__.__");
  const struct {
    const char* text;
    QWidget* control;
  } techRows[] = {{"Járműfajta:", lJarmufajta},
                  {"Környezetvédelmi osztály:", lKornyOsztaly},
                  {"Használat módja:", lHasznalatModja},
                  {"Kiállítás dátuma:", laKelt},
                  {"Érvényesség:", laErv}};
  row = 0;
  for (const auto& r : techRows) {
    tech->addWidget(EfCaption(GroupBox3, r.text), row, 0);
    tech->addWidget(r.control, row++, 1);
  }
  tech->setRowStretch(row, 1);

  auto* left = new QVBoxLayout();
  left->addWidget(GroupBox6);
  left->addWidget(GroupBox3, 1);
  middle->addLayout(left, 1);
  middle->addWidget(GroupBox2, 1);
  main->addLayout(middle);

  auto* GroupBox5 = new QGroupBox(vcl::ToQt("A felülvizsgálati technológiai adatok"), this);
  GroupBox5->setObjectName("GroupBox5");
  auto* techno = new QGridLayout(GroupBox5);
  auto* Panel1 = new QWidget(GroupBox5);
  Panel1->setObjectName("Panel1");
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  sgTechnikaiAdatok = new vcl::TStringGrid(Panel1, "sgTechnikaiAdatok");
  sgTechnikaiAdatok->SetOptions(sgTechnikaiAdatok->Options() | vcl::goEditing);
  sgTechnikaiAdatok->SetDefaultRowHeight(16);
  sgTechnikaiAdatok->SetColCount(1);
  sgTechnikaiAdatok->SetRowCount(2);
  panel->addWidget(sgTechnikaiAdatok);
  cbFelulvizsgalatMinositese = EfCombo(GroupBox5, "cbFelulvizsgalatMinositese", false);
  // The qualification is the table's first row; the clerk does not choose it.
  cbFelulvizsgalatMinositese->setEnabled(false);
  ebFelulvizsgalatVegzo = EfReadOnly(GroupBox5, "ebFelulvizsgalatVegzo");
  BitBtn2 = new QPushButton(GroupBox5);
  BitBtn2->setObjectName("BitBtn2");
  vcl::LinkButton(BitBtn2, dm->aTanadKeres);
  cbPlakettSzin = EfCombo(GroupBox5, "cbPlakettSzin", false);
  bibMent = new QPushButton(GroupBox5);
  bibMent->setObjectName("bibMent");
  vcl::LinkButton(bibMent, dm->aNyomtat);
  techno->addWidget(Panel1, 0, 0, 1, 4);
  techno->setRowStretch(0, 1);
  techno->addWidget(EfCaption(GroupBox5, "A felülvizsgálat minősítése:"), 1, 0);
  techno->addWidget(cbFelulvizsgalatMinositese, 1, 1);
  techno->addWidget(EfCaption(GroupBox5, "A felülvizsgálatot végezte:"), 2, 0);
  techno->addWidget(ebFelulvizsgalatVegzo, 2, 1);
  techno->addWidget(BitBtn2, 2, 2);
  techno->addWidget(EfCaption(GroupBox5, "A plakett színe:"), 3, 0);
  techno->addWidget(cbPlakettSzin, 3, 1);
  techno->addWidget(bibMent, 3, 3);
  main->addWidget(GroupBox5, 1);

  meMunkalapszam->OnChange = [this] { meMunkalapszamChange(); };
  meKMOraallas->OnChange = [this] { meKMOraallasChange(); };
  ebUgyintezo->OnChange = [this] { ebUgyintezoChange(); };
  ebFelulvizsgalatVegzo->OnChange = [this] { ebFelulvizsgalatVegzoChange(); };
  cbNaplo->OnChange = [this] { dm_->cbNaploChange(); };
  cbIgazololapSzam->OnChange = [this] { dm_->cbIgazololapSzamChange(); };
  cbPlakettSzin->OnChange = [this] { dm_->cbPlakettSzinChange(); };
  vcl::TStringGrid* grid = sgTechnikaiAdatok;
  grid->OnGetEditMask = [this](int col, int row, std::string& mask) { mask = sgTechnikaiAdatokGetEditMask(col, row); };
  grid->OnSetEditText = [this](int col, int row, const std::string& text) { sgTechnikaiAdatokSetEditText(col, row, text); };
  grid->OnSelectCell = [this](int col, int row, bool& can) {
    sgTechnikaiAdatokSelectCell(col, row);
    can = sgTechnikaiAdatok->RefusedHint().empty();
  };
  grid->SetTypesNumbersFreely(true);
  grid->OnExit = [this] { sgTechnikaiAdatokExit(); };
}

void TfraElsoForg::FrameEnter() { ToolBar1->setFocus(); }

void TfraElsoForg::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  FrameEnter();
}

void TfraElsoForg::meMunkalapszamChange() { dm_->UpdateSaveState(true); }

void TfraElsoForg::ebUgyintezoChange() { dm_->UpdateSaveState(true); }

void TfraElsoForg::meKMOraallasChange() { dm_->UpdateSaveState(true); }

void TfraElsoForg::ebFelulvizsgalatVegzoChange() { dm_->UpdateSaveState(true); }

std::string TfraElsoForg::sgTechnikaiAdatokGetEditMask(int col, int row) { return dm_->CellMask(col, row); }

void TfraElsoForg::sgTechnikaiAdatokSetEditText(int, int, const std::string&) { dm_->UpdateSaveState(true); }

void TfraElsoForg::NormalizeCurrentCell() {
  vcl::TStringGrid* grid = sgTechnikaiAdatok;
  if (grid->RowCount() < 3) return;
  const int row = grid->Row(), col = grid->Col();
  if (row < 1 || row > static_cast<int>(dm_->MeresTipusok.size())) return;
  const std::string id = dm_->MeresTipusok[static_cast<size_t>(row - 1)].MTIP_ID;
  grid->SetCells(col, row, NormalizeGridCell(*dm_->Context, *grid, id));
}

void TfraElsoForg::sgTechnikaiAdatokSelectCell(int, int) { NormalizeCurrentCell(); }

void TfraElsoForg::sgTechnikaiAdatokExit() { NormalizeCurrentCell(); }

certificate_page::VehicleLabels TfraElsoForg::VehicleLabels() const {
  return {lFHNeve,           lFHCime,        lTULNeve,             lTULCime,    lRendszam,
          lGyartmany,        lTipusKivitel,  lAlvazszam,           lHajtoanyag, lTipusKodszam,
          lGyartmanyKodszam, lMotorTipusJel, lMotorKivitelKeverek, lGyartasiEv, lJarmufajta,
          lKornyOsztaly,     lHasznalatModja, meForgHelyEv,        ebUgyintezo, ebFelulvizsgalatVegzo};
}
