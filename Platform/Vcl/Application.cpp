// The application object: main form, idle updates of actions, action events, exception reports,
// F1 help and the test switch for outside effects.
#include "Vcl/Application.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>

#include "Vcl/Actions.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {
// Ties a single application object to the running QApplication and routes idle work, action
// events, messages and F1 through it. Instance() hooks the event loop on the way out, so Idle()
// runs before the loop waits and eventFilter() sees key presses. Actions enter and leave one list,
// which Idle() walks to update those on view. The test flag is shared by the whole process and
// decides whether OpenUrl() opens a page or only records it.
bool g_testMode = false;

// Qt's own texts (standard buttons, file and print dialogs) in Hungarian, from the translations
// installed with Qt; without them the texts stay English.
void InstallHungarianTranslations() {
  // The application is the parent because installTranslator() takes no ownership; a later
  // QApplication gets a translator of its own.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}
}  // namespace

Application::Application() = default;

Application& Application::Instance() {
  static Application* app = new Application;  // lives as long as the process; Qt objects refer to it
  app->InstallHooks();
  return *app;
}

// Runs on each Instance() call, so it must be cheap and repeatable. Without an application or a
// dispatcher it leaves hookedApplication_ unset, and a later call tries again. That field is a
// QPointer: it turns null when the application dies, so a new one is hooked even at the same
// address.
void Application::InstallHooks() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || hookedApplication_ == app) return;
  auto* dispatcher = QAbstractEventDispatcher::instance(app->thread());
  if (!dispatcher) return;
  hookedApplication_ = app;
  InstallHungarianTranslations();
  connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { Idle(); });
  QCoreApplication::instance()->installEventFilter(this);
}

void Application::SetTestMode(bool on) {
  g_testMode = on;
  MessageBoxService::Instance().SetTestMode(on);
  HelpSystem::Instance().ClearShown();
  Instance().openedUrls_.clear();
}

bool Application::TestMode() { return g_testMode; }

int Application::MessageBox(const std::string& text, const std::string& caption, uint32_t flags,
                            const std::string& detail) {
  // The qualifier is needed: inside the class the plain name finds this method and not the free
  // function.
  return vcl::MessageBox(mainForm_, text, caption, flags, detail);
}

void Application::ShowException(const std::string& message) { MessageBox(message, title_, MB_OK | MB_ICONSTOP); }

void Application::HandleException(const std::exception& e) { ShowException(e.what()); }

void ShowMessage(const std::string& text) {
  Application& app = Application::Instance();
  app.MessageBox(text, app.Title(), MB_OK);
}

bool Application::ExecuteAction(TAction* action) {
  bool handled = false;
  if (OnActionExecute) OnActionExecute(action, handled);
  return handled;
}

bool Application::UpdateAction(TAction* action) {
  bool handled = false;
  if (OnActionUpdate) OnActionUpdate(action, handled);
  return handled;
}

// True means the action ran on its target; false leaves it unhandled and nothing has run.
bool Application::DispatchActionExecute(TAction* action) {
  if (!action->HandlesTarget()) return false;
  action->ExecuteTarget();
  return true;
}

bool Application::DispatchActionUpdate(TAction* action) { return action->HandlesTarget(); }

void Application::Idle() {
  // A handler that opens a nested event loop brings aboutToBlock here again; inIdle_ stops that
  // recursion.
  if (inIdle_ || busyDepth_ > 0) return;
  inIdle_ = true;
  // Handlers may create or destroy actions: walk a guarded copy.
  std::vector<QPointer<TAction>> snapshot(actions_.begin(), actions_.end());
  // An action destroyed by an earlier handler reads as null here; one created meanwhile waits for
  // the next idle moment.
  for (const auto& a : snapshot) {
    if (a && a->HasVisibleClient()) GuardedRun([&a] { a->Update(); });
  }
  inIdle_ = false;
}

void Application::ProcessMessages() { QCoreApplication::processEvents(); }

void Application::OpenUrl(const std::string& url) {
  if (g_testMode) {
    openedUrls_.push_back(url);
    return;
  }
  QDesktopServices::openUrl(QUrl(ToQt(url)));
}

void Application::RegisterAction(TAction* action) { actions_.push_back(action); }

void Application::UnregisterAction(TAction* action) {
  actions_.erase(std::remove(actions_.begin(), actions_.end(), action), actions_.end());
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    // An application-wide filter also sees the key as it passes up to parent widgets; the focus
    // test lets only the first stop ask for help.
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget == QApplication::focusWidget()) {
      if (HelpSystem::Instance().ShowHelpFor(widget)) return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vcl
