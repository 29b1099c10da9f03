// The issuing page's data module: its actions, the code tables of the page, the certificate
// context with the found vehicle, the open logs and proof sheets, the sheet reserved by this
// workplace, the technical-data grid built from the measurement types and the vehicle catalogue,
// and the rule that enables the two save actions. It works on the controls of its frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "AutoDataSt.h"
#include "FactoryData.h"
#include "IssuingServices.h"
#include "QelCliStl/Lockstruct.h"
#include "CertificatePage.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "Utanusitvanybase.h"

class TdmKdb;
class TdmRaktar;
class TdmShared;
class TfraTanusitvanyKiadas;

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

class TdmTanusitvanyKiadas : public QObject, public certificate_page::PageModule {
  Q_OBJECT
public:
  using Gyari_adat = dbs::noxknaplo::GYARI_ADAT;
  using Szubjektiv = dbs::noxknaplo::SZUBJEKTIV;

  // Command rights of the page.
  enum Right { rPlateSearch = 23, rChassisSearch = 24, rSavePrint = 25 };

  static void SetEmployeePicker(EmployeePicker picker);

  TdmTanusitvanyKiadas(TfraTanusitvanyKiadas* frame, TdmShared* shared);
  ~TdmTanusitvanyKiadas() override;

  // The catalogue and the stock module; null takes the program's instances.
  void SetCatalogue(TdmKdb* catalogue) { catalogue_ = catalogue; }
  void SetStock(TdmRaktar* stock) { stock_ = stock; }
  // The certificate print, billing and the receipt print; both save actions stay hidden until
  // the first two are bound.
  void SetServices(const IssuingServices& services);

  // The page.
  virtual void ClearVehicleContext();
  virtual int Refresh(bool initial);
  virtual void ShowVehicleData();
  void aRendszamKeresExecute();
  void aAlvazszamKeresExecute();
  bool UpdateSaveActions(bool apply);
  bool IsTechnicalGridComplete();
  bool IsTechnicalGridEmpty();
  int FillVisualInspectionList(const std::string& kind);

  // Logs and proof sheets.
  int FillLogAndSheetLists();
  void ApplyVehicleData(const std::string& logNumber);
  int ListLogSheets(std::vector<Keszlet_Leiro>& sheets);
  // Takes the sheet's lock, then gives up the one held before; true when `number` is held now.
  bool ReserveSheet(const std::string& number, std::string& holder);
  void ReleaseSheet();
  void OnPageLeave(QObject* sender);
  void CheckPlaqueStock();
  void aIgazololapKeresExecute() {}
  void aMegsemExecute() {}
  void aUgyintKeresExecute();
  void aTanadKeresExecute();

  // The technical-data grid.
  int BuildTechnicalGrid(const std::string& kind);

  // Checks before a save: a passing qualification needs every visual-inspection item evaluated;
  // the grid's rows against their limits. False after the window that says why.
  bool CheckSubjectiveRule();
  bool CheckTechnicalData();
  // Reads a row's factory limit back into the block, with a decimal comma and no global state; a
  // text that does not convert marks the block unusable.
  void ParseGridValues(int row, const std::string& text, bool petrol);
  bool ShowCheckMessage(const Meres_tipus& type, int code, int width, int height);

  // The block as the station's own technical data lines of the vehicle's model, under the codes of
  // the AUDATA source (au) or the AUTODATA one; stored after a save, nothing when the block is not
  // usable.
  std::vector<SDataSt> OwnTechnicalDataLines(bool au) const;
  void StoreOwnTechnicalData();
  int ShowInfoWindow(const std::string& caption, const std::string& header, const std::string& text, bool ok, bool yes,
                     bool cancel, int width, int height);

  // The save: the two actions, the save itself (0 committed, -1 refused before the transaction,
  // 1 give-out failed, 2 no new certificate, else the failing step's code), the receipt.
  void aMentExecute();
  void aNyomtatExecute();
  int Save();
  int PrintReceipt(const std::string& certificateId);
  // The write locks of the save's transaction, in the order the server takes them.
  static std::vector<Lockstruct> SaveLocks();

  // Controls' handlers the frame forwards.
  void cbNaploChange();
  void cbIgazololapSzamChange();
  void cbPlakettSzinChange();

  vcl::TActionList* TanusitvanyActionList;
  vcl::TAction* aRendszamKeres;
  vcl::TAction* aAlvazszamKeres;
  vcl::TAction* aMent;
  vcl::TAction* aKeresTanusitvany;
  vcl::TAction* aNyomtat;
  vcl::TAction* aIgazololapKeres;
  vcl::TAction* aUgyintKeres;
  vcl::TAction* aTanadKeres;
  vcl::TAction* aMegsem;

  std::vector<Minosites> Minositesek;
  std::vector<Plakett_szin> PlakettSzinek;
  std::vector<Szubj_vizs_tip> SzubjVizsTipusok;
  std::vector<Naplo> Naplok;
  std::vector<Keszlet_Leiro> Iglapok;
  std::string FoglaltIglap;
  std::vector<Meres_tipus> MeresTipusok;
  TTanusitvanyBase* Context;
  std::unique_ptr<TechnicalFactoryData> FactoryData;
  bool Benzines = false;
  // False once a factory value of the grid did not convert: the block is then not stored as the
  // station's own data. Set again with every empty block.
  bool FactoryDataUsable = true;

  // What the build wrote into the two rows the OBD box takes over (columns 1-4), restored when
  // the box is cleared.
  std::vector<std::string> BuiltRow5, BuiltRow6;

  TfraTanusitvanyKiadas* Frame() const { return frame_; }
  TdmShared* Shared() const { return shared_; }

protected:
  // The certificate rows of a log (the list read of record 10027 by its log); a code of the read.
  virtual int ReadLogCertificates(const Naplo& log, std::vector<Tanusitvany>& rows);

private:
  // Whether the seven fields are filled and the chosen sheet is the one held here.
  bool FieldsFilled() const;
  std::string MeasurementTypeId(int row) const;
  // The vehicle search of the key (registration or chassis number).
  void VehicleSearch(int key);
  void PickEmployee(const std::string& type, bool clerk);
  void SelectPlaqueColour();
  TdmKdb* Catalogue() const;
  TdmRaktar* Stock() const;
  void RunSave(bool print);
  // The steps of the save inside its inner level; each answers the step's code.
  int WriteWithoutSheet(const Minosites& qualification, const Plakett_szin* colour, const Keszlet_Leiro* sheet);
  int WriteOnSheet(const Minosites& qualification, const Plakett_szin* colour, const Naplo* log,
                   const Keszlet_Leiro* sheet);
  int WriteTechnicalRows(bool onSheet, bool petrol);
  int WriteVisualInspection();

  TfraTanusitvanyKiadas* frame_;
  TdmShared* shared_;
  TdmKdb* catalogue_ = nullptr;
  TdmRaktar* stock_ = nullptr;
};

// The one module of the process.
extern TdmTanusitvanyKiadas* dmTanusitvanyKiadas;
