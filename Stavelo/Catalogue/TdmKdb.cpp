// The catalogue module: opening "kdb", the tree of makes, the model and data grids, selecting a
// model, the station's identifiers and the picker's actions.
#include "TdmKdb.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <QTreeWidget>
#include <QWidget>

#include "DbHandler/DbHandler.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"
#include "TdmKdb_p.h"
#include "KdbControls_p.h"
#include "Registry/KdbServices.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/Clock.h"

// Opens the "kdb" tables and drives the tree of makes, the model grid and the data grid from them.
// Init assigns the tables and fills the tree; a chosen make leads to FillGrid, which lists its
// models and then calls FillDatas for the selected one. Factory tables and their S_ station twins
// are read in pairs, factory first. ModelIds runs in step with the model grid, so grid row r
// belongs to ModelIds[r - 1], row 0 being the header. Database errors are mostly shown through
// ShowError, but GetUniqueRecId returns a code instead.
TdmKdb* dmKdb = nullptr;

namespace kdb {

// The parts are separated by a bare carriage return, and the error code closes the text in
// brackets, as in "... (5).".
std::string ErrorText(const std::string& unit, const char* function, const char* text, int code) {
  return "Hiba történt!\rA " + unit + " modul " + function + " függvényében.\r" + text + " (" + std::to_string(code) +
         ").";
}

}  // namespace kdb

namespace {

struct Column {
  const char* header;
  int width;
  const char* field;
};

// The position in this table is the grid column: Init takes header and width by index, FillLine
// the field. The count of 14 is repeated in both loops, and SelectGridRow selects up to column 13,
// so a new column has to be added in all of them.
const Column kModelColumns[14] = {
    {"Tipus", 71, "mo_name1"},
    {"Kivitel", 89, "mo_name2"},
    {"Név4", 68, "mo_name3"},
    {"Speciális kiadás", 59, "mo_spec"},
    {"Motorkód", 56, "mo_enginecode"},
    {"Hengerek száma", 16, "mo_hengerszam"},
    {"Hengerűrtartalom", 30, "mo_hengerurtartalom"},
    {"Teljesítmény (kW)", 28, "mo_teljesitmeny"},
    {"Üzemanyagellátás", 112, "mo_uzellato_tipus"},
    {"Vezérlés", 38, "mo_gyujtas_tipus"},
    {"Modellév", 28, "mo_modellev"},
    {"Gyártás kezdete", 32, "mo_gyart_kezd"},
    {"Gyártás vége", 32, "mo_gyart_vege"},
    {"Oktánszám", 19, "mo_oktanszam"},
};

// No field names here, because FillDatas writes these three columns from AutoDataSt records and
// not from a table row.
const Column kDataColumns[3] = {{"Megnevezés", 200, nullptr}, {"Gyári", 100, nullptr}, {"Saját", 100, nullptr}};

constexpr int kNodeData = Qt::UserRole;

using kdb::Str;

// Only "O" counts as petrol. Callers treat all other values, an empty one included, as diesel.
bool IsPetrol(RdmTable& table) { return table["co_cat"] == std::string("O"); }

// A tree node that sorts by the station's collation: accented makes stand among their letter.
class CatalogueNode : public QTreeWidgetItem {
public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // The tree's sort calls this operator, so the collation applies without any sorting code of its
  // own.
  bool operator<(const QTreeWidgetItem& other) const override {
    return vcl::SortsBefore(vcl::FromQt(text(0)), vcl::FromQt(other.text(0)));
  }
};

// Building the node with its parent or tree inserts it at once and gives it to the tree, which
// deletes it. The letter goes through unsigned char so that the stored number is not negative;
// NodeCategory turns it back.
QTreeWidgetItem* AddNode(QTreeWidget* tree, QTreeWidgetItem* parent, const std::string& text, char data) {
  auto* node = parent != nullptr ? new CatalogueNode(parent) : new CatalogueNode(tree);
  node->setText(0, vcl::ToQt(text));
  node->setData(0, kNodeData, static_cast<int>(static_cast<unsigned char>(data)));
  return node;
}

}  // namespace

