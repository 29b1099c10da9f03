// The database menu with its action links; neither map owns what it points to.
#include "WinControls/ActnMnuHndlr.h"

#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Text.h"

// Keeps a two-way record of actions and menu commands, so a link can be found from either side.
// insert fills both maps once the menu has confirmed the id. EraseAction starts from the action
// and uses the stored item to remove the entry on the other side.
ActnMnuHandler::ActnMnuHandler(DbDescMap& map, long appId, long userId, const std::string& language)
    : MenuItemDbHandler(map, appId, userId, language) {}

ActnMnuHandler::~ActnMnuHandler() = default;

_MenuItem* ActnMnuHandler::insert(Action* action, long id, bool raise) {
  _MenuItem* item = GetItem(id, raise);
  if (!item) return nullptr;
  actionItems.emplace(action, item);
  itemActions.emplace(item, action);
  if (auto* custom = qobject_cast<vcl::TAction*>(action)) {
    custom->SetCaption(item->Name);
    custom->SetVisible(IsVisible(item));
  }
  return item;
}

bool ActnMnuHandler::EraseAction(Action* action, bool raise) {
  const auto found = actionItems.find(action);
  if (found == actionItems.end()) {
    if (!raise) return false;
    const auto* custom = qobject_cast<vcl::TAction*>(action);
    // Name for the error text: a null action keeps this placeholder, a plain QObject gives its
    // object name.
    std::string name = "ContainedAction";
    if (action) name = custom ? custom->Name() : vcl::FromQt(action->objectName());
    throw QelExceptBaseArg(8, QelErrPos("GenModules/WinControls/ActnMnuHndlr", "ActnMnuHandler::EraseAction", __LINE__),
                           {name});
  }
  // Read before the erase, which invalidates the iterator.
  _MenuItem* item = found->second;
  actionItems.erase(found);
  itemActions.erase(item);
  return true;
}
