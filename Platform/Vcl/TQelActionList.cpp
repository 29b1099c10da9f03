// The exception-guarded action list.
#include "Vcl/TQelActionList.h"

#include <cstdio>
#include <stdexcept>

#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"

namespace {

std::string ReportText(const std::string& list, const std::string& action, const std::string& message) {
  return "Action: " + list + " / " + action + "\r\nException: " + message;
}

std::string UnknownText(const std::string& list, const std::string& action) {
  return "Unknown exception caught in QelActionList " + list + " when executed the Action " + action + " ";
}

}  // namespace

TQelActionList::TQelActionList(const std::string& name, QObject* owner) : vcl::TActionList(name, owner) {}

std::string TQelActionList::GetExceptTitle(vcl::TAction* action) const {
  if (!action || !action->ActionList()) return {};
  switch (ExceptTitleType) {
    case etActionCategory: return action->Category();
    case etActionCaption: return action->Caption();
    case etActionHint: return action->LongHint();
    case etActionShortHint: return action->ShortHint();
    case etNone:
    default: return {};
  }
}

void TQelActionList::UpdateActions(const std::string& category) {
  // A copy: an update handler may change the list.
  const std::vector<vcl::TAction*> actions = AllActions();
  for (vcl::TAction* a : actions) {
    if (category.empty() || a->Category() == category) {
      bool handled = false;
      QelActionUpdate(a, handled);
    }
  }
}

// When the guard ran the platform's chain itself, the action has been dealt with: going on to the
// application and the action's own handler would run them a second time, outside the guard.
bool TQelActionList::ExecuteAction(vcl::TAction* action) {
  bool handled = false;
  return Guard(action, handled, Stage::Execute) || handled;
}

bool TQelActionList::UpdateAction(vcl::TAction* action) {
  bool handled = false;
  return Guard(action, handled, Stage::Update) || handled;
}

void TQelActionList::QelActionExecute(vcl::TAction* action, bool& handled) { Guard(action, handled, Stage::Execute); }

void TQelActionList::QelActionUpdate(vcl::TAction* action, bool& handled) { Guard(action, handled, Stage::Update); }

bool TQelActionList::Guard(vcl::TAction* action, bool& handled, Stage stage) {
  const std::string title = GetExceptTitle(action);
  const std::string list = Name();
  const std::string name = action->Name();
  vcl::Application& app = vcl::Application::Instance();
  const bool execute = stage == Stage::Execute;
  const ActionEvent& own = execute ? OnExecute : OnUpdate;
  const bool chain = !own;
  try {
    if (own) {
      own(action, handled);
    } else {
      // The platform's chain, run here so that it runs inside the guard: the application's handler
      // when there is one (it alone decides), else the platform's dispatch, else the action's own.
      const auto& appHandler = execute ? app.OnActionExecute : app.OnActionUpdate;
      const auto& ownHandler = execute ? action->OnExecute : action->OnUpdate;
      if (!handled && appHandler) {
        appHandler(action, handled);
      } else if (handled || !ownHandler) {
        handled = execute ? app.DispatchActionExecute(action) : app.DispatchActionUpdate(action);
      } else {
        handled = true;
        ownHandler(action);
      }
    }
    if (!execute) {
      handled = true;
      updateFailures_.erase(action);
    }
  } catch (const vcl::Exception& e) {
    Report(
        action, stage, ReportText(list, name, e.what()), "Unhandled exception", [&] { OnException(e, title); },
        static_cast<bool>(OnException));
  } catch (const std::exception& e) {
    // A lost connection is the station's state, not the action's fault: told as every guard
    // tells it, and by the next action rather than at every idle moment.
    if (vcl::IsLostConnection(e)) {
      if (execute) app.HandleException(e);
      return chain;
    }
    // The update guard reports the system's own exceptions without a caption.
    const bool ours = dynamic_cast<const QelExceptBase*>(&e) != nullptr;
    const std::string caption = execute || !ours ? "Unhandled STL-exception" : "";
    Report(
        action, stage, ReportText(list, name, e.what()), caption, [&] { OnStdException(e, title); },
        static_cast<bool>(OnStdException));
  } catch (...) {
    const std::runtime_error e(UnknownText(list, name));
    Report(
        action, stage, ReportText(list, name, e.what()), "", [&] { OnStdException(e, title); },
        static_cast<bool>(OnStdException));
  }
  return chain;
}

void TQelActionList::Report(vcl::TAction* action, Stage stage, const std::string& text, const std::string& caption,
                            const std::function<void()>& toEvent, bool hasEvent) {
  if (stage == Stage::Update) {
    // The same failure at every idle moment would bury the user in boxes.
    auto it = updateFailures_.find(action);
    if (it != updateFailures_.end() && it->second == text) return;
    if (it == updateFailures_.end()) {
      connect(action, &QObject::destroyed, this, [this, action] { updateFailures_.erase(action); });
    }
    updateFailures_[action] = text;
  }
  if (hasEvent) {
    try {
      toEvent();
      return;
    } catch (...) {
      // A failing report handler still must not let anything out of the guard.
    }
  }
  vcl::MessageBox(nullptr, text, caption, vcl::MB_OK | vcl::MB_ICONERROR);
}