// The tables are created empty and stay the same objects; Init assigns the opened ones into them.
// kdb_ is what tells whether that has happened. Without shared services the actions merely go
// without images, but Init cannot open.
TdmKdb::TdmKdb(KdbServices* shared, QObject* owner)
    : QObject(owner),
      shared_(shared),
      map_(std::make_unique<DbDescMap>()),
      company_(std::make_unique<RdmTable>()),
      model_(std::make_unique<RdmTable>()),
      sCompany_(std::make_unique<RdmTable>()),
      sModel_(std::make_unique<RdmTable>()),
      kdbssys_(std::make_unique<RdmTable>()),
      datas_(std::make_unique<RdmTable>()),
      sDatas_(std::make_unique<RdmTable>()),
      nameling_(std::make_unique<RdmTable>()) {
  setObjectName("dmKdb");
  ActionList1 = new vcl::TActionList("ActionList1", this);
  if (shared_ != nullptr) ActionList1->SetImages(shared_->KdbToolbarImages());
  auto make = [this](const char* name, const char* caption, const char* hint, int image, bool visible) {
    auto* action = new vcl::TAction(ActionList1, name);
    action->SetCaption(caption);
    // As in the VCL, the part before the bar is the short hint and the part after it the long one.
    action->SetHint(hint);
    action->SetImageIndex(image);
    action->SetVisible(visible);
    return action;
  };
  aNewCompany = make("aNewCompany", "Új gyártmány", "Új gyártmány|Új gyártmány", 16, true);
  aNewModel = make("aNewModel", "Új kivitel", "Új kivitel|Új kivitel", 17, true);
  aExit = make("aExit", "Bezár", "Bezár (Esc)|Bezár (Esc)", 0, false);
  aOk = make("aOk", "Rendben", "Rendben (Enter)|Rendben (Enter)", 4, false);
  aMotorkodkereso =
      make("aMotorkodkereso", "Motorkód szerinti &keresés", "Motorkód szerinti keresés (Alt-K)", 15, true);
  aNewCompany->OnExecute = [this](vcl::TAction* a) { aNewCompanyExecute(a); };
  aNewCompany->OnUpdate = [this](vcl::TAction* a) { aNewCompanyUpdate(a); };
  aNewModel->OnExecute = [this](vcl::TAction* a) { aNewModelExecute(a); };
  aNewModel->OnUpdate = [this](vcl::TAction* a) { aNewModelUpdate(a); };
  aExit->OnExecute = [this](vcl::TAction* a) { aExitExecute(a); };
  aOk->OnExecute = [this](vcl::TAction* a) { aOkExecute(a); };
  aOk->OnUpdate = [this](vcl::TAction* a) { aOkUpdate(a); };
  aMotorkodkereso->OnExecute = [this](vcl::TAction* a) { aMotorkodkeresoExecute(a); };
  aMotorkodkereso->OnUpdate = [this](vcl::TAction* a) { aMotorkodkeresoUpdate(a); };
}

TdmKdb::~TdmKdb() {
  // Cleared only if it points to this module, so destroying another one leaves the global as it
  // is.
  if (dmKdb == this) dmKdb = nullptr;
}

// The controls are only pointed to, not owned. They have to be set before Init, which writes
// headings and column widths just for the grids it finds; each may be null.
void TdmKdb::SetControls(QWidget* frame, QTreeWidget* tree, vcl::TStringGrid* models, vcl::TStringGrid* datas) {
  frame_ = frame;
  trGyartok = tree;
  sgModel = models;
  sgData = datas;
}

void TdmKdb::ShowError(const char* function, const QelExceptBase& e) const {
  // A lost connection has already been reported, so a second message is left out.
  if (vcl::ReportedAsLost(e)) return;
  vcl::ShowMessage(kdb::ErrorText(options_.unitPath, function, e.what(), e.GetCode()));
}

// --- Opening ---

