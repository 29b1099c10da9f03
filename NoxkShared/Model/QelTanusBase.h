// The certificate model: the operations on one certificate's named fields and on its kind's
// configuration, which live in the model map of the measurement map handed to every operation.
// Here: construction, the binding to the station databases, loading a kind's configuration, the
// allowed kinds, the station and the instrument register, setting and reading fields, visibility,
// kind identity, the instrument check, date-time parts, the dump text and its lines, the model's ids.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "ModelMap.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmFileBlobFld.h"
#include "QelCliStl/RdmTable.h"
#include "QelTransBase.h"
#include "TarnMgLogger.h"

class QelMuszMap;
namespace grid {
struct PlannedWrite;
struct PlannedItemWrite;
struct PlannedRead;
}  // namespace grid

class QelTanusBase {
public:
  // Serial number -> (MUSZER column name -> value).
  using InstrumentTable = std::map<std::string, std::map<std::string, std::string>>;
  using DateTimeParts = std::map<std::string, std::string>;
  // Category (FELULVIZSGALOHELY, TELEPHELY) -> (column name -> value).
  using StationData = std::map<std::string, std::map<std::string, std::string>>;
  // Position "0", "1", ... -> (TAN_FAJTA column name -> value).
  using KindList = std::map<std::string, std::map<std::string, std::string>>;

  // Every member empty and unbound; the logger writes nothing.
  QelTanusBase() = default;
  // A certificate base of its own, bound to the connection; raises the binding's code and text.
  explicit QelTanusBase(int32_t connection);
  ~QelTanusBase() = default;

  // Binds the model to the host's connection: its own map of every database of the connection,
  // copies of the four station databases, the stored field values with their file blob and the
  // transaction base. 0, or 10015 with the failure's text in *err (when given); never raises.
  int Init(int32_t connection, std::string* err = nullptr);
  // The same on copies of databases opened and described on the connection already (the
  // descriptions of an open database do not change while it is open).
  int Init(const DbDescMap& opened, std::string* err = nullptr);

  // Loads the configuration of the kind into the map. 0; 10002 with the message of the missing
  // row; the code of a database error with its text. A failing step leaves what it loaded so far.
  int LoadCertificateKind(QelMuszMap& map, std::string tafId, std::string* err);
  // The part of a kind's load that is the station's own: its data into the kind's fields and the
  // instrument register, read again into a map that holds a loaded kind; 0 or the code.
  int ReloadStationData(QelMuszMap& map, std::string* err);
  // The kinds of the type letter allowed for the fuel and the environmental class.
  int GetAllowedCertificateKinds(std::string haId, std::string kvoId, std::string letter, KindList& kinds);
  // The inspection station and its site with their counties and addresses; 0, 10002 or a code.
  int LoadStationData(StationData& data);
  // The whole instrument register by serial; 0 or a code.
  int LoadInstruments(InstrumentTable& table);

  // Reserved categories; every other top-level category counts as a measurement type.
  static bool IsCategory(const std::string& name);

  // Fields by name.
  bool SetData(QelMuszMap& map, const char* name, std::string value, std::string* err);
  bool GetData(QelMuszMap& map, const std::string& name, std::string* out);
  // The places of an item-id write and of its dictionary text found once; false when the write
  // needs SetData's full path (a field rule, a look-up that fails or would create).
  bool PlanItemWrite(QelMuszMap& map, const std::string& name, grid::PlannedItemWrite& plan);
  // The place of a read that GetData answers with a typed value; false (planned off) otherwise.
  bool PlanRead(QelMuszMap& map, const std::string& name, grid::PlannedRead& plan);
  // GetData through the planned place (GetData itself where the read is not planned or reads are
  // kept): the same log lines and value.
  bool GetPlannedData(QelMuszMap& map, const std::string& name, const grid::PlannedRead& plan, std::string* out);
  // SetData through the planned places: the same log lines, reads forgotten and bytes written.
  bool SetPlannedItem(QelMuszMap& map, const grid::PlannedItemWrite& plan, const std::string& itemId, std::string* err);
  bool GetFieldType(QelMuszMap& map, const std::string& name, int* type);
  bool SetHashMark(QelMuszMap& map, std::string name, bool mark);

