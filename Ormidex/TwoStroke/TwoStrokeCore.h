// The logic of the two-stroke frame (frame type 8) without widgets: the vehicle, issuer, kind and
// data-source choices, the copy of the frame into its measurement map, the measurement modes and
// the subjective checks. It works on a plain picture of what the frame's controls hold; the frame
// copies that picture to its widgets and back around every handler.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Ormidex/MuszerTan/MuszerTanLists.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"

class Abs2kdb;

namespace twostroke {

// A drop-down list: its items in the order shown, each with the number attached to it.
struct ListState {
  ListState() = default;
  explicit ListState(bool isSorted) : sorted(isSorted) {}

  bool sorted = false;
  std::vector<std::pair<std::string, long>> items;
  int index = -1;
  // Grows with every change of the items, so the frame copies them only then.
  int version = 0;

  void Clear();
  // Adds an item where a sorted list keeps it; answers its index.
  int Add(const std::string& text, long number,
          const std::function<bool(const std::string&, const std::string&)>& before);
  long Number() const { return index >= 0 && index < static_cast<int>(items.size()) ? items[index].second : -1; }
  std::string Text() const { return index >= 0 && index < static_cast<int>(items.size()) ? items[index].first : ""; }
  // The index of the item carrying the number; -1 when none does.
  int IndexOfNumber(long number) const;
};

// One subjective check in the list: caption, result text, result index (the state index) and
// its position (the data).
struct SubjItem {
  std::string caption;
  std::string result;
  int stateIndex = -1;
  int data = 0;
};

// The measurement grid as the frame shows it.
struct GridState {
  int colCount = 2;
  int rowCount = 2;
  int fixedRows = 1;
  int fixedCols = 1;
  std::map<std::pair<int, int>, std::string> cells;
  std::set<std::pair<int, int>> disabled;
  bool visible = false;
  int col = 1;
  int row = 1;
  int version = 0;
  // Why the cell last left could not be read; empty when it could.
  std::string refusedHint;

  const std::string& Cell(int c, int r) const;
};

// What the frame's controls hold.
struct FormState {
  ListState cbTanAdo{true}, cbTanFajta{true}, cbA4LambdaSzonda{true}, cbB1FustolesBes{true}, cbB1SpecFord{true};
  ListState cbDbAzon, cbSzubjEredmeny, cbVakuum, cbFHP;
  std::string eUfNev, eUfIrszam, eUfTelepules, eUfKozter, eUfHazszam;
  bool cbUfJogiSzemely = false;
  std::string eGjRendszam, eGjAlvazszam, eGjGyartmany, eGjTipus, eGjKivitel, eGjJarmuFajta, eGjHajtoanyag,
      eGjGyartmanyKodszam, eGjTipusKodszam, eGjMotorkod, eGjKVO, eGjMKK, eGjBES, eGjHasznalat, eGjGyartasiEv,
      eGjForgHelyezes, eGjTeljesitmeny, eGjHengerurtartalom, eGjMegengOsszesTomeg;
  std::string meGjKmSzamlalo, eGk, eMotorho;
  // The remark's whole text, lines joined by CR LF.
  std::string mMegjegyzes;
  // The lambda-probe, smoke and rpm combos with their labels.
  bool otherModesShown = false;
  bool gbVakuumShown = false;
  bool tsSzubjektivShown = false;
  bool tsMuszerShown = false;
  bool aLimitShowEnabled = false;
  bool aBeginEnabled = false;
  // A measurement under way (its rule comes with the measurement's start).
  bool aBreakEnabled = false;
  // The controls the update handlers look at.
  bool tsMuszerTabVisible = false;
  bool cbVakuumVisible = false, cbFHPVisible = false;
  std::vector<SubjItem> lvSzubjektiv;
  int lvSzubjektivIndex = -1;
  GridState qelsgAlap;
  // The control the frame gives the focus next ("cbTanAdo", "cbTanFajta"), empty for none.
  std::string focus;
};

// What the core asks of its frame.
struct Services {
  // A message box: text, caption, the box's flags (vcl::MB_*); the button pressed (vcl::ID*).
  std::function<int(const std::string&, const std::string&, uint32_t)> box;
  // The VCL's plain ShowMessage.
  std::function<void(const std::string&)> showMessage;
  // The vehicle search dialog: search field, work-order filter; true with the chosen GJ_ID.
  std::function<bool(const std::string&, bool, std::string&)> pickVehicle;
  // The workstation clock; null: the system's.
  std::function<std::time_t()> clock;
  // The hourglass on (true) and off.
  std::function<void(bool)> busy;
  // Order of a sorted list's captions.
  std::function<bool(const std::string&, const std::string&)> sortsBefore;
};

// Whether a GEPJARMU row's fuel, engine design and classification make a two-stroke vehicle.
bool IsTwoStrokePair(const std::string& haId, const std::string& mkkId, const std::string& besId);
// GJ_FORGALOMBA as the frame shows it: year.month.day.
std::string FirstRegistrationText(const std::string& stored);
// The next result of a subjective check when the clerk steps it: 0 -> 2, else one down.
int NextSubjResult(int index);
// A cell's text tidied to its edit mask when the clerk leaves the cell: the digits after each
// comma of the mask closed up, and each half of a range given the zeros it lacks. "---" stays.
std::string NormaliseCellText(std::string text, const std::string& mask);
// One half of a range: a whole part without a digit and decimals without a digit get a '0'.
std::string FillZeros(std::string part);
// The columns whose values exclude each other in a row: 1 and 2; 0 for every other column.
int PartnerColumn(int col);

class TwoStrokeCore {
public:
  TwoStrokeCore(FormState& form, Services services);

