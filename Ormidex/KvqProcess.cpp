// The application thread, the library's own widget application and the foreign parent windows.
#include "KvqProcess.h"

#include <errno.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <string>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "KvqHost.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Application.h"
#include "Vcl/HandleTable.h"

namespace kvq {

namespace {

// The thread of the first export called, and the thread of the application the library made while
// it lives: set before the application exists and cleared after it ended, so another thread never
// looks at an application that is being ended.
std::atomic<pid_t> g_firstThread{0};
std::atomic<pid_t> g_ownThread{0};
QApplication* g_ownApplication = nullptr;

pid_t ThisThread() noexcept {
  static thread_local const pid_t id = ::gettid();
  return id;
}

// Qt ends a process whose platform it cannot open, so the display is asked first: only the X11
// platform, chosen or by default, needs one here.
std::string MissingDisplay() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && !platform.startsWith("xcb")) return {};
  if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return {};
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool open = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (open) return {};
  const char* display = std::getenv("DISPLAY");
  return std::string("DISPLAY=") + (display != nullptr ? display : "");
}

bool NothingLivesInTheApplication() {
  if (gHelpHook != nullptr || dmSharedModule != nullptr) return false;
  for (const FrameRow& row : FrameRows())
    if (*row.instance != nullptr) return false;
  return true;
}

void EndOwnApplication() {
  delete g_ownApplication;
  g_ownApplication = nullptr;
  g_ownThread.store(0);
}

// Never destroyed: the application may end after the library's other statics at the process's end.
std::map<uint32_t, QPointer<QWindow>>& ForeignWindows() {
  static auto* windows = new std::map<uint32_t, QPointer<QWindow>>();
  return *windows;
}

// Whether the id is a window of the X display the application shows on; false off X11.
bool IsDisplayWindow(uint32_t id, bool& onX11) {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  onX11 = x11 != nullptr && x11->connection() != nullptr;
  if (!onX11) return false;
  xcb_connection_t* connection = x11->connection();
  xcb_generic_error_t* error = nullptr;
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), &error);
  const bool window = reply != nullptr && error == nullptr;
  std::free(reply);
  std::free(error);
  return window;
}

}  // namespace

bool OnApplicationThread() noexcept {
  const pid_t me = ThisThread();
  if (const pid_t own = g_ownThread.load(); own != 0) return own == me;
  try {
    if (QCoreApplication* app = QCoreApplication::instance()) {
      const bool on = app->thread() == QThread::currentThread();
      pid_t none = 0;
      if (on) g_firstThread.compare_exchange_strong(none, me);
      return on;
    }
  } catch (...) {
    return false;
  }
  pid_t first = 0;
  return g_firstThread.compare_exchange_strong(first, me) || first == me;
}

void RequireWidgetApplication() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw QelExceptBaseArg(4, StrVector("QApplication"));
}

void EnsureWidgetApplication() {
  if (QCoreApplication::instance() != nullptr) {
    RequireWidgetApplication();
    return;
  }
  if (const std::string missing = MissingDisplay(); !missing.empty())
    throw QelExceptBaseArg(4, StrVector("QApplication") << missing);
  // Qt keeps the arguments for the application's life: the host's program name alone.
  static int argc = 1;
  static char* argv[] = {program_invocation_short_name, nullptr};
  g_ownThread.store(ThisThread());
  try {
    g_ownApplication = new QApplication(argc, argv);
  } catch (...) {
    g_ownThread.store(0);
    throw;
  }
  vcl::Application::Instance();
}

void EndOwnApplicationWhenIdle() {
  if (g_ownApplication == nullptr || !NothingLivesInTheApplication()) return;
  ReleaseForeignWindows();
  EndOwnApplication();
}

void EndOwnApplicationAtExit() noexcept {
  // Not from inside one of its own loops or a host callback, nor from another thread: there the
  // process ends with it as it stands.
  if (g_ownApplication == nullptr || g_ownThread.load() != ThisThread() || InHostCallback() ||
      g_ownApplication->thread()->loopLevel() != 0)
    return;
  try {
    EndOwnApplication();
  } catch (...) {
  }
}

bool OwnsApplication() { return g_ownApplication != nullptr; }

DockTarget DockTargetOf(int32_t parentWindow) {
  if (parentWindow == 0) return {};
  const auto id = static_cast<uint32_t>(parentWindow);
  if (QWidget* widget = vcl::HandleTable::Instance().WidgetOf(id)) return {widget, nullptr};
  QPointer<QWindow>& known = ForeignWindows()[id];
  if (known != nullptr) return {nullptr, known};
  bool onX11 = false;
  if (!IsDisplayWindow(id, onX11)) {
    ForeignWindows().erase(id);
    throw QelExceptBaseArg(4, StrVector("parentWindow")
                                  << std::to_string(id) +
                                         (onX11 ? ": nincs ilyen ablak" : ": idegen ablak csak X11 alatt"));
  }
  known = QWindow::fromWinId(id);
  return {nullptr, known};
}

void DockInto(QWidget* frame, const DockTarget& target) {
  if (target.widget != nullptr) {
    frame->setParent(target.widget);
  } else if (target.foreign != nullptr) {
    frame->winId();
    frame->windowHandle()->setParent(target.foreign);
  }
}

void ReleaseForeignWindows() {
  auto& windows = ForeignWindows();
  for (auto it = windows.begin(); it != windows.end();) {
    QWindow* window = it->second;
    if (window != nullptr && !window->findChildren<QWindow*>(Qt::FindDirectChildrenOnly).isEmpty()) {
      ++it;
      continue;
    }
    delete window;
    it = windows.erase(it);
  }
}

}  // namespace kvq