void TdmKdb::Init(bool open) {
  try {
    if (open) {
      // Without shared services Init ends here, with no indexes set and no tree filled.
      VCL_SOFT_CHECK(shared_ != nullptr, return);
      map_->SetConnection(shared_->KdbSharedMap().GetConnection());
      // The tablespace is opened only if the map does not have it yet, so opening again does not
      // repeat it.
      if (!map_->HasTablespace("kdb")) map_->OpenTablespace("kdb", kKdb);
      kdb_ = map_->GetDescriptor("kdb");
      if (kdb_ == nullptr) throw QelExceptBase("A kdb adatbázis nem nyitható meg.");
      *company_ = RdmTable(*kdb_, "company");
      *model_ = RdmTable(*kdb_, "model");
      *sCompany_ = RdmTable(*kdb_, "S_company");
      *sModel_ = RdmTable(*kdb_, "S_model");
      *kdbssys_ = RdmTable(*kdb_, "kdbssys");
      *datas_ = RdmTable(*kdb_, "Datas");
      *sDatas_ = RdmTable(*kdb_, "S_Datas");
      *nameling_ = RdmTable(*kdb_, "Nameling");
      // Runs with the tables already assigned but before the headings and the tree, so what the
      // callback changes in the tables is there when the tree is read.
      if (options_.afterOpen) options_.afterOpen(*this);
      if (sgModel != nullptr) {
        sgModel->SetColCount(14);
        for (int c = 0; c < 14; ++c) {
          sgModel->SetCells(c, 0, kModelColumns[c].header);
          sgModel->SetColWidths(c, kModelColumns[c].width);
        }
      }
      if (sgData != nullptr) {
        sgData->SetColCount(3);
        for (int c = 0; c < 3; ++c) {
          sgData->SetCells(c, 0, kDataColumns[c].header);
          sgData->SetColWidths(c, kDataColumns[c].width);
        }
        sgData->hide();
      }
      // A single row in Nameling is enough to show the data grid; without one it stays hidden.
      const bool names = nameling_->Select("") && nameling_->Fetch();
      if (sgData != nullptr) sgData->setVisible(names);
    }
    // From here on the code runs for Init(false) too, which sets the indexes again and refills the
    // tree from tables opened earlier. FindMakeId looks makes up by "namecat".
    kdbssys_->SetIndex("table_name");
    company_->SetIndex("namecat");
    if (!options_.decreeNodes) sCompany_->SetIndex("namecat");
    FillTree();
  } catch (const QelExceptBase& e) {
    ShowError("TdmKdb::Init", e);
  }
}

// The exception is left to the caller: GetUniqueRecId turns it into a code, SelectModel lets it
// through.
void TdmKdb::RequireOpen(const char* function) const {
  if (kdb_ == nullptr)
    throw QelExceptBase(("A kdb adatbázis nincs megnyitva (" + std::string(function) + ").").c_str());
}

// --- Tree ---

QTreeWidgetItem* TdmKdb::CategoryNode(char category, bool decree) const {
  // A decree make falls back to the ordinary node when the decree nodes are switched off, so their
  // null pointers are not handed out in that case.
  if (category == 'O') return decree && options_.decreeNodes ? OttoDecreeNode : OttoNode;
  return decree && options_.decreeNodes ? DizelDecreeNode : DizelNode;
}

// Category nodes answer 'O' or 'D'. Makes carry a zero, so for a make the parent has to be asked,
// as FillGridRows does.
char TdmKdb::NodeCategory(const QTreeWidgetItem* node) {
  return node != nullptr ? static_cast<char>(node->data(0, kNodeData).toInt()) : '\0';
}

void TdmKdb::FillTree() {
  // Held until the method returns, so both make tables are read under one snapshot.
  const DbDescMap::ReadSnapshot snapshot(kdb_);
  if (trGyartok == nullptr) return;
  trGyartok->setUpdatesEnabled(false);
  try {
    // clear() deletes the nodes. With the pointers nulled first, a handler set off by it finds
    // null and not a deleted node.
    OttoNode = DizelNode = OttoDecreeNode = DizelDecreeNode = nullptr;
    trGyartok->clear();
    OttoNode = AddNode(trGyartok, nullptr, "Ottó motor", 'O');
    DizelNode = AddNode(trGyartok, nullptr, "Dízel motor", 'D');
    if (options_.decreeNodes) {
      OttoDecreeNode = AddNode(trGyartok, nullptr, "Ottó motor (rendeleti)", 'O');
      DizelDecreeNode = AddNode(trGyartok, nullptr, "Dízel motor (rendeleti)", 'D');
    }
    // A category has no parent, so a grid fill set off by this choice lists no models.
    trGyartok->setCurrentItem(DizelNode);
    if (company_->Select("")) {
      while (company_->Fetch()) {
        // An id shorter than four characters simply compares unequal. Station makes below are not
        // tested for the prefix and go to the ordinary nodes.
        const bool decree = Str(*company_, "co_id").compare(0, 4, "PAAR") == 0;
        AddNode(trGyartok, CategoryNode(IsPetrol(*company_) ? 'O' : 'D', decree), Str(*company_, "co_name"), '\0');
      }
    }
    if (sCompany_->Select("")) {
      while (sCompany_->Fetch())
        AddNode(trGyartok, CategoryNode(IsPetrol(*sCompany_) ? 'O' : 'D', false), Str(*sCompany_, "co_name"), '\0');
    }
    // Sorting comes after both tables, which mixes station makes among the factory ones. The
    // top-level nodes are sorted as well, so "Dízel" comes before "Ottó".
    trGyartok->sortItems(0, Qt::AscendingOrder);
  } catch (const QelExceptBase& e) {
    // Drawing has to be switched on again on this path too, or the tree would stay frozen after an
    // error.
    trGyartok->setUpdatesEnabled(true);
    ShowError("TdmKdb::FillTree", e);
    return;
  }
  trGyartok->setUpdatesEnabled(true);
  kdb::FitTreeToNames(trGyartok);
}

