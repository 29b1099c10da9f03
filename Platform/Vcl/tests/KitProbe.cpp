// A second module of the process, as the instrument library is one: compiled with hidden symbols,
// it reaches the kit only through the kit's shared library and exports three plain calls.
#include <cstdint>
#include <string>

#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/HandleTable.h"
#include "Vcl/MessageBox.h"

#define KIT_PROBE extern "C" __attribute__((visibility("default")))

// The object name of the widget that the handle names, or empty.
KIT_PROBE const char* KitProbe_NameOf(uint32_t handle) {
  static std::string name;
  QWidget* widget = vcl::HandleTable::Instance().WidgetOf(handle);
  name = widget != nullptr ? widget->objectName().toStdString() : std::string();
  return name.c_str();
}

// A question box owned by the application's main form; its answer.
KIT_PROBE int KitProbe_Ask(const char* text) {
  return vcl::Application::Instance().MessageBox(text, "Próba", vcl::MB_YESNO | vcl::MB_ICONQUESTION);
}

// An action of the widget that the handle names, counting its updates into `updates`.
KIT_PROBE void KitProbe_AddCountingAction(uint32_t handle, int* updates) {
  QWidget* widget = vcl::HandleTable::Instance().WidgetOf(handle);
  if (widget == nullptr) return;
  auto* action = new vcl::TAction("acProbe", widget);
  action->OnUpdate = [updates](vcl::TAction*) { ++*updates; };
  widget->addAction(action);
}
