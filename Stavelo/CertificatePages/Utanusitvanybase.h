// The certificate context every certificate flow of the station program owns: the vehicle with its
// owner and code rows, the station and site, the log, the clerk and issuer, the certificate, and
// the 19 measurement items the technical-data grids take their masks from. Loads run without a
// window; only the vehicle choice opens the vehicle search, through a replaceable picker.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QObject>

#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "QelDbApi/ResultCodes.h"

class QelMuszMap;
class TdmShared;

namespace vcl {
class TStringGrid;
}

// One measurement type of the technical-data grids: its masks and whether it must be filled.
struct TMeresItem {
  std::string id;
  std::string factoryMask;
  std::string limitMask;
  std::string valueMask;
  bool required = false;
};

// The value checks every certificate flow shares: pure functions of their arguments. A check
// answers a code (0 passes); a disabled item (its flag clear) always passes.
class DataCheck {
public:
  // The code of a limit missing from both columns.
  static constexpr int kNoLimit = 17;

  virtual ~DataCheck() = default;
  // Kind 0 a number, 1 min-max (false when min > max), 2 a text (the mask has "c" or "L"); the
  // first "," of each number becomes ".".
  bool ParseInterval(const std::string& mask, const std::string& text, std::string& low, std::string& high,
                     int& kind) const;
  // 1 when the first text is no limit of the item's factory mask, 2 when the second is not.
  int CheckIntervalPair(const std::string& first, const std::string& second, const TMeresItem& item) const;
  // Type 0 the measured value, 1 the gas value, 2 both; relation 0 minimum, 1 equal, 2 maximum.
  int CheckMeasuredValue(const std::string& limitText, const std::string& measured, const std::string& gas,
                         TMeresItem item, int type, int relation, bool gasNotAbove, bool noLowerGas) const;
  // The factory limit when it is given, else the limit; 17 when neither is.
  int CheckMeasuredAndGasValue(const std::string& factory, const std::string& limit, const std::string& measured,
                               const std::string& gas, TMeresItem item, int type, int relation, bool gasNotAbove,
                               bool noLowerGas) const;
  // The message of a code with "( %s )" for the measurement type's name; empty for 0 or unknown.
  static const char* Message(int code);
};

class TTanusitvanyBase : public QObject {
  Q_OBJECT
public:
  using Gepjarmu = dbs::noxknaplo::GEPJARMU;
  using Gepj_ugyfel = dbs::noxknaplo::GEPJ_UGYFEL;
  using Ugyfel = dbs::noxknaplo::UGYFEL;
  using Cimek = dbs::noxkalap::CIMEK;
  using Hajtoanyag = dbs::noxknaplo::HAJTOANYAG;
  using Partner = dbs::noxkalap::PARTNER;
  using Motorkiv_keverek = dbs::noxknaplo::MOTORKIV_KEVEREK;
  using Gepj_fajtak = dbs::noxknaplo::GEPJ_FAJTAK;
  using Osztaly = dbs::noxknaplo::OSZTALY;
  using Szolg_hasz = dbs::noxknaplo::SZOLG_HASZ;
  using Naplo = dbs::noxknaplo::NAPLO;
  using Dolgozo = dbs::noxkalap::DOLGOZO;
  using Tanusitvany = dbs::noxknaplo::TANUSITVANY;
  using Hajt_Iglap = dbs::noxknaplo::HAJT_IGLAP;
  using Ervenyes_kapcs = dbs::noxknaplo::ERVENYES_KAPCS;
  using Motkev_ervkap = dbs::noxknaplo::MOTKEV_ERVKAP;
  using Oszt_Besor = dbs::noxknaplo::OSZT_BESOR;
  using Besorolas = dbs::noxknaplo::BESOROLAS;
  using Naplo_inc = dbs::noxknaplo::NAPLO_INC;
  using Megyekod = dbs::noxknaplo::MEGYEKOD;
  using Pla_potlas_ok = dbs::noxknaplo::PLA_POTLAS_OK;
  using Keszlet_Leiro = dbs::noxkrakt::KESZLET_LEIRO;
  using Tanus_Keszlei = dbs::noxkrakt::TANUS_KESZLEI;

  static constexpr int kAlap = 21;
  static constexpr int kNaplo = 22;
  static constexpr int kRakt = 23;

  // The vehicle search: shows it for a key (28007 plate, 28014 chassis number) and gives its
  // modal result and, on OK, the chosen vehicle id. Tests put a scripted choice in its place;
  // an empty picker is the real search.
  using VehiclePicker = std::function<int(int key, std::string& selectedId)>;
  static void SetVehiclePicker(VehiclePicker picker);

  explicit TTanusitvanyBase(TdmShared* shared, QObject* owner = nullptr);
  ~TTanusitvanyBase() override;

  // 1 chosen and accepted, 2 chosen and refused, else the dialog's result.
  virtual int ChooseVehicle(int searchKey);
  virtual int LoadVehicle(const std::string& vehicleId);
  virtual int LoadOwnerLink();
  virtual int LoadCodeRecord10003(const std::string& id);
  virtual int LoadCodeRecord10016(const std::string& id);
  virtual int LoadCodeRecord10006(const std::string& id);
  virtual int LoadCodeRecord10017(const std::string& id);
  virtual int LoadOwner(const std::string& ownerId);
  virtual int DetermineFuelType(const std::string& fuelId);
  virtual void AfterRecordsLoaded();
  virtual int FindLogByNumber(const std::string& logNumber);
  virtual int LoadClerk(const std::string& employeeId);
  virtual int LoadIssuer(const std::string& employeeId);
  // False when the person may act in the role.
  virtual bool CheckClerk(const std::string& employeeId);
  virtual bool CheckIssuer(const std::string& employeeId);
  // The code of the last CheckClerk or CheckIssuer whose read failed for another reason than a
  // missing row (a lost connection), 0 otherwise: such a check says nothing of the person.
  int FailedPersonLookup() const { return personLookup_ == dbcode::kNotFound ? dbcode::kOk : personLookup_; }
  virtual int LoadPartners(Partner& site);
  int LoadStationPartners();
  void CheckPersons();