  // Visibility of measurement types and of the measured-value columns.
  bool SetMeasureTypeVisible(QelMuszMap& map, std::string mtipId, bool hide);
  void ApplyVisibilityCodes(QelMuszMap& map, std::string mode);
  void ApplyColumnVisibility(QelMuszMap& map, std::string fuelId);
  bool SetColumnVisible(QelMuszMap& map, std::string columnId, bool hide);

  // Grid layout of a measurement-type group: rows are its shown types in row-position order (a
  // hidden type closes up the rows after it), columns its positions in CSOPORT_OSZLOP_SORREND.
  // Every read creates what it misses, as the stored dump expects.
  int GetGroupRowCount(QelMuszMap& map, std::string group);
  std::string GetRowMeasureType(QelMuszMap& map, std::string group, int row);
  bool GetGroupMeasureTypes(QelMuszMap& map, std::string group, std::vector<std::string>& types);
  int GetGroupColCount(QelMuszMap& map, std::string group);
  std::string GetGroupColumnAt(QelMuszMap& map, std::string group, int position);
  std::string GetGroupColumnKey(QelMuszMap& map, std::string group, int position, std::string preferred);
  bool GetCellFields(QelMuszMap& map, std::string group, int column, int row, std::vector<std::string>& fields);
  // FindCell's fields, empty when it finds none; kept with the grid's index.
  std::shared_ptr<const std::vector<std::string>> FoundCellFields(QelMuszMap& map, const std::string& group,
                                                                  const std::string& mtipId,
                                                                  const std::string& columnId);
  bool FindCell(QelMuszMap& map, std::string group, std::string mtipId, std::string columnId,
                std::vector<std::string>& fields);
  // The text a grid cell shows.
  std::string GetData(QelMuszMap& map, std::string group, int column, int row);
  // The index of the check's result in the result list; false when it has none.
  bool GetSubjResultIndex(QelMuszMap& map, std::string svtId, std::string* index);
  // The subjective-check fields in name order; a missing list is empty. Always true.
  bool GetSubjFieldNames(QelMuszMap& map, std::vector<std::string>& names);
  // The check whose stored order number (counted from 1) is the position (counted from 0) plus 1,
  // the smallest id of equal numbers; 10002 with an empty id when none has it. Creates nothing.
  int GetSubjOrder(QelMuszMap& map, int position, std::string& svtId);

  // The loaded kind; empty, and nothing created, when none is loaded.
  std::string GetTanusitvanyTipus(QelMuszMap& map);
  std::string GetTanusitvanyTipusCaption(QelMuszMap& map);

  // The fields the loaded kind registers under ELLENORIZENDO / MEZONEVEK, in name order, whatever
  // their flag; the category and key are created empty when missing. Always true.
  bool GetCheckedFieldNames(QelMuszMap& map, std::vector<std::string>* names);

  // 0 when the instrument may serve the loaded kind (its data copied into the model), else 10002
  // with the reason in *err, or the code of a database error raised meanwhile.
  int CheckInstrument(QelMuszMap& map, std::string serial, std::string* err);

  static void SplitDateTime(std::string text, DateTimeParts& parts, bool dateOnly);

  // The dump text of a model map and its reader.
  static std::string DumpMap(const ModelMap& map);
  // Reads a dump text back into the map, then reloads the instrument register; false when the
  // register could not be read.
  bool LoadFromText(ModelMap& map, std::string text);
  static int GetDumpLineLevel(const std::string& line);
  static std::string GetDumpLineName(const std::string& line);
  static bool SplitDumpLine(std::string line, std::string* name, std::string* value);

  // Ids of the model's records.
  int GetNextId(std::string database, std::string table, std::string* id);
  int GenerateId(std::string database, std::string counter, std::string* id);
  bool GetSubjMeresId(QelMuszMap& map, long* id, std::string* err);

  // Multi-line values: stored as non-empty lines each followed by 0xFF, read with CR LF.
  static void EncodeLineBreaks(std::string* value);
  static void DecodeLineBreaks(std::string* value);
  static char* TrimRight(char* text);
  static char* TrimLeft(char* text);

