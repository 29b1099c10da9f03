// An action list whose execute and update handlers run inside a guard: whatever a handler throws
// is caught at the list and handed to the list's exception events or reported in a box naming the
// list and the action. A failing update handler is reported once, not at every idle moment, until
// it succeeds again.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <string>

#include "Vcl/Actions.h"
#include "Vcl/Exceptions.h"

enum QelExceptTitleType {
  etNone = 0,
  etActionCategory = 1,
  etActionCaption = 2,
  etActionHint = 3,
  etActionShortHint = 4
};

class TQelActionList : public vcl::TActionList {
  Q_OBJECT
public:
  explicit TQelActionList(const std::string& name, QObject* owner = nullptr);
  // The actions go first: their destruction still reaches this list's records.
  ~TQelActionList() override { DestroyActions(); }

  std::function<void(const std::exception& except, const std::string& title)> OnStdException;
  std::function<void(const vcl::Exception& except, const std::string& title)> OnException;
  QelExceptTitleType ExceptTitleType = etActionCategory;

  std::string GetExceptTitle(vcl::TAction* action) const;
  // Updates every action of the category (every action for an empty text), in list order.
  void UpdateActions(const std::string& category);
  vcl::TAction* GetActionByName(const std::string& name) const { return FindAction(name); }
  void Clear() { DestroyActions(); }

  bool ExecuteAction(vcl::TAction* action) override;
  bool UpdateAction(vcl::TAction* action) override;

private:
  void QelActionExecute(vcl::TAction* action, bool& handled);
  void QelActionUpdate(vcl::TAction* action, bool& handled);
  enum class Stage { Execute, Update };
  // Runs one handler chain inside the guard.
  // Runs the list's own event, or else the platform's chain, inside the guard; true when it ran
  // the chain.
  bool Guard(vcl::TAction* action, bool& handled, Stage stage);
  void Report(vcl::TAction* action, Stage stage, const std::string& text, const std::string& caption,
              const std::function<void()>& toEvent, bool hasEvent);

  // The last failure reported for an action's update, so that it is not reported again.
  std::map<const vcl::TAction*, std::string> updateFailures_;
};
