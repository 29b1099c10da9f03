// The guard of the register's and the catalogue's event handlers: whatever a handler throws is
// shown and the frame stays usable.
#pragma once

#include <exception>
#include <functional>

#include <QWidget>

#include "QelUtils/QelExcept.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"

namespace registerguard {

inline void Run(QWidget* owner, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const vcl::Exception& e) {
    vcl::Application::Instance().ShowException(e.Message());
  } catch (const QelExceptBase& e) {
    vcl::MessageBox(owner, e.what(), "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (const std::exception& e) {
    vcl::MessageBox(owner, e.what(), "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (...) {
    vcl::MessageBox(owner, "Ismeretlen hiba!", "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  }
}

}  // namespace registerguard