// --- Grids ---

void TdmKdb::ClearGrid() {
  if (sgModel != nullptr) {
    // Starts at row 1 to keep the headings. The cells are blanked before the count drops to 2,
    // because row 1 remains and GetSelectedModelId takes an empty first cell to mean no model.
    for (int r = 1; r < sgModel->RowCount(); ++r)
      for (int c = 0; c < sgModel->ColCount(); ++c) {
        sgModel->SetCells(c, r, "");
        sgModel->SetObjects(c, r, 0);
      }
    sgModel->SetRowCount(2);
  }
  ClearDatas();
}

void TdmKdb::ClearDatas() {
  if (sgData == nullptr) return;
  for (int r = 1; r < sgData->RowCount(); ++r)
    for (int c = 0; c < sgData->ColCount(); ++c) sgData->SetCells(c, r, "");
  sgData->SetRowCount(2);
}

void TdmKdb::FillGrid() {
  // The rows are counted first and fetched later; one snapshot over both keeps the grid's size and
  // its contents in agreement.
  const DbDescMap::ReadSnapshot snapshot(kdb_);
  try {
    FillGridRows();
  } catch (const QelExceptBase& e) {
    ShowError("TdmKdb::FillGrid", e);
  }
}

void TdmKdb::FillGridRows() {
  // Emptied before the early returns, so that when no make is chosen no old id can be matched to a
  // grid row.
  ModelIds.clear();
  if (trGyartok == nullptr || sgModel == nullptr) return;
  QTreeWidgetItem* node = trGyartok->currentItem();
  if (node == nullptr || node->parent() == nullptr) return;
  const std::string name = vcl::FromQt(node->text(0));
  const char category = NodeCategory(node->parent());
  const std::string makeId = FindMakeId(name, category);
  if (!makeId.empty()) {
    // The Select made here is also the one the loop below orders and fetches, so nothing may
    // select on these tables in between.
    auto count = [&](RdmTable& table) {
      table["mo_co_id"] = makeId;
      if (!table.Select("mo_co_id")) return 0;
      return static_cast<int>(StrToInt(table.DoAggregate("MO_ID", 0)));
    };
    const int factory = count(*model_);
    const int station = count(*sModel_);
    // A header and one row are already there, so the grid grows only from two models on: 3 factory
    // and 2 station models need 6 rows.
    if (factory + station > 1) sgModel->SetRowCount(factory + station + 1);
    int row = 1;
    for (RdmTable* table : {model_.get(), sModel_.get()}) {
      // Without a match there is no selection to order or fetch. Each table is sorted by itself,
      // so station models follow the factory ones instead of mixing with them.
      if ((table == model_.get() ? factory : station) == 0) continue;
      table->OrderBy("MO_NAME1");
      while (table->Fetch()) FillLine(*table, row++);
    }
  }
  FillDatas();
}

