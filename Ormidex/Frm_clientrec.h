// The client entry form: borrows the client frame and its data module to enter a new client,
// gives the frame back when it goes and keeps the typed name for the search.
#pragma once

#include <string>

#include <QDialog>
#include <QPointer>

class QShowEvent;

class TfrmClient : public QDialog {
  Q_OBJECT
public:
  // FormCreate: refreshes the client module, takes the frame in, hides the module's search.
  explicit TfrmClient(QWidget* owner);
  ~TfrmClient() override;

  // FormDestroy's steps; a second run gives the same name and changes nothing else.
  void FormDestroy();

  std::string ClientName;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QPointer<QWidget> SavedParent;
  bool lent_ = false;
};
