// The measurement map: the model map of one certificate together with the certificate model that
// works on it, the car-data link of the frames that have one, the car-data code catalogue and the
// id of the vehicle under test. It is also what the measurement message fill reads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CarData.h"
#include "MeasurementSource.h"
#include "ModelMap.h"
#include "QelTanusBase.h"

namespace grid {
struct PlannedField;
struct FieldAction;
}  // namespace grid

class QelMuszMap : public ModelMap, public QelTanusBase, public MeasurementSource {
public:
  QelMuszMap();
  QelMuszMap(const QelMuszMap&) = delete;
  // Copies the model map, the instrument certificate id, the refusal state and the instruments;
  // the target keeps its own link, catalogue and vehicle id.
  QelMuszMap& operator=(const QelMuszMap& other);

  void SetVehicleId(const std::string& id) { VehicleId = id; }

  // Binds the certificate model to the connection: the binding's code, 10015 for anything that
  // escapes it.
  int Init(int32_t connection);
  // The same on copies of databases opened on the connection already.
  int Init(const DbDescMap& opened);
  using QelTanusBase::Init;
  int ReloadStationData(std::string* err) { return QelTanusBase::ReloadStationData(*this, err); }
  // Empties the model map and forgets the instrument certificate under way.
  void Clear();
  // Back to what a new map bound to its connection holds: no model, no instrument certificate, no
  // refusal state, no instruments, no vehicle; the binding itself stays.
  void Reset();
  int LoadCertificateKind(std::string tafId, std::string* err);
  // Reloads a stored instrument test: its kind, its stored field values and the instruments.
  int LoadCertificate(std::string mttId, std::string* err);
  // Empties the model, rebuilds it from a dump text and reloads the instruments.
  bool LoadFromText(std::string text);
  using QelTanusBase::LoadFromText;
  std::string GetMeresId() const { return openMttId; }
  // The instrument test of the vehicle, started for the issuer.
  int CreateMtt(std::string gjId, std::string dolId);
  using QelTanusBase::CreateMtt;
  // Sets and stores a field of this map's open test only: another or an empty id is 10002.
  int StoreValue(const char* mttId, std::string name, std::string value, std::string* err);
  // Stores every checked field the model holds, all or none; a value its checks refuse is passed
  // over and keeps its earlier row. 0; 10002 with the failed field and its reason in *err, or when
  // the test has no row; the transaction's or an exception's code.
  int Save(std::string* err = nullptr);
  std::string DumpMapToFile(const std::string& fileName);
  using QelTanusBase::DumpMapToFile;
  // Empties one column of a group's grid, in the model and in the test's stored rows, all or
  // none; false when a store failed (the values and marks are then back).
  bool ClearGroup(std::string group, int32_t column);
  bool IsMeresIdEmpty() const { return openMttId.empty(); }
  // The refusal state of the last instrument check.
  unsigned char GetStateFlag() const { return instrumentFailed ? 1 : 0; }

  // Field access through the certificate model on this map.
  using QelTanusBase::SetData;
  bool SetValue(const char* name, std::string value, std::string* err);
  bool GetValue(std::string name, std::string* out) override;
  bool GetFieldType(const std::string& name, int* type);
  bool SetMeasureTypeVisible(std::string mtipId, bool hide);
  bool SetHashMark(std::string name, bool mark);
  bool IsHashMarked(std::string name) const;
  using QelTanusBase::IsHashMarked;
  std::string GetTanusitvanyTipus() override;
  std::string GetTanusitvanyTipusCaption();
  using QelTanusBase::DumpMap;
  using QelTanusBase::GetTanusitvanyTipus;
  using QelTanusBase::GetTanusitvanyTipusCaption;
  std::string DumpMap() const { return QelTanusBase::DumpMap(*this); }
  // A decimal typed with a comma: the first comma is the point, then the longest leading number
  // (0 when there is none), read without the process locale.
  static long double StrToDouble(std::string text);

