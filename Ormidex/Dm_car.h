// The vehicle data module of frame type 2: browses the station's vehicles in identifier order with
// their current owner, keeps the six code lists and narrows class, engine and classification by
// fuel and class, takes make and model from the catalogue, and enters, edits (under the vehicle's
// record lock) and saves vehicles with their owner history. Runs without a window: the frame hands
// it what its fields hold and follows its signals.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QObject>

#include "Registry/RegistryActions.h"
#include "Dm_clienthandler.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "Registry/VehicleInput.h"
#include "Registry/VehicleRules.h"

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

// The code-list rows, every field a text but KVO_KOD.
struct Motorkiv_keverek {
  std::string MKK_ID, MKK_NEV, MKK_KOD;
};
struct Gepj_fajtak {
  std::string GJF_ID, GJF_NEV;
};
struct Hajtoanyag {
  std::string HA_ID, HA_NEV;
};
struct Szolg_hasz {
  std::string SZH_ID, SZH_NEV;
};
struct Osztaly {
  std::string KVO_ID, KVO_NEV;
  long KVO_KOD = 0;
};
struct Besorolas {
  std::string BES_ID, IGT_ID, BES_NEV;
};

// The vehicle: the 25 columns of GEPJARMU in their order.
struct Gepjarmu {
  std::string GJ_ID, MKK_ID, GJF_ID, HA_ID, SZH_ID, KVO_ID, BES_ID, GJ_RENDSZAM, GJ_GYARTMANY, GJ_TIPUSKOD,
      GJ_GYARTMANYKOD, GJ_KIVITELKOD, GJ_TIPUS, GJ_KIVITEL, GJ_ALVAZSZAM, GJ_MOTORSZAM, GJ_MOTORKOD;
  int32_t GJ_GYARTASIEV = 0;
  int32_t GJ_FORGALOMBA = 0;
  std::string KDB_ID, GJ_TURBO;
  int32_t GJ_HENGERURT = 0;
  int32_t GJ_MOTORTELJ = 0;
  int32_t GJ_LEGNTOMEG = 0;
  std::string GJ_MODELL;
};

// An owner link; the times are seconds since 1970, GJUF_VEGE 0 while the link is current.
struct Gepj_ugyfel {
  std::string GJUF_ID, GJ_ID, UF_ID;
  uint32_t GJUF_KEZDET = 0;
  uint32_t GJUF_VEGE = 0;
};

class TdmCar : public QObject, public registry::VehicleActions {
  Q_OBJECT
public:
  enum State : uint8_t { stCreated = 0, stBrowse = 1, stEdit = 2, stInsert = 3 };
  // The code lists by their record numbers.
  enum CodeList {
    kFuel = 10002,
    kMixture = 10003,
    kClass = 10006,
    kKind = 10016,
    kUsage = 10017,
    kClassification = 10026
  };
  static constexpr int kKdbNumber = 41;

  // What the frame's fields hold, with the owner's name and the usage and mixture positions.
  struct FrameInput : registry::VehicleInput {
    std::string owner;
    int usage = -1, mixture = -1;
  };
  // The owner pick: true and the chosen UF_ID on OK.
  using OwnerPicker = std::function<bool(std::string& clientId)>;
  // The vehicle search by a field ("GJ_RENDSZAM", "GJ_ALVAZSZAM"), work orders off: true and the
  // chosen GJ_ID on OK.
  using VehiclePicker = std::function<bool(const std::string& field, std::string& vehicleId)>;
  // The catalogue picker: true and the selected model id on OK; empty when there is no catalogue.
  using ModelPicker = std::function<bool(std::string& modelId)>;

  TdmCar();
  ~TdmCar() override;

  void SetInput(const FrameInput& input) { input_ = input; }
  const FrameInput& Input() const { return input_; }
  void SetOwnerPicker(OwnerPicker picker) { ownerPicker_ = std::move(picker); }
  void SetVehiclePicker(VehiclePicker picker) { vehiclePicker_ = std::move(picker); }
  // "Kivitelek" is shown while `available` answers true (the catalogue frame exists).
  void SetModelPicker(ModelPicker picker, std::function<bool()> available);

  void DataModuleCreate();
  void FillComboBoxes(bool fixedLists);
  bool HideFrame();
  void LoadCodeTables();
  void LoadMotorkivKeverek();
  void LoadGepjFajtak();
  void LoadHajtoanyag();
  void LoadSzolgHasz();
  void LoadOsztaly();
  void LoadBesorolas();
  int LoadPayerTypes();
  void ClearRecords();
  void LoadVehicle();
  int LoadOwnerLink();
  int LoadOwner(const std::string& clientId);
  void ReadForm();
  void ShowRecord();
  void WriteVehicle(RdmTable& table);
  void EnableEditControls(bool on);
  bool GoFirst();
  bool GoPrior();
  bool GoNext();
  bool GoLast();

