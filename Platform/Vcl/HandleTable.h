// Window handles of the exported interfaces: a host and the instrument library pass windows as
// 32-bit numbers, never as pointers. The table hands out a number for a widget, finds the widget
// again by it, and forgets a widget when it is destroyed.
#pragma once

#include <cstdint>
#include <map>

#include <QPointer>
#include <QWidget>

namespace vcl {

class HandleTable {
public:
  static HandleTable& Instance();

  // The widget's handle, given out on first use and the same afterwards; 0 for none.
  uint32_t HandleOf(QWidget* widget);
  // The widget of a handle; null for 0, an unknown handle or a destroyed widget.
  QWidget* WidgetOf(uint32_t handle) const;
  void Forget(uint32_t handle);
  size_t Count() const { return widgets_.size(); }

private:
  HandleTable() = default;

  std::map<uint32_t, QPointer<QWidget>> widgets_;
  std::map<const QWidget*, uint32_t> handles_;
  uint32_t next_ = 0x10000;
};

}  // namespace vcl
