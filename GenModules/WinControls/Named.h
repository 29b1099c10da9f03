// The object name given to a control as it is made, so a builder can name and place it in one line.
#pragma once

namespace wincontrols {

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace wincontrols
