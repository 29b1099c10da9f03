// The record-moving and editing actions of a master-data module: one kind of action, made the
// same way by every page that has them (caption as hint, category "Dataset").
#pragma once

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

}  // namespace masterdata
