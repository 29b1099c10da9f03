// One frame at a time in the frame area; frames lent to other windows and given back.
#include "Vcl/FrameHost.h"

#include <QGridLayout>
#include <QLayout>

#include "Vcl/SoftCheck.h"

namespace vcl {

FrameHost::FrameHost(QWidget* parent) : QWidget(parent) {
  layout_ = new QGridLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
}

void FrameHost::AddFrame(QWidget* frame) {
  VCL_SOFT_CHECK(frame, return);
  frame->hide();
  frame->setParent(this);
  // All frames share the one cell; hidden ones take no room.
  layout_->addWidget(frame, 0, 0);
}

bool FrameHost::Holds(const QWidget* frame) const { return frame && frame->parentWidget() == this; }

void FrameHost::ShowFrame(QWidget* frame) {
  if (current_ && current_ != frame) current_->hide();
  current_ = nullptr;
  if (!frame) return;
  if (!Holds(frame)) AddFrame(frame);
  current_ = frame;
  frame->show();
  frame->setFocus(Qt::OtherFocusReason);
}

void FrameHost::HideCurrent() {
  if (current_) current_->hide();
  current_ = nullptr;
}

void FrameHost::LendFrame(QWidget* frame, QWidget* container) {
  VCL_SOFT_CHECK(frame && container, return);
  if (current_ == frame) current_ = nullptr;
  layout_->removeWidget(frame);
  frame->hide();
  frame->setParent(container);
  if (QLayout* target = container->layout()) target->addWidget(frame);
  frame->show();
}

void FrameHost::ReturnFrame(QWidget* frame) {
  VCL_SOFT_CHECK(frame, return);
  frame->hide();
  if (QWidget* holder = frame->parentWidget(); holder && holder != this && holder->layout()) {
    holder->layout()->removeWidget(frame);
  }
  AddFrame(frame);
}

}  // namespace vcl
