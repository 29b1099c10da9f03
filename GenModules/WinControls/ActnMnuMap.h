// The actions of a form tied to the commands of one level of the database menu: look-ups by name,
// id and action, visibility of actions by their commands, and the rebuilding of an action list in
// menu order with numbered categories.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Vcl/Actions.h"
#include "WinControls/ActnMnuHndlr.h"

class QPixmap;

class ActnMnuMap {
public:
  using Action = vcl::TAction;
  // Paints the command's icon into the bitmap; true when it did. The number is always 0.
  using IconEvent = std::function<bool(QPixmap& bitmap, _MenuItem* item, int number)>;

  ActnMnuMap();
  ~ActnMnuMap();
  ActnMnuMap(const ActnMnuMap&) = delete;
  ActnMnuMap& operator=(const ActnMnuMap&) = delete;

  // Every failing look-up with `raise` raises code 8 with the root level as first argument;
  // without it answers 0 or null and changes nothing.
  virtual bool Init(ActnMnuHandler* handler, const std::string& rootLevel, Action::NotifyEvent onExecute,
                    IconEvent onIcon);
  // Unlinks the named actions from the handler and empties the maps; stays initialised.
  virtual void Clear();
  // Before Init only records the name (-1); after it links the action to the command.
  virtual long Insert(Action* action, const std::string& name, bool raise);
  // "A" or "A.B": A on the root level, B an entry level below it (compared in capitals).
  virtual long GetItemId(const std::string& name, bool raise);
  virtual _MenuItem* GetItem(const std::string& name, bool raise);
  virtual _MenuItem* GetItem(Action* action, bool raise);
  virtual _MenuItem* ResolveItem(const std::string& name, bool raise);
  virtual Action* GetAction(const std::string& name, bool raise);
  virtual Action* GetAction(long id, bool raise);
  virtual void BuildActions(vcl::TActionList* list);
  // Anything that is not a vcl::TAction is left alone.
  virtual void UpdateAction(QObject* component);
  virtual void UpdateActions(vcl::TActionList* list);
  virtual bool IsVisible(const std::string& name);
  virtual std::vector<std::string> GetActionNames();
  virtual bool GetLevelNames(std::vector<std::string>& names);
  virtual void ShowAction(QObject* component, bool show);
  bool IsInitialized() const { return initialised; }

private:
  [[noreturn]] void Fail(const char* function, int line, std::vector<std::string> args) const;

  bool initialised = false;
  std::string rootLevel;
  std::map<std::string, long> levelIds;
  std::map<long, Action*> actionsById;
  std::map<Action*, long> idsByAction;
  ActnMnuHandler* handler = nullptr;
  Action::NotifyEvent onExecute;
  IconEvent onIcon;
  std::map<std::string, Action*> actionsByName;
};
