// Actions, action lists, image lists, action-bound controls and busy periods.
#include "Vcl/Actions.h"

#include <algorithm>

#include <QAbstractButton>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include "QelCliStl/DbDescError.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Application.h"
#include "Vcl/Text.h"

namespace vcl {

// Gives Qt actions the VCL's behaviour: a trigger or a click on a linked button ends in
// TAction::Execute, run under this guard. Execute first updates the action and then offers it to
// its list, the application, its own handler and the platform's dispatch, stopping at the first
// that takes it. Actions enter themselves in their list and the application when constructed and
// leave both when destroyed, which the lists' plain pointers rely on. Link objects owned by the
// controls copy an action's state whenever it changes, and BusyMode switches whole lists off and
// back on.
void GuardedRun(const std::function<void()>& run) {
  // Nothing may unwind through Qt's event loop: what a handler lets out is reported as the
  // message loop of the VCL would report it.
  try {
    run();
  } catch (const std::exception& e) {
    Application::Instance().HandleException(e);
  } catch (...) {
    Application::Instance().ShowException("Ismeretlen kivétel");
  }
}

bool IsLostConnection(const std::exception& e) {
  // Only the system's own exception type carries a code, so any other exception counts as not
  // lost.
  const auto* own = dynamic_cast<const QelExceptBase*>(&e);
  return own != nullptr && DbDescError::IsLibraryOrSocketCode(own->GetCode()) &&
         DbDescError::MeansConnectionLost(own->GetCode());
}

bool ReportedAsLost(const std::exception& e) {
  // False means nothing was reported and the caller still has to show its own message.
  if (!IsLostConnection(e)) return false;
  Application::Instance().HandleException(e);
  return true;
}

TImageList::TImageList(QObject* owner, int width, int height) : QObject(owner), width_(width), height_(height) {}

int TImageList::Add(const QIcon& icon) {
  icons_.push_back(icon);
  return Count() - 1;
}

QIcon TImageList::GetIcon(int index) const {
  if (index < 0 || index >= Count()) return QIcon();
  return icons_[static_cast<size_t>(index)];
}

// Init sets the name before the action joins the list, so the list never holds an unnamed entry. A
// null list is allowed.
TAction::TAction(TActionList* list, const std::string& name) : QAction(list), list_(list) {
  Init(name);
  if (list_) list_->Add(this);
}

TAction::TAction(const std::string& name, QObject* owner) : QAction(owner) { Init(name); }

void TAction::Init(const std::string& name) {
  setObjectName(ToQt(name));
  connect(this, &QAction::triggered, this, [this] { GuardedRun([this] { Execute(); }); });
  Application::Instance().RegisterAction(this);
}

// Taking itself out of the list is also what lets TActionList::DestroyActions come to an end.
TAction::~TAction() {
  Application::Instance().UnregisterAction(this);
  if (list_) list_->Remove(this);
}

// Removal comes first, so passing the current list moves the action to its end instead of entering
// it twice.
void TAction::SetActionList(TActionList* list) {
  if (list_) list_->Remove(this);
  list_ = list;
  if (list_) list_->Add(this);
}

std::string TAction::Name() const { return FromQt(objectName()); }

void TAction::SetCaption(const std::string& caption) { setText(ToQt(caption)); }

std::string TAction::Caption() const { return FromQt(text()); }

void TAction::SetHint(const std::string& hint) {
  hint_ = hint;
  setToolTip(ToQt(ShortHint()));
  setStatusTip(ToQt(LongHint()));
}

std::string TAction::ShortHint() const {
  // The first bar splits the hint: "Open|File|New" gives "Open" here and "File|New" in LongHint.
  // Without a bar both return the whole text.
  const auto bar = hint_.find('|');
  return bar == std::string::npos ? hint_ : hint_.substr(0, bar);
}

std::string TAction::LongHint() const {
  const auto bar = hint_.find('|');
  return bar == std::string::npos ? hint_ : hint_.substr(bar + 1);
}

// Replaces only the first key; secondary shortcuts already set stay.
void TAction::SetShortCut(const QKeySequence& key) {
  QList<QKeySequence> keys = shortcuts();
  if (keys.isEmpty()) {
    keys.push_back(key);
  } else {
    keys[0] = key;
  }
  setShortcuts(keys);
}

// Keeps the primary key in front and replaces the earlier secondary keys instead of adding to
// them.
void TAction::SetSecondaryShortCuts(const QList<QKeySequence>& keys) {
  QList<QKeySequence> all;
  all.push_back(shortcuts().isEmpty() ? QKeySequence() : shortcuts().front());
  all.append(keys);
  setShortcuts(all);
}

void TAction::SetImageIndex(int index) {
  imageIndex_ = index;
  ApplyImage();
}

// The icon depends on both the index and the list's images, so SetImages calls this for every
// action of the list. Without a list or images the icon is cleared.
void TAction::ApplyImage() {
  TImageList* images = list_ ? list_->Images() : nullptr;
  setIcon(images ? images->GetIcon(imageIndex_) : QIcon());
}

void TAction::SetEnabled(bool enabled) {
  enabled_ = enabled;
  setEnabled(enabled);
}

void TAction::SetVisible(bool visible) {
  visible_ = visible;
  setVisible(visible);
  // Qt disables a hidden action; showing it again must bring back the VCL's own flag.
  setEnabled(enabled_);
}

bool TAction::Execute() {
  Update();
  // Checked after Update, whose handlers may have just changed the flag. It is the action's own
  // flag, so a hidden action can still be executed.
  if (!enabled_) return false;
  if (list_ && list_->ExecuteAction(this)) return true;
  Application& app = Application::Instance();
  if (app.ExecuteAction(this)) return true;
  if (OnExecute) {
    OnExecute(this);
    return true;
  }
  return app.DispatchActionExecute(this);
}

bool TAction::Update() {
  if (list_ && list_->UpdateAction(this)) return true;
  Application& app = Application::Instance();
  if (app.UpdateAction(this)) return true;
  if (OnUpdate) {
    OnUpdate(this);
    return true;
  }
  if (app.DispatchActionUpdate(this)) return true;
  // Reached only when no update stage took the action. One that is executed solely by its list's
  // OnExecute needs an update handler or DisableIfNoHandler off, or Execute stops at the disabled
  // flag. Nothing here enables it again.
  if (DisableIfNoHandler && !OnExecute && !HandlesTarget()) SetEnabled(false);
  return false;
}

void TAction::AddClient(QWidget* client) { clients_.emplace_back(client); }

namespace {

// The depth limit ends the search when menus contain each other.
bool WidgetShows(QObject* object, int depth) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || depth > 8) return false;
  if (widget->isVisible()) return true;
  // A closed menu shows its items when the menu's own item is on a visible bar or menu.
  if (auto* menu = qobject_cast<QMenu*>(widget)) {
    for (QObject* o : menu->menuAction()->associatedObjects()) {
      if (WidgetShows(o, depth + 1)) return true;
    }
  }
  return false;
}

}  // namespace

