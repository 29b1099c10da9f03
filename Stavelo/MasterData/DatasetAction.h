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

// The handlers of the four moves and of new, edit, save and cancel, with the enabling rules of
// each, as the client and the vehicle module give them. A module that adds to a rule sets that
// update handler again afterwards.
template <class Module>
void WireRegistryActions(Module* m) {
  m->DataSetFirst1->OnExecute = [m](vcl::TAction*) { m->GoFirst(); };
  m->DataSetPrior1->OnExecute = [m](vcl::TAction*) { m->GoPrior(); };
  m->DataSetNext1->OnExecute = [m](vcl::TAction*) { m->GoNext(); };
  m->DataSetLast1->OnExecute = [m](vcl::TAction*) { m->GoLast(); };
  m->DataSetInsert1->OnExecute = [m](vcl::TAction*) { m->DataSetInsert1Execute(); };
  m->DataSetEdit1->OnExecute = [m](vcl::TAction*) { m->DataSetEdit1Execute(); };
  m->DataSetPost1->OnExecute = [m](vcl::TAction*) { m->DataSetPost1Execute(); };
  m->DataSetCancel1->OnExecute = [m](vcl::TAction*) { m->DataSetCancel1Execute(); };

  m->DataSetFirst1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanFirst()); };
  m->DataSetPrior1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanPrior()); };
  m->DataSetNext1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanNext()); };
  m->DataSetLast1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanLast()); };
  m->DataSetInsert1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanInsert()); };
  m->DataSetEdit1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanEdit()); };
  m->DataSetPost1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanPost()); };
  m->DataSetCancel1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanCancel()); };
}

}  // namespace masterdata
