// The about box: the owner line, the program's and the EDI library's versions and the web page
// of the installation, which a click opens through the shared module's browse action.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmNevjegy : public QDialog {
  Q_OBJECT
public:
  explicit TfrmNevjegy(QWidget* owner = nullptr);

  // Fills the version labels from the shared module's version readers.
  void FormCreate();
  void lbWebClick();

  QLabel* lbTulajdonos;
  QLabel* lbVerzio;
  QLabel* lbEdiver;
  QLabel* lbWeb;
  QPushButton* btnBezar;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmNevjegy* frmNevjegy;
