// The shared data module's services: identifiers drawn under a transaction of the handler, the
// settings file and version readers, boxes with their owner rule, conversions between the date
// forms of the records, and the switching of a frame's controls.
#include "TdmShared.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QComboBox>
#include <QMenuBar>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include "DbSchema/NOXKALAP.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelUtils.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/DateEdit.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/DataFolder.h"
#include "Win/Registry.h"
#include "QelDbApi/RecordNo.h"
#include "QelDbApi/ResultCodes.h"
#include "TfrmInfoWin.h"

// Ties identifiers, settings, boxes and date conversions to one database handler and one settings
// file. SetConnection has to run first, because the transaction calls, the identifier draw and the
// server clock answer with the disconnected code until a handler exists. Init opens the settings
// file, and before it reads yield the caller's default and writes do nothing. The handler also
// steers the boxes: while it has a transaction level open, those with only an OK button are queued
// on it and shown when the transaction ends. The editing switch and the date conversions other
// than the server clock use no state of the object.
TdmShared* dmShared = nullptr;

namespace {

const char* const kInitCaption = "Inicializációs hiba";
const char* const kIdCaption = "Azonosító generálási hiba";

// The counter record: 30-byte name and the next value, alike in every database.
using CounterRecord = dbs::noxkalap::NOXKALAPSYS;
// 30 bytes of name and 4 of value leave no room for padding; with natural alignment the value
// would start at byte 32 and the record would take 36.
static_assert(sizeof(CounterRecord) == 34);

using dbcode::kNotFound;
constexpr int kDisconnected = dbcode::kBadConnection;
constexpr int kIdRefused = dbcode::kIdExhausted;
// Beyond this the counter no longer fits the identifier's nine digits.
constexpr int32_t kLastCounter = 999999999;

// The pattern must take an int and then a string, in that order. Results longer than 511
// characters are cut.
std::string Format(const char* pattern, int code, const std::string& text) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, pattern, code, text.c_str());
  return buffer;
}

}  // namespace

// The order must match XmlSetting, since Init reads key i into xml_[i]: xmlProxyPort is 6 and so
// is "PROXY_PORT". A name too many fails to compile, but one too few would leave a null pointer at
// the end.
const char* const TdmShared::kXmlKeys[xmlCount] = {
    "URL",        "LOGFILE_NEED", "LOG_PATH",   "LAN_CONNECTION", "RAS_CONNECTION_NAME",
    "PROXY_ADDR", "PROXY_PORT",   "PROXY_USER", "PROXY_PSW",      "BASE_XML_PATH",
};

TdmShared::TdmShared(QObject* owner) : QObject(owner) {
  setObjectName("dmShared");
  // The first instance becomes the program-wide one; a later one leaves it in place, and the
  // destructor clears the pointer only for the instance it names.
  if (dmShared == nullptr) dmShared = this;
  BuildActions();
}

TdmShared::~TdmShared() {
  if (dmShared == this) dmShared = nullptr;
  // A menu no window took over is still ours.
  if (MainMenu1 && MainMenu1->parent() == nullptr) delete MainMenu1.data();
  // Members are destroyed in reverse order of declaration, so without this the handler would
  // outlive the table-space map and the rest of the object.
  handler_.reset();
  IniHandler::Destroy(ini_);
}

void TdmShared::SetConnection(int32_t connection) {
  // An existing handler is rebound and not replaced, so pointers handed out by GetDbHandler stay
  // valid over a later login.
  if (handler_)
    handler_->SetConnection(connection);
  else
    handler_ = std::make_unique<DbHandler>(connection);
  map_.SetConnection(connection);
}

int TdmShared::BeginTransaction(const std::string& name) {
  return handler_ ? handler_->BeginTransaction(name) : kDisconnected;
}

int TdmShared::EndTransaction(bool commit) { return handler_ ? handler_->EndTransaction(commit) : kDisconnected; }

// --- Record identifiers ---

