// The rights editor's frame: builds its controls and actions, shows the accounts, their role
// links and the command tree, and hands keys, clicks and the actions to AppRightsEditor.
#include "AppRightEditor/fra_AppRights.h"

#include <algorithm>
#include <optional>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "AppRight/AppRightClass.h"
#include "QelCliStl/DbDescMap.h"
#include "QelMenuDb/MenuItemDbHndlr.h"
#include "QelUtils/QelBuf.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "WinControls/PictureUtils.h"

namespace {

constexpr int kPicture = 16;  // side of a state picture and of a menu icon
constexpr char kBackspace = 8;
constexpr char kEscape = 27;
constexpr char kPaste = 22;  // Ctrl+V

// Collapses the node and every node below it.
void CollapseBranch(QTreeWidgetItem* node) {
  // An explicit stack takes the place of recursion. Children are pushed whether or not their
  // parent was open, so a branch opened again later shows one level instead of its former depth.
  std::vector<QTreeWidgetItem*> pending{node};
  while (!pending.empty()) {
    QTreeWidgetItem* item = pending.back();
    pending.pop_back();
    item->setExpanded(false);
    for (int i = 0; i < item->childCount(); ++i) pending.push_back(item->child(i));
  }
}

// Hands the widget back with its own type, so creating, naming and storing it fit into one
// expression.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* Caption(const char* text, QWidget* parent, const char* name) {
  return Named(new QLabel(vcl::ToQt(text), parent), name);
}

// The four state pictures (index 0 stays empty): a box, a box with a check, a box with a grey
// check (through a role), a box with a dot (needs no right).
QIcon StatePicture(int index) {
  QPixmap pixmap(kPicture, kPicture);
  pixmap.fill(Qt::transparent);
  // Index 0 still yields a pixmap of full size, fully transparent, so the picture numbers stay
  // equal to the indexes in iStateImages.
  if (index == 0) return QIcon(pixmap);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::darkGray, 1));
  p.setBrush(Qt::white);
  p.drawRect(2, 2, 11, 11);
  // Indexes 1 to 4 share the box drawn above. 2 adds a black check, 3 the same check in grey, 4 a
  // green dot, and 1 stays an empty box.
  if (index == 2 || index == 3) {
    p.setPen(QPen(index == 2 ? Qt::black : Qt::gray, 2));
    p.drawLine(4, 8, 7, 11);
    p.drawLine(7, 11, 12, 4);
  } else if (index == 4) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 140, 0));
    p.drawEllipse(5, 5, 6, 6);
  }
  return QIcon(pixmap);
}

}  // namespace

// --- TAppRightsTree ---

TAppRightsTree::TAppRightsTree(QWidget* parent) : PressTakingView<QTreeWidget>(parent) {}

// Asks the style where it would draw the decoration, describing the item with its icon, text and
// icon size, then cuts the result to the first kPicture pixels. With menu icons the decoration is
// 34 pixels wide: a press 10 pixels in hits the state picture, one 20 pixels in hits the command's
// icon and is no grant. A null item gives an empty rectangle, which contains no point.
QRect TAppRightsTree::StateImageRect(QTreeWidgetItem* item) const {
  if (item == nullptr) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualItemRect(item);
  option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
  option.icon = item->icon(0);
  option.text = item->text(0);
  option.decorationSize = iconSize();
  const QRect decoration = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
  return QRect(decoration.left(), decoration.top(), kPicture, decoration.height());
}

bool TAppRightsTree::TakePress(QMouseEvent* event, bool doubleClick) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  // A double click opens or closes a node with children and grants nothing; on a leaf it is
  // one more press.
  if (doubleClick && item != nullptr && item->childCount() > 0) {
    item->setExpanded(!item->isExpanded());
    return true;
  }
  // The handler's answer tells whether the press is used up. Without a handler it is false.
  return OnMouseDown && OnMouseDown(event);
}

// The frame's handler sees the key first. The tree's own movement and selection keys run when it
// declines.
void TAppRightsTree::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown && OnKeyDown(event)) return;
  QTreeWidget::keyPressEvent(event);
}

// --- TAppRightsCheckList ---

TAppRightsCheckList::TAppRightsCheckList(QWidget* parent) : PressTakingView<vcl::TListBox>(parent, "lbRoles") {}

// Finds the check box the way StateImageRect finds the picture: the option must announce a check
// indicator, or the style reserves no place for it.
QRect TAppRightsCheckList::CheckRect(QListWidgetItem* item) const {
  if (item == nullptr) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualItemRect(item);
  option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.checkState = item->checkState();
  option.text = item->text();
  return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

// Takes left presses on the check box itself and leaves the rest, such as a press on the name, to
// the list's normal selection. The double click flag is ignored, so a second quick press on a box
// is one more toggle.
bool TAppRightsCheckList::TakePress(QMouseEvent* event, bool) {
  if (event->button() != Qt::LeftButton) return false;
  QListWidgetItem* item = itemAt(event->position().toPoint());
  if (item == nullptr || !CheckRect(item).contains(event->position().toPoint())) return false;
  // A box of the selection acts on the whole selection; any other box selects its item first.
  if (item->isSelected())
    setCurrentItem(item, QItemSelectionModel::NoUpdate);
  else
    setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
  // The mark flips before OnClickCheck runs, so the handler reads the wanted state: an empty box
  // pressed once arrives as Checked and asks for a link. The mark is provisional until
  // lbRolesClickCheck sets the boxes again from the stored links.
  item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  if (OnClickCheck) OnClickCheck(item);
  return true;
}

void TAppRightsCheckList::keyPressEvent(QKeyEvent* event) {
  QListWidgetItem* item = currentItem();
  // Space without modifiers does what a press on the current item's box does, except that the
  // selection stays as it is. The handler then works on whatever is selected.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && item != nullptr) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    if (OnClickCheck) OnClickCheck(item);
    return;
  }
  vcl::TListBox::keyPressEvent(event);
}

// --- TfraAppRights ---

const char* const TfraAppRights::kRoleNotice =
    "Ez a felhasználói fiók egy szerepkör.\r\nBejelentkezésre nem használható!";
// Stands in both password boxes for the password of an existing user. EditKeyPress compares the
// box with exactly this text to tell whether it still holds the placeholder, so ShowAccount and
// that test must use the same constant.
const char* const TfraAppRights::kPasswordStars = "**************";
const char* const TfraAppRights::kNoOwnRights =
    "Nincs megjeleníthető jog: jogot csak a saját jogai közül adhat, és Önnek ebben a programban egy sincs.";
