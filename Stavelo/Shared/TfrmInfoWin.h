// The general information window of the certificate flows: a heading, a text and yes, no and OK
// buttons; the caller sets what it shows and reads the modal result.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmInfoWin : public QDialog {
  Q_OBJECT
public:
  // The results of the three buttons.
  enum Result { mrOk = 1, mrYes = 6, mrNo = 7 };

  explicit TfrmInfoWin(QWidget* owner = nullptr);

  QLabel* InfoCaption;
  QPlainTextEdit* Text;
  QPushButton* bbYes;
  QPushButton* bbCancel;
  QPushButton* bbOk;
};

extern TfrmInfoWin* frmInfoWin;
