// The registries' shared action make, rights and error box.
#include "RegistryActions.h"

#include <QtGlobal>

#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "dm_SharedModule.h"

namespace kvq {

vcl::TAction* NewRegistryAction(vcl::TActionList* list, const char* name, const char* caption, const char* hint,
                                int image, int help, bool dataset) {
  auto* action = new vcl::TAction(list, name);
  action->SetCaption(caption);
  if (hint != nullptr) action->SetHint(hint);
  if (dataset) action->SetCategory("Dataset");
  action->SetImageIndex(image);
  action->SetHelpContext(help);
  return action;
}

// Rows are numbered from 1 in the order the table gives them, and an inactive row uses up its
// number too: with the second of three rows inactive, the map holds the keys 1 and 3. The map is
// emptied first, so a read that raises leaves it empty or partly filled.
void ReadPayerTypes(DbDescription& db, PayerTypes& types) {
  types.clear();
  RdmTable table(db, "UGYFBEFIZTIP");
  table.Select("", 5);
  int row = 1;
  while (table.Fetch()) {
    // The station stores the flag as the character "1"; the value 1 counts as well.
    const char active = table["UBFT_AKTIV"];
    if (active == 1 || active == '1')
      types[row] = {{"UBFT_ID", std::string(table["UBFT_ID"])}, {"UBFT_NEV", std::string(table["UBFT_NEV"])}};
    ++row;
  }
}

bool RegistryAllowed(int right, int editRight) {
  if (dmSharedModule == nullptr) return false;
  int asked = right;
  return dmSharedModule->AllowAction(asked, editRight);
}

// Answers the reverse of `allowed`: a true result tells the caller to stop, as RunRegistryMove
// does.
bool RegistryRefused(bool allowed, const char* module, const char* action, int state) {
  if (allowed) return false;
  qWarning("%s: %s refused (state %d or no right)", module, action, state);
  return true;
}

namespace {

// The innermost living RegistryRefresh, or null. Returning a reference to the static pointer lets
// the constructor and destructor replace it, and ShowRegistryError reads it to choose between
// keeping a failure and showing it.
RegistryRefresh*& ActiveRefresh() {
  static RegistryRefresh* active = nullptr;
  return active;
}

// A kept report raised again: its code, its whole text and the library's reason.
class KeptFailure : public QelExceptBase {
public:
  KeptFailure(int code, const std::string& text, std::string reason) : QelExceptBase(code), reason_(std::move(reason)) {
    message_ = text;
  }
  const char* what() const noexcept override { return message_.c_str(); }
  std::string GetExtraText() const override { return reason_; }

private:
  std::string reason_;
};

}  // namespace

// Refreshes nest like a stack: the previous one is remembered before this one takes its place, and
// the destructor puts it back. They must therefore end in the reverse order of their start, as
// scoped locals do.
RegistryRefresh::RegistryRefresh() : outer_(ActiveRefresh()) { ActiveRefresh() = this; }

RegistryRefresh::~RegistryRefresh() { ActiveRefresh() = outer_; }

void RegistryRefresh::RaiseKept() const {
  if (kept_) throw KeptFailure(code_, text_, reason_);
}

void ShowRegistryError(const std::exception& e) {
  if (RegistryRefresh* refresh = ActiveRefresh()) {
    if (refresh->kept_) return;
    refresh->kept_ = true;
    const auto* library = dynamic_cast<const QelExceptBase*>(&e);
    // An exception from outside the library carries no code, so it is kept under 1.
    refresh->code_ = library != nullptr ? library->GetCode() : 1;
    refresh->text_ = e.what();
    refresh->reason_ = library != nullptr ? library->GetExtraText() : std::string();
    const std::string position = library != nullptr ? library->GetPositionText(false) : std::string();
    if (!position.empty()) refresh->text_ += "\r" + position;
    return;
  }
  // A failure reported as lost ends here, ahead of the type tests, so no box follows it.
  if (vcl::ReportedAsLost(e)) return;
  if (dynamic_cast<const vcl::Exception*>(&e) != nullptr) {
    vcl::Application::Instance().ShowException(e.what());
    return;
  }
  std::string text = e.what();
  if (const auto* library = dynamic_cast<const QelExceptBase*>(&e)) {
    const std::string position = library->GetPositionText(false);
    if (!position.empty()) text += "\r" + position;
  }
  vcl::MessageBox(BoxOwner(), text, "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
}

}  // namespace kvq
