// The company-data page's data module: the station's two partner records (the inspection station
// and the site that runs it) with their addresses, the site's premises rights, and the receipt
// print option, the one setting the page changes. Runs without a window; the frame follows its
// signals and hands it the state of the print check box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QObject>

#include "MasterData.h"
#include "ModuleCore.h"

class TQelActionList;

namespace vcl {
class TAction;
}  // namespace vcl

class TdmCegadatok : public QObject, public masterdata::ModuleDb {
  Q_OBJECT
public:
  enum Tab { tabStation = 0, tabSite = 1, tabPrint = 2 };
  // What the print check box shows; grayed while no print settings are stored.
  enum PrintState { psUnchecked, psChecked, psGrayed };
  // Images of the rights list, as on the employee page.
  enum RightImage { riNone = 0, riGranted = 1, riNotGranted = 2 };
  using RightItem = masterdata::RightItem;

  // The copies the print settings row (PRINTINFO::kReceipt) gets when the page creates it.
  static constexpr int16_t kNewPrintCount = 3;

  explicit TdmCegadatok(TdmShared* shared, QObject* owner = nullptr);
  ~TdmCegadatok() override;

  // Opens the page: viewing, the first tab, the inspection station loaded.
  void Refresh();
  // The module's part of choosing a tab: what the tab shows is loaded.
  void SelectTab(int tab);
  // Tabs change only while viewing.
  bool CanChangeTab() const { return !edit_; }

  void SetEditMode(bool on);
  // 0, or the code of a failure other than "not found" (already shown).
  int LoadPartner(const std::string& partnerType);
  void LoadInspectionStation();
  void LoadSite();
  void LoadPrintInfo();
  void DataSetEdit1Execute();
  void DataSetPost1Execute();
  void DataSetCancel1Execute();
  // "Hiba történt : %i" with the code, in the plain message box.
  void ShowError(const std::string& format, int code);

  // The frame's check box, as the user set it.
  void SetPrintState(PrintState state) { printState_ = state; }
  PrintState GetPrintState() const { return printState_; }

  int CurrentTab() const { return tab_; }
  bool EditMode() const { return edit_; }
  const masterdata::Partner& PartnerBuffer() const { return partner_; }
  const masterdata::Cimek& AddressBuffer() const { return address_; }
  const std::string& CurrentPartnerType() const { return partnerType_; }
  const std::string& InspectionStationId() const { return stationId_; }
  const std::vector<RightItem>& Rights() const { return rights_; }

  TQelActionList* alCegadatok;
  vcl::TAction* DataSetEdit1;
  vcl::TAction* DataSetCancel1;
  vcl::TAction* DataSetPost1;
  vcl::TImageList* imlJogok;

signals:
  // The partner or address buffer changed: the edits show them again.
  void partnerShown();
  void rightsLoaded();
  // The print settings were read: the check box shows GetPrintState.
  void printInfoLoaded();
  void editModeChanged(bool on);
  // Refresh rebuilt the page: the tabs from the start, the first one chosen.
  void pageReset();

private:
  void ShowText(const std::string& text);
  int SavePrintInfo();

  masterdata::Partner partner_{};
  masterdata::Cimek address_{};
  std::string partnerType_;
  std::string stationId_;
  std::vector<RightItem> rights_;
  PrintState printState_ = psGrayed;
  bool edit_ = false;
  int tab_ = tabStation;
};

// The program-wide instance (made by the company-data frame).
extern TdmCegadatok* dmCegadatok;
