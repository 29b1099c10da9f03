// The instrument-certificate page: one panel filling the page, in which the instrument library
// docks its proof-sheet frame; the panel's size goes to the library whenever it changes. Made
// hidden inside the main window.
#pragma once

#include <QWidget>

class QFrame;

class TfraETanKiad : public QWidget {
  Q_OBJECT
public:
  explicit TfraETanKiad(QWidget* owner);
  ~TfraETanKiad() override;

  // Passes the panel's whole size, from its origin, to the library's docked frame.
  void Panel1Resize();

  QFrame* Panel1;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfraETanKiad* fraETanKiad;
