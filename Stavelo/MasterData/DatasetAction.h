// The record-moving and editing actions of a master-data module: one kind of action, made the
// same way by every page that has them (caption as hint, category "Dataset").
#pragma once

#include "Registry/RegistryActions.h"
#include "Vcl/Actions.h"

namespace masterdata {

inline vcl::TAction* NewDatasetAction(vcl::TActionList* list, const char* name, const char* caption, int helpContext) {
  auto* action = new vcl::TAction(list, name);
  action->SetCaption(caption);
  action->SetHint(caption);
  action->SetCategory("Dataset");
  action->SetHelpContext(helpContext);
  return action;
}

// The list and its four moves ("Első", "Előző", "Következő", "Utolsó"), which every such module
// makes alike.
inline void NewMoveActions(registry::DatasetActions& actions, QObject* owner) {
  actions.ActionList1 = new vcl::TActionList("ActionList1", owner);
  actions.DataSetFirst1 = NewDatasetAction(actions.ActionList1, "DataSetFirst1", "Első", 0);
  actions.DataSetPrior1 = NewDatasetAction(actions.ActionList1, "DataSetPrior1", "Előző", 0);
  actions.DataSetNext1 = NewDatasetAction(actions.ActionList1, "DataSetNext1", "Következő", 0);
  actions.DataSetLast1 = NewDatasetAction(actions.ActionList1, "DataSetLast1", "Utolsó", 0);
}

}  // namespace masterdata
