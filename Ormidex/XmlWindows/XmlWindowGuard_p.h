// How the handlers of the library's XML windows report what their work raised: a window-layer
// exception through the application's report, the system's and standard exceptions in an error
// box with their text, anything else as "Ismeretlen hiba!". The window stays open.
#pragma once

#include <functional>

#include "QelUtils/QelExcept.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"

namespace ormidex::xmlwin {

inline void RunGuarded(const std::function<void()>& work) {
  const auto box = [](const char* text) { vcl::MessageBox(nullptr, text, "Hiba", vcl::MB_OK | vcl::MB_ICONERROR); };
  try {
    work();
  } catch (const vcl::Exception& e) {
    vcl::Application::Instance().ShowException(e.what());
  } catch (const QelExceptBase& e) {
    box(e.what());
  } catch (const std::exception& e) {
    box(e.what());
  } catch (...) {
    box("Ismeretlen hiba!");
  }
}

}  // namespace ormidex::xmlwin