  using QelTanusBase::FindCell;
  using QelTanusBase::GetCellFields;
  using QelTanusBase::GetGroupColCount;
  using QelTanusBase::GetGroupColumnAt;
  using QelTanusBase::GetGroupRowCount;
  using QelTanusBase::GetSubjResultIndex;
  // Grid layout; every grid position is (column, row) with the captions in column and row 0.
  int GetGroupRowCount(std::string group);
  int GetGroupColCount(std::string group);
  std::string GetGroupColumnAt(std::string group, int position);
  std::string GetCellData(std::string group, int column, int row);
  bool GetCellFields(std::string group, int column, int row, std::vector<std::string>& fields);
  bool FindCell(std::string group, std::string mtipId, std::string columnId, std::vector<std::string>& fields);
  std::string GetColumnCaption(std::string group, int position);
  // Hidden also when no cell of the column decides.
  bool IsColumnHidden(std::string group, std::string columnId);
  bool FindFieldColumn(std::string field, std::string& columnId);
  std::string GetRowCaption(std::string group, int row);
  // True unless some entry of the measurement type is shown.
  bool IsMeasureTypeHidden(std::string mtipId);
  std::string GetCellEditMask(std::string group, int column, int row);
  bool IsCellEditable(std::string group, int column, int row);
  bool IsClassDependentEditable(std::string group, int column, int row);
  // Writes a typed cell text into the fields behind the cell; editability is not asked here.
  bool SetData(std::string group, int column, int row, std::string text);
  void SetCellHashMark(std::string group, int column, int row, bool mark);
  bool HasCell(std::string group, std::string mtipId, std::string columnId);
  bool CheckLimitIntervals(std::string& message);
  bool FindFieldGroup(std::string field, std::string& group);
  bool FindFieldRow(std::string field, int& row);
  bool FindFieldColumnIndex(std::string field, int& column);
  std::string GetRowMeasureType(std::string group, int row);
  using QelTanusBase::GetRowMeasureType;
  bool GetGroupMeasureTypes(std::string group, std::vector<std::string>& types);
  using QelTanusBase::GetGroupMeasureTypes;
  std::string GetGroupColumnKey(std::string group, int32_t position, std::string preferred);
  using QelTanusBase::GetGroupColumnKey;
  // The text of the grid cell named by its group, measurement type and grid column ids; false,
  // with an empty value, when the configuration has no such cell or it has no grid position.
  bool GetData(std::string group, std::string mtipId, std::string moId, std::string& value);
  using QelTanusBase::GetData;

  // Field lists of the loaded kind, in name order; the data fields' list creates an empty
  // ADATOK / AZONOSITOK when missing. Always true.
  bool GetDataFieldNames(std::vector<std::string>& names);
  bool GetSubjFieldNames(std::vector<std::string>& names);
  using QelTanusBase::GetSubjFieldNames;
  // Whether the field has a checkable flag at all, whatever its value.
  bool IsInCheckedFieldList(std::string field);
  // 0 data field, 2 subjective-check field, 1 any other field of the kind (a cell field); false,
  // the kind untouched, for a name that is no field of the kind.
  bool GetFieldKind(std::string field, int& kind);
  // The caption a field is shown under: its measurement type's caption for a cell field, its
  // check's caption for a subjective-check field, its own for a data field ("-" reads empty).
  // Missing caption entries are created empty on the way.
  bool GetFieldCaption(std::string field, std::string& caption);
  // Tabs replaced by blanks up to the next stop of the width, the stops restarting after every
  // CR LF; a width below 1 leaves the text as it is.
  static std::string ExpandTabs(std::string text, int32_t width);
  static std::string ExpandTabsInLine(std::string line, int32_t width);

  // Subjective checks: results are stored as item ids and shown as indexes.
  int GetSubjCount();
  int GetSubjCaption(std::string svtId, std::string& caption);
  std::string SetSubjResultIndex(std::string svtId, std::string index);
  bool GetSubjResultIndex(std::string svtId, std::string& index);
  bool GetSubjResultCode(std::string field, std::string& code) override;
  int GetAllowedCertificateKinds(std::string haId, std::string kvoId, std::string nature, KindList& kinds) override {
    return QelTanusBase::GetAllowedCertificateKinds(haId, kvoId, nature, kinds);
  }
  int GetSubjOrder(int index, std::string& svtId);
  using QelTanusBase::GetSubjOrder;

  // The evaluation dictionary: item-id fields, their text fields and the texts of the items.
  bool IsDictionaryEidField(const std::string& field);
  bool GetDictionaryTextField(const std::string& eidField, std::string& textField);
  bool GetDictionaryValue(const std::string& itemId, std::string& text);
  // Whether the name is a cell field of some measurement type, shown or not.
  bool IsCellField(const std::string& name);