int TdmShared::GenerateId(int kind, const char* counterName, std::string& id) {
  // Counter names are compared upper-cased everywhere.
  const std::string name = qelutils::ToUpper(counterName != nullptr ? counterName : "");
  int recNo = qeldbapi::kFirstRecordNo;
  int key = 0;
  // Chooses the counter's record number and key. Kinds 21, 22, 23 and 41 use the first record
  // number with key 0, except names starting with S_ in kind 41: "s_abc" is upper-cased first and
  // so goes to 10001 with key 1000, while "abc" in kind 41 stays with the first.
  if (kind == 41 && name.rfind("S_", 0) == 0) {
    recNo = 10001;
    key = 1000;
  } else if (kind != 21 && kind != 22 && kind != 23 && kind != 41) {
    return kNotFound;
  }
  if (!handler_) return kDisconnected;
  // The read-modify-write runs in a level of the handler's transaction, so two workplaces never
  // draw one value and a rollback gives it back.
  const std::vector<Lockstruct> locks = {{kind, recNo, 'w'}};
  if (const int rc = handler_->BeginTransaction("", &locks)) return rc;
  // Drawn into a local so that the caller's id stays unchanged on every failure, a failed commit
  // included.
  std::string drawn;
  const int rc = DrawId(kind, recNo, key, name, drawn);
  // A fatal result has already dropped every level of the handler.
  if (handler_->IsDisabled()) return rc;
  // Commits only a complete draw. After a failed one the level is rolled back and the draw's own
  // code is returned, whatever the rollback answers.
  const int end = handler_->EndTransaction(rc == 0);
  if (rc != 0) return rc;
  if (end != 0) return end;
  id = drawn;
  return 0;
}

// Opens no transaction itself and relies on the level GenerateId holds: if the clock cannot be
// read after the counter was raised, the caller's rollback takes the raise back.
int TdmShared::DrawId(int kind, int recNo, int key, const std::string& name, std::string& id) {
  CounterRecord rec{};
  // The record starts zeroed and at most 29 characters are copied, so the name always ends in a
  // zero byte; names alike in their first 29 characters mean the same counter.
  std::strncpy(rec.TABLE_NAME, name.c_str(), sizeof rec.TABLE_NAME - 1);
  if (const int rc = handler_->DefineKey(kind, recNo, key)) return rc;
  int rc = handler_->FindRec(kind, rec, recNo);
  // A counter met for the first time is inserted with 1 and then goes the common way: the caller
  // draws 1 and the record is left at 2.
  if (rc == kNotFound) {
    rec.NEXTID = 1;
    rc = handler_->NewRec(kind, rec, recNo);
  }
  if (rc != 0) return rc;
  const int32_t value = rec.NEXTID;
  // 999999999 is still handed out and leaves 1000000000 in the record, which this test refuses on
  // the next draw.
  if (value < 1 || value > kLastCounter) return kIdRefused;
  rec.NEXTID = value + 1;
  if ((rc = handler_->ModRec(kind, rec, recNo)) != 0) return rc;

  TDateTime now;
  if ((rc = GetServerDateTime(now)) != 0) return rc;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDateTime(now, year, month, day, hour, minute, second, msec);
  char stamp[8];
  // Seven parts fill eight bytes, so the last stays a space. Adding 32 keeps each part out of the
  // control characters: 2024-03-05 14:07:09 gives 20, 24, 3, 5, 14, 7, 9 and is stored as the
  // codes 52, 56, 35, 37, 46, 39, 41.
  std::memset(stamp, ' ', sizeof stamp);
  const int parts[7] = {year / 100, year % 100, month, day, hour, minute, second};
  for (int i = 0; i < 7; ++i) stamp[i] = static_cast<char>(32 + parts[i]);
  char counter[16];
  std::snprintf(counter, sizeof counter, "%.9d", value);
  // 6 characters of prefix, 8 of stamp and 9 of counter make 23; a value of 42 ends as
  // "000000042". The stamp has no terminating zero, hence the explicit length.
  id = "ZZZVUD" + std::string(stamp, sizeof stamp) + counter;
  return 0;
}

std::string TdmShared::NewId(int kind, const std::string& counterName) {
  std::string id;
  const int rc = GenerateId(kind, counterName.c_str(), id);
  if (rc == 0) return id;
  // Other codes give no box, only the empty text, so callers have to test for it.
  if (DbHandler::IsFatalError(rc))
    ShowMessage(kIdCaption, Format("%d: %s", rc, DbHandler::GetErrorText(rc)), vcl::MB_OK | vcl::MB_ICONERROR);
  return {};
}

