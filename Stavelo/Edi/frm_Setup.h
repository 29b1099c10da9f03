// The installation dialog: a station without partner data generates its installation request
// or reads the authority's reply; the start-up goes on only when a partner row exists after it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmSetupMsg : public QDialog {
public:
  // Tests for the partner row at once; a database error passes to the creator.
  explicit TfrmSetupMsg(QWidget* owner = nullptr);
  ~TfrmSetupMsg() override;

  // Whether the master-data database's PARTNER table has a row.
  static bool HasPartnerData();
  const bool& PartnerDataPresent() const { return partnerData_; }

  void btnGenClick();
  void btnValaszClick();
  void btnExitClick();

  QLabel* Label1;
  QPushButton* btnGen;
  QPushButton* btnExit;
  QPushButton* btnValasz;

  static const char* const kInstruction;
  static constexpr const char* kCaption = "Telepítés";

private:
  bool partnerData_ = false;
};

extern TfrmSetupMsg* frmSetupMsg;
