// What the library's XML windows share: how their handlers report what their work raised (a
// window-layer exception through the application's report, the system's and standard exceptions
// in an error box with their text, anything else as "Ismeretlen hiba!"; the window stays open),
// and their flat tool-bar buttons with the caption beside the picture.
#pragma once

#include <functional>

#include <QToolButton>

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

// A flat button of a window's tool bar, at least as wide as given and wider where its caption
// needs it; a height of 0 keeps the natural one.
inline QToolButton* MakeToolButton(QWidget* bar, const char* name, int width, int height, int iconSize) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  if (iconSize > 0) b->setIconSize(QSize(iconSize, iconSize));
  b->setMinimumWidth(width);
  if (height > 0) b->setFixedHeight(height);
  return b;
}

}  // namespace ormidex::xmlwin
