// The instrument certificate frame (frame type 0): the borderless form a host docks into its
// window, on which a measured inspection is prepared. Its header (issuer, kind, odometer, data
// source, measurement modes) is copied into the frame's measurement map, which the host and the
// model read; the kind's grids show the map's cells.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include <QWidget>

#include "MeasureFrameControls.h"
#include "MuszerTanLists.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"

class Abs2kdb;
class QSplitter;

class TfrmMuszerTan : public QWidget, public MeasureFrameControls {
  Q_OBJECT
public:
  explicit TfrmMuszerTan(QWidget* owner = nullptr);
  ~TfrmMuszerTan() override;

  // The workstation clock the test's start is stamped with; tests pin it. Null: the system's.
  static void SetWorkstationClock(std::function<std::time_t()> clock);

  // Lifecycle and the exports' accessors.
  int SetDbHandler(int connection);
  void ClearForm(bool keepVehicle);
  bool HideFrame();
  QelMuszMap* GetMuszMap() { return &FMuszMap; }
  void SetLogLevel(int level);
  void SetPlv6Kdb(Abs2kdb* link);

  // The code lists.
  int FillIssuers(vcl::TComboBox* combo, const std::string& group, muszertan::RecordList& issuers);
  int FillCertificateKinds(vcl::TComboBox* combo, const std::string& haId, const std::string& kvoId);
  int LoadSubjResults(muszertan::RecordList& results);
  int FillSubjFinalResults(vcl::TComboBox* combo, muszertan::RecordList& results);
  int FillDataSources();

  // The header into the map.
  void UpdateMuszMap(bool reload);
  int StoreIssuer();
  int StoreDataSource();

  // Header fields.
  void cbTanAdoChange();
  void cbTanFajtaChange();
  void cbTanFajtaKeyDown(int& key);
  void PageControl1Change();
  void meGjKmSzamlaloChange();
  bool meGjKmSzamlaloQelOnValidate(const std::string& editText, int& pos);
  void cbDbAzonChange();
  void eGkChange();
  void eMotorhoChange();
  void mMegjegyzesChange();
  void mMegjegyzesDblClick() {}
  void aLimitShowExecute();

  // Measurement modes.
  int FillModeCombo(vcl::TComboBox* combo, const std::string& tableName, const std::string& prefix,
                    muszertan::ModeList& rowList);
  void cbB1FustolesBesChange();
  void cbB1SpecFordChange();
  void cbA4LambdaSzondaChange();
  void cbVakuumChange();
  void cbFHPChange();
  bool CheckIgnitionModeAndPlace(std::string& message);

  // Grids.
  int FillGrid(QelMuszMap& map, vcl::TStringGrid* grid, std::string group);
  void ClearGrid(vcl::TStringGrid* grid);
  bool IsHeaderComplete();
  void tsMuszerShow();
  void qelsgAlapSelectCellEx(int col, int row, bool& canSelect);
  void qelsgLambdaSelectCellEx(int col, int row, bool& canSelect);
  void qelsgOBDSelectCellEx(int, int, bool&) {}
  void qelsgHibaSelectCellEx(int, int, bool&) {}
  void qelsgAlapExit();
  void qelsgLambdaExit();
  static std::string NormalizeCellText(std::string text, std::string mask);
  static std::string NormalizeNumberText(std::string text);

  // The action list's first step: every grid's current cell to column 1, row 1.
  void ActionList1Execute(vcl::TAction* action, bool& handled);

  // Vehicle selection.
  void aRendszamExecute();
  void aRendszamUpdate();
  void aRegNumExecute();
  void aVinExecute();
  void SelectVehicle(const std::string& fieldName);
  int LoadVehicle(const std::string& gjId);

  // Closing a test.
  void aCloseExecute();
  void aCloseUpdate();
  void aBadCloseExecute();
  void aBadCloseUpdate();
  void aBreakExecute();
  void aBreakUpdate();
  void aRepairCloseUpdate();
  // Starting a measurement through the host's measurement callback.
  void aBeginUpdate();
  void aBeginExecute();
  bool EditInterrupt();
  bool EditBadClose(bool resetFrame);
  void PickInstrument();

  // Subjective checks.
  int FillSubjList();
  void lvSzubjektivDblClick();
  void lvSzubjektivKeyDown(int& key);
  bool DeriveSubjFinalResult();
  void cbSzubjEredmenyChange();
  bool UpdateMeasurementPage();

  // Editing measured values.
  void qelsgAlapGetEditMask(int col, int row, std::string& value);
  void qelsgLambdaGetEditMask(int col, int row, std::string& value);
  void qelsgHibaGetEditMask(int col, int row, std::string& value);
  void qelsgOBDGetEditMask(int col, int row, std::string& value);
  void qelsgLambdaGetEditText(int col, int row, std::string& value);
  void qelsgAlapKeyPress(char& key);
  void qelsgLambdaKeyPress(char& key);
  void qelsgHibaKeyPress(char& key);
  void qelsgOBDKeyPress(char& key);
  void qelsgAlapSetEditText(int col, int row, const std::string& value);
  void qelsgLambdaSetEditText(int col, int row, const std::string& value);
  void qelsgHibaSetEditText(int col, int row, const std::string& value);
  void qelsgOBDSetEditText(int col, int row, const std::string& value);

