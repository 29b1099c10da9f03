// The vehicle search: lists the vehicles whose plate or chassis number sorts at or after the typed
// text with their current owner, or in the certificate modes their instrument certificates of
// status 1, and gives the caller the chosen row's identifier.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "MasterData.h"
#include "WinControls/FilterSearchControls.h"

class TdmShared;

class TfrmGepjarmuKereses : public wincontrols::VehicleSearchDialog {
  Q_OBJECT
public:
  TfrmGepjarmuKereses(QWidget* owner, TdmShared* shared);
  ~TfrmGepjarmuKereses() override;

  // 0 and 1: plate and chassis number with certificates; 28007 and 28014: plate and chassis
  // number. Any other mode closes the dialog; false then.
  bool Prepare(int mode);
  // The listed row's identifier; "-1" when nothing is listed.
  std::string GetSelectedId();

  void ClearGrid();
  void Search();
  void eFilterChange();
  void gGepjarmuDblClick();

  int Key() const { return key_; }
  bool CertificateMode() const { return certificateMode_; }
  // One identifier per listed row, row r holding entry r-1.
  const std::vector<std::string>& Ids() const { return ids_; }
  const std::string& SelectedId() const { return selectedId_; }

private:
  TdmShared* shared_;
  int key_ = masterdata::Gepjarmu::Fld::GJ_RENDSZAM;
  bool certificateMode_ = false;
  std::vector<std::string> ids_;
  std::string selectedId_;
};