  // Evaluation: look-ups of measurement types, groups and EID companions; the first match in
  // name order wins and an out text keeps its content on a miss unless said otherwise.
  bool GetMeasureTypeCaption(std::string mtipId, std::string& caption);
  bool GetFieldMeasureType(const std::string& field, std::string& mtipId);
  bool GetMeasureTypeGroup(std::string mtipId, std::string& group);
  bool HasEidCompanion(std::string field);
  // Both empty the out text first.
  bool GetEidCompanion(const std::string& field, std::string& companion);
  bool GetDictionaryEid(std::string field, std::string& companion);
  // Sets the EID companion of every field of type 6 or 18 behind the cell to the item id; true
  // when one was set and every field behind the cell has a type.
  bool SetCellEid(std::string group, std::string mtipId, std::string columnId, std::string itemId);
  bool GetSubjMeresId(long* id, std::string* err);
  using QelTanusBase::GetSubjMeresId;
  // The registered fields whatever their flag, and whether a field's flag is exactly "1"; both
  // create an empty ELLENORIZENDO / MEZONEVEK when it is missing.
  bool GetCheckedFieldNames(std::vector<std::string>& names);
  using QelTanusBase::GetCheckedFieldNames;
  bool IsCheckedField(std::string field);

  // Evaluation checks: each appends its reasons (CR LF ended) to the caller's text and answers
  // whether it passed; the out flags belong to the caller.
  int CheckFuelMatch(std::string& text);
  bool CheckEngineTemperatureLimits(std::string& text, bool& evaluateLimits);
  bool CheckIgnitionTiming(std::string& text, bool dataEntryOnly, bool& evaluateLimits, bool& gasMismatch,
                           bool& normalMismatch);
  bool CheckDwellAngleLimits(std::string& text, bool& evaluateLimits);
  bool CheckMeasureTypeLimits(std::string mtipId, std::string fieldBase, bool dataEntryOnly, std::string& text,
                              bool& evaluateLimits);
  bool CheckLambdaProbeLimits(std::string mtipId, bool dataEntryOnly, std::string& text, bool& evaluateLimits);
  // The flag is set on entry and cleared by a failing speed.
  bool CheckGovernedSpeedLimits(std::string mtipId, bool dataEntryOnly, std::string& text, bool& evaluateLimits);
  bool CheckRaisedIdleCo(bool& belowMinimum, bool& evaluateLimits);
  bool CheckIdleCo(bool& belowMinimum, bool& evaluateLimits);
  bool CheckMeasureType26(bool& evaluateLimits);
  bool CheckFaultMemory(std::string& text);
  bool CheckMeasuringMode(std::string& text, bool& modeChecked);
  bool CheckProbeSize(std::string& text, bool& sizeChecked);
  bool HasLambdaCheck();

  // Which kind of limit field last filled a limit slot of the field-type check.
  enum class LimitOrigin { None, Regulation, Factory };
  struct LimitOrigins {
    LimitOrigin firstMin = LimitOrigin::None;
    LimitOrigin firstMax = LimitOrigin::None;
    LimitOrigin secondMin = LimitOrigin::None;
    LimitOrigin secondMax = LimitOrigin::None;
  };
  // Checks a cell field's cell-field type against its cell type and sorts a checked field's value
  // into the slots of the limit evaluation; false with the reason in err on a wrong definition,
  // the slots then untouched.
  bool CheckFieldTypeDefinitions(const std::string& typeKey, const ModelSubkeys::value_type& entry,
                                 std::string& firstMin, std::string& firstMax, std::string& secondMin,
                                 std::string& secondMax, std::string& normalValue, std::string& gasValue,
                                 std::map<int, std::string>& valuesByType, LimitOrigins& origins, std::string& err);