  // Rows of a measured certificate, appended to the log database inside the caller's transaction.
  struct MeresiEredmenyRow {
    std::string MEE_ID, MUS_ID, MTIP_ID, TAN_ID, MEE_EREDMENY;
    char MEE_SIKERES = 0;
    char MEE_GAZ = 0;
    std::string MO_ID;
  };
  struct GyariAdatRow {
    std::string GYA_ID, ADF_ID, MEE_ID, GYA_ERTEK;
  };
  // Each draws a new id (counters "10035", "10041") and appends one row; 0 or a code.
  int WriteMeresiEredmeny(MeresiEredmenyRow row, std::string* newId);
  int WriteGyariAdat(GyariAdatRow row);
  // The measured values of one measurement-type group as result, summary and factory rows.
  int WriteMeasuredValues(QelMuszMap* map, std::string groupId, std::string tanId);

  // The subjective check rows of the certificate's kind; 0 or the first failing row's code.
  int WriteSubjResults(QelMuszMap& map, std::string tanId);
  int WriteSubjResultsA1(QelMuszMap& map, std::string tanId);
  int WriteSubjResultsA2(QelMuszMap& map, std::string tanId);
  int WriteSubjResultsA3(QelMuszMap& map, std::string tanId);
  int WriteSubjResultsA4(QelMuszMap& map, std::string tanId);
  int WriteSubjResultsB1(QelMuszMap& map, std::string tanId);
  int WriteSubjResult(const std::vector<std::string>& indexes, std::string tanId, std::string svtId);

  // The validity of a certificate in years by the rule tables; 0, else 10002 or a code (*years 0).
  int CalcValidity(int firstYear, std::string haId, std::string kvoId, std::string szhId, std::string igtId,
                   std::string mkkId, int* years);
  // Fuel family of a fuel id: 3, 4, 5 (both) or -1.
  static int GetFuelGroup(const std::string& haId);

  // The open replacement log, created when there is none.
  int GetPotloNaplo(std::map<std::string, std::string>* row);
  int BuildLogNumber(char prefix, int sequence, std::string* number);
  int GetCountyCode(std::string mekId, std::map<std::string, std::string>* county);
  int GetLogCounter(std::string natId, int* value);
  int IncLogCounter(std::string natId);
  int GetLastLogNumber(std::string natId, int* year);
  int BeginTransaction(std::string name, const std::vector<Lockstruct>* locks = nullptr);
  int EndTransaction(bool commit);

  // The certificate's row with its station, vehicle, owner, clerk and issuer; "TAN_ID" set back.
  int WriteCertificateParties(std::map<std::string, std::string>& params);
  // Completes the certificate row from the model, then its measured values and subjective rows. A
  // given sheet type goes into the row: a row the station made for a sheet has none of its own;
  // for the same reason a given vehicle fills the site and the owner the row and model lack.
  int WriteCertificate(QelMuszMap& map, std::string tanId, std::string plaszId, bool validityGiven, std::string* err,
                       const std::string& sheetType = std::string(), const std::string& vehicleId = std::string());
  // The site (its name and address) when the row has no site name, and the vehicle's current
  // owner when the row has no owner name, as the station's own issue writes them.
  void WriteMissingParties(RdmTable& tan, const std::string& vehicleId);
  // The site's next certificate serial ("yyyy/nnnnnn") and counter; 0, 10002 or a code.
  int TakeNextCertificateNumber(std::string* serial, int32_t* counter);