// --- Settings ---

bool TdmShared::Init() {
  bool result = true;
  try {
    IniHandler::Destroy(ini_);
    // Cleared before Create, because a throw there would otherwise leave a pointer to the
    // destroyed handler for ReadSetting and the destructor to use.
    ini_ = nullptr;
    ini_ = IniHandler::Create(win::DataFile(kSettingsFile), IniHandler::DefaultOptions(), nullptr, true);
    programVersion_ = std::make_unique<QelVersionControl>();
    ediVersion_ = std::make_unique<QelVersionControl>(std::string());
    // The library the program binds: a plain name lies beside the program, never in the working folder.
    std::string ediLibrary =
        win::InstallationSetting(kEdiLibraryVariable, kEdiLibrarySetting).value_or(kEdiLibraryDefault);
    if (!ediLibrary.empty() && ediLibrary[0] != '/') {
      const std::string program = qelutils::GetModuleName(nullptr);
      // With the program at /opt/x/prog, "libhalcor.so" becomes /opt/x/libhalcor.so. An absolute
      // path or an empty setting is passed on as it is.
      ediLibrary = program.substr(0, program.rfind('/') + 1) + ediLibrary;
    }
    ediVersion_->Load(ediLibrary);
    // Shown only by the rights after the login.
    Action("aUgyintezoNezet")->SetVisible(false);
    Action("aTanado")->SetVisible(false);
    // ReadSetting catches the library's exceptions itself, so one unreadable value costs a box and
    // stays empty while the remaining keys are still read.
    for (int i = 0; i < xmlCount; ++i) ReadSetting("XML", kXmlKeys[i], xml_[i], "");
  } catch (const vcl::Exception& e) {
    ShowMessage(kInitCaption, e.Message(), vcl::MB_OK | vcl::MB_ICONERROR);
    result = false;
  } catch (const QelExceptBase& e) {
    ShowMessage(kInitCaption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
    // A library error that is not fatal keeps the result true: the start goes on after the box,
    // without the steps that followed the throw.
    if (e.IsFatal()) result = false;
  } catch (...) {
    ShowMessage(kInitCaption, "Ismeretlen inicializálási hiba!", vcl::MB_OK | vcl::MB_ICONERROR);
    result = false;
  }
  return result;
}

void TdmShared::ReadSetting(const std::string& section, const std::string& key, std::string& value,
                            const std::string& defaultValue) {
  if (ini_ == nullptr) {
    value = defaultValue;
    return;
  }
  try {
    value = ini_->GetValue(section, key, defaultValue);
  } catch (const QelExceptBase& e) {
    ShowMessage(kInitCaption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
    // A failed read gives an empty text and not the default, which stands for a missing settings
    // file or is passed to GetValue.
    value.clear();
  }
}

void TdmShared::WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
  if (ini_ == nullptr) return;
  try {
    ini_->SetValue(section, key, value);
  } catch (const QelExceptBase& e) {
    // The program-wide instance shows the box when there is one, so its handler decides whether
    // the box has to wait.
    TdmShared* shown = dmShared != nullptr ? dmShared : this;
    shown->ShowMessage(kInitCaption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
  }
}

int TdmShared::GetProxyPort() const {
  const std::string& text = xml_[xmlProxyPort];
  int port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The whole text must be one number: "8080" gives 8080, while "8080x", " 8080" and an empty text
  // give 0.
  return ec == std::errc() && end == text.data() + text.size() ? port : 0;
}

// --- Boxes ---

bool TdmShared::DefersBoxes() const { return handler_ && handler_->Depth() > 0; }

int TdmShared::ShowMessage(const std::string& caption, const std::string& text, int flags, const std::string& detail) {
  // Only the button type is compared, so an icon flag does not matter. A box with more buttons
  // needs its answer now and cannot wait.
  if (DefersBoxes() && (static_cast<uint32_t>(flags) & vcl::MB_TYPEMASK) == vcl::MB_OK) {
    // The texts are captured by value because the caller's strings may be gone by then. The
    // outcome of the transaction is ignored, so the box appears after a rollback too; if a level
    // is open again at that moment, the call queues itself once more.
    handler_->AddAfterEndAction(
        [this, caption, text, flags, detail](bool) { ShowMessage(caption, text, flags, detail); });
    return vcl::IDOK;
  }
  vcl::Application& app = vcl::Application::Instance();
  const QWidget* main = app.MainForm();
  if (main != nullptr && main->isVisible()) return app.MessageBox(text, caption, static_cast<uint32_t>(flags), detail);
  return vcl::MessageBox(nullptr, text, caption, static_cast<uint32_t>(flags), detail);
}

int TdmShared::AskQuestion(const std::string& caption, const std::string& text, int buttons) {
  return vcl::Application::Instance().MessageBox(text, caption, static_cast<uint32_t>(buttons) | vcl::MB_ICONQUESTION);
}

// Unlike ShowMessage, it goes to the application's box whether or not the main window is visible,
// and carries no detail.
int TdmShared::ShowMessagePlain(const std::string& caption, const std::string& text, int flags) {
  if (DefersBoxes() && (static_cast<uint32_t>(flags) & vcl::MB_TYPEMASK) == vcl::MB_OK) {
    handler_->AddAfterEndAction([this, caption, text, flags](bool) { ShowMessagePlain(caption, text, flags); });
    return vcl::IDOK;
  }
  return vcl::Application::Instance().MessageBox(text, caption, static_cast<uint32_t>(flags));
}

void TdmShared::ShowInfo(const std::string& caption, const std::string& heading, const std::string& text) {
  if (DefersBoxes()) {
    handler_->AddAfterEndAction([this, caption, heading, text](bool) { ShowInfo(caption, heading, text); });
    return;
  }
  TfrmInfoWin::ShowModal(caption, heading, text, true, false, false, 600, 300);
}

void TdmShared::ShowLibException(const QelExceptBase& e, const std::string& caption, bool always) {
  // A loss already reported is dropped even when `always` is set; `always` only lets through
  // exceptions that are no errors.
  if (vcl::ReportedAsLost(e)) return;
  if (!e.IsError() && !always) return;
  std::string text = e.what();
  std::string title = caption;
  // Code -1 stays out of the title; any other is appended, so code 5 turns "Hiba" into "Hiba (5)".
  if (e.GetCode() != -1) title += " (" + std::to_string(e.GetCode()) + ")";
  const std::string position = e.GetPositionText(true);
  if (!position.empty()) text += "\n" + position;
  ShowMessage(title, text, vcl::MB_OK | vcl::MB_ICONERROR);
}

void TdmShared::ShowStdException(const std::exception& e, const std::string& caption) {
  ShowMessage(caption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
}

void TdmShared::ShowVclException(const vcl::Exception& e, const std::string& caption) {
  ShowMessage(caption, e.Message(), vcl::MB_OK | vcl::MB_ICONERROR);
}

// --- Dates ---

int TdmShared::DateToInt(TDateTime date) {
  if (date.Val == 0) return 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  // 0 stands both for no date and for one that cannot be decoded. 5 March 2024 gives 20240000 +
  // 300 + 5 = 20240305.
  if (!DecodeDateTime(date, year, month, day, hour, minute, second, msec)) return 0;
  return year * 10000 + month * 100 + day;
}

TDateTime TdmShared::IntToDate(int value) {
  TDateTime result(0.0);
  if (value == 0) return result;
  // 20240305 splits into 2024, 3 and 5. 20240230 splits as well but is no calendar day, so it
  // comes back as 0.
  if (!TryEncodeDateTime(value / 10000, (value / 100) % 100, value % 100, 0, 0, 0, 0, result)) return TDateTime(0.0);
  return result;
}

TDateTime TdmShared::TimeToDateTime(int64_t seconds) {
  TDateTime result(0.0);
  // Zero means no date here, so the first second of 1970 cannot be expressed; DateTimeToTime keeps
  // the same rule in the other direction.
  if (seconds == 0) return result;
  const time_t t = static_cast<time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return result;
  TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0,
                    result);
  return result;
}

int64_t TdmShared::DateTimeToTime(TDateTime dateTime) {
  if (dateTime.Val == 0) return 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  // -1 marks a value that cannot be decoded, the same answer mktime gives on failure, while 0
  // remains the mark for no date.
  if (!DecodeDateTime(dateTime, year, month, day, hour, minute, second, msec)) return -1;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // The zone's own rule for that day, so a summer time comes back as the seconds it came from.
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local));
}