const char* const TfraAppRights::kNoCommands =
    "Nincs megjeleníthető jog: a program menüje nem tartalmaz beállítható parancsot.";

// The actions come first because BuildControls links the tool buttons and the context menu to
// them.
TfraAppRights::TfraAppRights(QWidget* owner) : QWidget(owner) {
  setObjectName("fraAppRights");
  BuildActions();
  BuildControls();
}

TfraAppRights::~TfraAppRights() = default;

// Creates the actions and ties each to its handlers. The lambdas reach controls such as tvItems
// that BuildControls makes later, so no action may be executed or updated between the two calls.
void TfraAppRights::BuildActions() {
  alRightFrame = new TQelActionList("alRightFrame", this);
  alItems = new TQelActionList("alItems", this);
  const auto make = [](TQelActionList* list, const char* name, const char* caption) {
    auto* action = new vcl::TAction(list, name);
    action->SetCaption(caption);
    action->SetHint(caption);
    return action;
  };
  aNewUser = make(alRightFrame, "aNewUser", "Új felhasználó");
  aNewRole = make(alRightFrame, "aNewRole", "Új szerepkör");
  aSave = make(alRightFrame, "aSave", "Mentés");
  aCancel = make(alRightFrame, "aCancel", "Mégsem");
  aGrant = make(alRightFrame, "aGrant", "Feljogosítás");
  aGrantRole = make(alRightFrame, "aGrantRole", "Szerepkör kiosztás");
  aExpand = make(alItems, "aExpand", "Ág(ak) kinyitása");
  aCollapse = make(alItems, "aCollapse", "Ág(ak) összecsukása");
  aFullExpand = make(alItems, "aFullExpand", "Ág(ak) teljes kinyitása");
  aFulCollapse = make(alItems, "aFulCollapse", "Ág(ak) teljes összecsukása");
  aGrant->setCheckable(true);
  aGrantRole->setCheckable(true);

  aNewUser->OnExecute = [this](vcl::TAction*) { aNewUserExecute(); };
  aNewRole->OnExecute = [this](vcl::TAction*) { aNewRoleExecute(); };
  aNewUser->OnUpdate = [this](vcl::TAction* a) { aNewUpdate(a); };
  aNewRole->OnUpdate = [this](vcl::TAction* a) { aNewUpdate(a); };
  aSave->OnExecute = [this](vcl::TAction*) { aSaveExecute(); };
  aSave->OnUpdate = [this](vcl::TAction*) { aSaveUpdate(); };
  aCancel->OnExecute = [this](vcl::TAction*) { aCancelExecute(); };
  aCancel->OnUpdate = [this](vcl::TAction*) { aCancelUpdate(); };
  aGrant->OnExecute = [this](vcl::TAction*) { aGrantExecute(); };
  aGrant->OnUpdate = [this](vcl::TAction*) { aGrantUpdate(); };
  aGrantRole->OnExecute = [this](vcl::TAction*) { aGrantRoleExecute(); };
  aGrantRole->OnUpdate = [this](vcl::TAction*) { aGrantRoleUpdate(); };
  aExpand->OnExecute = [this](vcl::TAction*) { ExpandSelected(false, true); };
  aCollapse->OnExecute = [this](vcl::TAction*) { ExpandSelected(false, false); };
  aFullExpand->OnExecute = [this](vcl::TAction*) { ExpandSelected(true, true); };
  aFulCollapse->OnExecute = [this](vcl::TAction*) { ExpandSelected(true, false); };
  // The four branch actions share one rule: they are enabled while at least one node is selected.
  for (vcl::TAction* a : {aExpand, aCollapse, aFullExpand, aFulCollapse})
    a->OnUpdate = [this](vcl::TAction* action) { action->SetEnabled(!tvItems->selectedItems().isEmpty()); };

  iMenu = new vcl::TImageList(this);
  iStateImages = new vcl::TImageList(this);
  // SetNodeState uses the node state itself as the index into this list, so the pictures must be
  // added in the order of the NodeState values, ending with Public.
  for (int i = 0; i <= AppRightsEditor::Public; ++i) iStateImages->Add(StatePicture(i));
}

