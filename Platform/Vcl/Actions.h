// Actions as the VCL knows them, over QAction: caption with "&", hint "short|long", shortcuts,
// image index, category, Enabled and Visible kept apart, an execute handler and an update handler
// that runs at idle time, action lists with their own events, image lists, controls and menus that
// follow an action, two standard actions, and the saving and restoring of action states around a
// busy period.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QMenu;
class QWidget;

namespace vcl {

class TActionList;

class TImageList : public QObject {
  Q_OBJECT
public:
  explicit TImageList(QObject* owner = nullptr, int width = 16, int height = 16);
  int Add(const QIcon& icon);
  int Count() const { return static_cast<int>(icons_.size()); }
  // An empty icon for an index out of range (-1 included).
  QIcon GetIcon(int index) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

private:
  std::vector<QIcon> icons_;
  int width_;
  int height_;
};

class TAction : public QAction {
  Q_OBJECT
public:
  using NotifyEvent = std::function<void(TAction* sender)>;

  // Joins `list` (which owns it) under `name`, the action's component name.
  TAction(TActionList* list, const std::string& name);
  // An action outside any list.
  explicit TAction(const std::string& name, QObject* owner = nullptr);
  ~TAction() override;

  std::string Name() const;
  TActionList* ActionList() const { return list_; }
  // Takes the action out of its list and appends it to `list`; null only takes it out. Its
  // owner stays whoever it was.
  void SetActionList(TActionList* list);

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  // "short|long": the short part is the tooltip, the long part the status text.
  void SetHint(const std::string& hint);
  const std::string& Hint() const { return hint_; }
  std::string ShortHint() const;
  std::string LongHint() const;
  void SetCategory(const std::string& category) { category_ = category; }
  const std::string& Category() const { return category_; }
  void SetShortCut(const QKeySequence& key);
  void SetSecondaryShortCuts(const QList<QKeySequence>& keys);
  void SetImageIndex(int index);
  int ImageIndex() const { return imageIndex_; }
  void SetHelpContext(int32_t context) { helpContext_ = context; }
  int32_t HelpContext() const { return helpContext_; }
  void SetTag(int32_t tag) { tag_ = tag; }
  int32_t Tag() const { return tag_; }

  // Enabled and Visible are independent, as in the VCL (a hidden QAction reports itself disabled).
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  void SetVisible(bool visible);
  bool Visible() const { return visible_; }
  void SetChecked(bool checked) { setChecked(checked); }
  bool Checked() const { return isChecked(); }

  // An action without an execute handler that nothing updates is disabled at idle time.
  bool DisableIfNoHandler = true;

  NotifyEvent OnExecute;
  NotifyEvent OnUpdate;

  // Updates the action, then runs the execute chain when it is still enabled: the list's event,
  // the application's event, the action's own handler, the platform's dispatch. True when
  // something handled it. Clicks, menu choices and shortcuts come here.
  bool Execute();
  // The update chain: the list's event, the application's event, the action's own handler, the
  // platform's dispatch. True when something handled it.
  bool Update();

  // Standard actions handle themselves when nothing else does.
  virtual bool HandlesTarget() const { return false; }
  virtual void ExecuteTarget() {}

  // Controls and menus that show the action (the idle update asks whether any is visible).
  void AddClient(QWidget* client);
  bool HasVisibleClient() const;

private:
  friend class TActionList;
  void Init(const std::string& name);
  void ApplyImage();

  TActionList* list_ = nullptr;
  std::string hint_;
  std::string category_;
  int imageIndex_ = -1;
  int32_t helpContext_ = 0;
  int32_t tag_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  std::vector<QPointer<QWidget>> clients_;
};

class TActionList : public QObject {
  Q_OBJECT
public:
  using ActionEvent = std::function<void(TAction* action, bool& handled)>;

  explicit TActionList(const std::string& name, QObject* owner = nullptr);
  ~TActionList() override;

