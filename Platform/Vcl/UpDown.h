// The VCL's up-down control: two arrow buttons that step a position between a minimum and a
// maximum (with or without wrapping) and write it into the associated edit, which may be
// read-only, so the arrows are the only way to change the number.
#pragma once

#include <string>

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace vcl {

class TUpDown : public QWidget {
  Q_OBJECT
public:
  explicit TUpDown(QWidget* parent = nullptr, const std::string& name = {});

  void SetMin(int value);
  void SetMax(int value);
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetWrap(bool on) { wrap_ = on; }
  bool Wrap() const { return wrap_; }
  // Kept within the range; the associated edit shows it.
  void SetPosition(int value);
  int Position() const { return position_; }
  void SetAssociate(QLineEdit* edit);
  QLineEdit* Associate() const { return associate_; }

  // One step up (true) or down, as a click on an arrow.
  void Click(bool up);

  QToolButton* btnUp;
  QToolButton* btnDown;

private:
  void Show();

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  bool wrap_ = false;
  QPointer<QLineEdit> associate_;
};

}  // namespace vcl
