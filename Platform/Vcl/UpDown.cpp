// Stepping, clamping and wrapping of the up-down, and the text of its associated edit.
#include "Vcl/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "Vcl/Text.h"

namespace vcl {

// Two stacked arrow buttons step a position kept between a minimum and a maximum. Clicks and limit
// changes go through SetPosition, which clamps the value and writes it to the associated edit, if
// there is one.
TUpDown::TUpDown(QWidget* parent, const std::string& name) : QWidget(parent) {
  if (!name.empty()) setObjectName(ToQt(name));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  btnUp = new QToolButton(this);
  btnUp->setObjectName("btnUp");
  btnUp->setArrowType(Qt::UpArrow);
  btnUp->setAutoRepeat(true);
  btnDown = new QToolButton(this);
  btnDown->setObjectName("btnDown");
  btnDown->setArrowType(Qt::DownArrow);
  btnDown->setAutoRepeat(true);
  layout->addWidget(btnUp);
  layout->addWidget(btnDown);
  connect(btnUp, &QToolButton::clicked, this, [this] { Click(true); });
  connect(btnDown, &QToolButton::clicked, this, [this] { Click(false); });
}

void TUpDown::SetMin(int value) {
  min_ = value;
  // The other limit gives way, so min never exceeds max: with 0 to 100, SetMin(150) leaves 150 to
  // 150 and position 150.
  if (max_ < min_) max_ = min_;
  SetPosition(position_);
}

void TUpDown::SetMax(int value) {
  max_ = value;
  if (min_ > max_) min_ = max_;
  SetPosition(position_);
}

void TUpDown::SetPosition(int value) {
  position_ = value < min_ ? min_ : value > max_ ? max_ : value;
  Show();
}

void TUpDown::SetAssociate(QLineEdit* edit) {
  associate_ = edit;
  Show();
}

void TUpDown::Click(bool up) {
  if (up) {
    // Comparing before adding keeps the step from overflowing. At the limit a click wraps, from 10
    // to 1 in a range of 1 to 10, or without wrapping does nothing.
    if (position_ < max_)
      SetPosition(position_ + 1);
    else if (wrap_)
      SetPosition(min_);
  } else {
    if (position_ > min_)
      SetPosition(position_ - 1);
    else if (wrap_)
      SetPosition(max_);
  }
}

void TUpDown::Show() {
  if (associate_) associate_->setText(QString::number(position_));
}

}  // namespace vcl