void TfraAppRights::BuildControls() {
  auto* main = new QVBoxLayout(this);

  tbMenu = Named(new QWidget(this), "tbMenu");
  auto* bar = new QVBoxLayout(tbMenu);
  bar->setContentsMargins(0, 0, 0, 0);
  // A button takes its behaviour from the linked action. The frame changes the action and not the
  // button.
  const auto button = [this](const char* name, vcl::TAction* action) {
    auto* b = Named(new QToolButton(tbMenu), name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    vcl::LinkButton(b, action);
    return b;
  };
  tbCancel = button("tbCancel", aCancel);
  tbNewUser = button("tbNewUser", aNewUser);
  tbNewRole = button("tbNewRole", aNewRole);
  tbSave = button("tbSave", aSave);
  tbGrant = button("tbGrant", aGrant);
  tbGrant->setCheckable(true);
  tbGrantRole = button("tbGrantRole", aGrantRole);
  tbGrantRole->setCheckable(true);
  // Two rows: the line break comes after aNewRole.
  auto* first = new QHBoxLayout;
  first->addWidget(tbCancel);
  first->addWidget(tbNewUser);
  first->addWidget(tbNewRole);
  first->addStretch();
  auto* second = new QHBoxLayout;
  second->addWidget(tbSave);
  auto* separator = new QFrame(tbMenu);
  separator->setFrameShape(QFrame::VLine);
  second->addWidget(separator);
  second->addWidget(tbGrant);
  second->addWidget(tbGrantRole);
  second->addStretch();
  bar->addLayout(first);
  bar->addLayout(second);
  main->addWidget(tbMenu);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* nameRow = new QHBoxLayout;
  lNev = Caption("Név:", this, "lNev");
  cbNev = new vcl::TComboBox(this, "cbNev");
  cbNev->SetStyle(vcl::csDropDown);
  cbNev->SetSorted(true);
  cbNev->SetDropDownCount(30);
  // The default completer of an editable combo box would complete a new name to an existing one
  // while it is typed.
  cbNev->setCompleter(nullptr);
  // Pasting from the line edit's own menu would come without a key press and so pass by
  // EditKeyPress. The password boxes switch their menu off likewise.
  cbNev->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
  nameRow->addWidget(lNev);
  nameRow->addWidget(cbNev, 1);
  left->addLayout(nameRow);

  pnlPsw = Named(new QWidget(this), "pnlPsw");
  auto* psw = new QGridLayout(pnlPsw);
  psw->setContentsMargins(0, 0, 0, 0);
  // Both password boxes report their keys and focus changes to eventFilter, which filters the
  // characters and restores the text after a refused one.
  const auto passwordBox = [this](const char* name) {
    auto* edit = Named(new QLineEdit(pnlPsw), name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet("lineedit-password-character: 183");
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->installEventFilter(this);
    return edit;
  };
  lPsw = Caption("Jelszó:", pnlPsw, "lPsw");
  ePsw = passwordBox("ePsw");
  lConfirm = Caption("Jelszó\r\nmegerősítés:", pnlPsw, "lConfirm");
  eConfirm = passwordBox("eConfirm");
  cbDisabled = Named(new QCheckBox(vcl::ToQt("Tiltott:"), pnlPsw), "cbDisabled");
  cbDisabled->setLayoutDirection(Qt::RightToLeft);
  lRoles = Caption("Szerepkörök:", pnlPsw, "lRoles");
  psw->addWidget(lPsw, 0, 0);
  psw->addWidget(ePsw, 0, 1);
  psw->addWidget(lConfirm, 1, 0);
  psw->addWidget(eConfirm, 1, 1);
  psw->addWidget(cbDisabled, 2, 0, 1, 2, Qt::AlignLeft);
  psw->addWidget(lRoles, 3, 0, 1, 2);
  left->addWidget(pnlPsw);

  pnlRole = Named(new QWidget(this), "pnlRole");
  auto* role = new QVBoxLayout(pnlRole);
  role->setContentsMargins(0, 0, 0, 0);
  lbSzerepkor = Caption("", pnlRole, "lbSzerepkor");
  lUsers = Caption("Felhasználók:", pnlRole, "lUsers");
  role->addWidget(lbSzerepkor);
  role->addWidget(lUsers);
  left->addWidget(pnlRole);
  // Hidden until ShowAccount or SetMode picks one of the two panels: pnlPsw for users, pnlRole for
  // roles.
  pnlRole->hide();

  // One list serves both kinds of account: for a user it offers roles, for a role it offers the
  // users who may hold it. FillRoleList decides which.
  lbRoles = new TAppRightsCheckList(this);
  lbRoles->SetSorted(true);
  lbRoles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A failure in a control's event is reported as the message loop reports it.
  lbRoles->OnClickCheck = [this](QListWidgetItem* item) { vcl::GuardedRun([this, item] { lbRolesClickCheck(item); }); };
  left->addWidget(lbRoles, 1);
  // With the role list hidden (a new account being typed) the fields stay together at the top.
  pnlPsw->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  pnlRole->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  left->addStretch(0);
  body->addLayout(left, 1);

  tvItems = Named(new TAppRightsTree(this), "tvItems");
  tvItems->setHeaderHidden(true);
  tvItems->setColumnCount(1);
  tvItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tvItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvItems->setIconSize(QSize(kPicture, kPicture));
  tvItems->setContextMenuPolicy(Qt::CustomContextMenu);
  // Both handlers return true when they have dealt with the event, and the tree's own handling is
  // then skipped.
  tvItems->OnMouseDown = [this](QMouseEvent* event) { return tvItemsMouseDown(event); };
  tvItems->OnKeyDown = [this](QKeyEvent* event) { return tvItemsKeyDown(event); };
  auto* right = new QVBoxLayout;
  lNoRights = Caption("", this, "lNoRights");
  lNoRights->setWordWrap(true);
  lNoRights->hide();
  right->addWidget(lNoRights);
  right->addWidget(tvItems, 1);
  body->addLayout(right, 2);
  main->addLayout(body, 1);

  pmItems = Named(new QMenu(this), "pmItems");
  pmItems->addAction(aExpand);
  pmItems->addAction(aCollapse);
  pmItems->addSeparator();
  pmItems->addAction(aFullExpand);
  pmItems->addAction(aFulCollapse);
  connect(tvItems, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // The actions are refreshed just before the menu opens, so their enabled state fits the
    // selection at that moment.
    for (vcl::TAction* a : {aExpand, aCollapse, aFullExpand, aFulCollapse}) a->Update();
    pmItems->popup(tvItems->viewport()->mapToGlobal(pos));
  });

  // The combo box and its line edit are both watched, since key and focus events can reach either
  // of them. The handling is the same and works on the line edit.
  cbNev->installEventFilter(this);
  cbNev->lineEdit()->installEventFilter(this);
  // Qt sends activated when the user picks an item and not when code sets the index, so
  // SelectAccount does not start cbNevSelect.
  connect(cbNev, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { vcl::GuardedRun([this, index] { cbNevSelect(index); }); });
  // Sent for edits and not for setText, so filling the box while an account is shown is no data
  // change. The same holds for clicked on cbDisabled, which setChecked does not send.
  connect(cbNev->lineEdit(), &QLineEdit::textEdited, this, [this] { editor_.NoteDataChange(); });
  connect(cbDisabled, &QCheckBox::clicked, this, [this] { editor_.NoteDataChange(); });
}

// Binds the frame to a database map and a menu, and may be called again: the account shown is read
// before the name box is emptied and is selected once more at the end. A QelExceptBase from any
// step is shown as a message and answered with false.
bool TfraAppRights::Init(DbDescMap& map, long appId, long userId, MenuItemDbHandler* menu, bool limitToOwnRights,
                         bool checkActionRights) {
  try {
    loggedIn_ = userId;
    appId_ = appId;
    limit_ = limitToOwnRights;
    checkActionRights_ = checkActionRights;
    // Nothing of an earlier menu stays reachable while the new one is made.
    const long current = CurrentAccountId();
    tvItems->clear();
    lbRoles->clear();
    cbNev->ClearItems();
    editor_.CloseRights();
    // Cleared before ownMenu_ is released, because it may point into it. If a later step throws,
    // menu_ stays null and the actions that test it stay disabled.
    menu_ = nullptr;
    ownMenu_.reset();
    users_.Open(map, true, false);
    if (menu != nullptr) {
      // A menu handed in is used but not owned, so the caller must keep it alive while the frame
      // works with it.
      menu_ = menu;
    } else {
      // With no menu given the frame makes one for appId. ownMenu_ owns it and menu_ merely points
      // at it, so the rest of the code need not tell the two cases apart.
      ownMenu_ = std::make_unique<MenuItemDbHandler>(map, appId, -1, "");
      menu_ = ownMenu_.get();
    }
    editor_.OpenRights(*menu_, appId, userId, limitToOwnRights);
    if (checkActionRights) {
      // The gates ask the logged-in user's rights in force; loaded here when nobody gave them.
      if (!rightCheck_) {
        ownRights_ = std::make_unique<AppRightClass>();
        // The second flag is false, so HasRight answers from the loaded set and does not grant
        // everything.
        ownRights_->Load(map, userId, false, appId);
      }
      // The lambda goes through RightCheck instead of storing a particular check, so a check given
      // later by SetRightCheck is used from the next question on.
      editor_.SetRightCheck([this](long id) { return RightCheck(id); });
    } else {
      editor_.SetRightCheck({});
    }
    DbDescription& accounts = users_.GetDescription();
    // One less than the length of the database field: a NAME field of length 33 would let 32
    // characters be typed. The password boxes are limited the same way.
    cbNev->lineEdit()->setMaxLength(accounts.GetFldEntry("DBUSER", "NAME").length - 1);
    ePsw->setMaxLength(accounts.GetFldEntry("DBUSER", "PSW").length - 1);
    eConfirm->setMaxLength(ePsw->maxLength());
    lbSzerepkor->setText(vcl::ToQt(kRoleNotice));

    // The order matters. FillNames selects the account that CurrentAccountId then reports,
    // LoadIcons sets the image indexes that FillTree stores in the nodes, and ShowAccount needs
    // the nodes in place to put the states on them.
    FillNames(current);
    LoadIcons();
    FillTree();
    ShowAccount(IsRoleAccount(CurrentAccountId()));
    ApplyGates();
    return true;
  } catch (const QelExceptBase& e) {
    vcl::MessageBox(nullptr, AppRightsEditor::InitFailureText(e), "Hiba történt!", vcl::MB_OK | vcl::MB_TOPMOST);
    return false;
  }
}

// The buttons follow the new numbers at once, so this works before or after Init.
void TfraAppRights::SetActionRights(const std::array<long, 10>& numbers) {
  editor_.SetActionRights(numbers);
  ApplyGates();
}

// The given check takes precedence over ownRights_. The visibility of the buttons is not worked
// out again here but at the next ApplyGates, which Init and SetActionRights call.
void TfraAppRights::SetRightCheck(std::function<bool(long cmdId)> check) { rightCheck_ = std::move(check); }

// Asks the check given from outside first, then the rights loaded by Init. With neither, the
// answer is no.
bool TfraAppRights::RightCheck(long cmdId) const {
  if (rightCheck_) return rightCheck_(cmdId);
  return ownRights_ != nullptr && ownRights_->HasRight(cmdId);
}

void TfraAppRights::ApplyGates() {
  const std::pair<vcl::TAction*, AppRightsEditor::Gate> gated[] = {
      {aCancel, AppRightsEditor::GateCancel},   {aNewUser, AppRightsEditor::GateNewUser},
      {aNewRole, AppRightsEditor::GateNewRole}, {aSave, AppRightsEditor::GateSave},
      {aGrant, AppRightsEditor::GateGrant},     {aGrantRole, AppRightsEditor::GateGrantRole}};
  // A gate number of -1 means the action is tied to no right. With checking on and number 120, the
  // button shows when RightCheck(120) holds; with checking off all six show. Visibility is set
  // here, while the OnUpdate handlers set the enabled state.
  for (const auto& [action, gate] : gated) {
    const long number = editor_.GetGate(gate);
    action->SetVisible(!checkActionRights_ || number == -1 || RightCheck(number));
  }
}

// While a new name is typed no item is chosen (index -1), and the logged-in user's id stands in.
// Code that needs the account being edited must therefore ask editor_.EditedAccount() instead.
long TfraAppRights::CurrentAccountId() const {
  const int index = cbNev->ItemIndex();
  return index >= 0 ? cbNev->ItemObject(index) : loggedIn_;
}

bool TfraAppRights::IsRoleAccount(long id) { return users_.IsRole(static_cast<int32_t>(id)); }

// Looks the account up by the id kept with each item, since the sorted list gives positions no
// lasting meaning. An id not in the list changes nothing.
void TfraAppRights::SelectAccount(long id) {
  for (int i = 0; i < cbNev->ItemCount(); ++i) {
    if (cbNev->ItemObject(i) == id) {
      cbNev->SetItemIndex(i);
      // The same index again leaves typed text in the box.
      cbNev->SetText(cbNev->ItemText(i));
      return;
    }
  }
}

// Refills the box from the stored accounts and then selects `current`. Each name carries its
// account id as the item object, which is what CurrentAccountId and SelectAccount read.
void TfraAppRights::FillNames(long current) {
  std::map<int32_t, std::string> names;
  users_.GetUsers(names, false, true, false);
  cbNev->ClearItems();
  for (const auto& [id, name] : names) cbNev->AddItem(name, id);
  SelectAccount(current);
}

// The map and the image list are renewed together, because the indexes in one are positions in the
// other. Indexes already stored in tree nodes go stale here, so FillTree has to follow.
void TfraAppRights::LoadIcons() {
  iconIndexes_.clear();
  delete iMenu;
  iMenu = new vcl::TImageList(this);
  MenuItemHandler::NameMap icons;
  if (menu_->GetIconNames(icons)) {
    for (const auto& [id, name] : icons) {
      const _MenuIcon* data = menu_->GetIcon(id, true);
      QelBuf bytes;
      bytes.SetData(reinterpret_cast<const char*>(data->Data.data()), data->Data.size());
      QIcon icon;
      try {
        LoadIconFromBuf(bytes, icon);
      } catch (const vcl::EInvalidGraphic&) {
        continue;  // bytes that are no icon leave the command without one
      }
      // Links the icon's id in the menu to its place in iMenu. Icons that could not be read have
      // no entry, and IconIndex answers -1 for them.
      iconIndexes_[id] = iMenu->Add(icon);
    }
  }
  // The decoration holds the state picture, then the icon when there are icons.
  tvItems->setIconSize(QSize(iconIndexes_.empty() ? kPicture : 2 * kPicture + 2, kPicture));
}

// -1 means no icon. SetNodeState then paints the state picture alone.
int TfraAppRights::IconIndex(long iconId) const {
  const auto it = iconIndexes_.find(iconId);
  return it == iconIndexes_.end() ? -1 : it->second;
}

void TfraAppRights::FillTree() {
  tvItems->setUpdatesEnabled(false);
  // Switches repainting on again when the function is left, also when building the nodes throws.
  // Otherwise the tree would stay frozen on the screen.
  struct Resume {
    QWidget* w;
    ~Resume() { w->setUpdatesEnabled(true); }
  } resume{tvItems};
  tvItems->clear();
  // Parent id 0 asks for the top level of the menu, and a null parent hangs the nodes directly
  // into the tree.
  AddNodes(0, nullptr);
  // An empty list says why, so a user limited to his own rights does not take it for a fault.
  const bool empty = tvItems->topLevelItemCount() == 0;
  lNoRights->setText(empty ? vcl::ToQt(limit_ ? kNoOwnRights : kNoCommands) : QString());
  lNoRights->setVisible(empty);
}

// Builds the branch below parentId depth first. The node keeps the command id and the image index
// in its data roles, and the later lookups and repaints read them from there.
void TfraAppRights::AddNodes(long parentId, QTreeWidgetItem* parent) {
  MenuItemHandler::ItemList children;
  menu_->GetChildren(parentId, children, true, false);
  for (const _MenuItem* item : children) {
    // Skipping an item skips its whole branch, since the recursion below is not reached. An
    // offered command under a menu that is not offered does not appear.
    if (!editor_.IsOffered(*item)) continue;
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvItems);
    node->setText(0, vcl::ToQt(item->Name));
    node->setData(0, TAppRightsTree::kCommandRole, static_cast<qlonglong>(item->Id));
    node->setData(0, TAppRightsTree::kImageRole, IconIndex(item->IconId));
    node->setData(0, TAppRightsTree::kStateRole, static_cast<int>(AppRightsEditor::NotHeld));
    // No account's rights are looked at yet: the node starts as Public or NotHeld, and ShowAccount
    // fills in the real states afterwards.
    SetNodeState(node, false);
    AddNodes(item->Id, node);
  }
}