  // Lifecycle.
  int SetDbHandler(int connection);
  void ClearForm(bool keepVehicle);
  // The lock release of the close request (the question and the hiding are the frame's).
  void ReleaseVehicle();
  void SetLogLevel(int level);
  void SetPlv6Kdb(Abs2kdb* link);
  void ResetGrid();

  // Vehicle choice.
  void SelectVehicle(const std::string& searchField);
  bool IsTwoStroke(const std::string& vehicleId);
  int LoadVehicle(const std::string& vehicleId);
  void meGjKmSzamlaloChange();

  // Issuer, kind and data source.
  int FillTanAdo(const std::string& group);
  int FillTanFajta(const std::string& haId, const std::string& kvoId);
  int FillDbAzon();
  void cbTanAdoChange();
  void cbTanFajtaChange();
  void cbDbAzonChange();
  void eGkChange();
  int SetTanAdoAzon();
  int SetAdatforras();

  // The map.
  void RefreshMap(bool reload);
  bool IsBaseDataComplete() const;
  void SetInstrumentSerial();
  void BuildGrid();

  // Modes.
  int LoadModeList(ListState& combo, const std::string& table, const std::string& prefix, muszertan::ModeList& rows);
  void cbB1FustolesBesChange();
  void cbA4LambdaSzondaChange();
  void cbVakuumChange();
  void cbFHPChange();
  void cbB1SpecFordChange();
  bool CheckIgnitionModes(std::string& message) const;

  // The measurement grid and the free-text fields.
  std::string qelsgAlapGetEditMask(int col, int row);
  // The typed text into the map; the partner column emptied in the picture and the map.
  void qelsgAlapSetEditText(int col, int row, const std::string& text);
  void qelsgAlapKeyPress(char key);
  // The current cell (the one being left) tidied, in the picture and in the map.
  void TidyCurrentCell();
  void mMegjegyzesChange();
  void eMotorhoChange();

  // Evaluation, closing and interrupting.
  bool Evaluation(std::string& error);
  void aBeginExecute();
  void aCloseExecute();
  void aBadCloseExecute();
  bool EditBadClose(bool resetAfter);
  void aBreakExecute();
  bool EditInterrupt();
  // The site's next serial into SORSZAM; false with the reason when none could be taken. A
  // serial the map refuses throws under the operation's name.
  bool TakeSerial(const char* operation, std::string& reason);
  // The map emptied, the frame reset and the vehicle let go.
  void ReleaseFrame();
  bool aBeginAllowed() const;
  bool aCloseAllowed();
  bool aBadCloseAllowed();
  bool aBreakAllowed();

  // Subjective checks.
  int FillSubjResults();
  int FillSubjTotals();
  void FillSubjList();
  void StepSubjResult();
  void CalcSubjTotal();
  void cbSzubjEredmenyChange();
  void ShowMeasurePage();

  // The members, in the frame's order.
  muszertan::RecordList TanAdoMap;
  std::map<int, std::string> TanFajtaMap;
  muszertan::RecordList SzubjEredmenyMap;
  muszertan::RecordList SzubjVegeredmenyMap;
  QelMuszMap MuszMap;
  QelTanusBase TanusBase;
  DbDescMap DbMap;
  DbDescription DbAlap;
  DbDescription DbNaplo;
  DbDescription DbMuszer;
  std::string GjId, TanFajtaId, TanAdoId, BesId, KvoId, KvoKod, HaId, MkkId, MkkKod, GjfId, SzhId, GjMotorszam, SzuvId,
      SzuvNev;
  bool MeresKezdve = false;
  muszertan::ModeList FustolesBesMap;
  std::string FustolesBesId;
  muszertan::ModeList FhpMap;
  std::string FhpId;
  muszertan::ModeList LambdaSzondaMap;
  std::string LambdaSzondaId;
  muszertan::ModeList VakuumMap;
  std::string VakuumId;
  muszertan::ModeList SpecFordMap;
  std::string SpecFordId;
  std::map<int, std::pair<std::string, std::string>> DbAzonMap;
  int LockedRecNo = -1;

private:
  void ChooseMode(const ListState& combo, const muszertan::ModeList& rows, std::string& id, const char* codeField,
                  const char* idField, const char* captionField);
  void SetValue(const char* field, const std::string& value);
  std::string Now() const;
  int Box(const std::string& text, const std::string& caption, uint32_t flags);
  void ShowMessage(const std::string& text);
  bool Sorted(const std::string& a, const std::string& b) const;

  FormState& f_;
  Services s_;
};

}  // namespace twostroke