  // Stock of a saved certificate. Category (PLAKETT, IGAZOLOLAP) -> entry -> subkey -> value.
  using StockItemMap = std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>;
  // Entry "0", "1", ... -> (CIK_ID, RAK_ID, MENNYISEG, EGYEDIAZON, AR, KEL_ID -> value).
  using GiveOutRequest = std::map<std::string, std::map<std::string, std::string>>;
  // TAN_ID or NAP_ID -> (column -> value).
  using RowList = std::map<std::string, std::map<std::string, std::string>>;
  // Books the plaque and proof sheet entries into the store, "KEL_ID" written back; 0 or a code.
  int GiveOutStock(std::string rakId, StockItemMap* items, std::string* err);
  // The two movements of one give-out with their items, levels, descriptors and links, in one
  // level of the model's transaction; a shortfall is refused. 0 or a code with *err.
  int OldGiveOut(std::string rakId, GiveOutRequest* request, std::string* err);
  // Gives out the plaque of the colour and the proof sheet, then links them to the certificate.
  int WriteStockItems(std::string rakId, std::string plaszId, std::string tanId, std::string iglapszam,
                      std::string* err);
  // The certificates of the log with an issuable piece on hand; 0, 10002 (a dangling link) or a code.
  int GetCertificateStockItem(std::string napId, RowList* items, std::string* err);
  // The logs a certificate of the kind may go into (the replacement log when asked); 0 or a code.
  int GetLogForKind(std::string tafId, bool replacement, RowList* logs, std::string* err);
  // Drops the model's instrument certificate and empties the map; 0, or 10016 with the reason.
  int DeleteInstrumentCertificate(QelMuszMap& map, std::string* err);
  // The map's dump text, with its terminating zero, as a file blob; 0 or the client's code.
  int StoreMapBlob(QelMuszMap& map, int* address, int* size, std::string* err);
  // The header row of a stored blob; its posts wait for the commit of an open transaction.
  int WriteXmlBlobHeader(int* address, int* size, std::string tanId, std::string gjId, std::string iglapszam, int* type,
                         int* status, long normalId, long gasId, long subjId, int* xbhId, std::string* err);
  // The next value of a counter that keeps the last value handed out (the first is 1).
  int GetNextIntId(std::string table, int* value);

  bool IsInstrumentUnregistered(std::string* text) const;
  int SetLogLevel(int level);
  int GetLogLevel() const;

  // The instrument test's row of MUSZER_TANUSITVANY: created, or the vehicle's open row taken
  // over, and locked for this connection before the model adopts it. 0; 20001 no new id; 20002
  // locked elsewhere (the model unchanged); 10002 no subjective id; an exception's code.
  int CreateMtt(QelMuszMap& map, std::string gjId, std::string dolId);
  // Closes the model's row with the status and result and releases its lock. 0; 10002 when the
  // row is gone; an exception's code.
  int CloseMtt(QelMuszMap& map, std::string gjId, int status, std::string vId);
  int SetMttForm(std::string mttId, std::string tafId, std::string* err);
  // Closes the test with the end result (status 1, or 2 for a broken-off test): remarks, end
  // time and result in the model, every checked field stored, the row closed; whole or not at
  // all, the model as it was after a failure. 0 or a code with the reason in *err.
  int CloseTanusitvany(QelMuszMap& map, std::string vId, std::string gjId, int status, bool obdRemeasured,
                       std::string* err);

  // Remark lines in front of MEGJEGYZES: the captions of the filled regulation limits, idle CO
  // below the minimum, then temperature, base ignition, special rpm and OBD lines. The last one
  // answers 10002, with the setter's text, when one of its first three writes failed.
  void AddRegulationLimits(QelMuszMap& map);
  void AddLimitRemarks(QelMuszMap& map);
  int AddTemperatureRemarks(QelMuszMap& map, bool obdRemeasured, std::string* err);
  // Whether the vehicle, its current owner and the owner's payment type are filled in; the
  // reason in *err when they are not. Database errors pass to the caller.
  bool IsVehicleDataComplete(std::string gjId, std::string* err);
  int CheckVehicleData(std::string gjId, std::string* err, bool* complete);

  // Index from 0 -> ("DOL_ID", "DOL_NEV", "DOL_AZON", "DOL_AZONOSITO" -> text).
  using EmployeeList = std::map<int, std::map<std::string, std::string>>;
  // The employees of the group that are not deleted; 0 or an exception's code.
  int GetDolgozok(std::string dgtId, EmployeeList& list);
  // The plaque colour of the first validity link of the fuel and class; 0, 10002 or a code.
  int GetPlakettSzinId(std::string haId, std::string kvoId, std::string* plaszId);

