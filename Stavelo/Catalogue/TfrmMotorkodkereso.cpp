// The engine-code search: loads the make names once, then searches both model tables with a
// lower bound on the engine-code key on every change of the text.
#include "TfrmMotorkodkereso.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "KdbControls_p.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "TdmKdb.h"
#include "TdmKdb_p.h"
#include "Registry/KdbServices.h"
#include "Vcl/Application.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

// Lists models by engine code while the user types. The first show runs FormShow, which opens the
// tables on the dialog's own map and fills CompanyNames; FillGrid needs both. Each text change
// empties the grid and, if text is left, searches the station's and the factory's models and
// merges them into one sorted list. ModelIds runs parallel to the grid rows, and
// GetSelectedModelId uses it to turn the selected row into an id.
TfrmMotorkodkereso* frmMotorkodkereso = nullptr;

namespace {

constexpr const char* kUnit = "Stavelo/frm_Motorkodkereso";

// The order must match the texts array in FillGrid, which fills the columns by the same index.
const char* const kHeaders[8] = {"Motorkód",          "Gyártmány",       "Kivitel",      "Hengerűrtartalom (cm3)",
                                 "Teljesítmény (kW)", "Gyártás kezdete", "Gyártás vége", "Modellév"};

using kdb::Str;

}  // namespace

// map_ is declared before the tables, so it is destroyed after them. The tables made here are only
// placeholders until FormShow assigns the real ones.
TfrmMotorkodkereso::TfrmMotorkodkereso(TdmKdb* owner, QWidget* parent)
    : QDialog(parent),
      owner_(owner),
      map_(std::make_unique<DbDescMap>()),
      company_(std::make_unique<RdmTable>()),
      model_(std::make_unique<RdmTable>()),
      sCompany_(std::make_unique<RdmTable>()),
      sModel_(std::make_unique<RdmTable>()) {
  kdb::DialogWindow(this, "frmMotorkodkereso", "Motorkód szerinti keresés", true);
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  top->addWidget(new QLabel(vcl::ToQt("Motorkód:"), this));
  eMotorkod = kdb::Edit(this, "eMotorkod", 20, true);
  top->addWidget(eMotorkod, 1);
  outer->addLayout(top);
  sgModel = new vcl::TStringGrid(this, "sgModel");
  sgModel->SetDefaultColWidth(100);
  sgModel->SetDefaultRowHeight(17);
  sgModel->SetFixedCols(0);
  sgModel->SetFixedRows(1);
  sgModel->SetRowCount(2);
  sgModel->SetOptions(vcl::goFixedVertLine | vcl::goFixedHorzLine | vcl::goVertLine | vcl::goHorzLine |
                      vcl::goColSizing | vcl::goRowSelect);
  outer->addWidget(sgModel, 1);
  outer->addLayout(kdb::OkCancel(this, "Rendben", "Mégse", bOk, bCancel));
  eMotorkod->OnChange = [this] { eMotorkodChange(eMotorkod); };
  sgModel->OnDblClick = [this] { sgModelDblClick(sgModel); };
}

TfrmMotorkodkereso::~TfrmMotorkodkereso() {
  if (frmMotorkodkereso == this) frmMotorkodkereso = nullptr;
}

void TfrmMotorkodkereso::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After a good read the makes are kept for the dialog's lifetime, so showing it again does not
  // reload them.
  if (shown_) return;
  shown_ = true;
  // A search that could not read the catalogue is not left open on an empty grid; the next
  // opening reads it again.
  unread_ = !FormShow(this);
  if (unread_) {
    shown_ = false;
    // The show event comes before exec() enters its event loop, so a direct reject() would have no
    // loop to end; the timer delays it until the loop runs.
    QTimer::singleShot(0, this, &QDialog::reject);
  }
}

bool TfrmMotorkodkereso::FormShow(QObject*) {
  try {
    CompanyNames.clear();
    if (owner_ != nullptr && owner_->Shared() != nullptr)
      map_->SetConnection(owner_->Shared()->KdbSharedMap().GetConnection());
    // A second attempt after a failed read may find the tablespace already open in map_.
    if (!map_->HasTablespace("kdb")) map_->OpenTablespace("kdb", TdmKdb::kKdb);
    kdb_ = map_->GetDescriptor("kdb");
    if (kdb_ == nullptr) throw QelExceptBase("A kdb adatbázis nem nyitható meg.");
    const DbDescMap::ReadSnapshot snapshot(kdb_);
    *company_ = RdmTable(*kdb_, "company");
    *model_ = RdmTable(*kdb_, "model");
    *sCompany_ = RdmTable(*kdb_, "s_company");
    *sModel_ = RdmTable(*kdb_, "s_model");
    company_->SetIndex("co_id");
    sCompany_->SetIndex("co_id");
    // emplace keeps the first name stored for an id, so when both tables hold the same co_id the
    // factory's name wins.
    for (RdmTable* table : {company_.get(), sCompany_.get()}) {
      if (!table->Select("")) continue;
      while (table->Fetch()) CompanyNames.emplace(Str(*table, "co_id"), Str(*table, "co_name"));
    }
    sgModel->SetColCount(8);
    for (int c = 0; c < 8; ++c) sgModel->SetCells(c, 0, kHeaders[c]);
    return true;
  } catch (const QelExceptBase& e) {
    if (!vcl::ReportedAsLost(e))
      vcl::ShowMessage(kdb::ErrorText(kUnit, "TfrmMotorkodkereso::FormShow", e.what(), e.GetCode()));
    return false;
  }
}

