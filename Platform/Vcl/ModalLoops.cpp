/*
 * Reports modal windows that start while the calling thread's connection holds a write
 * transaction. An event filter on the application sees such windows being shown and hands a
 * description to the check, which asks the database library for a held connection and calls the
 * handler only when there is one. Handler, filter and the count of open commit questions share one
 * static state. The filter is created with the first non-empty handler set while an application
 * object exists, and it then stays installed.
 */
#include "Vcl/ModalLoops.h"

#include <dlfcn.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {

struct State {
  std::function<void(const std::string&)> handler;
  int questions = 0;
  QObject* filter = nullptr;
};

State& Check() {
  static State state;
  return state;
}

// A dialog or any other modal window shown: its loop starts now.
class ShowFilter : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal()) return false;
    const QString name = window->objectName().isEmpty() ? window->windowTitle() : window->objectName();
    ModalLoopCheck::Starting(std::string(window->metaObject()->className()) + " \"" + FromQt(name) + "\"");
    // False lets the event go on to the window; the filter only watches.
    return false;
  }
};

// The connection of this thread that holds a write transaction, 0 for none.
int32_t HeldConnection() {
  void* module = FncLoader::Instance().module;
  if (module == nullptr) return 0;
  // Looked up at run time: a library without this function counts as holding no transaction.
  void* const bound = ::dlsym(module, "QelDbHeldWriteTransaction");
  if (bound == nullptr) return 0;
  int32_t connection = 0;
  return reinterpret_cast<QelDbFn_HeldWriteTransaction*>(bound)(&connection) == 0 ? connection : 0;
}

}  // namespace

ModalLoopCheck::Handler ModalLoopCheck::SetHandler(Handler handler) {
  State& s = Check();
  Handler previous = std::move(s.handler);
  s.handler = std::move(handler);
  if (s.handler && s.filter == nullptr && qApp != nullptr) {
    s.filter = new ShowFilter;
    s.filter->setParent(qApp);
    qApp->installEventFilter(s.filter);
  }
  return previous;
}

void ModalLoopCheck::Starting(const std::string& what) {
  State& s = Check();
  if (!s.handler || s.questions > 0) return;
  if (const int32_t connection = HeldConnection(); connection != 0)
    s.handler(what + " started while connection " + std::to_string(connection) + " holds a write transaction");
}

// A count rather than a flag, so nested questions keep the check silent until the last one ends.
CommitQuestion::CommitQuestion() { ++Check().questions; }
CommitQuestion::~CommitQuestion() { --Check().questions; }

}  // namespace vcl
