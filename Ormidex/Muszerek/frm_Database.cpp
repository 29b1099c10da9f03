// The data-source catalogue's form: the tree read through one view, the entry of a new name or
// version stored with its identifier in one transaction, and the one-enabled-version rule checked
// against the database inside the write, so two workplaces cannot both enable a version of a name.
#include "frm_Database.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"
#include "RegisterGuard.h"
#include "Vcl/Actions.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "dm_SharedModule.h"

namespace {

const QColor kCatalogueMoneyGreen(192, 220, 192);
constexpr int kCatalogueIdRole = Qt::UserRole;

// Leading and trailing blanks and control characters removed.
std::string CatalogueTrim(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

// Right-aligned in eight characters, every blank among them an underscore.
std::string CatalogueName(const std::string& upper) {
  std::string name = upper.size() >= 8 ? upper : std::string(8 - upper.size(), ' ') + upper;
  for (size_t i = 0; i < 8 && i < name.size(); ++i)
    if (name[i] == ' ') name[i] = '_';
  return name;
}

DbDescMap& CatalogueMap() {
  if (dmSharedModule == nullptr)
    throw QelExceptBaseArg("Adattárolási belső hiba!", QelErrPos("frm_Database", "CatalogueMap", __LINE__),
                           StrVector());
  return *dmSharedModule->GetDbDescMap();
}

// A write transaction of the host's connection: begun here or joined; ended with commit only by
// Commit, otherwise rolled back when it was begun here.
class CatalogueTransaction {
public:
  explicit CatalogueTransaction(DbDescMap& map) : map_(map), own_(map.BeginTrans("TfrmDatabase", false)) {}
  ~CatalogueTransaction() {
    if (own_ && !ended_) try {
        map_.EndTrans(false);
      } catch (...) {
      }
  }
  void Commit() {
    ended_ = true;
    if (own_) map_.EndTrans(true);
  }

private:
  DbDescMap& map_;
  bool own_;
  bool ended_ = false;
};

}  // namespace

TfrmDatabase::TfrmDatabase(QWidget* owner) : QWidget(owner) {
  setObjectName("frmDatabase");
  setWindowTitle(vcl::ToQt("Adatbázis adatok"));
  setMinimumSize(529, 546);
  ActionList1 = new vcl::TActionList("ActionList1", this);
  if (dmSharedModule != nullptr) ActionList1->SetImages(dmSharedModule->ilSharedToolbar);
  const struct {
    vcl::TAction** member;
    const char* name;
    const char* caption;
    int image;
  } rows[] = {{&aNew, "aNew", "Új adat", 1}, {&aSave, "aSave", "Mentés", 4}, {&aCancel, "aCancel", "Mégsem", 0}};
  for (const auto& r : rows) {
    auto* action = new vcl::TAction(ActionList1, r.name);
    action->SetCaption(r.caption);
    action->SetHint(r.caption);
    action->SetImageIndex(r.image);
    // Enabled by the frame's state alone, never by an idle update.
    action->DisableIfNoHandler = false;
    *r.member = action;
  }
  aNew->OnExecute = [this](vcl::TAction*) { Guarded([this] { aNewExecute(); }); };
  aSave->OnExecute = [this](vcl::TAction*) { Guarded([this] { aSaveExecute(); }); };
  aCancel->OnExecute = [this](vcl::TAction*) { Guarded([this] { aCancelExecute(); }); };

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 0, 8, 8);
  ToolBar1 = new QFrame(this);
  ToolBar1->setObjectName("ToolBar1");
  auto* tools = new QHBoxLayout(ToolBar1);
  tools->setContentsMargins(0, 2, 0, 2);
  tools->setSpacing(0);
  for (const auto& [name, action] : {std::pair{"tbNew", aNew}, {"tbSave", aSave}, {"tbCancel", aCancel}}) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumWidth(67);
    vcl::LinkButton(b, action);
    tools->addWidget(b);
  }
  tools->addStretch(1);
  outer->addWidget(ToolBar1);

  auto* entry = new QHBoxLayout();
  leAddLabel = new QLabel(vcl::ToQt("Megnevezés:"), this);
  leAddLabel->setObjectName("leAddLabel");
  leAdd = new vcl::TEdit(this, "leAdd");
  leAdd->SetMaxLength(8);
  leAddLabel->setBuddy(leAdd);
  entry->addWidget(leAddLabel);
  entry->addSpacing(8);
  entry->addWidget(leAdd, 1);
  outer->addLayout(entry);
  leAdd->OnChange = [this] { Guarded([this] { leAddChange(); }); };
  connect(leAdd, &QLineEdit::returnPressed, this, [this] { Guarded([this] { leAddKeyPress('\r'); }); });

  tvDbData = new QTreeWidget(this);
  tvDbData->setObjectName("tvDbData");
  tvDbData->setHeaderHidden(true);
  tvDbData->setIndentation(19);
  tvDbData->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(tvDbData, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* node) { Guarded([this, node] { tvDbDataChange(node); }); });
  outer->addWidget(tvDbData, 1);

  cbEnabled = new QCheckBox(vcl::ToQt("Engedélyezve"), this);
  cbEnabled->setObjectName("cbEnabled");
  cbEnabled->setLayoutDirection(Qt::RightToLeft);
  connect(cbEnabled, &QCheckBox::toggled, this, [this] {
    if (!FSilent) Guarded([this] { cbEnabledClick(); });
  });
  outer->addWidget(cbEnabled, 0, Qt::AlignLeft);
  SetEntry(false, "Megnevezés:");
  for (vcl::TAction* action : {aNew, aSave, aCancel}) action->SetEnabled(false);
  cbEnabled->setEnabled(false);
}

