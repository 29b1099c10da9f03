// The rights editor's frame: accounts and roles by name, passwords, the disabled box, role links
// and the command tree with a state picture per node. Its rules live in AppRightsEditor; the
// frame shows them, feeds it the keys and clicks, and refreshes what a change touched.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QWidget>

#include "AppRightFrame/AppRightsEditor.h"
#include "QelCliStl/RdmUsers.h"
#include "Vcl/ComboBox.h"
#include "Vcl/TQelActionList.h"
#include "WinControls/ActnMnuMap.h"

class AppRightClass;
class DbDescMap;
class MenuItemDbHandler;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class UserRightDbHndlr;

namespace vcl {
class TImageList;
}  // namespace vcl

// A view whose presses and double clicks its owner may take: the release of a taken press goes
// nowhere, so the view never acts on half a click.
template <class View>
class PressTakingView : public View {
public:
  using View::View;

protected:
  // True when the press was taken and the view must leave it alone.
  virtual bool TakePress(QMouseEvent* event, bool doubleClick) = 0;

  void mousePressEvent(QMouseEvent* event) override {
    if (Took(event, false)) return;
    View::mousePressEvent(event);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (Took(event, true)) return;
    View::mouseDoubleClickEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (swallowRelease_) {
      swallowRelease_ = false;
      return;
    }
    View::mouseReleaseEvent(event);
  }

private:
  bool Took(QMouseEvent* event, bool doubleClick) {
    if (!TakePress(event, doubleClick)) return false;
    swallowRelease_ = true;
    return true;
  }
  bool swallowRelease_ = false;
};

// The command tree: a node's decoration shows its state picture, then its command's icon. A
// press is handed to the frame before the view handles it.
class TAppRightsTree : public PressTakingView<QTreeWidget> {
  Q_OBJECT
public:
  // Item data of column 0.
  static constexpr int kCommandRole = Qt::UserRole;
  static constexpr int kStateRole = Qt::UserRole + 1;
  static constexpr int kImageRole = Qt::UserRole + 2;

  explicit TAppRightsTree(QWidget* parent);
  // Where the state picture of the item is drawn, in viewport coordinates.
  QRect StateImageRect(QTreeWidgetItem* item) const;

  // Answers true when the frame took the press (the view then leaves it alone).
  std::function<bool(QMouseEvent* event)> OnMouseDown;
  std::function<bool(QKeyEvent* event)> OnKeyDown;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Hands a press, or a double click on a leaf, to the frame first; a double click on a node
  // with children only opens or closes it.
  bool TakePress(QMouseEvent* event, bool doubleClick) override;
};

// A list with check boxes: a click on an item's box toggles it without touching the selection.
class TAppRightsCheckList : public PressTakingView<vcl::TListBox> {
  Q_OBJECT
public:
  explicit TAppRightsCheckList(QWidget* parent);
  // Where the item's check box is drawn, in viewport coordinates.
  QRect CheckRect(QListWidgetItem* item) const;
  // The check of the item was toggled by the user.
  std::function<void(QListWidgetItem* item)> OnClickCheck;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A left press (or double click) on an item's box: toggles it and reports it.
  bool TakePress(QMouseEvent* event, bool doubleClick) override;
};

class TfraAppRights : public QWidget {
  Q_OBJECT
public:
  // The role notice shown for a role.
  static const char* const kRoleNotice;
  // Stands for the stored password in both password boxes.
  static const char* const kPasswordStars;
  // Why the rights list is empty: the logged-in user, limited to his own rights, holds none of
  // the menu's commands; or the menu offers none at all.
  static const char* const kNoOwnRights;
  static const char* const kNoCommands;

  explicit TfraAppRights(QWidget* owner);
  ~TfraAppRights() override;

  // Opens the accounts, the menu (built here when `menu` is null) and the rights, then shows the
  // current account. A failure is reported in a box and answers false.
  bool Init(DbDescMap& map, long appId, long userId, MenuItemDbHandler* menu, bool limitToOwnRights,
            bool checkActionRights);
  // The sixth to tenth numbers become the gates of aNewUser, aNewRole, aSave, aGrant, aGrantRole.
  void SetActionRights(const std::array<long, 10>& numbers);
  // The logged-in user's rights in force, asked by the gates; without it, Init loads them.
  void SetRightCheck(std::function<bool(long cmdId)> check);

  // Called by aCancel when nothing is pending.
  std::function<void(QObject* sender)> OnCancel;

