// The two-stroke frame (frame type 8): the borderless form a host docks into its window, on which
// the environmental certificate of a two-stroke vehicle is prepared. Its logic is the headless
// core; every handler copies the controls into the core's picture, runs the core and shows the
// picture again.
#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include <QWidget>

#include "Ormidex/MuszerTan/MeasureFrameControls.h"
#include "TwoStrokeCore.h"

class Abs2kdb;

namespace vcl {
class TImageList;
}  // namespace vcl

class TfrmTwoStroke : public QWidget, public MeasureFrameControls {
  Q_OBJECT
public:
  explicit TfrmTwoStroke(QWidget* owner = nullptr);
  ~TfrmTwoStroke() override;

  // The workstation clock the start of a test is stamped with; tests pin it. Null: the system's.
  static void SetWorkstationClock(std::function<std::time_t()> clock);

  // Lifecycle.
  int SetDbHandler(int connection);
  void ClearForm(bool keepVehicle);
  bool HideFrame();
  void SetLogLevel(int level);
  void SetPlv6Kdb(Abs2kdb* link);
  void ResetGrid(vcl::TStringGrid* grid);
  void PageControl1Change();
  void tsMuszerShow();
  void ActionList1Execute(vcl::TAction* action, bool& handled);

  // Vehicle choice.
  void aRendszamExecute();
  void aRegNumExecute();
  void aVinExecute();
  void SelectVehicle(const std::string& searchField);
  bool IsTwoStroke(const std::string& vehicleId);
  int LoadVehicle(const std::string& vehicleId);
  void meGjKmSzamlaloChange();
  bool meGjKmSzamlaloQelOnValidate(const std::string& text, int& pos);

  // Issuer, kind and data source.
  void cbTanAdoChange();
  void cbTanFajtaChange();
  void cbTanFajtaKeyDown(int& key);
  void cbDbAzonChange();
  void eGkChange();

  // The map and the grid.
  void RefreshMap(bool reload);
  bool IsBaseDataComplete();

  // Modes.
  void cbB1FustolesBesChange();
  void cbA4LambdaSzondaChange();
  void cbVakuumChange();
  void cbFHPChange();
  void cbB1SpecFordChange();
  bool CheckIgnitionModes(std::string& message);

  // The measurement grid and the free-text fields.
  void qelsgAlapGetEditMask(int col, int row, std::string& mask);
  void qelsgAlapSetEditText(int col, int row, const std::string& text);
  void qelsgAlapKeyPress(char& key);
  void qelsgAlapSelectCellEx(int col, int row, bool& canSelect);
  void qelsgAlapExit();
  static std::string NormaliseCellText(std::string text, std::string mask);
  static std::string FillZeros(std::string part);
  void mMegjegyzesChange();
  void mMegjegyzesDblClick();
  void eMotorhoChange();

  // Starting, closing and interrupting a measurement; the limit table.
  void aBeginExecute();
  void aBeginUpdate();
  void aCloseExecute();
  void aCloseUpdate();
  void aRepairCloseExecute();
  void aRepairCloseUpdate();
  void aBadCloseExecute();
  void aBadCloseUpdate();
  bool EditBadClose(bool resetAfter);
  void aBreakExecute();
  void aBreakUpdate();
  bool EditInterrupt();
  void aLimitShowExecute();

  // Subjective checks.
  void lvSzubjektivDblClick();
  void lvSzubjektivKeyDown(int key);
  void cbSzubjEredmenyChange();

  // What the controls hold, and the logic over it.
  twostroke::FormState Form;
  twostroke::TwoStrokeCore Core;

  // Controls, under their names, beside those frame 0 shows too.
  vcl::TImageList* ImageList1;
  QAction* pmVin;
  QGroupBox* GroupBox3;
  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;
  QGroupBox* GroupBox5;
  QWidget* Panel1;
  QGroupBox* GroupBox6;
  QGroupBox* GroupBox4;
  QWidget* pMegjegyzes;

protected:
  // Enter in the kind list.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildActions();
  void BuildControls();
  twostroke::Services MakeServices();
  // The picture's lists beside the boxes that show them, which Pull() reads and Push() fills.
  using ListBox = std::pair<twostroke::ListState*, vcl::TComboBox*>;
  std::array<ListBox, 9> Lists();
  // The controls the clerk changes, into the picture.
  void Pull();
  // The picture onto the controls, without raising their change events.
  void Push();
  // A handler: controls in, the core's step, controls out.
  void Run(const std::function<void()>& step);
  // The same, reporting what leaves the step the frame's way.
  void Guarded(const std::function<void()>& step);
  // The grid's current cell and its text into the picture.
  void PullCurrentCell();
  void SetTabShown(QWidget* page, bool shown);

  struct Pushed;
  Pushed* pushed_;
  bool pushing_ = false;
};

// The frame of type 8, null until made.
TfrmTwoStroke* TwoStrokeFrame();