// Walks the tree from the top and returns the first node with this command, or null when the
// command is not shown.
QTreeWidgetItem* TfraAppRights::NodeOf(long cmdId) const {
  for (QTreeWidgetItemIterator it(tvItems); *it; ++it)
    if ((*it)->data(0, TAppRightsTree::kCommandRole).toLongLong() == cmdId) return *it;
  return nullptr;
}

// The same by account id in the role list. Null when the account is not listed, for example
// because FillRoleList left it out.
QListWidgetItem* TfraAppRights::RoleItemOf(long id) const {
  for (int i = 0; i < lbRoles->count(); ++i)
    if (lbRoles->ItemObject(i) == id) return lbRoles->item(i);
  return nullptr;
}

void TfraAppRights::SetNodeStates(bool showRights) {
  for (QTreeWidgetItemIterator it(tvItems); *it; ++it) SetNodeState(*it, showRights);
}

// Works out the state of one node and paints it. A public command shows as Public whether or not
// rights are shown. Any other shows what the editor says about the edited account, or NotHeld when
// showRights is false, as for a new account.
void TfraAppRights::SetNodeState(QTreeWidgetItem* node, bool showRights) {
  const long id = static_cast<long>(node->data(0, TAppRightsTree::kCommandRole).toLongLong());
  const _MenuItem* item = menu_->GetItem(id, true);
  const AppRightsEditor::NodeState state = item->Public ? AppRightsEditor::Public
                                           : showRights ? editor_.StateOf(id)
                                                        : AppRightsEditor::NotHeld;
  node->setData(0, TAppRightsTree::kStateRole, static_cast<int>(state));
  // The decoration: the state picture, then the command's icon.
  const QSize size = tvItems->iconSize();
  // Both pictures go into one pixmap, since a tree item has a single decoration. The state picture
  // covers x 0 to 15 and the command's icon x 18 to 33, which fits the width of 34 that LoadIcons
  // sets when there are icons. StateImageRect relies on the state picture standing first.
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  iStateImages->GetIcon(state).paint(&p, QRect(0, 0, kPicture, kPicture));
  const int image = node->data(0, TAppRightsTree::kImageRole).toInt();
  if (image >= 0) iMenu->GetIcon(image).paint(&p, QRect(kPicture + 2, 0, kPicture, kPicture));
  // The painter must let go of the pixmap before the icon is made from it.
  p.end();
  node->setIcon(0, QIcon(pixmap));
}

