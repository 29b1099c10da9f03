// The please-wait window of long operations: two lines of text and three pictures shown in turn
// every half second, while the main window is kept disabled.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

class TfrmFoglalt : public QDialog {
  Q_OBJECT
public:
  explicit TfrmFoglalt(QWidget* owner = nullptr);

  void FormActivate();
  void Timer1Timer();
  void FormDeactivate();
  void FormClose();
  void FormHide();

  // The picture on view: 1, 2 or 3; 0 when none is.
  int ShownImage() const;
  QTimer* Timer() const { return Timer1; }

protected:
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void EnableMainWindow();

  QLabel* Image1;
  QLabel* Image2;
  QLabel* Image3;
  QTimer* Timer1;
  int frame_ = 0;
};

// The window while busy mode shows it; null otherwise.
extern TfrmFoglalt* frmFoglalt;
