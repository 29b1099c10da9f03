// The frame area of a main window: every frame is created into it hidden and exactly one (or
// none) is shown at a time, filling the area. A frame can be lent to another window, where it
// fills the container it is given, and comes back hidden.
#pragma once

#include <QPointer>
#include <QWidget>

class QGridLayout;

namespace vcl {

class FrameHost : public QWidget {
  Q_OBJECT
public:
  explicit FrameHost(QWidget* parent = nullptr);

  // Parents the frame here and hides it.
  void AddFrame(QWidget* frame);
  // Hides the current frame and shows this one with the input focus.
  void ShowFrame(QWidget* frame);
  // Hides the current frame; no frame is current afterwards.
  void HideCurrent();
  QWidget* CurrentFrame() const { return current_; }
  bool Holds(const QWidget* frame) const;

  // Moves the frame into `container` of another window (into its layout when it has one) and
  // shows it there; it stops being the current frame of this host.
  void LendFrame(QWidget* frame, QWidget* container);
  // Takes a lent frame back, hidden.
  void ReturnFrame(QWidget* frame);

private:
  QGridLayout* layout_;
  QPointer<QWidget> current_;
};

}  // namespace vcl