// Asks two sources: the objects Qt has associated with the action, and the clients from LinkButton
// and LinkMenu, which Qt does not know about. A client destroyed meanwhile reads as null and is
// skipped.
bool TAction::HasVisibleClient() const {
  for (QObject* o : associatedObjects()) {
    if (WidgetShows(o, 0)) return true;
  }
  for (const auto& c : clients_) {
    if (c && WidgetShows(c, 0)) return true;
  }
  return false;
}

TActionList::TActionList(const std::string& name, QObject* owner) : QObject(owner) { setObjectName(ToQt(name)); }

// The actions must go while actions_ still exists. Left to QObject's destructor, which deletes the
// children later, they would call Remove on a member already destroyed.
TActionList::~TActionList() { DestroyActions(); }

std::string TActionList::Name() const { return FromQt(objectName()); }

TAction* TActionList::FindAction(const std::string& name) const {
  for (TAction* a : actions_) {
    if (a->Name() == name) return a;
  }
  return nullptr;
}

void TActionList::SetImages(TImageList* images) {
  images_ = images;
  for (TAction* a : actions_) a->ApplyImage();
}

bool TActionList::ExecuteAction(TAction* action) {
  // Starts as false, so a handler that leaves it alone passes the action on to the next stage.
  bool handled = false;
  if (OnExecute) OnExecute(action, handled);
  return handled;
}

bool TActionList::UpdateAction(TAction* action) {
  bool handled = false;
  if (OnUpdate) OnUpdate(action, handled);
  return handled;
}

// Each delete runs the TAction destructor, which removes the action from actions_ and so shortens
// the vector. This includes actions that joined through SetActionList, whoever owns them.
void TActionList::DestroyActions() {
  while (!actions_.empty()) delete actions_.back();
}

void TActionList::Add(TAction* action) { actions_.push_back(action); }

void TActionList::Remove(TAction* action) {
  actions_.erase(std::remove(actions_.begin(), actions_.end(), action), actions_.end());
}

void TFileExit::ExecuteTarget() {
  // close() asks the form first, so its close event can still refuse.
  if (QWidget* form = Application::Instance().MainForm()) form->close();
}

void TBrowseURL::ExecuteTarget() {
  if (!url_.empty()) Application::Instance().OpenUrl(url_);
}