TfrmDatabase::~TfrmDatabase() { FVersions.clear(); }

void TfrmDatabase::Guarded(const std::function<void()>& handler) { registerguard::Run(this, handler); }

int TfrmDatabase::Level(const QTreeWidgetItem* node) {
  int level = 0;
  for (const QTreeWidgetItem* up = node != nullptr ? node->parent() : nullptr; up != nullptr; up = up->parent())
    ++level;
  return level;
}

long TfrmDatabase::NodeId(const QTreeWidgetItem* node) {
  return node == nullptr ? -1 : node->data(0, kCatalogueIdRole).toLongLong();
}

void TfrmDatabase::Init(bool rebuildView) {
  if (rebuildView) {
    RdmTableOptions options = DbDescription::DefaultTableOptions();
    options.insert(rtoPrimaryKeyWrite);
    FView = RdmView(CatalogueMap(), "DbView", options);
    FView.AddTable("DBTYPE", "NOXKALAP", "DBTYPE");
    FView.AddTable("DBNEV", "NOXKALAP", "DBNEV", "DBT_ID", "DBTYPE", "DBT_ID", "DBT_ID");
    FView.AddTable("DBVERZIO", "NOXKALAP", "DBVERZIO", "DBN_ID", "DBNEV", "DBN_ID", "DBN_ID");
    FView.SetMasterDepMode("DBNEV", true);
    FView.SetMasterDepMode("DBVERZIO", true);
  }
  ClearTree();
  LoadTree();
}

void TfrmDatabase::ClearTree() {
  tvDbData->clear();
  auto* root = new QTreeWidgetItem(tvDbData, QStringList(vcl::ToQt("Adatok")));
  root->setData(0, kCatalogueIdRole, 0);
  root->setExpanded(true);
  leAdd->SetText("");
}

void TfrmDatabase::LoadTree() {
  QTreeWidgetItem* root = tvDbData->topLevelItem(0);
  FView.Select("", 5);
  RdmTable& types = *FView["DBTYPE"];
  RdmTable& names = *FView["DBNEV"];
  RdmTable& versions = *FView["DBVERZIO"];
  const auto node = [](QTreeWidgetItem* parent, const std::string& caption, long id) {
    auto* item = new QTreeWidgetItem(parent, QStringList(vcl::ToQt(caption)));
    item->setData(0, kCatalogueIdRole, static_cast<qlonglong>(id));
    return item;
  };
  while (types.Fetch()) {
    QTreeWidgetItem* type = node(root, types["DBT_NEV"].operator std::string(), types["DBT_ID"].operator long());
    while (names.Fetch()) {
      QTreeWidgetItem* name = node(type, names["DBN_NEV"].operator std::string(), names["DBN_ID"].operator long());
      while (versions.Fetch()) {
        const long id = versions["DBV_ID"].operator long();
        node(name, versions["DBV_NEV"].operator std::string(), id);
        FVersions.emplace(id, versions["DBV_AKTIV"].operator char() == 1);
      }
    }
  }
  tvDbData->expandAll();
  tvDbData->setCurrentItem(root);
  tvDbDataChange(root);
}

void TfrmDatabase::SetEntry(bool on, const char* label) {
  leAddLabel->setText(vcl::ToQt(label));
  QPalette palette = leAdd->palette();
  palette.setColor(QPalette::Base, on ? kCatalogueMoneyGreen : QApplication::palette().color(QPalette::Base));
  leAdd->setPalette(palette);
  leAdd->setEnabled(on);
}