int64_t TdmShared::DateTimeToUnix(TDateTime dateTime) { return DateTimeToTime(dateTime); }

int TdmShared::GetServerDateTime(TDateTime& result) {
  if (!handler_) return kDisconnected;
  uint32_t seconds = 0;
  // On failure the caller's result is left untouched. The server supplies plain seconds, which are
  // turned into local time by the zone of this process.
  if (const int rc = handler_->GetServerTime(seconds)) return rc;
  result = TimeToDateTime(seconds);
  return 0;
}

qelDate::QelDateTime TdmShared::ToQelDateTime(TDateTime dateTime) { return ::ToQelDateTime(dateTime, true); }

// --- Controls ---

namespace {

// Changes one component; true when it is a control or action of its own (its inner parts are
// not walked), false for containers and everything else.
bool ApplyEditing(QObject* component, bool enable) {
  if (auto* action = qobject_cast<vcl::TAction*>(component)) {
    action->SetEnabled(enable);
    return true;
  }
  if (auto* action = qobject_cast<QAction*>(component)) {
    action->setEnabled(enable);
    return true;
  }
  auto* button = qobject_cast<QAbstractButton*>(component);
  if (button != nullptr) {
    // A button tied to an action is switched through the action, so whatever else shows that
    // action follows. Buttons without one fall through to the plain case near the end.
    if (vcl::TAction* linked = vcl::LinkedAction(button)) {
      linked->SetEnabled(enable);
      return true;
    }
    if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->defaultAction()) {
      tool->defaultAction()->setEnabled(enable);
      return true;
    }
  }
  // Read-only instead of disabled, so the text can still be selected and copied.
  if (auto* edit = qobject_cast<QLineEdit*>(component)) {
    edit->setReadOnly(!enable);
    return true;
  }
  if (auto* date = qobject_cast<vcl::TDateEdit*>(component)) {
    date->SetReadOnly(!enable);
    return true;
  }
  // Qt's combo boxes and list widgets have no read-only property, so this group is disabled.
  // Answering true also keeps the walk away from the line edit inside an editable combo box.
  if (qobject_cast<QComboBox*>(component) || qobject_cast<QListWidget*>(component) ||
      qobject_cast<vcl::TStringGrid*>(component)) {
    static_cast<QWidget*>(component)->setEnabled(enable);
    return true;
  }
  if (auto* memo = qobject_cast<QPlainTextEdit*>(component)) {
    memo->setReadOnly(!enable);
    return true;
  }
  // QTextEdit and QPlainTextEdit are unrelated by inheritance, so each needs its own test.
  if (auto* memo = qobject_cast<QTextEdit*>(component)) {
    memo->setReadOnly(!enable);
    return true;
  }
  if (button != nullptr) {
    button->setEnabled(enable);
    return true;
  }
  return false;
}

void WalkEditing(QObject* owner, bool enable, const TdmShared::EditingHook& hook) {
  // This is the live child list, so a hook must not add or remove children of the owner during the
  // walk.
  for (QObject* component : owner->children()) {
    bool flag = enable;
    bool skip = false;
    if (hook) hook(component, flag, skip);
    if (skip) continue;
    // A flag the hook changed on a container holds for all it contains, but not for its siblings:
    // a panel set to false turns read-only inside while the controls next to it keep `enable`.
    // Skipping a container skips its contents too.
    if (!ApplyEditing(component, flag)) WalkEditing(component, flag, hook);
  }
}

}  // namespace

void TdmShared::EnableEditing(QObject* owner, bool enable, const EditingHook& hook) {
  if (owner != nullptr) WalkEditing(owner, enable, hook);
}

void TdmShared::ClearGrid(vcl::TStringGrid* grid) {
  if (grid == nullptr) return;
  const int row = grid->FixedRows();
  // With one fixed row the count becomes 2 and row 1 is the one kept. Its cells are then emptied
  // one by one, since changing the row count is not relied on to clear them.
  grid->SetRowCount(row + 1);
  for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, row, "");
}
