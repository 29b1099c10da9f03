// The two replacement pages (a new proof sheet for a lost one, a new plaque) as one page with a
// profile: the data module with its actions, lists, the sheet this workplace holds, the
// technical-data grid and the save; the frame with the controls under their names. The proof-sheet
// and plaque units only pick the profile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QWidget>

#include "CertificatePage.h"
#include "PageFrame.h"
#include "VehiclePanel.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "IssuingServices.h"
#include "ReplacementRecord.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QelCustomMaskEdit;
class TdmRaktar;
class TdmShared;
class TTanusitvanyBase;
class TfraPotlasBase;

namespace vcl {
class TAction;
class TActionList;
class TComboBox;
class TDateEdit;
class TEdit;
class TStringGrid;
}  // namespace vcl

// What the two pages differ in.
struct PotlasProfile {
  const ReplacementProfile* record;
  bool plaque;
  long rightPlate;  // the registration-number search
  long rightSave;   // the chassis-number search and both saves
  const char* moduleName;
  const char* frameName;
  const char* actionListName;
  const char* transaction;  // the save's transaction
  int replacementKind;      // POT_ID of Potlas_Tanus
  int helpContext;
  const char* helpKeyword;
  const char* sheetCaption;  // the caption of meRegIglSzam

  static const PotlasProfile& ProofSheet();
  static const PotlasProfile& Plaque();
};

class TdmPotlasBase : public QObject, public certificate_page::PageModule {
  Q_OBJECT
public:
  using Pla_potlas_ok = dbs::noxknaplo::PLA_POTLAS_OK;

  static void SetEmployeePicker(EmployeePicker picker);
  // The workplace clock (seconds since 1970); empty: the system's.
  using WorkplaceClock = std::function<int64_t()>;
  static void SetWorkplaceClock(WorkplaceClock clock);

  TdmPotlasBase(const PotlasProfile& profile, TdmShared* shared, QObject* owner);
  ~TdmPotlasBase() override;

  const PotlasProfile& Profile() const { return profile_; }
  // The frame made after the module takes its controls from it.
  void AttachFrame(TfraPotlasBase* frame) { frame_ = frame; }
  TfraPotlasBase* Frame() const { return frame_; }
  TdmShared* Shared() const { return shared_; }
  void SetStock(TdmRaktar* stock) { stock_ = stock; }
  // Both save actions stay hidden until the certificate print and billing are bound.
  void SetServices(const IssuingServices& services);
  // The record's services; empty: the station's.
  void SetRecordServices(const measurement_record::Services& services) { recordServices_ = services; }

  // The page.
  int Init(bool startup);
  void LeaveFrame(QObject* sender);
  void ClearVehicleContext();
  void ShowVehicleData();
  void aRendszamKeresesExecute();
  void aAlvazszamKeresesExecute();
  void aUgyintKeresExecute();
  void aMegsemExecute() {}
  // Proof sheet: the old sheet's mask from the fuel's sheet type; plaque: from its sheet types.
  void SetOldSheetMask();
  void meRegIglSzamChange();
  bool UpdateActions(bool apply);
  void CheckPlaqueStock();
  int ShowInfo(const std::string& caption, const std::string& heading, const std::string& text, bool ok, bool yes,
               bool cancel, int width, int height);

  // Logs and sheets (proof sheet only).
  int FillLogList();
  void SelectLog(const std::string& logNumber);
  bool ReserveSheet(const std::string& number, std::string& holder);
  void ReleaseSheet();
  void cbNaploChange();
  void cbIgazololapSzamChange();
  void cbPlakettSzinChange();

  // The technical-data grid.
  int BuildTechnicalGrid(const std::string& kind);
  bool IsGridEmpty() const;
  bool IsGridComplete() const;
  bool CheckTechnicalData();
  bool ShowCheckMessage(const Meres_tipus& type, int code);
  std::string GridEditMask(int col, int row) const;
  void StoreGridRow(int startColumn, int row, QelMuszMap& map, std::string& err, const std::string& lowField,
                    const std::string& highField, const std::string& normalField, const std::string& gasField,
                    const std::string& group) const;
  // The record's input from the page.
  ReplacementInput StoreFieldMapInput() const;
  int StoreFieldMap();

  // The save: 0 committed, -1 refused before the transaction, else the failing step's code.
  void aMentExecute();
  void aNyomtatExecute();
  int Save();
  int PrintReceipt(const std::string& certificateId);

  vcl::TActionList* ActionList;
  vcl::TAction* aRendszamKereses;
  vcl::TAction* aAlvazszamKereses;
  vcl::TAction* aUgyintKeres;
  vcl::TAction* aMent;
  vcl::TAction* aNyomtat;
  vcl::TAction* aMegsem;

  std::vector<Naplo> Naplok;
  std::vector<Keszlet_Leiro> Iglapok;
  std::vector<Pla_potlas_ok> PotlasOkok;
  std::vector<Plakett_szin> PlakettSzinek;
  std::vector<Meres_tipus> MeresTipusok;
  std::string FoglaltIglap;
  TTanusitvanyBase* Context;

protected:
  // The certificate rows of a log; a code of the read.
  virtual int ReadLogCertificates(const Naplo& log, std::vector<Tanusitvany>& rows);

private:
  TdmRaktar* Stock() const;
  std::string MeasurementTypeId(int row) const;
  void SelectKeptColour();
  void VehicleSearch(int key);
  bool FieldsFilled() const;
  int64_t WorkplaceNow() const;
  void RunSave(bool print);
  int WriteSave();
  int WriteTechnicalRows();
  bool RowCheck(int row, const std::string& id, int mode, const std::string& f, const std::string& m,
                const std::string& g);

  const PotlasProfile& profile_;
  TdmShared* shared_;
  TfraPotlasBase* frame_ = nullptr;
  TdmRaktar* stock_ = nullptr;
  measurement_record::Services recordServices_;
  // The replacement log of the plaque page, kept from the latest Init.
  Naplo potlasNaplo_{};
};

class TfraPotlasBase : public certificate_page::PageFrame {
  Q_OBJECT
public:
  TfraPotlasBase(const PotlasProfile& profile, QWidget* owner, TdmPotlasBase* module);
  ~TfraPotlasBase() override;

  TdmPotlasBase* Module() const { return dm_; }

  std::string sgTechnikaiAdatokGetEditMask(int col, int row) { return dm_->GridEditMask(col, row); }
  void sgTechnikaiAdatokKeyPress(char& key);
  void sgTechnikaiAdatokExit();
  void sgTechnikaiAdatokSelectCell(int col, int row);
  void cbOBDClick();
  // The vehicle panel's controls.
  certificate_page::VehicleLabels VehicleLabels() const;
  // Back to the top when the page scrolls.
  void ScrollToTop();

  QelCustomMaskEdit* meRegIglSzam;
  vcl::TComboBox* cbNaplo = nullptr;           // proof sheet only
  vcl::TComboBox* cbIgazololapSzam = nullptr;  // proof sheet only
  vcl::TEdit* ebPotlasiNaploszam = nullptr;    // plaque only
  QPushButton* bUgyintKeres;
  vcl::TComboBox* cbPotlasOka;
  vcl::TDateEdit* dtErvenyesseg;
  QWidget* pOBD;
  QCheckBox* cbOBD;

private:
  void BuildControls();
  void NormalizeCurrentCell();

  const PotlasProfile& profile_;
  TdmPotlasBase* dm_;
  QScrollArea* scroll_ = nullptr;
};
