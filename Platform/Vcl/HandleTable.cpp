// The table of 32-bit window handles.
#include "Vcl/HandleTable.h"

namespace vcl {

HandleTable& HandleTable::Instance() {
  static HandleTable table;
  return table;
}

uint32_t HandleTable::HandleOf(QWidget* widget) {
  if (!widget) return 0;
  if (const auto it = handles_.find(widget); it != handles_.end()) {
    // A widget destroyed and another made at the same address must not inherit the handle.
    const auto w = widgets_.find(it->second);
    if (w != widgets_.end() && w->second == widget) return it->second;
    Forget(it->second);
  }
  // Handles are never 0 and never given twice while in use; the counter wraps past 2^32.
  while (next_ == 0 || widgets_.count(next_) != 0) ++next_;
  const uint32_t handle = next_++;
  widgets_[handle] = widget;
  handles_[widget] = handle;
  QObject::connect(widget, &QObject::destroyed, [this, widget, handle] {
    const auto it = handles_.find(widget);
    if (it != handles_.end() && it->second == handle) Forget(handle);
  });
  return handle;
}

QWidget* HandleTable::WidgetOf(uint32_t handle) const {
  const auto it = widgets_.find(handle);
  return it == widgets_.end() ? nullptr : it->second.data();
}

void HandleTable::Forget(uint32_t handle) {
  const auto it = widgets_.find(handle);
  if (it == widgets_.end()) return;
  for (auto h = handles_.begin(); h != handles_.end(); ++h) {
    if (h->second == handle) {
      handles_.erase(h);
      break;
    }
  }
  widgets_.erase(it);
}

}  // namespace vcl