void TfrmDatabase::tvDbDataChange(QTreeWidgetItem* node) {
  if (node == nullptr) return;
  leAdd->SetText("");
  SetEntry(false, "Megnevezés:");
  for (vcl::TAction* action : {aNew, aSave, aCancel}) action->SetEnabled(false);
  SetCheckedSilently(false);
  cbEnabled->setEnabled(false);
  if (Level(node) <= 2)
    aNew->SetEnabled(true);
  else
    ShowVersionState(NodeId(node));
}

void TfrmDatabase::aNewExecute() {
  QTreeWidgetItem* node = tvDbData->currentItem();
  if (node == nullptr) return;
  switch (Level(node)) {
    case 0:
      vcl::ShowMessage(
          "Nem vehet fel új típust! Válasszon az alábbiak közül (C = CD, P = nyomtatott, A = egyéb formátumú adattár).");
      return;
    case 1:
    case 2:
      SetEntry(true, Level(node) == 1 ? "Megnevezés \"Név\":" : "Megnevezés \"Verzió\":");
      aCancel->SetEnabled(true);
      leAdd->setFocus();
      return;
    default: return;
  }
}

void TfrmDatabase::leAddChange() { aSave->SetEnabled(!leAdd->Text().empty()); }

void TfrmDatabase::leAddKeyPress(char key) {
  if (key == '\r' && aSave->Enabled()) aSave->Execute();
}

void TfrmDatabase::aCancelExecute() {
  leAdd->SetText("");
  SetEntry(false, "Megnevezés:");
  aSave->SetEnabled(false);
  aCancel->SetEnabled(false);
}

long TfrmDatabase::FillNewRow(RdmTable& table, const std::string& nameField, const std::string& text) {
  const long id = dmSharedModule->GetNextId("NOXKALAP", table.GetName());
  table[table.GetPrimaryIndex()] = id;
  table[nameField] = CatalogueTrim(text);
  return id;
}

bool TfrmDatabase::OtherVersionEnabled(long nameId, long versionId) {
  DbDescription alap = static_cast<const DbDescMap&>(CatalogueMap())["NOXKALAP"];
  RdmTable versions(alap, "DBVERZIO");
  versions["DBN_ID"] = nameId;
  versions.Select("DBN_ID", 5);
  while (versions.Fetch())
    if (versions["DBV_ID"].operator long() != versionId && versions["DBV_AKTIV"].operator char() == 1) return true;
  return false;
}

void TfrmDatabase::aSaveExecute() {
  QTreeWidgetItem* parent = tvDbData->currentItem();
  if (parent == nullptr) return;
  const int level = Level(parent);
  if (level != 1 && level != 2) return;
  DbDescMap& map = CatalogueMap();
  DbDescription alap = static_cast<const DbDescMap&>(map)["NOXKALAP"];
  leAdd->SetText(qelutils::ToUpper1250(leAdd->Text()));
  long id = 0;
  bool enabled = false;
  std::string caption;
  if (level == 1) {
    leAdd->SetText(CatalogueName(leAdd->Text()));
    caption = leAdd->Text();
    CatalogueTransaction transaction(map);
    RdmTable names(alap, "DBNEV");
    names.ClearRecBuffer();
    id = FillNewRow(names, "DBN_NEV", caption);
    names["DBT_ID"] = NodeId(parent);
    names.Append();
    transaction.Commit();
  } else {
    caption = CatalogueTrim(leAdd->Text());
    if (caption.size() != 2) {
      vcl::ShowMessage("Az adatforrás verziója csak 2 karakter lehet! (évjárat)");
      return;
    }
    CatalogueTransaction transaction(map);
    RdmTable versions(alap, "DBVERZIO");
    versions.ClearRecBuffer();
    id = FillNewRow(versions, "DBV_NEV", caption);
    enabled = !OtherVersionEnabled(NodeId(parent), id);
    versions["DBN_ID"] = NodeId(parent);
    versions["DBV_AKTIV"] = static_cast<char>(enabled ? 1 : 0);
    versions.Append();
    transaction.Commit();
    FVersions[id] = enabled;
  }
  // The node follows the committed row only.
  auto* node = new QTreeWidgetItem(parent, QStringList(vcl::ToQt(caption)));
  node->setData(0, kCatalogueIdRole, static_cast<qlonglong>(id));
  parent->setExpanded(true);
  tvDbData->setCurrentItem(node);
  aSave->SetEnabled(false);
  aCancel->SetEnabled(false);
}