  std::string Name() const;
  int ActionCount() const { return static_cast<int>(actions_.size()); }
  TAction* Actions(int index) const { return actions_.at(static_cast<size_t>(index)); }
  const std::vector<TAction*>& AllActions() const { return actions_; }
  TAction* FindAction(const std::string& name) const;

  void SetImages(TImageList* images);
  TImageList* Images() const { return images_; }

  ActionEvent OnExecute;
  ActionEvent OnUpdate;

  // The list's stage of the chains; true when the action was handled here.
  virtual bool ExecuteAction(TAction* action);
  virtual bool UpdateAction(TAction* action);

protected:
  // Removes every action from the list and destroys it.
  void DestroyActions();

private:
  friend class TAction;
  void Add(TAction* action);
  void Remove(TAction* action);

  std::vector<TAction*> actions_;
  QPointer<TImageList> images_;
};

// The VCL's file-exit action: closes the application's main form.
class TFileExit : public TAction {
  Q_OBJECT
public:
  using TAction::TAction;
  bool HandlesTarget() const override { return true; }
  void ExecuteTarget() override;
};

// The VCL's browse action: opens a web page in the default browser.
class TBrowseURL : public TAction {
  Q_OBJECT
public:
  using TAction::TAction;
  void SetURL(const std::string& url) { url_ = url; }
  const std::string& URL() const { return url_; }
  bool HandlesTarget() const override { return true; }
  void ExecuteTarget() override;

private:
  std::string url_;
};

// A push button, check box or stand-alone tool button that follows the action: caption, hint,
// enabled, visible and checked state; a click executes the action.
void LinkButton(QAbstractButton* button, TAction* action);
// A button of a set width that grows to its caption in the program's font, now and whenever its
// action (linked or the tool button's default action) changes the caption.
void WidenToCaption(QAbstractButton* button, int width);
// The action a button was linked to with LinkButton; nullptr when none.
TAction* LinkedAction(const QAbstractButton* button);
// A submenu whose item follows the action's caption, enabled and visible state.
void LinkMenu(QMenu* menu, TAction* action);

// Runs a handler the way the message loop does: an exception it lets out is reported in the
// application's error box instead of unwinding through Qt (Application::HandleException). The one
// guard of every handler that reaches the station.
void GuardedRun(const std::function<void()>& run);
// Whether `e` is the system's own exception for a database connection that is lost or refused
// (a code of the client library that means so, or a socket error), which every guard reports
// through HandleException and an idle update leaves to the next action the user takes.
bool IsLostConnection(const std::exception& e);
// For a handler that catches what its work raised and tells it in a box of its own: a lost
// connection is told through the guard's report instead; true when it was.
bool ReportedAsLost(const std::exception& e);
// A slot for Qt's connect that runs `handler` (taking none of the signal's arguments) through
// GuardedRun.
inline auto Guarded(std::function<void()> handler) {
  return [handler = std::move(handler)] { GuardedRun(handler); };
}

// Saved Enabled flags of actions; the caller owns it and keeps the actions alive while it is used.
using ActionStateMap = std::map<TAction*, bool>;

// A busy period over a set of action lists: entering saves every action's Enabled flag and
// disables it, leaving restores exactly what was saved. Nested entries only count; idle updates
// are held back while the period lasts.
class BusyMode {
public:
  explicit BusyMode(std::vector<TActionList*> lists) : lists_(std::move(lists)) {}
  ~BusyMode();
  BusyMode(const BusyMode&) = delete;
  BusyMode& operator=(const BusyMode&) = delete;

  // Both answer whether busy mode was on before the call.
  bool Enter();
  bool Leave();
  bool IsBusy() const { return depth_ > 0; }
  int Depth() const { return depth_; }

private:
  std::vector<TActionList*> lists_;
  std::vector<std::pair<QPointer<TAction>, bool>> saved_;
  int depth_ = 0;
};

}  // namespace vcl