  // The storing setter: sets the field in the model and writes it with its mark into the rows of
  // the instrument certificate. 0; the instrument check's code; 10002; a database code.
  int SetData(QelMuszMap& map, const char* mttId, std::string name, std::string value, std::string* err);
  // The storing setter telling a value its checks refuse (*refused true: nothing written) from a
  // store that failed on the database (*refused false). `rows`, when given, is the caller's table
  // of the field rows, reused over a save's fields; `storedNames`, when given, names every field row
  // the certificate has (a field not in it is written without looking for its row) and takes the
  // names of the rows written.
  int StoreField(QelMuszMap& map, const char* mttId, std::string name, std::string value, std::string* err,
                 bool* refused, RdmTable* rows = nullptr, std::unordered_set<std::string>* storedNames = nullptr);
  // Rebuilds the model of a stored instrument certificate: its kind, values, marks, instruments.
  int LoadCertificateFields(QelMuszMap& map, std::string mttId, std::string* err);
  // True when the field's mark is "1"; creates nothing.
  bool IsHashMarked(const QelMuszMap& map, std::string name) const;
  // Writes the dump text into a file of the data folder and answers the text.
  std::string DumpMapToFile(QelMuszMap& map, const std::string& fileName);

  // Stored measurements and their printouts (bound in PrintServices.h). Each answers 0; 10002
  // with the reason in *err for a measurement not found, a fuel outside the three groups, a
  // missing lambda check or a printout not bound; the lambda kind's loading code; a caught
  // QelExceptBase's code. LoadXmlBlob binds the map, loads the stored text and gives the fuel id.
  int LoadXmlBlob(QelMuszMap& map, int xbhId, std::string& haId, std::string* err = nullptr);
  int PrintCertificate(int xbhId, bool lambda, std::string* err);
  int PrintTanPages(QelMuszMap& map, const std::string& haId, std::string* err);
  int PrintLambdaCheck(QelMuszMap& map, std::string* err);
  int PrintIssuedCertificate(int xbhId, bool lambda, std::string* err, bool pages);
  // The same printouts on a copy of the given map, with the caller's fuel id.
  int PrePrintCertificate(QelMuszMap& map, std::string haId, bool lambda, std::string* err, bool pages);
  int PrintFirstRegistration(int xbhId, std::string* err);

  // Members, in this order.
  DbDescMap dbMap;
  DbDescription dbAlap;
  DbDescription dbNaplo;
  DbDescription dbMuszer;
  DbDescription dbRakt;
  RdmTable fieldValueTable;
  RdmFileBlobFld fieldValueBlob;
  // The refusal state of the last setting of MUSZER_GYARISZAM, with its message.
  bool instrumentFailed = false;
  std::string instrumentText;
  QelTransBase trans;
  std::string openMttId;
  InstrumentTable instruments;
  TarnMgLogger logger;

private:
  // Init's work once `open` has filled dbMap.
  int Bind(const std::function<void()>& open, std::string* err);
  // One of the ten data-source codes of ADATBAZIS that need no hash mark.
  static bool IsDataSourceCode(const std::string& value);
  // The rule of a field that stands for an action or a mark: -1 when the name has none, 0 when
  // applied, else the instrument check's refusal (state set, reason in *err, logged). The two
  // setters mark an empty or a filled version number in the XML library.
  int ApplyVirtualField(QelMuszMap& map, const std::string& name, const std::string& value, std::string* err,
                        bool markEmptyVersion);
  // Sets the text field of a dictionary item field to the item's text; false when refused (logged).
  bool SetDictionaryText(QelMuszMap& map, const std::string& name, const std::string& value, std::string* err);
  bool PlaceValue(ModelMap& m, const std::string& name, std::string value, std::string* err);
  bool PlanPlace(QelMuszMap& map, const std::string& name, grid::PlannedWrite& plan);
  void PlacePlanned(QelMuszMap& map, const grid::PlannedWrite& plan, const std::string& value);
  // The walk behind FindCell.
  bool WalkToCell(QelMuszMap& map, const std::string& group, const std::string& mtipId, const std::string& columnId,
                  std::vector<std::string>& fields);
  // The read behind GetData: 0 found, 1 no such field, 2 a field without a type.
  int ReadData(QelMuszMap& map, const std::string& name, std::string* out);
  bool Fail(std::string* err, const char* text);
  void LogFailure(const char* line, const std::string* err);
  int PrintLoaded(QelMuszMap& map, const std::string& haId, bool lambda, std::string* err, bool pages);
};