bool TfrmDatabase::CanEnable(QTreeWidgetItem* node) {
  QTreeWidgetItem* parent = node != nullptr ? node->parent() : nullptr;
  if (parent == nullptr) return true;
  for (int i = 0; i < parent->childCount(); ++i) {
    QTreeWidgetItem* child = parent->child(i);
    if (child == node) continue;
    const auto found = FVersions.find(NodeId(child));
    if (found == FVersions.end())
      throw QelExceptBaseArg("Adattárolási belső hiba!", QelErrPos("frm_Database", "TfrmDatabase::CanEnable", __LINE__),
                             StrVector());
    if (found->second) return false;
  }
  return true;
}

void TfrmDatabase::ShowVersionState(long id) {
  const auto found = FVersions.find(id);
  SetCheckedSilently(found == FVersions.end() || found->second);
  cbEnabled->setEnabled(true);
}

void TfrmDatabase::SetCheckedSilently(bool checked) {
  FSilent = true;
  cbEnabled->setChecked(checked);
  FSilent = false;
}

void TfrmDatabase::cbEnabledClick() {
  QTreeWidgetItem* node = tvDbData->currentItem();
  if (node == nullptr) return;
  const long id = NodeId(node);
  const auto found = FVersions.find(id);
  if (found == FVersions.end())
    throw QelExceptBaseArg("Adattárolási belső hiba!",
                           QelErrPos("frm_Database", "TfrmDatabase::cbEnabledClick", __LINE__), StrVector());
  const bool checked = cbEnabled->isChecked();
  if (checked == found->second) return;
  const auto refuse = [this] {
    SetCheckedSilently(false);
    vcl::MessageBox(this, "Adott név alatt csak egy verzió lehet engedélyezett!", "Figyelmeztetés",
                    vcl::MB_OK | vcl::MB_ICONWARNING);
  };
  if (checked && !CanEnable(node)) {
    refuse();
    return;
  }
  try {
    SetVersionEnabled(id, checked);
  } catch (const QelExceptBase& e) {
    // Another workplace enabled a version of the name meanwhile.
    if (e.GetCode() != -1 || std::string(e.what()) != "Adott név alatt csak egy verzió lehet engedélyezett!") throw;
    refuse();
    return;
  }
  FVersions[id] = checked;
}

void TfrmDatabase::SetVersionEnabled(long id, bool enabled) {
  DbDescMap& map = CatalogueMap();
  DbDescription alap = static_cast<const DbDescMap&>(map)["NOXKALAP"];
  CatalogueTransaction transaction(map);
  RdmTable versions(alap, "DBVERZIO");
  versions.DelTableOption(rtoClearOnFailedFind);
  versions["DBV_ID"] = id;
  if (!versions.Find("DBV_ID")) return;
  if (enabled && OtherVersionEnabled(versions["DBN_ID"].operator long(), id))
    throw QelExceptBaseArg("Adott név alatt csak egy verzió lehet engedélyezett!",
                           QelErrPos("frm_Database", "TfrmDatabase::SetVersionEnabled", __LINE__), StrVector());
  versions["DBV_AKTIV"] = static_cast<char>(enabled ? 1 : 0);
  versions.Update();
  transaction.Commit();
}

bool TfrmDatabase::HideFrame() {
  if (aSave->Enabled() && dmSharedModule != nullptr &&
      dmSharedModule->ConfirmClose("Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?") != vcl::IDYES)
    return false;
  // What was typed is given up, as the question said: the next show does not ask again.
  if (aSave->Enabled()) aCancelExecute();
  hide();
  return true;
}

namespace {

// Frame type 9's row: the view built at creation, the tree read again at every show, the close
// asks while an entry is unsaved.
const bool kDatabaseRowFilled = [] {
  kvq::FrameRow& row = kvq::FrameRows()[KVQ_FRAME_DATABASE];
  if (row.construct) return false;
  row.construct = []() -> QWidget* { return new TfrmDatabase(); };
  row.prepareOnCreate = [](QWidget* frame) { static_cast<TfrmDatabase*>(frame)->Init(true); };
  row.refresh = [](QWidget* frame) { static_cast<TfrmDatabase*>(frame)->Init(false); };
  row.closeRequest = [](QWidget* frame) { return static_cast<TfrmDatabase*>(frame)->HideFrame(); };
  return true;
}();

}  // namespace