namespace {

// Keeps one control in step with its action; lives as a child of the control.
class ButtonLink : public QObject {
public:
  ButtonLink(QAbstractButton* button, TAction* action) : QObject(button), button_(button), action_(action) {
    connect(action, &QAction::changed, this, &ButtonLink::Sync);
    // A click does not pass through QAction::triggered, so it needs its own guard.
    connect(button, &QAbstractButton::clicked, this, [this] {
      if (action_) GuardedRun([this] { action_->Execute(); });
    });
    Sync();
  }

  TAction* Action() const { return action_; }

  void Sync() {
    if (!action_ || !button_) return;
    button_->setText(action_->text());
    button_->setToolTip(action_->toolTip());
    button_->setStatusTip(action_->statusTip());
    // An action without an icon leaves the button's own picture in place.
    if (!action_->icon().isNull()) button_->setIcon(action_->icon());
    button_->setEnabled(action_->Enabled());
    if (button_->isCheckable()) button_->setChecked(action_->isChecked());
    // A control without a parent would pop up as a window of its own: only hide those.
    if (button_->parentWidget() || !action_->Visible()) button_->setVisible(action_->Visible());
  }

private:
  QPointer<QAbstractButton> button_;
  QPointer<TAction> action_;
};

// Keeps a submenu's item in step with an action. It has no click handler, since choosing the item
// opens the submenu.
class MenuLink : public QObject {
public:
  MenuLink(QMenu* menu, TAction* action) : QObject(menu), menu_(menu), action_(action) {
    connect(action, &QAction::changed, this, &MenuLink::Sync);
    Sync();
  }

  void Sync() {
    if (!action_ || !menu_) return;
    QAction* item = menu_->menuAction();
    item->setText(action_->text());
    item->setVisible(action_->Visible());
    item->setEnabled(action_->Enabled());
  }

private:
  QPointer<QMenu> menu_;
  QPointer<TAction> action_;
};

}  // namespace

// The link belongs to the button and dies with it. Link a button only once, as a second link would
// execute its action on the same click.
void LinkButton(QAbstractButton* button, TAction* action) {
  if (!button || !action) return;
  action->AddClient(button);
  new ButtonLink(button, action);
}

// The given width is a minimum: with 75, a caption needing 92 gives 92, and a later one needing 60
// goes back to 75. The action is looked up once, so link the button before calling this.
void WidenToCaption(QAbstractButton* button, int width) {
  if (!button) return;
  auto fit = [button, width] { button->setFixedWidth(std::max(width, button->sizeHint().width())); };
  fit();
  QAction* action = LinkedAction(button);
  if (action == nullptr)
    if (auto* tool = qobject_cast<QToolButton*>(button)) action = tool->defaultAction();
  if (action != nullptr) QObject::connect(action, &QAction::changed, button, fit);
}

TAction* LinkedAction(const QAbstractButton* button) {
  if (!button) return nullptr;
  // ButtonLink has no Q_OBJECT macro, so dynamic_cast finds it instead of qobject_cast.
  for (QObject* child : button->children())
    if (auto* link = dynamic_cast<ButtonLink*>(child); link && link->Action()) return link->Action();
  return nullptr;
}

void LinkMenu(QMenu* menu, TAction* action) {
  if (!menu || !action) return;
  action->AddClient(menu);
  new MenuLink(menu, action);
}

BusyMode::~BusyMode() {
  if (depth_ > 0) {
    // Collapses nested entries, so that one Leave restores the actions however deep the period
    // was.
    depth_ = 1;
    Leave();
  }
}

bool BusyMode::Enter() {
  const bool was = depth_ > 0;
  // Only the outermost entry saves; a nested one would record the actions as disabled and lose
  // their real state.
  if (depth_++ == 0) {
    saved_.clear();
    for (TActionList* list : lists_) {
      for (TAction* a : list->AllActions()) saved_.emplace_back(a, a->Enabled());
    }
    // All flags are read before the first one changes, so even a list given twice saves the real
    // values.
    for (auto& [action, enabled] : saved_) action->SetEnabled(false);
    Application::Instance().BeginBusy();
  }
  return was;
}

bool BusyMode::Leave() {
  const bool was = depth_ > 0;
  // After two Enter calls the first Leave only counts down to 1 and the second restores. A Leave
  // without an Enter does nothing and returns false.
  if (depth_ > 0 && --depth_ == 0) {
    for (auto& [action, enabled] : saved_) {
      // An action destroyed during the busy period reads as null here.
      if (action) action->SetEnabled(enabled);
    }
    saved_.clear();
    Application::Instance().EndBusy();
  }
  return was;
}

}  // namespace vcl
