// The first-registration page's data module: its actions, the code tables of the page, the
// certificate context with the found vehicle, the logs that still hold an unused proof sheet for
// the vehicle's fuel, the sheet reserved by this workplace, the technical-data grid of factory
// data, the save-state rule and the save that completes the sheet's certificate with its record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "CertificatePage.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "FactoryData.h"
#include "IssuingServices.h"
#include "MeasurementRecord.h"
#include "QelCliStl/Lockstruct.h"
#include "Utanusitvanybase.h"

class TdmKdb;
class TdmRaktar;
class TdmShared;
class TfraElsoForg;

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

class TdmElsoForg : public QObject, public certificate_page::PageModule {
  Q_OBJECT
public:
  // Command rights of the page: each action needs both of its pair.
  enum Right {
    rPlateSearch = 23,
    rChassisSearch = 24,
    rSavePrint = 25,
    rPlateSearch2 = 88,
    rChassisSearch2 = 89,
    rSavePrint2 = 90
  };

  static void SetEmployeePicker(EmployeePicker picker);

  TdmElsoForg(TfraElsoForg* frame, TdmShared* shared);
  ~TdmElsoForg() override;

  void SetCatalogue(TdmKdb* catalogue) { catalogue_ = catalogue; }
  void SetStock(TdmRaktar* stock) { stock_ = stock; }
  // The certificate printout, billing and the receipt print; the save action stays hidden until
  // the first two are bound.
  void SetServices(const IssuingServices& services);

  virtual void ClearVehicleContext();
  virtual int Refresh(bool loadCodeLists);
  virtual void ShowVehicleData();
  void LeaveFrame(QObject* control);

  void aFindRszExecute();
  void aFindAlvszExecute();
  void aNyomtatExecute();
  void aMegsemExecute() {}
  void aUgyintKeresExecute();
  void aTanadKeresExecute();
  void aFindRszUpdate();
  void aFindAlvszUpdate();
  void aNyomtatUpdate();

  // Takes the sheet's lock, then gives up the one held before; false when the user gave up (the
  // previous sheet stays held).
  bool ReserveSheet(const std::string& sheetNumber, std::string& holder);
  void ReleaseSheet();
  void CheckPlaqueStock();
  int FillLogList();
  void ApplyVehicleData(const std::string& logNumber);
  // Whether the save may run now; with `apply` also the state of aNyomtat.
  bool UpdateSaveState(bool apply = true);

  // The technical-data grid.
  bool IsGridEmpty();
  bool IsGridComplete();
  int BuildTechnicalGrid(const std::string& logKind);
  // The interval mask of a cell, or its single-value form (the frame's edit mask).
  std::string CellMask(int col, int row);

  // The save.
  int Save();
  bool CheckFactoryIntervals();
  void StoreFactoryValue(int row, const std::string& text, bool petrol);
  int StoreFieldMap();
  void StoreCatalogueData();
  int PrintReceipt(const std::string& certificateId);
  static std::vector<Lockstruct> SaveLocks();

  // Handlers of the frame's lists.
  void cbNaploChange();
  void cbIgazololapSzamChange();
  void cbPlakettSzinChange();

  vcl::TActionList* alElsoForg;
  vcl::TAction* aFindRsz;
  vcl::TAction* aFindAlvsz;
  vcl::TAction* aNyomtat;
  vcl::TAction* aMegsem;
  vcl::TAction* aUgyintKeres;
  vcl::TAction* aTanadKeres;

  std::vector<Minosites> Minositesek;
  std::vector<Plakett_szin> PlakettSzinek;
  int32_t Connection = 0;
  std::string FoglaltIglap;
  std::vector<Naplo> Naplok;
  std::vector<Keszlet_Leiro> Iglapok;
  TTanusitvanyBase* Context;
  std::vector<Meres_tipus> MeresTipusok;
  std::unique_ptr<TechnicalFactoryData> factoryData;
  bool Benzines = false;
  // False once a factory cell did not convert: nothing goes back to the catalogue then.
  bool FactoryDataUsable = true;

  TfraElsoForg* Frame() const { return frame_; }

protected:
  // The certificate rows of a log; a code of the read.
  virtual int ReadLogCertificates(const Naplo& log, std::vector<Tanusitvany>& rows);

private:
  bool FieldsFilled() const;
  std::string RowTypeId(int row) const;
  // The grid row showing a measurement type; 0 when none does.
  int RowOfType(int type) const;
  // The vehicle search of the key (registration or chassis number).
  void VehicleSearch(int key);
  void PickEmployee(const std::string& type, bool clerk);
  void SelectPlaqueColour();
  TdmKdb* Catalogue() const;
  TdmRaktar* Stock() const;
  int WriteOnSheet();

  TfraElsoForg* frame_;
  TdmShared* shared_;
  TdmKdb* catalogue_ = nullptr;
  TdmRaktar* stock_ = nullptr;
  bool saveReady_ = false;
  // Whether the record's store showed its own failure window.
  bool recordShowedError_ = false;
  // The connection's databases and certificate kinds, read once for the records of the saves
  // until the code lists are read again.
  measurement_record::OpenedDatabases databases_;
};

extern TdmElsoForg* dmElsoForg;
