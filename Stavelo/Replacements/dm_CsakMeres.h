// The measurement-only certificate's data module: one measurement of a vehicle recorded without
// proof sheet, stock or bill, filed under the station's open replacement log. Its actions, the code
// rows of the page, the certificate context, the technical-data grid with the factory data it was
// built from, the rule that enables the two saves, and the save with its print.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "CertificatePage.h"
#include "DbSchema/NOXKNAPLO.h"
#include "FactoryData.h"
#include "IssuingServices.h"
#include "QelCliStl/Lockstruct.h"

class TdmKdb;
class TdmShared;
class TfraCsakMeres;
class TTanusitvanyBase;

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

class TdmCsakMeres : public QObject, public certificate_page::PageModule {
  Q_OBJECT
public:
  using Igazololap_tipus = dbs::noxknaplo::IGAZOLOLAP_TIPUS;

  // Command rights: the registration-number search, and the chassis-number search with both saves.
  enum Right { rPlateSearch = 32, rSave = 33 };

  static void SetEmployeePicker(EmployeePicker picker);

  TdmCsakMeres(TdmShared* shared, QObject* owner);
  ~TdmCsakMeres() override;

  // The frame made after the module takes its controls from it.
  void AttachFrame(TfraCsakMeres* frame) { frame_ = frame; }
  TfraCsakMeres* Frame() const { return frame_; }
  TdmShared* Shared() const { return shared_; }
  // The catalogue; null takes the program's instance.
  void SetCatalogue(TdmKdb* catalogue) { catalogue_ = catalogue; }
  // Only the certificate print is used; both save actions stay hidden while it is missing.
  void SetServices(const IssuingServices& services);

  // The page.
  int Init(bool startup);
  virtual void ShowVehicleData();
  virtual void ClearVehicleContext();
  void aRendszamKeresesExecute();
  void aAlvazszamKeresesExecute();
  void aUgyintKeresExecute();
  void aTanadKeresExecute();
  void aMegsemExecute() {}
  bool UpdateActions(bool apply);
  bool IsTechnicalDataComplete();
  bool IsTechnicalDataEmpty();
  int LoadSubjectiveChecks(const std::string& sheetKind);
  int LoadStation();

  // The format's grid, subjective list, validity and plaque colour.
  void ApplySheetType();
  int BuildTechnicalGrid(const std::string& sheetKind);
  bool CheckTechnicalData();
  // A factory limit typed in the grid row back into the block; a part that is no number marks the
  // block unusable.
  void StoreFactoryValue(int row, const std::string& text, bool petrol);

  // The save: 0 committed, -1 refused before the transaction, else the failing code.
  bool CheckSubjectiveRule();
  int Save();
  void aMentExecute();
  void aNyomtatExecute();
  void StoreCatalogueData();
  // The write locks of the save's transaction.
  static std::vector<Lockstruct> SaveLocks();

  // The sheet kind of the chosen format (its article: 01 petrol, 02 diesel); empty without one.
  std::string SheetKind() const;
  // Whether the format's validity and plaque colour were determined.
  bool ValidityKnown() const { return validityKnown_; }

  vcl::TActionList* CsakMeresActionList;
  vcl::TAction* aMegsem;
  vcl::TAction* aRendszamKereses;
  vcl::TAction* aAlvazszamKereses;
  vcl::TAction* aUgyintKeres;
  vcl::TAction* aMent;
  vcl::TAction* aNyomtat;
  vcl::TAction* aTanadKeres;

  TTanusitvanyBase* context;
  std::vector<Minosites> qualifications;
  std::vector<Plakett_szin> plaqueColours;
  std::vector<Igazololap_tipus> sheetTypes;
  std::vector<Szubj_vizs_tip> subjectiveItems;
  std::vector<Meres_tipus> measurementTypes;
  std::unique_ptr<TechnicalFactoryData> factoryData;
  bool petrol = false;
  // False once a factory limit did not convert: nothing goes back to the catalogue then.
  bool factoryDataUsable = true;
  // What the build wrote into rows 5 and 6, given back when the OBD box is cleared.
  std::vector<std::string> builtRow5, builtRow6;

private:
  TdmKdb* Catalogue() const;
  void VehicleSearch(int key);
  void PickEmployee(const std::string& type, bool clerk);
  int RowOfType(int type) const;
  int SaveWith(bool checkTechnical);
  int WriteSave(const Minosites& qualification, const Igazololap_tipus& format);
  void RunSave(bool print);

  TdmShared* shared_;
  TfraCsakMeres* frame_ = nullptr;
  TdmKdb* catalogue_ = nullptr;
  bool validityKnown_ = false;
};

// The one module of the process.
extern TdmCsakMeres* dmCsakMeres;
