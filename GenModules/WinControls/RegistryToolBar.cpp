// The registry pages' tool bar.
#include "RegistryToolBar.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "Vcl/Actions.h"
#include "Vcl/Text.h"

namespace wincontrols {

// With fewer than two rows, rows[1] stays null, so AddRegistryButton and AddGap may then be called
// with row 0 only. A count above two still gives two rows.
RegistryBar BuildRegistryBar(QWidget* owner, int rowCount) {
  RegistryBar bar{new QWidget(owner), {nullptr, nullptr}};
  bar.bar->setObjectName("ToolBar1");
  if (rowCount < 2) {
    bar.rows[0] = new QHBoxLayout(bar.bar);
    bar.rows[0]->setContentsMargins(0, 0, 0, 0);
    return bar;
  }
  auto* rows = new QVBoxLayout(bar.bar);
  rows->setContentsMargins(0, 0, 0, 0);
  // The reference writes each new layout back into the bar; addLayout then makes it a child of the
  // column layout.
  for (QHBoxLayout*& row : bar.rows) {
    row = new QHBoxLayout;
    rows->addLayout(row);
  }
  return bar;
}

QToolButton* AddRegistryButton(const RegistryBar& bar, int row, vcl::TAction* action, int width, const char* name) {
  auto* b = new QToolButton(bar.bar);
  // Without a name, an action named X gives "tbX". The default reads the action, so a button
  // without an action needs a name.
  b->setObjectName(name != nullptr ? QString::fromUtf8(name) : vcl::ToQt("tb" + action->Name()));
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setMinimumWidth(width);
  bar.rows[row]->addWidget(b);
  if (action != nullptr) vcl::LinkButton(b, action);
  return b;
}

void AddGap(const RegistryBar& bar, int row, int pixels) { bar.rows[row]->addSpacing(pixels); }

}  // namespace wincontrols
