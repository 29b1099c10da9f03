// The catalogue frame: its controls, and the tree and grid events handed to the module.
#include "TfraKdb.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "QelUtils/QelExcept.h"
#include "TdmKdb.h"
#include "Vcl/Actions.h"
#include "Vcl/Help.h"
#include "Vcl/StringGrid.h"
#include "WinControls/RegistryToolBar.h"

TfraKdb* fraKdb = nullptr;

namespace {

vcl::TStringGrid* Grid(QWidget* parent, const char* name, int cols) {
  auto* grid = new vcl::TStringGrid(parent, name);
  grid->SetDefaultRowHeight(17);
  grid->SetFixedCols(0);
  grid->SetFixedRows(1);
  grid->SetColCount(cols);
  grid->SetRowCount(2);
  grid->SetOptions(vcl::goFixedVertLine | vcl::goFixedHorzLine | vcl::goVertLine | vcl::goHorzLine | vcl::goColSizing |
                   vcl::goRowSelect);
  return grid;
}

}  // namespace

TfraKdb::TfraKdb(QWidget* owner, KdbServices* shared) : QWidget(owner) {
  setObjectName("fraKdb");
  vcl::SetHelpKeyword(this, "html\\Autoadb.htm");
  vcl::SetHelpContext(this, 1700);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  outer->addWidget(Splitter1);

  trGyartok = new QTreeWidget(Splitter1);
  trGyartok->setObjectName("trGyartok");
  trGyartok->setHeaderHidden(true);
  trGyartok->setIndentation(19);
  trGyartok->setEditTriggers(QAbstractItemView::NoEditTriggers);
  trGyartok->setMinimumWidth(100);
  trGyartok->resize(169, trGyartok->height());

  auto* right = new QWidget(Splitter1);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  // A row of buttons rather than a Qt tool bar: the linked actions show and hide the buttons.
  const wincontrols::RegistryBar bar = wincontrols::BuildRegistryBar(right, 1);
  ToolBar1 = bar.bar;
  QHBoxLayout* toolLayout = bar.rows[0];
  rightLayout->addWidget(ToolBar1);
  Panel1 = new QWidget(right);
  Panel1->setObjectName("Panel1");
  rightLayout->addWidget(Panel1, 1);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  Splitter2 = new QSplitter(Qt::Vertical, Panel1);
  Splitter2->setObjectName("Splitter2");
  panelLayout->addWidget(Splitter2);
  sgModel = Grid(Splitter2, "sgModel", 14);
  sgModel->setMinimumHeight(100);
  sgData = Grid(Splitter2, "sgData", 3);
  sgData->setMinimumHeight(100);
  Splitter2->setSizes({240, 200});
  Splitter1->setSizes({169, 600});

  dm_ = new TdmKdb(shared, this);
  dmKdb = dm_;
  dm_->SetControls(this, trGyartok, sgModel, sgData);

  auto button = [this, toolLayout](const char* name, vcl::TAction* action) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumWidth(153);
    vcl::LinkButton(b, action);
    toolLayout->addWidget(b);
    return b;
  };
  tbUjGyartmany = button("tbUjGyartmany", dm_->aNewCompany);
  tbUjKivitel = button("tbUjKivitel", dm_->aNewModel);
  tbExit = button("tbExit", dm_->aExit);
  tbOk = button("tbOk", dm_->aOk);
  ToolButton1 = button("ToolButton1", dm_->aMotorkodkereso);
  toolLayout->addStretch();

  connect(trGyartok, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node, QTreeWidgetItem*) {
    vcl::GuardedRun([&] { trGyartokChange(trGyartok, node); });
  });
  connect(sgModel, &QAbstractItemView::clicked, this, vcl::Guarded([this] { sgModelClick(sgModel); }));
  sgModel->OnDblClick = [this] { sgModelDblClick(sgModel); };
  sgModel->OnKeyPress = [this](char& key) { sgModelKeyPress(sgModel, key); };
}

TfraKdb::~TfraKdb() {
  if (fraKdb == this) fraKdb = nullptr;
  delete dm_;
}

void TfraKdb::trGyartokChange(QObject*, QTreeWidgetItem* node) {
  dm_->ClearGrid();
  if (node != nullptr && node->parent() != nullptr) dm_->FillGrid();
}

void TfraKdb::sgModelClick(QObject*) {
  try {
    dm_->FillDatas();
  } catch (const QelExceptBase& e) {
    dm_->ShowError("TfraKdb::sgModelClick", e);
  }
}

void TfraKdb::sgModelDblClick(QObject*) {
  if (dm_->aOk->Visible()) dm_->aOk->Execute();
}

void TfraKdb::sgModelKeyPress(QObject*, char& key) {
  if (dm_->aOk->Visible() && key == '\r') dm_->aOk->Execute();
}
