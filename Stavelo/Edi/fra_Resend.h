// The resend page: the station's site name and codes, the sent messages (newest first) and the
// log numbers of the selected one, with the button that writes it out again.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QWidget;

namespace vcl {
class TListView;
}

class TfraResend : public QWidget {
public:
  explicit TfraResend(QWidget* owner = nullptr);
  ~TfraResend() override;

  void ClearFields();

  QWidget* pnlTelephely;
  QLabel* lblTelephNev;
  QLineEdit* eTelephNev;
  QLabel* lblTelephKod;
  QLineEdit* eTelephAzon;
  QPushButton* bResend;
  QLabel* lblUzenetek;
  vcl::TListView* lvUzenetek;
  vcl::TListView* lvNaploszam;
  QToolBar* tbMain;
};

extern TfraResend* fraResend;