  // Where the field-type check looks: the checked flags, the fields' type codes and one type's
  // cells, cell types, cell-field types and values (null when absent).
  struct FieldTypeSources {
    const ModelSubkeys* flags = nullptr;
    const ModelSubkeys* codes = nullptr;
    // The same two hashed, when the grid's index holds them.
    const std::unordered_map<std::string_view, const std::string*>* hashedFlags = nullptr;
    const std::unordered_map<std::string_view, const std::string*>* hashedCodes = nullptr;
    const ModelSubkeys* cells = nullptr;
    const ModelSubkeys* cellTypes = nullptr;
    const ModelSubkeys* fieldTypes = nullptr;
    const ModelSubkeys* values = nullptr;
  };
  FieldTypeSources FieldTypeSourcesOf(const ModelKeys* typeKeys);
  // The same check with the places looked up once for all the fields of a type.
  bool CheckFieldTypeDefinitions(const FieldTypeSources& sources, const std::string& field, std::string& firstMin,
                                 std::string& firstMax, std::string& secondMin, std::string& secondMax,
                                 std::string& normalValue, std::string& gasValue,
                                 std::map<int, std::string>& valuesByType, LimitOrigins& origins, std::string& err);

  // The field-type check split in two: where a checked field's texts are (false for a field not
  // checked), and the sorting of its value by those texts.
  bool ResolveCheckedField(const FieldTypeSources& sources, const std::string& field, grid::PlannedField& found);
  static bool SortFieldValue(const std::string& cellType, const std::string& fieldType, const std::string& value,
                             const std::string& code, std::string& firstMin, std::string& firstMax,
                             std::string& secondMin, std::string& secondMax, std::string& normalValue,
                             std::string& gasValue, std::map<int, std::string>& valuesByType, LimitOrigins& origins,
                             std::string& err);
  static grid::FieldAction ClassifyField(const std::string& cellType, const std::string& fieldType,
                                         const std::string& code);
  static bool ApplyFieldAction(const grid::FieldAction& action, const std::string& value, std::string& firstMin,
                               std::string& firstMax, std::string& secondMin, std::string& secondMax,
                               std::string& normalValue, std::string& gasValue,
                               std::map<int, std::string>& valuesByType, LimitOrigins& origins, std::string& err);

  // Judges one measurement type's measured values against its limits; reasons are appended (the
  // message of a wrong definition replaces them) and the mode flags are only ever raised.
  bool EvaluateLimits(ModelCategories::iterator type, const std::string& normalId, const std::string& gasId,
                      std::string& text, bool& gasFailed, bool& normalFailed);
  // Whether the certificate may pass; writes the result cells of every type it reaches.
  bool Evaluate(std::string& text);
  // The limit intervals, then the missing data; the text is empty after true.
  bool Validate(std::string& text);
  bool CheckMissingData(std::string& text);

  // Stores the checked factory-limit fields as the station's own car data where they differ.
  void SaveCarDataLimits();
  // Fills the checked factory-limit fields, or only the seven lambda-probe limits, from car data.
  void ApplyLambdaCarDataLimits(bool lambdaOnly);
  bool ApplyLambdaCarDataLine(const std::string& source, const std::string& group, const std::string& field,
                              const AutoDataSt& line);

  // Carries the instruments, the certificate record id and the checked fields' values with their
  // types' visibility into a map of another kind.
  bool CopyDataTo(QelMuszMap* target);
  bool SetInstrumentMap(InstrumentTable table);
  // The serial numbers of the instruments the map knows, ascending.
  std::set<std::string> GetInstrumentSerials() const;
  bool SetMeresId(std::string id);

  // Saving a measured certificate: the log, the certificate row, the blob with its header, the
  // stock and the drop of the instrument certificate, whole or not at all. 0 or a code with *err.
  using SaveParams = std::map<std::string, std::string>;
  static int MoveToBlob(QelTanusBase& model, QelMuszMap& map, SaveParams& params, int* xbhId, std::string* err,
                        char recordFlag);
  int CallMoveToBlob(SaveParams& params, int* xbhId, std::string* err, char recordFlag);
  // False when some measurement type of the group hides the column's cell.
  static bool IsColumnVisible(QelMuszMap& map, std::string group, std::string columnId);

  // The car-data code of a factory-limit field under a source ("AUTODATA", "AUDATA") and a fuel
  // group ("B", "D"): its leading digits, 0 when the catalogue has no code for it.
  int CarDataCode(const std::string& source, const std::string& group, const std::string& field) const;
  // The fuel group the loaded kind selects in the catalogue.
  static std::string CarDataGroup(const std::string& kind);