// Name and category are needed together, since one name can stand under both petrol and diesel.
// The factory table wins when both have the make; an empty result means neither does.
std::string TdmKdb::FindMakeId(const std::string& name, char category) {
  for (RdmTable* table : {company_.get(), sCompany_.get()}) {
    (*table)["co_name"] = name;
    (*table)["co_cat"] = category;
  }
  if (company_->Find("namecat")) return Str(*company_, "co_id");
  if (sCompany_->Find("namecat")) return Str(*sCompany_, "co_id");
  return {};
}

// Reads the nine characters from position 13, where GetUniqueRecId puts its counter, so
// "000000042" gives 42. Blanks and a sign may come first, and reading stops at the first other
// character. An id of 13 characters or fewer gives 0. Nine digits cannot overflow the sum.
int TdmKdb::RowNumber(const std::string& modelId, bool stationRow) {
  const std::string digits = modelId.size() > 13 ? modelId.substr(13, 9) : std::string();
  size_t i = 0;
  while (i < digits.size() && digits[i] == ' ') ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
  long long value = 0;
  while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9') value = value * 10 + (digits[i++] - '0');
  if (negative) value = -value;
  return static_cast<int>(value + (stationRow ? kStationRowBase : 0));
}

void TdmKdb::FillLine(RdmTable& table, int row) {
  const std::string id = Str(table, "mo_id");
  ModelIds.push_back(id);
  if (sgModel == nullptr) return;
  // The address of the table tells which of the two the row came from. Station rows get
  // kStationRowBase added, so 42 becomes the base plus 42 and differs from the factory's 42.
  sgModel->SetObjects(0, row, RowNumber(id, &table == sModel_.get()));
  for (int c = 0; c < 14; ++c) sgModel->SetCells(c, row, Str(table, kModelColumns[c].field));
}

void TdmKdb::FillDatas() {
  const std::string id = GetSelectedModelId();
  ClearDatas();
  if (id.empty() || sgData == nullptr) return;
  std::vector<AutoDataSt> lines;
  GetDataList(id, lines, true);
  sgData->SetRowCount(static_cast<int>(lines.size()) + 1);
  // The stable sort leaves lines with the same OrderNum in the order GetDataList gave them.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const AutoDataSt& a, const AutoDataSt& b) { return a.OrderNum < b.OrderNum; });
  int row = 1;
  for (const AutoDataSt& line : lines) {
    sgData->SetCells(0, row, line.Name);
    sgData->SetCells(1, row, line.DataLine);
    sgData->SetCells(2, row, line.SDataLine);
    ++row;
  }
}

// An empty id means no model is selected: the first cell is blank, the row is the header, or it
// lies beyond ModelIds.
std::string TdmKdb::GetSelectedModelId() const {
  if (sgModel == nullptr) return {};
  const int row = sgModel->Selection().Top;
  if (sgModel->Cells(0, row).empty() || row < 1 || row > static_cast<int>(ModelIds.size())) return {};
  return ModelIds[static_cast<size_t>(row - 1)];
}

void TdmKdb::SelectGridRow(int row) {
  if (sgModel == nullptr) return;
  sgModel->SetSelection({0, row, 13, row});
  sgModel->SetTopRow(row);
}

// Works back from the model to its make, to the make's node in the tree and then to the grid row.
// An id not found at one of these steps ends the method quietly; a closed database throws.
void TdmKdb::SelectModel(const std::string& modelId) {
  if (trGyartok == nullptr) return;
  RequireOpen("TdmKdb::SelectModel");
  (*model_)["mo_id"] = modelId;
  (*sModel_)["mo_id"] = modelId;
  RdmTable* model = model_->Find("mo_id") ? model_.get() : sModel_->Find("mo_id") ? sModel_.get() : nullptr;
  if (model == nullptr) return;
  const std::string makeId = Str(*model, "mo_co_id");
  (*company_)["co_id"] = makeId;
  (*sCompany_)["co_id"] = makeId;
  RdmTable* make = company_->Find("co_id") ? company_.get() : sCompany_->Find("co_id") ? sCompany_.get() : nullptr;
  if (make == nullptr) return;
  // Has to follow the same rule as FillTree, or the make would be searched for under the wrong
  // category.
  const bool decree = make == company_.get() && makeId.compare(0, 4, "PAAR") == 0;
  QTreeWidgetItem* category = CategoryNode(IsPetrol(*make) ? 'O' : 'D', decree);
  const QString name = vcl::ToQt(Str(*make, "co_name"));
  QTreeWidgetItem* node = nullptr;
  // Nodes hold no make id, so the name decides and the first match under the category is taken.
  for (int i = 0; category != nullptr && i < category->childCount() && node == nullptr; ++i)
    if (category->child(i)->text(0) == name) node = category->child(i);
  if (node == nullptr) return;
  // The tree's change event empties and refills the grids.
  if (trGyartok->currentItem() != node)
    trGyartok->setCurrentItem(node);
  else
    FillGrid();
  // ModelIds has to be filled by now, through the change event or the direct FillGrid. The 1 added
  // below steps over the header row.
  const auto it = std::find(ModelIds.begin(), ModelIds.end(), modelId);
  if (it == ModelIds.end()) return;
  SelectGridRow(static_cast<int>(it - ModelIds.begin()) + 1);
  // The fill above already listed data, but for the row selected at that time, so it is done again
  // for this model.
  FillDatas();
}

