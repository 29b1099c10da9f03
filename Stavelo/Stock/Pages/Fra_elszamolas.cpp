// The settlement page's controls and the fill of its log list: the unsettled logs with
// certificates, under filter 1 only those whose certificates have no sheet on hand in store 4.
#include "Fra_elszamolas.h"

#include <cstring>
#include <vector>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "Dm_elszamolas.h"
#include "FieldText.h"
#include "Raktardatamodule.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/Text.h"

TfraElszamolas* fraElszamolas = nullptr;

namespace {

using fieldtext::Text;

}  // namespace

TfraElszamolas::TfraElszamolas(QWidget* owner, TdmShared* shared, TdmElszamolas* module)
    : QWidget(owner), shared_(shared), dm_(module) {
  setObjectName("fraElszamolas");
  if (fraElszamolas == nullptr) fraElszamolas = this;
  BuildControls();
  vcl::SetHelpKeyword(this, "html\\elszamolas.htm");
  vcl::SetHelpContext(this, 2200);
  if (dm_ != nullptr) dm_->SetFrame(this);
}

TfraElszamolas::~TfraElszamolas() {
  if (fraElszamolas == this) fraElszamolas = nullptr;
}

void TfraElszamolas::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  tbMain = new QWidget(this);
  tbMain->setObjectName("tbMain");
  auto* bar = new QHBoxLayout(tbMain);
  bar->setContentsMargins(0, 0, 0, 0);
  const auto button = [this, bar](const char* name, vcl::TAction* action) {
    auto* b = new QToolButton(tbMain);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setDefaultAction(action);
    action->AddClient(b);
    bar->addWidget(b);
    return b;
  };
  tbCancel = button("tbCancel", dm_->aCancel);
  tbSelectAll = button("tbSelectAll", dm_->aSelectAll);
  tbDeselectAll = button("tbDeselectAll", dm_->aDeselectAll);
  bar->addSpacing(8);
  tbElszamolas = button("tbElszamolas", dm_->aElszamolas);
  bar->addSpacing(8);
  tbn_Vegelsz = button("tbn_Vegelsz", dm_->aVegelsz);
  bar->addStretch();
  layout->addWidget(tbMain);

  auto* filterRow = new QHBoxLayout();
  lblFilter = new QLabel(vcl::ToQt("Szűrés:"), this);
  lblFilter->setObjectName("lblFilter");
  cbFilter = new vcl::TComboBox(this, "cbFilter");
  cbFilter->SetStyle(vcl::csDropDownList);
  QFont font("MS Sans Serif");
  font.setPixelSize(16);
  cbFilter->setFont(font);
  filterRow->addWidget(lblFilter);
  filterRow->addWidget(cbFilter, 1);
  layout->addLayout(filterRow);
  lvNaploList = new vcl::TListView(this, "lvNaploList");
  lvNaploList->AddColumn("Naplószám", 200);
  lvNaploList->SetMultiSelect(false);
  layout->addWidget(lvNaploList, 1);
  cbFilter->OnChange = [this] { cbFilterChange(); };
}

void TfraElszamolas::Refresh() {
  cbFilter->ClearItems();
  cbFilter->AddItem(kFilterAll);
  cbFilter->AddItem(kFilterUsed);
  lvNaploList->ClearItems();
  cbFilter->SetItemIndex(1);
  cbFilterChange();
  SelectAll();
}

void TfraElszamolas::SelectAll() { lvNaploList->SelectAll(); }
void TfraElszamolas::DeselectAll() { lvNaploList->ClearSelection(); }

void TfraElszamolas::cbFilterChange() {
  using Naplo = TdmRaktar::Naplo;
  using Tanusitvany = TdmRaktar::Tanusitvany;
  lvNaploList->ClearItems();
  DbHandler* db = shared_ != nullptr ? shared_->GetDbHandler() : nullptr;
  if (db == nullptr) return;
  const DbHandler::ReadSnapshot snapshot(*db);
  const bool usedOnly = cbFilter->ItemIndex() == 1;
  Naplo key{};
  std::memcpy(key.NAA_ID, ids::noxknaplo::NAPLO::kOpen, sizeof ids::noxknaplo::NAPLO::kOpen);
  std::vector<Naplo> logs;
  int rc = db->FindList(TdmRaktar::kNaplo, key, logs, Naplo::kRecNo, Naplo::Fld::NAA_ID);
  std::vector<std::string> kept;
  for (const Naplo& log : logs) {
    Tanusitvany certificateKey{};
    std::memcpy(certificateKey.NAP_ID, log.NAP_ID, sizeof certificateKey.NAP_ID);
    std::vector<Tanusitvany> certificates;
    rc = db->FindList(TdmRaktar::kNaplo, certificateKey, certificates, Tanusitvany::kRecNo, Tanusitvany::Fld::NAP_ID);
    if (certificates.empty()) continue;
    bool drop = false;
    if (usedOnly) {
      std::string inForce;
      for (const Tanusitvany& certificate : certificates) {
        std::string store;
        rc = dm_->FirstSheetStore(Text(certificate.TAN_ID), store);
        if (!store.empty()) inForce = store;
        if (inForce == ids::noxkrakt::RAKTAR::kIssuable) {
          drop = true;
          break;
        }
      }
    }
    if (!drop) kept.push_back(Text(log.NAP_SZAM));
  }
  lastCode_ = rc;
  if (rc != 0 && rc != 10002) return;
  for (const std::string& number : kept) lvNaploList->AddItem(number);
}