// Shows the current account: the right panel, its fields, its links and the tree states. The
// loading flags are up meanwhile, so that filling the controls can be told apart from the user's
// changes.
void TfraAppRights::ShowAccount(bool role) {
  loading_ = true;
  editor_.SetLoading(true);
  // Lowers both loading flags on the way out, also when a database read throws in between.
  struct Done {
    TfraAppRights* f;
    ~Done() {
      f->loading_ = false;
      f->editor_.SetLoading(false);
    }
  } done{this};
  pnlPsw->setVisible(!role);
  pnlRole->setVisible(role);
  const long id = CurrentAccountId();
  // The box says disabled while the store answers enabled, hence the negation.
  cbDisabled->setChecked(!users_.IsEnabled(static_cast<int32_t>(id)));
  // A role has no password to show. For a user the stars go in, not the stored password.
  if (!role) {
    ePsw->setText(vcl::ToQt(kPasswordStars));
    eConfirm->setText(vcl::ToQt(kPasswordStars));
  }
  // The editor must know the account before the list and the tree are filled: CheckLinkedRoles
  // reads its EditedAccount, and the node states are asked of it.
  editor_.SelectAccount(id);
  FillRoleList(role);
  ShowNodeStates();
}

// Fills the list with the other side of the links: users when a role is shown, roles when a user
// is. Roles the editor does not offer are left out, users are not filtered.
void TfraAppRights::FillRoleList(bool role) {
  const QSignalBlocker block(lbRoles);
  lbRoles->clear();
  std::map<int32_t, std::string> accounts;
  if (role)
    users_.GetUsers(accounts, false, false, false);
  else
    users_.GetRoles(accounts, false, false);
  lbRoles->setUpdatesEnabled(false);
  for (const auto& [id, name] : accounts) {
    if (!role && !editor_.IsRoleOffered(id)) continue;
    // The list is sorted, so a new item can land anywhere. The index AddItem returns leads to it.
    QListWidgetItem* item = lbRoles->item(lbRoles->AddItem(name, id));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  lbRoles->setUpdatesEnabled(true);
  CheckLinkedRoles();
  if (lbRoles->count() == 0) lbRoles->setCurrentRow(-1);
}

// Sets the boxes from the stored links. Both marks are written, Checked and Unchecked, so a box
// flipped by a refused click goes back as well. Signals are blocked while the code changes the
// marks.
void TfraAppRights::CheckLinkedRoles() {
  std::vector<long> linked;
  editor_.Rights().GetLinks(linked, IsRoleAccount(editor_.EditedAccount()));
  const QSignalBlocker block(lbRoles);
  for (int i = 0; i < lbRoles->count(); ++i) {
    const bool on = std::find(linked.begin(), linked.end(), lbRoles->ItemObject(i)) != linked.end();
    lbRoles->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

// Switches between browsing and typing a new account. The new account modes hide the list with its
// captions, empty the fields and take the rights off the tree. Browse brings the list back and,
// with `show`, displays the edited account again. cbNevSelect passes false because it shows a
// newly picked account itself.
void TfraAppRights::SetMode(AppRightsEditor::Mode mode, bool show) {
  editor_.SetMode(mode);
  if (mode != AppRightsEditor::Browse) {
    lbRoles->hide();
    lRoles->hide();
    lUsers->hide();
    loading_ = true;
    editor_.SetLoading(true);
    // From here CurrentAccountId falls back to the logged-in user, as no item is chosen any more.
    cbNev->SetItemIndex(-1);
    cbNev->SetText("");
    ePsw->clear();
    eConfirm->clear();
    // A new account starts enabled, whatever the last one was.
    cbDisabled->setChecked(false);
    editor_.SetLoading(false);
    loading_ = false;
    ClearNodeStates();
    // A new user needs the password fields, a new role gets the notice panel instead.
    pnlPsw->setVisible(mode == AppRightsEditor::NewUser);
    pnlRole->setVisible(mode == AppRightsEditor::NewRole);
    cbNev->setFocus();
    return;
  }
  lbRoles->show();
  lRoles->show();
  lUsers->show();
  if (show) {
    SelectAccount(editor_.EditedAccount());
    ShowAccount(IsRoleAccount(editor_.EditedAccount()));
  }
  // Comes last, so that nothing done while refilling the fields is left standing as an unsaved
  // change.
  editor_.ClearChanges();
}

// For an existing user whose password was not touched, both password texts are kPasswordStars and
// not empty.
AppRightsEditor::Entry TfraAppRights::TypedEntry() const {
  return {cbNev->Text(), vcl::FromQt(ePsw->text()), vcl::FromQt(eConfirm->text())};
}

// Grants and links need a menu, an account that is already stored, and the editor's consent for
// that account. While a new one is typed there is nothing to attach them to.
bool TfraAppRights::AccountChangesAllowed() const {
  return menu_ != nullptr && editor_.GetMode() == AppRightsEditor::Browse && editor_.IsCovered();
}

void TfraAppRights::aNewUserExecute() {
  if (editor_.IsAllowed(AppRightsEditor::GateNewUser)) SetMode(AppRightsEditor::NewUser, false);
}

void TfraAppRights::aNewRoleExecute() {
  if (editor_.IsAllowed(AppRightsEditor::GateNewRole)) SetMode(AppRightsEditor::NewRole, false);
}

// Serves both New actions, and the action passed in selects the gate. A second new account cannot
// be started while one is being typed, since Browse mode is required.
void TfraAppRights::aNewUpdate(vcl::TAction* action) {
  const AppRightsEditor::Gate gate = action == aNewUser ? AppRightsEditor::GateNewUser : AppRightsEditor::GateNewRole;
  action->SetEnabled(menu_ != nullptr && menu_->IsBuilt() && editor_.GetMode() == AppRightsEditor::Browse &&
                     editor_.IsAllowed(gate));
}

void TfraAppRights::aSaveExecute() {
  if (menu_ == nullptr) return;
  const AppRightsEditor::Mode mode = editor_.GetMode();
  const AppRightsEditor::Entry entry = TypedEntry();
  // A negative id means nothing was stored. The function then leaves the mode and the typed text
  // alone, so the user can correct them.
  const int32_t id = editor_.Store(entry, cbDisabled->isChecked(), static_cast<int32_t>(editor_.EditedAccount()));
  if (id < 0) return;
  // The list shows the typed name, in its sorted place.
  for (int i = cbNev->ItemCount() - 1; i >= 0; --i)
    if (cbNev->ItemObject(i) == id) cbNev->removeItem(i);
  // The loop above took out the old item of this id, so a renamed account is listed once. It runs
  // backwards because a removal shifts the items after it.
  cbNev->AddItem(entry.name, id);
  SelectAccount(id);
  // A new account has its id only now. The editor must get it before SetMode shows EditedAccount,
  // or the account edited before would come back on the screen.
  if (mode != AppRightsEditor::Browse) editor_.SelectAccount(id);
  SetMode(AppRightsEditor::Browse, true);
}

void TfraAppRights::aSaveUpdate() {
  aSave->SetEnabled(menu_ != nullptr && editor_.IsAllowed(AppRightsEditor::GateSave) &&
                    editor_.CanSave(TypedEntry(), static_cast<int32_t>(editor_.EditedAccount())));
}

// The first cancel drops pending input and shows the edited account again. With nothing pending
// the owner's OnCancel runs, so leaving an unfinished entry takes two cancels.
void TfraAppRights::aCancelExecute() {
  if (editor_.Pending()) {
    SelectAccount(editor_.EditedAccount());
    SetMode(AppRightsEditor::Browse, true);
  } else if (OnCancel) {
    OnCancel(this);
  }
}

void TfraAppRights::aCancelUpdate() { aCancel->SetEnabled(editor_.Pending() || static_cast<bool>(OnCancel)); }

// Collects the selected commands in tree order, leaving out nodes hidden in a closed branch. A
// node can stay selected when its parent is collapsed, and without this test a grant would reach
// commands the user does not see.
AppRightsEditor::IdList TfraAppRights::SelectedCommands() const {
  AppRightsEditor::IdList ids;
  for (QTreeWidgetItemIterator it(tvItems); *it; ++it) {
    QTreeWidgetItem* node = *it;
    if (!node->isSelected()) continue;
    bool visible = true;
    // Climbs to the root and stops at the first closed ancestor. With A open, B below it closed
    // and C below B selected, C is left out.
    for (QTreeWidgetItem* up = node->parent(); up != nullptr && visible; up = up->parent()) visible = up->isExpanded();
    if (visible) ids.push_back(static_cast<long>(node->data(0, TAppRightsTree::kCommandRole).toLongLong()));
  }
  return ids;
}

// The current node's command goes to the editor along with the whole visible selection. The gate
// is asked here too, because Space and a click on the picture run the action directly.
void TfraAppRights::aGrantExecute() {
  QTreeWidgetItem* current = tvItems->currentItem();
  if (current == nullptr || !editor_.IsAllowed(AppRightsEditor::GateGrant)) return;
  const long id = static_cast<long>(current->data(0, TAppRightsTree::kCommandRole).toLongLong());
  editor_.Grant(id, SelectedCommands());
  ShowNodeStates();
}

// The check on the action mirrors the current node, not the selection. When the current command is
// held already, the action would take rights away and needs MayRevoke as well; in either case the
// selection must contain something grantable.
void TfraAppRights::aGrantUpdate() {
  QTreeWidgetItem* current = tvItems->currentItem();
  const bool held =
      current != nullptr && editor_.GetMode() == AppRightsEditor::Browse &&
      editor_.Rights().HasRight(static_cast<long>(current->data(0, TAppRightsTree::kCommandRole).toLongLong()));
  aGrant->SetChecked(held);
  aGrant->SetEnabled(editor_.IsAllowed(AppRightsEditor::GateGrant) && AccountChangesAllowed() &&
                     !editor_.Grantable(SelectedCommands()).empty() && (!held || editor_.MayRevoke()));
}

// The ids of the selected accounts in list order. The current item is included only if it is
// selected too.
AppRightsEditor::IdList TfraAppRights::SelectedListIds() const {
  AppRightsEditor::IdList ids;
  for (int i = 0; i < lbRoles->count(); ++i)
    if (lbRoles->item(i)->isSelected()) ids.push_back(lbRoles->ItemObject(i));
  return ids;
}

void TfraAppRights::ApplyRoleLinks(bool link) {
  editor_.ApplyRoleLinks(SelectedListIds(), link);
  // The marks show what is stored, whatever was refused.
  CheckLinkedRoles();
  ShowNodeStates();
}

void TfraAppRights::aGrantRoleExecute() {
  QListWidgetItem* item = lbRoles->currentItem();
  if (item == nullptr || !editor_.IsAllowed(AppRightsEditor::GateGrantRole)) return;
  // The current item decides for the whole selection. If it is unchecked, all selected accounts
  // are sent to be linked, including those whose boxes are checked already.
  ApplyRoleLinks(item->checkState() != Qt::Checked);
}

void TfraAppRights::aGrantRoleUpdate() {
  QListWidgetItem* item = lbRoles->currentItem();
  aGrantRole->SetChecked(item != nullptr && item->checkState() == Qt::Checked);
  // A checked current item unlinks the selection.
  const bool unlink = item != nullptr && item->checkState() == Qt::Checked;
  aGrantRole->SetEnabled(item != nullptr && editor_.IsAllowed(AppRightsEditor::GateGrantRole) &&
                         AccountChangesAllowed() && (!unlink || editor_.MayUnlink(SelectedListIds())));
}

// Here the box has flipped before the call, so Checked means link. aGrantRoleExecute sees the mark
// still unflipped and reads it the other way round. When the action is disabled or hidden, the
// marks are set back from the stored links.
void TfraAppRights::lbRolesClickCheck(QListWidgetItem* item) {
  aGrantRole->Update();
  if (aGrantRole->Enabled() && aGrantRole->Visible()) {
    ApplyRoleLinks(item->checkState() == Qt::Checked);
  } else {
    CheckLinkedRoles();
  }
}

// Picking a name gives up a new account being typed and any unsaved change. The mode must be
// Browse before the account is shown, because SetMode hides the list in the other modes.
void TfraAppRights::cbNevSelect(int) {
  if (editor_.GetMode() != AppRightsEditor::Browse || editor_.DataChanged()) SetMode(AppRightsEditor::Browse, false);
  ShowAccount(IsRoleAccount(CurrentAccountId()));
  editor_.ClearChanges();
}

// Handles typing in the name and password boxes. True means the key is used up and the box does
// not see it. The editor's FilterKey decides what a character becomes, and key 0 in its answer
// means it is dropped.
bool TfraAppRights::EditKeyPress(QKeyEvent* event, AppRightsEditor::Box box, QLineEdit* edit) {
  const QString text = event->text();
  // Keys without a character (movement, deletion) and the focus keys are not typing.
  if (text.size() != 1 || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
  const std::optional<char> typed = vcl::CharFromQt(text.at(0));
  // A character that has no single-byte form is passed on as 0.
  const char key = typed ? *typed : 0;
  // Typing replaces the stars that stand for the stored password.
  if (box == AppRightsEditor::Box::Password && edit->text() == vcl::ToQt(kPasswordStars) && key != kEscape) {
    const bool erase = key == kBackspace;
    // The key is tried first, so a character the box would drop leaves the stars standing. An
    // accepted one clears them and is then filtered again below and inserted into the empty box.
    if (erase || editor_.FilterKey(key, box).key != 0) {
      edit->clear();
      editor_.FilterKey(kBackspace, box);
      // One Backspace removes all the stars. Deleting them singly would leave a few of them
      // looking like a typed password.
      if (erase) return true;
    }
  }
  const AppRightsEditor::KeyResult result = editor_.FilterKey(key, box);
  if (result.cancel) aCancel->Execute();
  // A character (or a paste) the box drops would leave another text than the one typed; a blank
  // or a hyphen is read as printed, as in every code of letters and digits.
  if (result.key == 0 && key != kEscape && key != ' ' && key != '-' && (text.at(0).isPrint() || key == kPaste))
    typed_[edit].refused = true;
  if (result.key == 0) return true;
  // The line edit does the deletion itself, with its own cursor and selection.
  if (result.key == kBackspace) return false;
  // Inserts the filtered character, which may differ from the one typed, and uses up the original
  // key so that it is not entered twice. Selected text is replaced, as in normal typing.
  edit->insert(vcl::ToQt(std::string(1, result.key)));
  return true;
}

// Remembers the text on entry and, if EditKeyPress refused a character meanwhile, puts it back on
// leaving and reports it. If the box held "anna" and a refused letter was typed among others,
// leaving restores "anna" instead of keeping a text with a gap.
void TfraAppRights::EditFocus(QLineEdit* edit, const QFocusEvent* event) {
  // A box or menu taking the focus for a while is no coming in or leaving.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  TypedBox& box = typed_[edit];
  if (event->type() == QEvent::FocusIn) {
    // While a refusal is still open the remembered text is kept, since the current one may already
    // lack a character.
    if (!box.refused) box.entered = edit->text();
    return;
  }
  if (!box.refused) return;
  // Reset before the message appears, so focus changes around the message do not report the same
  // refusal again.
  box.refused = false;
  edit->setText(box.entered);
  vcl::Application::Instance().ShowException(
      "A megadott adat nem megfelelő! A mező formája: ékezet nélküli betűk, számjegyek és pont.");
}

bool TfraAppRights::eventFilter(QObject* watched, QEvent* event) {
  // Focus events are noted and then passed on, so the boxes still react to them. Key presses below
  // are answered by EditKeyPress, which may use them up.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    const auto* focus = static_cast<QFocusEvent*>(event);
    if (watched == cbNev || watched == cbNev->lineEdit()) EditFocus(cbNev->lineEdit(), focus);
    if (watched == ePsw || watched == eConfirm) EditFocus(static_cast<QLineEdit*>(watched), focus);
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == cbNev || watched == cbNev->lineEdit())
      return EditKeyPress(key, AppRightsEditor::Box::Name, cbNev->lineEdit());
    if (watched == ePsw || watched == eConfirm)
      return EditKeyPress(key, AppRightsEditor::Box::Password, static_cast<QLineEdit*>(watched));
  }
  return QWidget::eventFilter(watched, event);
}

// Reduces the selection to the given node or, without one, to the first selected node that is
// visible. Nodes are gathered with itemBelow, which steps through the displayed rows, so selected
// nodes inside closed branches are not touched. SelectedCommands leaves those out for its part.
void TfraAppRights::KeepSingleSelection(QTreeWidgetItem* node) {
  std::vector<QTreeWidgetItem*> visible;
  for (QTreeWidgetItem* item = tvItems->topLevelItemCount() > 0 ? tvItems->topLevelItem(0) : nullptr; item != nullptr;
       item = tvItems->itemBelow(item))
    visible.push_back(item);
  QTreeWidgetItem* kept = node;
  if (kept == nullptr)
    for (QTreeWidgetItem* item : visible)
      if (item->isSelected()) {
        kept = item;
        break;
      }
  for (QTreeWidgetItem* item : visible)
    if (item != kept && item->isSelected()) item->setSelected(false);
  if (kept == nullptr) return;
  // Makes the node current and selected without clearing anything, as the loop above has done the
  // deselecting.
  tvItems->setCurrentItem(kept, 0, QItemSelectionModel::Select);
  tvItems->scrollToItem(kept);
}

// Applies one of the four branch actions to the selected nodes: `expand` gives the direction and
// `full` the depth. Afterwards a single visible node stays selected.
void TfraAppRights::ExpandSelected(bool full, bool expand) {
  const QList<QTreeWidgetItem*> selected = tvItems->selectedItems();
  for (QTreeWidgetItem* node : selected) {
    if (expand && full) {
      tvItems->expandRecursively(tvItems->indexFromItem(node));
    } else if (expand) {
      node->setExpanded(true);
      // Closing the children makes this open exactly one level, even if deeper ones were left open
      // earlier.
      for (int i = 0; i < node->childCount(); ++i) node->child(i)->setExpanded(false);
    } else if (full) {
      CollapseBranch(node);
    } else {
      node->setExpanded(false);
    }
  }
  KeepSingleSelection(nullptr);
}

// True means the key is done with. False lets the tree handle it in its own way.
bool TfraAppRights::tvItemsKeyDown(QKeyEvent* event) {
  // Masks out other modifier flags, such as the keypad one, which would make the comparisons below
  // fail.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
  QTreeWidgetItem* current = tvItems->currentItem();
  switch (event->key()) {
    case Qt::Key_Space:
      if (mods == Qt::NoModifier) {
        aGrant->Execute();
        return true;
      }
      return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Before a plain arrow key the selection shrinks to the current node. The key itself then
      // goes on to the tree, which moves from there.
      if (mods == Qt::NoModifier && tvItems->selectedItems().size() > 1) KeepSingleSelection(current);
      return false;
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Ctrl with Right or Left opens or closes the whole branch of the current node. Without Ctrl
      // the tree's own arrow handling applies.
      if (mods != Qt::ControlModifier || current == nullptr) return false;
      if (event->key() == Qt::Key_Right) {
        tvItems->expandRecursively(tvItems->indexFromItem(current));
      } else {
        CollapseBranch(current);
      }
      tvItems->scrollToItem(current);
      return true;
    default: return false;
  }
}

// Sorts left presses into those on the state picture, which grant or revoke, and those elsewhere
// on a node. Other buttons and empty space are left to the tree, so a right press keeps the
// selection for the context menu.
bool TfraAppRights::tvItemsMouseDown(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  const QPoint pos = event->position().toPoint();
  QTreeWidgetItem* item = tvItems->itemAt(pos);
  if (item == nullptr) return false;
  if (tvItems->StateImageRect(item).contains(pos)) {
    // A click on the picture answers as Space does on the node: a picture of the selection acts
    // on the whole selection, any other selects its node first.
    if (item->isSelected())
      tvItems->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    else
      tvItems->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    aGrant->Execute();
    return true;
  }
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
  // With several nodes selected, a plain click merely reduces the selection to the clicked node
  // and is used up. With Ctrl, Shift or Alt the tree handles the click itself.
  if (tvItems->selectedItems().size() > 1 && mods == Qt::NoModifier) {
    KeepSingleSelection(item);
    return true;
  }
  return false;
}