  AppRightsEditor& Editor() { return editor_; }
  long CurrentAccountId() const;
  // The tree's node of a command; null when the command is not shown.
  QTreeWidgetItem* NodeOf(long cmdId) const;
  // The list item of an account id; null when not listed.
  QListWidgetItem* RoleItemOf(long id) const;
  // The image index of an icon id in iMenu; -1 when none.
  int IconIndex(long iconId) const;
  // Deselects every visible selected node but `node` (or the first selected visible one).
  void KeepSingleSelection(QTreeWidgetItem* node);

  // Controls, as the form names them.
  QWidget* tbMenu;
  QToolButton* tbCancel;
  QToolButton* tbNewUser;
  QToolButton* tbNewRole;
  QToolButton* tbSave;
  QToolButton* tbGrant;
  QToolButton* tbGrantRole;
  QLabel* lNev;
  vcl::TComboBox* cbNev;
  QWidget* pnlPsw;
  QLabel* lPsw;
  QLineEdit* ePsw;
  QLabel* lConfirm;
  QLineEdit* eConfirm;
  QCheckBox* cbDisabled;
  QLabel* lRoles;
  QWidget* pnlRole;
  QLabel* lbSzerepkor;
  QLabel* lUsers;
  TAppRightsCheckList* lbRoles;
  TAppRightsTree* tvItems;
  QLabel* lNoRights;
  QMenu* pmItems;
  vcl::TImageList* iMenu;
  vcl::TImageList* iStateImages;
  TQelActionList* alRightFrame;
  TQelActionList* alItems;
  vcl::TAction* aNewUser;
  vcl::TAction* aNewRole;
  vcl::TAction* aSave;
  vcl::TAction* aCancel;
  vcl::TAction* aGrant;
  vcl::TAction* aGrantRole;
  vcl::TAction* aExpand;
  vcl::TAction* aCollapse;
  vcl::TAction* aFullExpand;
  vcl::TAction* aFulCollapse;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void BuildActions();
  void ApplyGates();
  bool RightCheck(long cmdId) const;

  // Every account and role by name; `current` is selected.
  void FillNames(long current);
  void LoadIcons();
  void FillTree();
  void AddNodes(long parentId, QTreeWidgetItem* parent);
  void ShowAccount(bool role);
  void FillRoleList(bool role);
  void CheckLinkedRoles();
  void ShowNodeStates() { SetNodeStates(true); }
  void ClearNodeStates() { SetNodeStates(false); }
  void SetNodeStates(bool showRights);
  void SetNodeState(QTreeWidgetItem* node, bool showRights);
  void SetMode(AppRightsEditor::Mode mode, bool show);
  void SelectAccount(long id);
  bool IsRoleAccount(long id);
  AppRightsEditor::Entry TypedEntry() const;
  AppRightsEditor::IdList SelectedCommands() const;
  AppRightsEditor::IdList SelectedListIds() const;
  void ApplyRoleLinks(bool link);
  bool AccountChangesAllowed() const;

  // Handlers.
  void aNewUserExecute();
  void aNewRoleExecute();
  void aNewUpdate(vcl::TAction* action);
  void aSaveExecute();
  void aSaveUpdate();
  void aCancelExecute();
  void aCancelUpdate();
  void aGrantExecute();
  void aGrantUpdate();
  void aGrantRoleExecute();
  void aGrantRoleUpdate();
  void lbRolesClickCheck(QListWidgetItem* item);
  void cbNevSelect(int index);
  void ExpandSelected(bool full, bool expand);
  bool EditKeyPress(QKeyEvent* event, AppRightsEditor::Box box, QLineEdit* edit);
  // Coming into a name or password box and leaving it: a key the box dropped refuses what was
  // typed there, and the text it held when the clerk came in comes back.
  void EditFocus(QLineEdit* edit, const QFocusEvent* event);
  bool tvItemsKeyDown(QKeyEvent* event);
  bool tvItemsMouseDown(QMouseEvent* event);

  long loggedIn_ = -1;
  long appId_ = 0;
  MenuItemDbHandler* menu_ = nullptr;
  std::unique_ptr<MenuItemDbHandler> ownMenu_;
  RdmUsers users_;
  AppRightsEditor editor_{users_};
  ActnMnuMap actionMap_;
  std::map<long, int> iconIndexes_;
  bool limit_ = false;
  bool checkActionRights_ = false;
  bool loading_ = false;
  std::function<bool(long)> rightCheck_;
  std::unique_ptr<AppRightClass> ownRights_;
  struct TypedBox {
    QString entered;
    bool refused = false;
  };
  std::map<const QLineEdit*, TypedBox> typed_;
};
