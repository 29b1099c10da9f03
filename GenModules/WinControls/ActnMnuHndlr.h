// The database menu that also records which action stands for which command: linking an action
// gives it the command's name and visibility. The action-menu map goes through it.
#pragma once

#include <map>
#include <string>

#include "QelMenuDb/MenuItemDbHndlr.h"

class QObject;

class ActnMnuHandler : public MenuItemDbHandler {
public:
  // Any QObject may be linked; only a vcl::TAction takes caption and visibility.
  using Action = QObject;

  ActnMnuHandler(DbDescMap& map, long appId, long userId, const std::string& language);
  ~ActnMnuHandler() override;

  // An existing entry keeps its first partner; the action's caption and visibility still follow
  // the command given now. Null (or code 8) when the menu lacks the command.
  _MenuItem* insert(Action* action, long id, bool raise);
  using MenuItemHandler::insert;
  bool EraseAction(Action* action, bool raise);

  const std::map<Action*, _MenuItem*>& ActionItems() const { return actionItems; }
  const std::map<_MenuItem*, Action*>& ItemActions() const { return itemActions; }

private:
  std::map<Action*, _MenuItem*> actionItems;
  std::map<_MenuItem*, Action*> itemActions;
};