void TfrmMotorkodkereso::eMotorkodChange(QObject*) {
  // Clearing first also covers a text deleted to nothing: the old rows go and OK is disabled
  // without a search.
  ClearGrid();
  if (!eMotorkod->Text().empty()) FillGrid();
}

void TfrmMotorkodkereso::ClearGrid() {
  // The rows dropped take their texts along; only the row left is emptied.
  sgModel->SetRowCount(2);
  for (int c = 0; c < sgModel->ColCount(); ++c) sgModel->SetCells(c, 1, "");
  bOk->setEnabled(false);
}

// There is a lower bound but no upper one: for "BK" the list starts at codes such as "BKC" and
// runs on through "C20" to the last code.
void TfrmMotorkodkereso::FillGrid() {
  const DbDescMap::ReadSnapshot snapshot(kdb_);
  try {
    ModelIds.clear();
    const std::string text = eMotorkod->Text();
    (*model_)["mo_enginecode"] = text;
    (*sModel_)["mo_enginecode"] = text;
    // Equal codes keep the order they were added in: the station's rows first.
    std::multimap<std::string, ResultRow> results;
    bool found = false;
    // The station's table has to come first, because the multimap keeps equal keys in insertion
    // order.
    for (RdmTable* table : {sModel_.get(), model_.get()}) {
      if (!table->SelectGe("mo_enginecode")) continue;
      while (table->Fetch()) {
        const auto make = CompanyNames.find(Str(*table, "mo_co_id"));
        // A model whose make is in neither make table is left out; the others still list.
        if (make == CompanyNames.end()) continue;
        found = true;
        ResultRow row{Str(*table, "mo_id"),         Str(*table, "mo_enginecode"),       make->second,
                      Str(*table, "mo_name2"),      Str(*table, "mo_hengerurtartalom"), Str(*table, "mo_teljesitmeny"),
                      Str(*table, "mo_gyart_kezd"), Str(*table, "mo_gyart_vege"),       Str(*table, "mo_modellev")};
        // The pair builds its key before its value, so engineCode is copied before row is moved
        // from.
        results.emplace(row.engineCode, std::move(row));
      }
    }
    // One heading row plus the results: 3 models give 4 rows. With no result the count stays 2,
    // leaving the blank row made by ClearGrid.
    sgModel->SetRowCount(results.empty() ? 2 : static_cast<int>(results.size()) + 1);
    ModelIds.reserve(results.size());
    int r = 1;
    for (const auto& [code, row] : results) {
      ModelIds.push_back(row.id);
      const std::string* texts[8] = {&row.engineCode, &row.make,  &row.name2, &row.volume,
                                     &row.power,      &row.start, &row.end,   &row.modelYear};
      for (int c = 0; c < 8; ++c) sgModel->SetCells(c, r, *texts[c]);
      ++r;
    }
    bOk->setEnabled(found);
  } catch (const QelExceptBase& e) {
    // The failure may come with the grid partly filled; emptying it also disables OK.
    ClearGrid();
    if (!vcl::ReportedAsLost(e))
      vcl::ShowMessage(kdb::ErrorText(kUnit, "TfrmMotorkodkereso::FillGrid", e.what(), e.GetCode()));
  }
}

void TfrmMotorkodkereso::sgModelDblClick(QObject*) {
  // A blank row 1 means nothing is listed, so the double-click must not accept.
  if (!sgModel->Cells(0, 1).empty()) done(QDialog::Accepted);
}

std::string TfrmMotorkodkereso::GetSelectedModelId() const {
  const int row = sgModel->Selection().Top;
  // ClearGrid leaves ModelIds alone, so ids of the previous search can still be there; the blank
  // code cell is what rejects them. Listed codes are never blank, since they sort at or after a
  // non-empty text.
  if (sgModel->Cells(0, row).empty() || row < 1 || row > static_cast<int>(ModelIds.size())) return {};
  // Row 0 is the heading, so grid row 3 belongs to ModelIds[2].
  return ModelIds[static_cast<size_t>(row - 1)];
}