  int IndexOfCode(int recordNumber, const std::string& id) const;
  std::string CodeAt(int recordNumber, int position) const;
  void FilterClassesByFuel(int fuelPosition);
  void FilterMixturesAndClassifications(int classPosition, int fuelPosition);
  // The item texts of a list as its combo box shows them.
  std::vector<std::string> ItemTexts(int recordNumber) const;
  std::string CodeText(int recordNumber, int position) const;

  void WriteOwnerChange();
  bool DeleteByVehicleId();
  void PickOwner();
  void SearchVehicle(const std::string& fieldName);
  void CallKivitelFinder();
  // The catalogue's model and make into the vehicle and the frame; false when either is missing.
  bool TakeModel(const std::string& modelId);

  void DataSetFirst1Execute();
  void DataSetPrior1Execute();
  void DataSetNext1Execute();
  void DataSetLast1Execute();
  void DataSetInsert1Execute();
  void DataSetDelete1Execute();
  void DataSetEdit1Execute();
  void DataSetPost1Execute();
  void DataSetCancel1Execute();
  void FindGepjarmu1Execute();
  void aUgyfelkeresExecute();
  void aJarmukeresExecute();

  // The enable rules, each ANDed with the user's right.
  bool CanBrowse(int right) const;
  bool CanPost() const;
  bool CanCancel() const { return state >= stEdit && Allowed(rCancel); }
  bool CanPickOwner() const;
  bool CanPickModel() const;
  // Whether the frame holds typed data (the close question asks only then).
  bool DataEntered() const;

  // The members in their order.
  std::vector<Motorkiv_keverek> motorkivKeverek;
  std::vector<Gepj_fajtak> gepjFajtak;
  std::vector<Hajtoanyag> hajtoanyag;
  std::vector<Szolg_hasz> szolgHasz;
  std::vector<Osztaly> osztaly;
  std::vector<Besorolas> besorolas;
  Gepj_ugyfel gepjUgyfel;
  Cimek cim;
  bool ownerChanged = false;
  DbDescMap kdbMap;
  DbDescription kdbDb;
  RdmTable companyTable, modelTable, sCompanyTable, sModelTable, datasTable, sDatasTable;
  int32_t lockNo = -1;
  Ugyfel ugyfel;
  Gepjarmu gepjarmu;
  uint8_t state = stCreated;
  RdmView carView;
  DbDescription ugyfelDb;
  RdmTable ugyfelTable;
  DbDescription gepjUgyfelDb;
  RdmTable gepjUgyfelTable;
  DbDescription alapDb;
  RdmTable cimekTable;
  std::map<int, std::map<std::string, std::string>> payerTypes;

signals:
  // The frame sets every control from Input() (ClearControls first).
  void recordShown();
  // The fixed lists (kind, fuel, usage) get their items appended.
  void fixedListsFilled();
  // cbKVO, or cbKivitel and cbUzem, were rebuilt from their lists.
  void classesChanged();
  void mixturesAndClassificationsChanged();
  // The owner fields show ugyfel, cim and the payer-type name.
  void ownerShown(const std::string& payerName);
  void editableChanged(bool on);
  // A new vehicle: the frame empties itself.
  void controlsCleared();
  void focusOwnerButton();
  void focusPlate();
  void focusFirstRegistration();
  void searchMenuRequested();
  void hideRequested();
  void busyChanged(bool busy);

private:
  bool Allowed(int right) const;
  bool Refused(bool allowed, const char* action) const;
  bool Move(int code);
  RdmTable* VehicleTable();
  void ReleaseLock();
  void ShowError(const std::exception& e) const;
  void ShowCreateError(const char* function, const QelExceptBase& e) const;
  registry::NarrowingReads<Osztaly, Motorkiv_keverek, Besorolas> NarrowingReads();
  std::string PayerName(const std::string& payerId) const;
  // The save's checks up to the write: 0 go on, 1 stop (state kept), 2 end editing unsaved.
  int CheckSave();
  void EndEditing();
  void Reposition();
  void PostInsert();
  void PostUpdate();

  FrameInput input_;
  OwnerPicker ownerPicker_;
  VehiclePicker vehiclePicker_;
  ModelPicker modelPicker_;
  std::function<bool()> modelAvailable_;
  // The owner link's id of the running save, drawn before its transaction.
  std::string pendingLinkId_;
};

extern TdmCar* dmCar;