  // Not owned.
  Abs2kdb* CarDataLink = nullptr;
  // Shared by every map and never changed after it is built.
  const ModelMap& CarDataCodes;
  std::string VehicleId;

  // A broken-off test's data set aside as a stored measurement (the test's row created when
  // missing), whole or not at all; the remark and result fields emptied after it. 0 or a code.
  static int DropDatas(QelTanusBase& model, QelMuszMap& map, std::string gjId, std::string dolId, bool newStart,
                       bool obdRemeasured, std::string* err);
  // The frames' entries: the model's close and the drop on this map; exceptions pass.
  int CloseTanusitvany(std::string vId, std::string gjId, int status, bool obdRemeasured, std::string* err);
  using QelTanusBase::CloseTanusitvany;
  int CallDropDatas(std::string gjId, std::string dolId, bool newStart, bool obdRemeasured, std::string* err);
  // The interrupt of a test: the drop, then the close as failed with status 2, in one
  // transaction named `transaction`; a failure rolls both back and puts the map back as it was,
  // so a retry stores the measurement once. 0 or the failing step's code with its text.
  int DropAndClose(const char* transaction, std::string gjId, std::string dolId, bool newStart, bool obdRemeasured,
                   std::string* err);

  // The print tables of the kind (NYOMTATASI_TABLAZAT): rows, captions, hash marks and cell
  // values, each walked afresh; outputs are emptied first and a missing table answers false.
  bool GetPrintTableRowCount(std::string group, int& count);
  bool GetPrintTableRowMeasureType(std::string group, int row, std::string& mtipId);
  bool GetPrintTableRowSubjId(std::string group, int row, std::string& svtId);
  bool GetPrintTableRowField(std::string group, int row, std::string& field);
  bool GetSubjIdOfField(std::string field, std::string& svtId);
  bool GetPrintTableRowCaption(std::string group, int row, std::string& caption);
  bool GetPrintColumnCaption(std::string group, std::string preferred, int32_t column, std::string& caption);
  bool IsPrintCellHashMarked(std::string group, std::string preferred, int32_t column, int32_t row);
  bool GetPrintCellValue(std::string group, std::string preferred, int32_t column, int32_t row, bool allTypes,
                         std::string& value);
  // The certificate's instrument: the first serial the map accepts as MUSZER_GYARISZAM, in
  // ascending byte order, the administrative pseudo-instrument skipped and offered last when none
  // is accepted (its answer not examined).
  static constexpr const char* kPlaceholderSerial = "1111111";
  void SetInstrumentSerial();
  // The same walk over a serial set and a setter (the map's, or a test's).
  static void ChooseInstrumentSerial(const std::set<std::string>& serials,
                                     const std::function<bool(const std::string&)>& offer);

  // While a check runs, a field read by name answers from what the first read of the field
  // found: a write of the field forgets it, a write of a subjective-check field or a special
  // field forgets every read, and a change of the map's layout (its generation) as well.
  class FieldReadScope {
  public:
    explicit FieldReadScope(QelMuszMap& map) : map_(map) { ++map_.fieldReads.depth; }
    ~FieldReadScope() {
      if (--map_.fieldReads.depth == 0) map_.fieldReads.values.clear();
    }
    FieldReadScope(const FieldReadScope&) = delete;
    FieldReadScope& operator=(const FieldReadScope&) = delete;

  private:
    QelMuszMap& map_;
  };
  struct FieldRead {
    int outcome = 0;  // 0 found, 1 not found, 2 found without a type
    std::string value;
  };
  struct FieldReads {
    int depth = 0;
    uint64_t generation = 0;
    std::unordered_map<std::string, FieldRead> values;
  };
  // The reads kept, or null outside a scope.
  std::unordered_map<std::string, FieldRead>* KeptFieldReads() {
    if (fieldReads.depth == 0) return nullptr;
    if (fieldReads.generation != Generation()) {
      fieldReads.values.clear();
      fieldReads.generation = Generation();
    }
    return &fieldReads.values;
  }
  void ForgetFieldRead(const std::string& name) {
    if (fieldReads.depth > 0) fieldReads.values.erase(name);
  }
  void ForgetFieldReads() { fieldReads.values.clear(); }

private:
  FieldReads fieldReads;
};

// The car-data code catalogue (94 entries) every measurement map reads.
const ModelMap& CarDataCatalogue();
