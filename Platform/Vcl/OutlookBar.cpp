// The navigation bar's headers, pages and large action buttons.
#include "Vcl/OutlookBar.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Vcl/Actions.h"
#include "Vcl/Help.h"
#include "Vcl/Text.h"

namespace vcl {

TmxOutlookHeader::TmxOutlookHeader(TmxOutlookBar* bar, const std::string& name, const std::string& caption)
    : QObject(bar), bar_(bar) {
  setObjectName(ToQt(name));
  headerButton_ = new QPushButton(ToQt(caption), bar);
  headerButton_->setObjectName(ToQt(name));
  headerButton_->setFixedHeight(bar->HeaderHeight());
  headerButton_->setFocusPolicy(Qt::NoFocus);
  // Button and page are children of the bar, not of the header, because the bar's layout places
  // them.
  page_ = new QWidget(bar);
  pageLayout_ = new QVBoxLayout(page_);
  pageLayout_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  connect(headerButton_, &QPushButton::clicked, this, [this] { bar_->HeaderClicked(this); });
}

std::string TmxOutlookHeader::Caption() const { return FromQt(headerButton_->text()); }

void TmxOutlookHeader::SetCaption(const std::string& caption) { headerButton_->setText(ToQt(caption)); }

int TmxOutlookHeader::Index() const {
  for (int i = 0; i < bar_->HeaderCount(); ++i) {
    if (bar_->Header(i) == this) return i;
  }
  return -1;
}

void TmxOutlookHeader::SetVisible(bool visible) {
  visible_ = visible;
  bar_->Relayout();
}

void TmxOutlookHeader::SetHelpContext(int32_t context) { vcl::SetHelpContext(headerButton_, context); }

int32_t TmxOutlookHeader::HelpContext() const { return vcl::HelpContext(headerButton_); }

// A null action still gives a button on the page, but one with an empty name and nothing to
// follow.
QToolButton* TmxOutlookHeader::AddButton(TAction* action) {
  auto* button = new QToolButton(page_);
  button->setObjectName(action ? action->objectName() : QString());
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  // The size is read once, here: a later SetButtonIconSize reaches only buttons added after it.
  button->setIconSize(QSize(bar_->iconSize_, bar_->iconSize_));
  button->setDefaultAction(action);
  if (action) {
    action->AddClient(button);
    // QToolButton follows everything of its action but whether it is shown.
    button->setVisible(action->Visible());
    // The button is the context of the connection, so the lambda is disconnected when the button
    // is destroyed.
    connect(action, &QAction::changed, button, [button, action] { button->setVisible(action->Visible()); });
  }
  pageLayout_->addWidget(button);
  buttons_.push_back(button);
  return button;
}

TmxOutlookBar::TmxOutlookBar(QWidget* parent, const std::string& name) : QWidget(parent) {
  setObjectName(ToQt(name));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

TmxOutlookHeader* TmxOutlookBar::AddHeader(const std::string& name, const std::string& caption) {
  auto* header = new TmxOutlookHeader(this, name, caption);
  headers_.push_back(header);
  // The first header opens without OnCanChange being asked.
  if (!active_) active_ = header;
  Relayout();
  return header;
}

TmxOutlookHeader* TmxOutlookBar::Header(int index) const {
  return index >= 0 && index < HeaderCount() ? headers_[static_cast<size_t>(index)] : nullptr;
}

// Null answers false and the header already active answers true, both without asking. canChange
// starts as true, so a handler that leaves it alone allows the change.
bool TmxOutlookBar::SetActiveHeader(TmxOutlookHeader* header) {
  if (!header || header == active_) return header != nullptr;
  bool canChange = true;
  if (OnCanChange) OnCanChange(header, canChange);
  if (!canChange) return false;
  active_ = header;
  Relayout();
  return true;
}

void TmxOutlookBar::SetHeaderHeight(int height) {
  headerHeight_ = height;
  for (TmxOutlookHeader* h : headers_) h->headerButton_->setFixedHeight(height);
}

void TmxOutlookBar::HeaderClicked(TmxOutlookHeader* header) {
  if (!SetActiveHeader(header)) return;
  // A click on the header already active gets here too, since SetActiveHeader answers true for it.
  if (header->OnClick) GuardedRun([&] { header->OnClick(header); });
}

// Rebuilds the whole column from headers_. Deleting what takeAt returns frees only the layout
// items; the widgets remain children of the bar and are added again below.
void TmxOutlookBar::Relayout() {
  while (layout_->count() > 0) delete layout_->takeAt(0);
  for (TmxOutlookHeader* h : headers_) {
    layout_->addWidget(h->headerButton_);
    h->headerButton_->setVisible(h->visible_);
    // Hiding the active header closes its page but leaves active_ alone, so showing it again
    // reopens the page.
    const bool open = h == active_ && h->visible_;
    // The stretch of 1 gives the open page the spare height and pushes the headers after it to the
    // bottom.
    if (open) layout_->addWidget(h->page_, 1);
    h->page_->setVisible(open);
  }
  // With no page open, the stretch takes the spare height and keeps the headers together at the
  // top.
  if (!active_ || !active_->visible_) layout_->addStretch(1);
}

}  // namespace vcl
