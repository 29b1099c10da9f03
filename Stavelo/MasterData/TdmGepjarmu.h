// The vehicle page's data module: browses the vehicles of the log database in plate order with
// their open owner link, owner and address, keeps the code tables and the dependent class, engine
// and classification lists, fills make and model from the vehicle catalogue, and saves a vehicle
// with its owner history. Runs without a window: the frame hands it what its fields hold.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "Registry/RegistryActions.h"
#include "MasterData.h"
#include "ModuleCore.h"
#include "Registry/VehicleInput.h"
#include "Registry/VehicleRules.h"

class DbDescMap;
class DbDescription;
class QelExceptBase;
class RdmTable;

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

class TdmGepjarmu : public QObject, public registry::VehicleActions, public masterdata::RegistryModule {
  Q_OBJECT
public:
  using Gepjarmu = masterdata::Gepjarmu;
  using Gepj_ugyfel = masterdata::Gepj_ugyfel;
  using Ugyfel = masterdata::Ugyfel;
  using Cimek = masterdata::Cimek;

  static constexpr int kVehicleRec = Gepjarmu::kRecNo;                   // 10028
  static constexpr int kVehicleById = Gepjarmu::Fld::GJ_ID;              // 28000
  static constexpr int kVehicleByPlate = Gepjarmu::Fld::GJ_RENDSZAM;     // 28007
  static constexpr int kVehicleByChassis = Gepjarmu::Fld::GJ_ALVAZSZAM;  // 28014
  static constexpr int kLinkRec = Gepj_ugyfel::kRecNo;                   // 10043
  static constexpr int kLinkById = Gepj_ugyfel::Fld::GJUF_ID;            // 43000
  static constexpr int kLinkByVehicle = Gepj_ugyfel::Fld::GJ_ID;         // 43001
  static constexpr int kLinkOpen = Gepj_ugyfel::Fld::GJ_AKTIV;           // 43005

  // What the frame's fields hold, with the use and engine positions.
  struct FrameInput : registry::VehicleInput {
    int use = -1, engine = -1;
  };

  // The vehicle search for a key (28007 or 28014); true and the chosen id on OK.
  using SearchOpener = std::function<bool(int key, std::string& selectedId)>;
  // The client search; true and the chosen client id on OK.
  using OwnerOpener = std::function<bool(std::string& clientId)>;
  // The catalogue's make/version picker; true and the chosen model id on OK.
  using ModelPicker = std::function<bool(std::string& modelId)>;

  explicit TdmGepjarmu(TdmShared* shared, QObject* owner = nullptr);
  ~TdmGepjarmu() override;

  void SetSearchOpener(SearchOpener opener) { searchOpener_ = std::move(opener); }
  void SetOwnerOpener(OwnerOpener opener) { ownerOpener_ = std::move(opener); }
  // Without a picker the catalogue action stays hidden.
  void SetModelPicker(ModelPicker picker);
  void SetInput(const FrameInput& input) { input_ = input; }
  const FrameInput& Input() const { return input_; }

  // Keys, code tables and the catalogue; run by the first refresh.
  void DataModuleCreate();
  void Refresh(bool first);
  int LoadCodeTables();
  void ClearRecords();
  int GoFirst();
  int GoNext();
  int GoPrior();
  int GoLast();
  int LoadOwnerLink();
  int LoadOwner(const std::string& clientId);
  void SearchVehicle(int keyNumber);
  void PickOwner();
  void CallKivitelFinder();
  // The catalogue steps after the picker: the model (plain table first), its maker, the fill.
  bool FillFromModel(const std::string& modelId);

  int IndexOfCode(int recordNumber, const std::string& id) const;
  std::string CodeIdAt(int recordNumber, int position) const;
  // The texts of a combo box's items, in list order.
  std::vector<std::string> ItemTexts(int recordNumber) const;

  void ReadFrame();
  void ShowRecord();
  void FillClassList(int fuelPosition);
  void FillEngineAndClassificationLists(int classPosition, int fuelPosition);
  int SaveOwnerLink();
  int DeleteOwnerLinks();
  static bool IsValidDate(int year, int month, int day);
  static bool IsLeapYear(int year);
  void SetEditable(bool on);

  void DataSetInsert1Execute();
  void DataSetEdit1Execute();
  void DataSetPost1Execute();
  void DataSetCancel1Execute();
  void DataSetDelete1Execute();

  bool CanPost() const;
  bool CanPickOwner() const { return mode_ >= mdEdit && Has(rOwner); }
  bool CanPickModel() const { return mode_ >= mdEdit && Has(rCatalogue) && modelPicker_ != nullptr; }
  bool CanDelete() const { return mode_ <= mdBrowse && lastResult_ == 0 && Has(rDelete); }

  bool OwnerChanged() const { return ownerChanged_; }
  const Gepjarmu& Vehicle() const { return vehicle_; }
  const Gepj_ugyfel& Link() const { return link_; }
  const Ugyfel& Owner() const { return owner_; }
  const Cimek& Address() const { return address_; }

signals:
  // The frame sets every field and selection from Input().
  void inputShown();
  // The class list (cbKVO) or the engine and classification lists (cbKivitel, cbUzem) were rebuilt.
  void classListChanged();
  void engineListsChanged();
  // The kind, fuel and use lists were read (first refresh).
  void codeListsLoaded();
  // The owner fields show Owner() and Address().
  void ownerShown();
  void editableChanged(bool on);
  // Focus requests: the owner button on new/edit, the plate after an owner pick, the date after
  // a model fill.
  void focusOwnerButton();
  void focusPlate();
  void focusFirstRegistration();
  // Opens the search menu under the search button.
  void searchMenuRequested();
  void unsavedDataChanged(bool unsaved);

private:
  struct Code {
    std::string id;
    std::string text;
  };

  const std::vector<Code>* List(int recordNumber) const;
  // The narrowing walks' reads over the handler.
  registry::NarrowingReads<Code, Code, Code> NarrowingReads() const;
  int GoEnd(bool last);
  int Step(bool next);
  // The vehicle `id` read again by its id (empty where it is gone), its owner link with it; plate
  // order defined again after.
  void Reread(const std::string& id);
  void SetUnsaved(bool on);
  void ShowOwnerFields();
  // The save's checks before writing; false ends the save.
  bool CheckBeforeWrite();
  // The catalogue's model and maker of `modelId`: plain tables first, then the station's own.
  bool FindModel(const std::string& modelId, RdmTable*& model);
  bool FindMaker(const std::string& makerId, RdmTable*& maker);
  // A lost connection is told through the kit's guard, with its reason; any other fault in a box of its own.
  void ShowCatalogueError(const char* function, const QelExceptBase& e);

  SearchOpener searchOpener_;
  OwnerOpener ownerOpener_;
  ModelPicker modelPicker_;
  FrameInput input_;
  bool created_ = false;
  bool ownerChanged_ = false;
  bool unsaved_ = false;
  Gepjarmu vehicle_{};
  Gepj_ugyfel link_{};
  Ugyfel owner_{};
  Cimek address_{};
  std::vector<Code> engines_, kinds_, fuels_, uses_, classes_, classifications_;

  std::unique_ptr<DbDescMap> kdbMap_;
  DbDescription* kdb_ = nullptr;
  std::unique_ptr<RdmTable> company_, model_, sCompany_, sModel_;
};

// The program-wide instance (made by the vehicle frame).
extern TdmGepjarmu* dmGepjarmu;
