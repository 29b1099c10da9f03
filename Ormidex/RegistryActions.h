// What the client and vehicle registries of the library share: the named write transaction
// "TRUGYFEL" on the shared map, their actions' make, wiring and rights, the payer-type list, and
// the error box of a caught failure.
#pragma once

#include <exception>
#include <map>
#include <string>

#include "QelCliStl/DbDescMap.h"
#include "Vcl/Actions.h"

namespace kvq {

inline constexpr const char* kRegistryTransaction = "TRUGYFEL";

// Begun strictly (an open transaction is an error), rolled back when the work raises, committed
// otherwise; a failing commit raises, so the caller changes no memory.
template <class Work>
void InRegistryTransaction(DbDescMap& map, Work&& work) {
  map.BeginTrans(kRegistryTransaction, true);
  try {
    work();
  } catch (...) {
    try {
      map.EndTrans(false);
    } catch (...) {
      // The failure of the work is the one to report.
    }
    throw;
  }
  map.EndTrans(true);
}

// An action of the category "Dataset" (or none) with its caption, hint ("caption|caption" when
// null and `hinted`), picture and help context.
vcl::TAction* NewRegistryAction(vcl::TActionList* list, const char* name, const char* caption, const char* hint,
                                int image, int help, bool dataset = true);
// The handlers of the nine dataset actions and the rules of the four moves, save and cancel,
// which both registries' modules give alike.
template <class Module>
void WireDatasetActions(Module* m) {
  m->DataSetFirst1->OnExecute = [m](vcl::TAction*) { m->DataSetFirst1Execute(); };
  m->DataSetPrior1->OnExecute = [m](vcl::TAction*) { m->DataSetPrior1Execute(); };
  m->DataSetNext1->OnExecute = [m](vcl::TAction*) { m->DataSetNext1Execute(); };
  m->DataSetLast1->OnExecute = [m](vcl::TAction*) { m->DataSetLast1Execute(); };
  m->DataSetInsert1->OnExecute = [m](vcl::TAction*) { m->DataSetInsert1Execute(); };
  m->DataSetDelete1->OnExecute = [m](vcl::TAction*) { m->DataSetDelete1Execute(); };
  m->DataSetEdit1->OnExecute = [m](vcl::TAction*) { m->DataSetEdit1Execute(); };
  m->DataSetPost1->OnExecute = [m](vcl::TAction*) { m->DataSetPost1Execute(); };
  m->DataSetCancel1->OnExecute = [m](vcl::TAction*) { m->DataSetCancel1Execute(); };
  m->DataSetFirst1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanBrowse(Module::rFirst)); };
  m->DataSetPrior1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanBrowse(Module::rPrior)); };
  m->DataSetNext1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanBrowse(Module::rNext)); };
  m->DataSetLast1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanBrowse(Module::rLast)); };
  m->DataSetPost1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanPost()); };
  m->DataSetCancel1->OnUpdate = [m](vcl::TAction* a) { a->SetEnabled(m->CanCancel()); };
}

// The payer types (UGYFBEFIZTIP) by their row number among every type, the active ones only, each
// as texts named after its columns; raises what the read raises.
using PayerTypes = std::map<int, std::map<std::string, std::string>>;
void ReadPayerTypes(DbDescription& db, PayerTypes& types);

// The shared module's answer for the right; a delete (-1) asks `editRight`. Nothing without it.
bool RegistryAllowed(int right, int editRight);
// The refusal of an execute whose rule does not hold (a shortcut or a stale button), logged.
bool RegistryRefused(bool allowed, const char* module, const char* action, int state);
// One of the four moves, run when the state and the user's right allow it; otherwise refused with
// a log line naming the module and the action.
template <class Module>
void RunRegistryMove(Module* m, const char* module, int right, const char* action, bool (Module::*move)()) {
  if (!RegistryRefused(m->CanBrowse(right), module, action, m->state)) (m->*move)();
}

// A window-layer exception and a lost connection go to the application's display; a library or
// standard exception to an error box, a library exception's text followed by where it was raised.
void ShowRegistryError(const std::exception& e);

// While the library refreshes a registry frame for showing, what the frame's modules would report
// in a box is the export's failure instead: the first report is kept (its code, its text with the
// position line), the later ones, which follow from it, are dropped, and RaiseKept raises the kept
// one, so one failure is one box, the host's.
class RegistryRefresh {
public:
  RegistryRefresh();
  ~RegistryRefresh();
  RegistryRefresh(const RegistryRefresh&) = delete;
  RegistryRefresh& operator=(const RegistryRefresh&) = delete;
  // True when a report was kept.
  bool Failed() const { return kept_; }
  void RaiseKept() const;

private:
  friend void ShowRegistryError(const std::exception& e);
  RegistryRefresh* outer_;
  bool kept_ = false;
  int code_ = 0;
  std::string text_;
  std::string reason_;
};

}  // namespace kvq