// --- Identifiers ---

int TdmKdb::GetUniqueRecId(const std::string& tableName, std::string& id) {
  try {
    RequireOpen("TdmKdb::GetUniqueRecId");
    // Counter names are compared upper-cased; the read-modify-write is one level of the
    // connection's transaction, so workplaces never draw one value and a rollback gives it back.
    const std::string name = qelutils::ToUpper(tableName);
    kdb::Transaction transaction(*map_);
    (*kdbssys_)["table_name"] = name;
    // A table name seen for the first time gets a row starting at 1, so its first id carries
    // number 1 and the stored counter moves on to 2.
    if (!kdbssys_->Find("table_name")) {
      (*kdbssys_)["nextid"] = 1;
      (*kdbssys_)["table_name"] = name;
      kdbssys_->Append();
    }
    const int n = static_cast<int>((*kdbssys_)["nextid"]);
    if (n < 1 || n > kLastCounter) return kCounterRefused;
    (*kdbssys_)["nextid"] = n + 1;
    if (!kdbssys_->Update()) return kUpdateFailed;
    transaction.Commit();

    const std::time_t now = static_cast<std::time_t>(win::GetSystemTimeSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    // Each part becomes one character, 32 added to it. 4 March 2026, 10:20:30 gives 1, 26, 2, 4,
    // 10, 20, 30: the year counts from 1900 and is split in two, and the month counts from 0.
    const int parts[7] = {local.tm_year / 100, local.tm_year % 100, local.tm_mon, local.tm_mday,
                          local.tm_hour,       local.tm_min,        local.tm_sec};
    std::string built = "ZZZSSS";
    for (int part : parts) built += static_cast<char>(32 + part);
    char counter[16];
    // Padded with zeros to nine digits. Six fixed characters, seven for the time and these nine
    // make an id of 22, with the number starting at position 13, where RowNumber reads it.
    std::snprintf(counter, sizeof counter, "%.9d", n);
    id = built + counter;
    return 0;
  } catch (const QelExceptBase& e) {
    // No message is shown here; telling the user is up to the caller.
    return e.GetCode();
  }
}

// --- Actions of the page and the picker ---

void TdmKdb::aExitExecute(QObject*) {
  // Set before the signal, so whoever handles it already reads the right answer. The same holds
  // for aOkExecute.
  Confirmed = false;
  emit closeRequested();
}

void TdmKdb::aOkExecute(QObject*) {
  Confirmed = true;
  emit closeRequested();
}

// Looks at the first model row, not at the selection: a filled list and the right are enough to
// enable the button.
void TdmKdb::aOkUpdate(QObject*) { aOk->SetEnabled(sgModel != nullptr && !sgModel->Cells(0, 1).empty() && Has(rOk)); }

void TdmKdb::aMotorkodkeresoUpdate(QObject*) { aMotorkodkereso->SetEnabled(Has(rEngineCode)); }

void TdmKdb::aNewCompanyUpdate(QObject*) { aNewCompany->SetEnabled(Has(rNewCompany)); }

void TdmKdb::aNewModelUpdate(QObject*) {
  const QTreeWidgetItem* node = trGyartok != nullptr ? trGyartok->currentItem() : nullptr;
  // A new model needs a make to belong to, so a category node, which has no parent, keeps the
  // action off.
  aNewModel->SetEnabled(node != nullptr && node->parent() != nullptr && Has(rNewModel));
}
