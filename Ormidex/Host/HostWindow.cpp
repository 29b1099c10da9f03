/*
 * Shows the library's frames in a panel above a status area that logs the calls made to it. Start
 * logs in, makes the first frame and shows it; after that the menu switches frames through
 * ShowFrameType, and the event filter passes the panel's new sizes on. The flags connected_ and
 * closed_ keep these paths from calling the library before the login or after its release. Closing
 * goes through Shutdown, which the shown frame can refuse, while a termination signal goes through
 * Terminate, which takes no refusal; both release the library in LetGo.
 */
#include "HostWindow.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QSplitter>

#include "DbHandler/KeyCoder.h"
#include "QelUtils/IniHandler.h"
#include "QelCliStl/PlvConn.h"
#include "Vcl/HandleTable.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "Win/CodePage.h"
#include "Win/DataFolder.h"
#include "Win/Registry.h"

namespace ormidexhost {

namespace {

// The frame types by number, for the menu.
constexpr const char* kFrameNames[KVQ_FRAME_COUNT] = {"Műszeres tanúsítvány",
                                                      "Ügyfelek",
                                                      "Gépjármű",
                                                      "KDB",
                                                      "Igazolólap kiadás",
                                                      "Igazolólap pótlás",
                                                      "Plakett pótlás",
                                                      "Első forgalomba helyezés",
                                                      "Kétütemű",
                                                      "Adatbázis",
                                                      "Műszerek"};

// The panel's least size with no frame in it.
const QSize kPanelMinimum(320, 200);

// Shown as signed, so a frame given as -1 reads "-1" in the log and not 4294967295.
std::string Text(uint32_t number) { return std::to_string(static_cast<int32_t>(number)); }

}  // namespace

// Lists the exports the host cannot run without, in the order the message names them. KVQ_SetKey
// counts only when the host is to identify itself; other optional exports are tested where they
// are used.
std::vector<std::string> MissingNeeded(const OrmidexFunctions& fn, bool identify) {
  std::vector<std::string> missing;
  const auto need = [&](const void* pointer, const char* name) {
    if (pointer == nullptr) missing.emplace_back(name);
  };
  need(reinterpret_cast<const void*>(fn.KVQ_InitConnection), "KVQ_InitConnection");
  need(reinterpret_cast<const void*>(fn.KVQ_CloseConnection), "KVQ_CloseConnection");
  need(reinterpret_cast<const void*>(fn.KVQ_GetErrorText), "KVQ_GetErrorText");
  need(reinterpret_cast<const void*>(fn.KVQ_Init), "KVQ_Init");
  need(reinterpret_cast<const void*>(fn.KVQ_ShowFrame), "KVQ_ShowFrame");
  need(reinterpret_cast<const void*>(fn.KVQ_HideFrame), "KVQ_HideFrame");
  need(reinterpret_cast<const void*>(fn.KVQ_ResizeFrame), "KVQ_ResizeFrame");
  need(reinterpret_cast<const void*>(fn.KVQ_DeInit), "KVQ_DeInit");
  need(reinterpret_cast<const void*>(fn.KVQ_AlignToClient), "KVQ_AlignToClient");
  need(reinterpret_cast<const void*>(fn.KVQ_SetMuszerCallbackFn), "KVQ_SetMuszerCallbackFn");
  if (identify) need(reinterpret_cast<const void*>(fn.KVQ_SetKey), "KVQ_SetKey");
  return missing;
}

// The two sinks run this window's Log and Box. Log writes to status_, so nothing may be logged
// before the body has made that widget.
HostWindow::HostWindow(const HostOptions& options, const HostScript& script, const OrmidexFunctions& functions)
    : options_(options),
      script_(script),
      calls_(
          functions, [this](const std::string& line) { Log(line); }, [this](const std::string& text) { Box(text); }),
      answerer_(script_, calls_),
      current_(options.frame) {
  setWindowTitle(vcl::ToQt(kWindowTitle));
  auto* split = new QSplitter(Qt::Vertical, this);
  panel_ = new QWidget(split);
  panel_->setObjectName("framePanel");
  panel_->setMinimumSize(kPanelMinimum);
  status_ = new QPlainTextEdit(split);
  status_->setObjectName("statusArea");
  status_->setReadOnly(true);
  // The area follows its newest line, also when it is resized, until the user scrolls up; scrolled
  // back to the end, it follows again.
  QScrollBar* bar = status_->verticalScrollBar();
  connect(bar, &QScrollBar::rangeChanged, this, [this, bar] {
    if (followStatus_) bar->setValue(bar->maximum());
  });
  connect(bar, &QScrollBar::actionTriggered, this, [this, bar] {
    // Qt emits actionTriggered before the bar takes its new value, so the value is read one turn
    // of the event loop later.
    QTimer::singleShot(0, this, [this, bar] { followStatus_ = bar->value() >= bar->maximum(); });
  });
  split->addWidget(panel_);
  split->addWidget(status_);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  setCentralWidget(split);
  // From here on the panel's resize events pass through eventFilter, which stays idle until the
  // login has set connected_.
  panel_->installEventFilter(this);

  QMenu* frames = menuBar()->addMenu(vcl::ToQt("&Keret"));
  for (uint32_t type = 0; type < KVQ_FRAME_COUNT; ++type) {
    QAction* action = frames->addAction(vcl::ToQt(std::to_string(type) + " " + kFrameNames[type]));
    action->setObjectName(QString("frame%1").arg(type));
    // The type is captured by value: each action needs its own number, not the loop's variable.
    connect(action, &QAction::triggered, this, [this, type] { ShowFrameType(type); });
  }
  frames->addSeparator();
  connect(frames->addAction(vcl::ToQt("&Kilépés")), &QAction::triggered, this, &QWidget::close);
  if (options_.xml) {
    QAction* send = menuBar()->addMenu("&XML")->addAction(vcl::ToQt("Tárolt mérések küldése"));
    send->setObjectName("sendAllXml");
    connect(send, &QAction::triggered, this, &HostWindow::SendAllXml);
  }
  resize(1024, 768);
}

// The panel is a child widget that the QWidget base deletes after this class's part is gone, so
// the filter comes off while the window is still whole.
HostWindow::~HostWindow() { panel_->removeEventFilter(this); }

// 0 means that the host has no login of its own, which is also the answer until the library has
// accepted the connection.
int32_t HostWindow::OwnConnection() const { return login_ != nullptr ? login_->GetConnection() : 0; }

// Used when the script writes rows itself: the host and the library then work over one connection.
// login_ and the answerer receive it only after KVQ_ConnectToConnection has returned 0, so every
// earlier return leaves login_ as it was.
bool HostWindow::LoginOwnConnection() {
  const OrmidexFunctions& fn = calls_.Fn();
  Log("the script writes rows of its own: the host logs in itself and hands its connection to the library");
  // Tested first, so that no login is made that could not be handed on.
  if (!calls_.Bound(reinterpret_cast<const void*>(fn.KVQ_ConnectToConnection), "KVQ_ConnectToConnection")) return false;
  std::string password;
  if (const char* set = std::getenv(kPasswordVariable); set != nullptr) password = set;
  // The variable's password goes nowhere else, not even to a child.
  ::unsetenv(kPasswordVariable);
  std::string code = win::AccessCodeSetting().value_or("");
  auto login = std::make_unique<TPlvLogin>();
  bool ok = false;
  // An exception counts as a refusal: ok stays false, and the steps after the try run as they do
  // for a plain refusal.
  try {
    ok = login->Login(options_.client, options_.user, password, false, code);
  } catch (const std::exception& e) {
    Log(std::string("the host's login failed: ") + win1250::ToUtf8(e.what()));
  }
  std::memset(password.data(), 0, password.size());
  std::memset(code.data(), 0, code.size());
  login->ForgetSecrets();
  if (!ok) {
    Log("the host's login as \"" + options_.user + "\" at \"" + options_.client + "\" was refused");
    Box("the host's login as \"" + options_.user + "\" was refused");
    return false;
  }
  const int32_t connection = login->GetConnection();
  if (calls_.Checked("KVQ_ConnectToConnection(" + std::to_string(connection) + ")",
                     fn.KVQ_ConnectToConnection(connection)) != 0)
    return false;
  login_ = std::move(login);
  answerer_.UseConnection(connection);
  return true;
}

void HostWindow::Log(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  // Flushed line by line, so a reader of a pipe sees each line at once and an abrupt end does not
  // lose the last ones.
  std::fflush(stdout);
  status_->appendPlainText(QString::fromStdString(line));
  if (followStatus_) status_->verticalScrollBar()->setValue(status_->verticalScrollBar()->maximum());
}

void HostWindow::Box(const std::string& text) {
  // After a termination signal nobody waits for a box: the host ends.
  if (terminating_) return;
  vcl::MessageBox(this, win1250::FromUtf8(text, win1250::OnUnmapped::QuestionMark), kWindowTitle,
                  vcl::MB_OK | vcl::MB_ICONERROR);
}

// Takes one of three ways: the host's own login for a script that writes rows, the password of the
// environment variable, or the library's login dialog. connected_ becomes true only on success,
// and it opens the way for the other calls.
bool HostWindow::Login() {
  if (script_.Writes()) {
    if (!LoginOwnConnection()) {
      Log("the login was refused: the host ends");
      return false;
    }
    connected_ = true;
    return true;
  }
  const OrmidexFunctions& fn = calls_.Fn();
  const std::string who = "KVQ_InitConnection(\"" + options_.client + "\", \"" + options_.user + "\", ";
  int32_t result = 0;
  if (const char* set = std::getenv(kPasswordVariable); set != nullptr) {
    // One attempt with the variable's password, which goes nowhere else: not even to a child.
    std::string password = set;
    ::unsetenv(kPasswordVariable);
    // Called outside Checked so that the password's copy is cleared before a failure opens a box
    // that waits for the user.
    result = fn.KVQ_InitConnection(options_.client.c_str(), options_.user.c_str(), password.c_str(), 0);
    std::memset(password.data(), 0, password.size());
    result = calls_.Checked(who + "<" + kPasswordVariable + ">, 0)", result);
  } else {
    // Without the variable the password is empty and the last argument is 1, which leaves asking
    // for it to the library's dialog.
    result =
        calls_.Checked(who + "\"\", 1)", fn.KVQ_InitConnection(options_.client.c_str(), options_.user.c_str(), "", 1));
  }
  if (result != 0) {
    Log("the login was refused: the host ends");
    return false;
  }
  connected_ = true;
  return true;
}

// Failing to identify does not stop the start: the reason is logged and the host goes on.
void HostWindow::Identify() {
  if (!options_.identify) {
    Log("not identified (no --identify): the library treats the host as a maker's program");
    return;
  }
  const KeyCoder coder;
  // One character longer than the token and filled with zeros, so the text stays terminated after
  // MakeToken fills kTokenLength characters.
  char token[KeyCoder::kTokenLength + 1] = {};
  if (!coder.IsValid() || coder.MakeToken(token, KeyCoder::kTokenLength) != 0) {
    Log("--identify: the installation's token settings (TokenKey, TokenDigits) are missing or unfit; the host goes "
        "on unidentified");
    return;
  }
  calls_.Checked("KVQ_SetKey(<token>)", calls_.Fn().KVQ_SetKey(token));
}

// Only a refused login makes this false. A later failure, such as a frame that cannot be made, is
// reported and the window stays, so the user can pick another frame from the menu.
bool HostWindow::Start() {
  const OrmidexFunctions& fn = calls_.Fn();
  if (!Login()) return false;
  const std::string frame = Text(current_);
  InitFrame(current_);
  Identify();
  if (options_.xml) InitXml();
  // Set before the frame is shown, so the answerer is in place once the user can work in it.
  fn.KVQ_SetMuszerCallbackFn(&ScriptAnswerer::Callback, &answerer_);
  Log("KVQ_SetMuszerCallbackFn(answerer)");
  calls_.Checked("KVQ_AlignToClient(" + frame + ", 1)", fn.KVQ_AlignToClient(current_, 1));
  if (calls_.Checked("KVQ_ShowFrame(" + frame + ")", fn.KVQ_ShowFrame(current_)) == 0) ReportEmptyPanel(current_);
  FitPanel();
  // FitPanel may leave the size as it is, and then no resize event comes; this call gives the
  // library the panel's size in any case.
  Resize();
  return true;
}

void HostWindow::InitXml() {
  const OrmidexFunctions& fn = calls_.Fn();
  if (!calls_.Bound(reinterpret_cast<const void*>(fn.KVQ_InitXML), "KVQ_InitXML")) return;
  constexpr int kKeys = 10;
  // The positions matter: the code below picks the values out of v by index, such as v[6] for the
  // port.
  static constexpr const char* kXmlKeys[kKeys] = {
      "URL",        "LOGFILE_NEED", "LOG_PATH",   "LAN_CONNECTION", "RAS_CONNECTION_NAME",
      "PROXY_ADDR", "PROXY_PORT",   "PROXY_USER", "PROXY_PSW",      "BASE_XML_PATH"};
  std::string v[kKeys];
  const std::string file = win::DataFile("Stavelo.ini");
  try {
    IniHandler* ini = IniHandler::Create(file, IniHandler::DefaultOptions(), nullptr, true);
    try {
      for (int i = 0; i < kKeys; ++i) v[i] = ini->GetValue("XML", kXmlKeys[i], "");
    } catch (...) {
      // The handler is released on the failing path too, before the exception goes on to the outer
      // catch.
      IniHandler::Destroy(ini);
      throw;
    }
    IniHandler::Destroy(ini);
  } catch (const std::exception& e) {
    Log("--xml: " + win1250::ToUtf8(file) + " could not be read (" + win1250::ToUtf8(e.what()) +
        "); the [XML] values stay empty");
  }
  // A port that is not wholly a number is 0, as the station reads it.
  int port = 0;
  // "8080" gives 8080; an empty text, "80a" or a number too large for an int gives 0.
  const auto [end, ec] = std::from_chars(v[6].data(), v[6].data() + v[6].size(), port);
  if (ec != std::errc() || end != v[6].data() + v[6].size()) port = 0;
  // Only the exact text "1" switches these on; any other value, an empty one included, means off.
  const bool logFile = v[1] == "1", lan = v[3] == "1";
  // The proxy password goes to the library only, never into the status area.
  calls_.Checked("KVQ_InitXML(" + Quoted(v[0]) + ", " + (logFile ? "1" : "0") + ", " + Quoted(v[2]) + ", " +
                     (lan ? "1" : "0") + ", " + Quoted(v[4]) + ", " + Quoted(v[5]) + ", " + std::to_string(port) +
                     ", " + Quoted(v[7]) + ", " + win1250::ToUtf8("<jelszó>") + ", " + Quoted(v[9]) + ")",
                 fn.KVQ_InitXML(v[0].c_str(), logFile ? 1 : 0, v[2].c_str(), lan ? 1 : 0, v[4].c_str(), v[5].c_str(),
                                port, v[7].c_str(), v[8].c_str(), v[9].c_str()));
}

void HostWindow::SendAllXml() {
  if (!connected_ || closed_) return;
  const OrmidexFunctions& fn = calls_.Fn();
  if (!calls_.Bound(reinterpret_cast<const void*>(fn.KVQ_SendAllXML), "KVQ_SendAllXML")) return;
  calls_.Checked("KVQ_SendAllXML()", fn.KVQ_SendAllXML());
}

// Makes, aligns and shows the chosen frame. current_ changes only after KVQ_ShowFrame has returned
// 0, so Shutdown later hides the frame that is really shown.
void HostWindow::ShowFrameType(uint32_t frameType) {
  if (!connected_ || closed_) return;
  const OrmidexFunctions& fn = calls_.Fn();
  const std::string frame = Text(frameType);
  if (InitFrame(frameType) != 0) return;
  calls_.Checked("KVQ_AlignToClient(" + frame + ", 1)", fn.KVQ_AlignToClient(frameType, 1));
  if (calls_.Checked("KVQ_ShowFrame(" + frame + ")", fn.KVQ_ShowFrame(frameType)) != 0) {
    Log("frame " + Text(current_) + " stays");
    return;
  }
  current_ = frameType;
  ReportEmptyPanel(frameType);
  FitPanel();
  Resize();
}

// Gives the library the window and the panel as numeric handles and returns the result of
// KVQ_Init, 0 for success. It runs at every choice from the menu, so frame 4 gets its parameters
// and callbacks again each time.
int32_t HostWindow::InitFrame(uint32_t frameType) {
  vcl::HandleTable& handles = vcl::HandleTable::Instance();
  const int32_t application = static_cast<int32_t>(handles.HandleOf(this));
  const int32_t panel = static_cast<int32_t>(handles.HandleOf(panel_));
  const int32_t made = calls_.Checked(
      "KVQ_Init(" + std::to_string(application) + ", " + std::to_string(panel) + ", " + Text(frameType) + ")",
      calls_.Fn().KVQ_Init(application, panel, frameType));
  // The proof-sheet frame's parameters and callbacks reach it only once it exists.
  const OrmidexFunctions& fn = calls_.Fn();
  // Without the export the parameters are passed over silently; a parameter the library refuses is
  // reported, and the next one is still sent.
  if (made == 0 && frameType == 4 && fn.KVQ_SetFrameParam != nullptr)
    for (const auto& [kind, value] : options_.params)
      calls_.Checked("KVQ_SetFrameParam(" + Text(frameType) + ", " + std::to_string(kind) + ", " + Quoted(value) + ")",
                     fn.KVQ_SetFrameParam(frameType, kind, value.c_str()));
  if (made == 0 && frameType == 4) {
    if (fn.KVQ_SetMuszerTanusSaveCallbackFn != nullptr) {
      fn.KVQ_SetMuszerTanusSaveCallbackFn(&ScriptAnswerer::SaveCallback, &answerer_);
      Log("KVQ_SetMuszerTanusSaveCallbackFn(answerer)");
    }
    if (fn.KVQ_SetMuszerTanusPrintCallbackFn != nullptr) {
      fn.KVQ_SetMuszerTanusPrintCallbackFn(&ScriptAnswerer::PrintCallback, &answerer_);
      Log("KVQ_SetMuszerTanusPrintCallbackFn(answerer)");
    }
  }
  return made;
}

void HostWindow::Resize() {
  calls_.Fn().KVQ_ResizeFrame(0, 0, panel_->width(), panel_->height());
  Log("KVQ_ResizeFrame(0, 0, " + std::to_string(panel_->width()) + ", " + std::to_string(panel_->height()) + ")");
}

void HostWindow::ReportEmptyPanel(uint32_t frameType) {
  // isHidden tells the child's own state, whereas isVisible would also be false while a parent is
  // not shown.
  for (QWidget* child : panel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) return;
  Log("no frame of type " + Text(frameType) + " appeared in the panel; the host goes on");
}

// A docked frame is only resized, never scrolled: the panel, and with it the window, keeps at
// least the shown frame's least size, so none of its controls is cut off.
void HostWindow::FitPanel() {
  // Starts from the empty panel's size each time, so the minimum can shrink again after a large
  // frame. Width and height grow separately: a frame needing 800 by 150 gives 800 by 200.
  QSize need = kPanelMinimum;
  for (QWidget* child : panel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) need = need.expandedTo(child->minimumSize()).expandedTo(child->minimumSizeHint());
  panel_->setMinimumSize(need);
  // Applies the new minimum at once, so the Resize that callers make next reads the settled size.
  if (layout() != nullptr) layout()->activate();
}

// True when the window may close. Only KVQ_KEPT_OPEN holds it back; any other failure to hide the
// frame is reported and the release goes on. A second call, as when the program ends after
// closeEvent has already run this, returns at once.
bool HostWindow::Shutdown() {
  if (closed_) return true;
  if (connected_) {
    const OrmidexFunctions& fn = calls_.Fn();
    if (calls_.Checked("KVQ_HideFrame(" + Text(current_) + ")", fn.KVQ_HideFrame(current_)) == KVQ_KEPT_OPEN) {
      Log("the library keeps its frame open: the window stays");
      return false;
    }
    LetGo();
  }
  closed_ = true;
  return true;
}

void HostWindow::Terminate() {
  if (closed_) return;
  // Set before the library is released, so failures during it are logged without a box.
  terminating_ = true;
  if (connected_ && LetGo() == KVQ_KEPT_OPEN)
    Log("the library kept its frame open: the host ends on the signal all the same");
  closed_ = true;
}

// Ends the frames before the connection they work on, and returns the result of KVQ_DeInit, which
// Terminate checks for a frame kept open. With connected_ false, later menu choices and resizes no
// longer reach the library.
int32_t HostWindow::LetGo() {
  const OrmidexFunctions& fn = calls_.Fn();
  const int32_t ended = calls_.Checked("KVQ_DeInit()", fn.KVQ_DeInit());
  calls_.Checked("KVQ_CloseConnection()", fn.KVQ_CloseConnection());
  connected_ = false;
  // The host's own login ends after the library let go of its connection.
  if (login_ != nullptr) {
    login_->Destroy();
    login_.reset();
    Log("the host logged out");
  }
  return ended;
}

void HostWindow::closeEvent(QCloseEvent* event) {
  if (Shutdown()) {
    event->accept();
  } else {
    // Ignoring the event keeps the window open, so the user can finish in the frame that refused.
    event->ignore();
  }
}

// The event is only observed: it goes on to the base class, and the panel still handles its own
// resize.
bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_ && event->type() == QEvent::Resize && connected_ && !closed_) {
    Resize();
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace ormidexhost