  // Controls, under their names, beside those frame 8 shows too.
  QAction* pmiVin;
  QGroupBox* gbAlapadatok;
  QLabel* lTanAdo;
  QLabel* lTanFajta;
  QGroupBox* gbUgyfeladatok;
  QGroupBox* gbGepjarmuadatok;
  QGroupBox* gbAdatforras;
  QGroupBox* gbOsszesen;
  QGroupBox* gbSzubjektiv;
  vcl::TStringGrid* qelsgLambda;
  vcl::TStringGrid* qelsgHiba;
  vcl::TStringGrid* qelsgOBD;
  QWidget* pMegjegyzesek;
  QSplitter* Splitter1;
  QPlainTextEdit* mMuszeresMegjegyzes;

  // Members that are not controls.
  QelMuszMap FMuszMap;
  QelTanusBase FTanusBase;
  DbDescMap FDbDescMap;
  DbDescription FDbAlap;
  DbDescription FDbNaplo;
  DbDescription FDbMuszer;
  int FVehicleLock = -1;
  std::string FGjId;
  std::string FTafId;
  std::string FDolId;
  std::string FBesId, FKvoId, FKvoKod, FHaId, FMkkId, FMkkKod, FGjfId, FSzhId, FGjMotorszam;
  std::string FSzuvId, FSzuvNev;
  muszertan::RecordList FIssuers;
  std::map<long, std::string> FCertificateKinds;
  muszertan::RecordList FSubjResults;
  muszertan::RecordList FSubjFinalResults;
  std::map<long, std::pair<std::string, std::string>> FDataSources;
  muszertan::ModeList FSmokeClassList;
  std::string FSmokeClassId;
  muszertan::ModeList FLambdaModeList;
  std::string FLambdaModeId;
  muszertan::ModeList FIgnitionModeList;
  std::string FIgnitionModeId;
  muszertan::ModeList FIgnitionPlaceList;
  std::string FIgnitionPlaceId;
  muszertan::ModeList FSpecRpmList;
  std::string FSpecRpmId;
  bool FCanSaveAsPassed = false;
  bool FA3Switched = false;
  bool FA3SwitchedSinceClear = false;
  bool FAlapEditBusy = false;
  bool FLambdaEditBusy = false;
  bool FHibaEditBusy = false;
  bool FObdEditBusy = false;
  bool FLambdaSetTextBusy = false;
  bool FLambdaCellRewrite = false;

protected:
  // Enter in the kind list.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The hourglass while a model call runs, the default cursor on every way out.
  struct WaitCursor {
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
  };
  void BuildControls();
  void BuildActions();
  // One choice of a mode combo: its row's id into `id`, the three map fields written.
  bool ApplyModeChoice(vcl::TComboBox* combo, const muszertan::ModeList& rows, std::string& id, const char* codeField,
                       const char* idField, const char* captionField);
  void ShowKindControls(const std::string& tafId);
  void SetTabShown(QWidget* page, bool shown);
  bool TabShown(QWidget* page) const;
  void HideLimitView();
  // A plain message box, the limit view hidden first so it does not cover the box.
  void ShowPlain(const std::string& text);
  // The fault and OBD grids' edit: the grid's two columns emptied, the typed value kept and stored.
  void EditDataOnlyGrid(vcl::TStringGrid* grid, const char* group, bool& busy, int col, int row,
                        const std::string& value);
  // The certificate's next number stored as SORSZAM: false with the reason when none was taken;
  // a refused store raises with `position`.
  bool TakeCertificateNumber(const char* position, std::string& reason);
  // After a successful close: the map and the frame emptied, the vehicle given back.
  void ReleaseFrame();
  // The interruption when the clerk picks another kind: false when it was refused before the
  // model was asked (the kind change is then undone).
  bool InterruptForKindChange();
  // The test's data dropped and the test closed as interrupted, both or neither; false with the
  // model's text.
  bool DropAndCloseInterrupted(bool newStart, std::string& err);
  // Selects the kind under way again after a refused kind change; false when the list lacks it.
  bool RestoreKindChoice();
  // A memo's text with CR LF line ends.
  static std::string MemoLines(const QPlainTextEdit* memo);
  // Whether a test was started (one of the internal measurement ids is set).
  bool TestStarted();
  // The started test closed as interrupted in one transaction: false when it was not dropped.
  bool DropStartedTest();
  void EmptyGridColumns(vcl::TStringGrid* grid, std::initializer_list<int> columns);
  // A key for a cell the map does not let the clerk edit is swallowed.
  void FilterCellKey(vcl::TStringGrid* grid, const char* group, char& key);
  // The edited cell written, its alternative partner emptied.
  void WriteEditedCell(vcl::TStringGrid* grid, const char* group, int col, int row, const std::string& value,
                       int firstAlternative);
  void FillAllGrids();
  // The instrument's normal and gas remarks into their memo.
  void ShowInstrumentRemarks();
  // Kind A4 after its measurement: false when the start ends here (the test failed, switched or
  // may not pass).
  bool RunA4Checks();
  // The A4 test saved as failed and an A3 test opened in its place with the data measured so far.
  void SwitchToA3();
  void ShowA3Kind(const std::string& caption);
  // Rewrites the cell being left; false when its number cannot be read and it stays in edit.
  bool RewriteCurrentCell(vcl::TStringGrid* grid, const char* group);
  std::string Now() const;
  // Runs a handler the frame's way: the limit view hidden and the failure shown in its box.
  void Guarded(const std::function<void()>& handler);
  // The chosen data source into the map; false when the list names a source the frame does not hold.
  bool WriteDataSource();
};

// The frame of type 0, null until made.
TfrmMuszerTan* MuszerTanFrame();