  // Logs, proof sheets, counters and certificates.
  virtual int ListLogStockItems(std::vector<Keszlet_Leiro>& items);
  virtual int ListCertificatesOfLog(std::vector<Tanusitvany>& certificates);
  virtual int ListCertificateStockLinks(std::vector<Tanus_Keszlei>& links, const std::string& certificateId);
  virtual int LoadStockItem(Keszlet_Leiro& item, const std::string& descriptorId);
  virtual int ListReplacementReasons(std::vector<Pla_potlas_ok>& reasons);
  virtual int LoadReplacementReasons(std::vector<Pla_potlas_ok>& reasons);
  virtual int NextLogCounter(const std::string& logType, int32_t& sequence);
  virtual int IncrementLogCounter(const std::string& logType);
  virtual int EnsureReplacementLog(Naplo& log);
  virtual int FindCertificateBySheet(Keszlet_Leiro descriptor);
  virtual int FillCertificateRecord(const std::string& plaqueColour, const std::string& logId,
                                    const std::string& qualification, const std::string& odometer,
                                    const std::string& workSheet, const std::string& sheetType, int32_t validUntil,
                                    const std::string& replacementReason, char firstRegistration);
  virtual int BuildLogNumber(const std::string& letter, int32_t sequence, std::string& text);
  virtual int FindRecord10001(Megyekod& county, int key);
  virtual int CreateCertificate();
  virtual int ListFuelSheetTypes(std::vector<std::string>& types, Gepjarmu vehicle);
  virtual int GetLatestLogYear(const std::string& logType, int32_t& year);
  // 10005 and the holder's name when another workplace holds the sheet.
  virtual int LockSheetCertificate(const std::string& sheetNumber, std::string& holder);
  virtual int UnlockSheetCertificate(const std::string& sheetNumber);

  // Vehicle identification: the vehicle, its open owner link and owner, read by field name; the
  // information window reports what failed. True when all are found and complete.
  bool FindVehicle(const std::string& vehicleId);
  // 0, or 10002 when the vehicle, its open owner link or the owner is missing.
  int CheckVehicleCompleteness(const std::string& vehicleId, bool& complete, std::string& reason);
  // A petrol vehicle of one of the five engine-and-classification pairs.
  bool IsVehicleInClassList(const std::string& vehicleId);
  // The model's instrument walk (QelMuszMap::SetInstrumentSerial).
  void SetInstrumentSerial(QelMuszMap& map);

  // The item's mask: 0 factory limit, 1 limit, otherwise the measured value; empty for an
  // unknown item.
  virtual std::string GetItemMask(const std::string& itemId, int index);
  virtual bool GetItemFlag(const std::string& itemId);
  // An unknown item raises QelExceptBase with code 8.
  virtual const TMeresItem& FindMeasurementItem(const std::string& itemId);

  // 1
  std::vector<TMeresItem> MeresItems;
  // 2
  std::string Rendszam;
  // 3-16
  Gepj_ugyfel GepjUgyfel{};
  Gepjarmu Gepjarmu_{};
  Ugyfel Ugyfel_{};
  Cimek UgyfelCim{};
  Hajtoanyag Hajtoanyag_{};
  Partner Allomas{};
  Partner Telephely{};
  Cimek AllomasCim{};
  Cimek TelephelyCim{};
  Motorkiv_keverek MotorkivKeverek{};
  Gepj_fajtak GepjFajta{};
  Osztaly Osztaly_{};
  Szolg_hasz SzolgHasz{};
  Naplo Naplo_{};
  // 17
  std::string IglapTipus;
  // 18-20
  Dolgozo Ugyintezo{};
  Dolgozo Tanusitvanyado{};
  Tanusitvany Tanusitvany_{};
  // 21-22: the validity rule's result record
  int32_t ErvenyessegEv = 0;
  std::string PlakettSzin;
  // 23
  std::string KivalasztottGepjarmu;
  // 24
  DataCheck Ellenorzo;
  // 25
  std::string BesorolasNev;
  // 26
  std::string UjTanusitvanyId;

protected:
  // Reads a row into `rec`, passing the handler's code through; 10015 without a handler.
  template <typename T>
  int Find(int kind, T& rec, int key);

  TdmShared* shared_;

private:
  // The descriptor in store 4 of a proof-sheet number and its certificate link.
  int SheetLink(const std::string& sheetNumber, Tanus_Keszlei& link);
  int ServerYear(int32_t& year);
  bool IsUnfit(Dolgozo& buffer, const std::string& employeeId, const char* type);

  int personLookup_ = 0;  // the last person check's read
};

// The text of the grid's current cell brought into the form of the row item's mask around each
// decimal comma; empty on a fixed cell.
std::string NormalizeGridCell(TTanusitvanyBase& context, vcl::TStringGrid& grid, const std::string& itemId);
// The same on a text and a mask.
std::string NormalizeCellText(std::string text, const std::string& mask);
