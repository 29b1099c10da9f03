// The harness of the walks: a station made exactly as the program's first start makes it (the
// creation tool, seeds, settings and attachments beside the built program), the administrator
// logged in through the real dialog, and the main window driven with keys and clicks as a clerk
// does. Dialogs that open modally are answered by steps queued before the click that opens them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

#include "DemoFolder.h"
#include "QelTest.h"
#include "Report/PageModel.h"
#include "StaveloEntry.h"

class QAbstractButton;
class QWidget;
class TfrmStaveloM;
class DbDescMap;
namespace vcl {
class TStringGrid;
class TComboBox;
}

namespace walk {

// Answers modal dialogs in the order queued: each step waits for a shown dialog of its object
// name (or window title) and runs once on it. A dialog no step waits for is left alone.
class Dialogs : public QObject {
public:
  Dialogs();
  void Expect(const std::string& name, std::function<void(QWidget*)> step);
  // Waits (processing events) until every queued step ran or `ms` passed; false when some did not.
  bool Done(int ms = 5000);
  std::vector<std::string> pending() const;
  // Once every step ran, any other dialog is cancelled; `left` names them.
  void CloseTheRest() { closeTheRest_ = true; }
  const std::vector<std::string>& left() const { return left_; }

private:
  struct Step {
    std::string name;
    std::function<void(QWidget*)> run;
  };
  void Poll();
  std::vector<Step> steps_;
  QTimer timer_;
  int running_ = 0;
  bool closeTheRest_ = false;
  std::vector<std::string> left_;
};

// The visible, enabled button under `root` whose text (without accelerator marks) is `text`.
QAbstractButton* Button(QWidget* root, const std::string& text);
// Clicks it with the mouse; false when there is none.
bool Click(QWidget* root, const std::string& text);
// Lets the program run for `ms` as its event loop does, idle work included.
void Settle(int ms = 50);
// A dialog's step: types `text` into its child line edit `edit`, waits for the list to narrow and
// clicks `ok`.
std::function<void(QWidget*)> TypeAndTake(const std::string& edit, const std::string& text,
                                          const std::string& ok = "bOk");
// A chooser's step: lets it settle, checks it whole under `name` and clicks its `bOk`, taking the
// row it opened on.
std::function<void(QWidget*)> TakeAsOpened(const std::string& name);

// A clerk's typing into a cell of a grid: a click on it, a pause, the keys, then Enter.
void TypeCell(vcl::TStringGrid* grid, int col, int row, const std::string& keys);
// The same, leaving the cell with Down.
void TypeCellThenDown(vcl::TStringGrid* grid, int col, int row, const std::string& keys);
// The same as a clerk at the keyboard types it: the cell made current as the arrow keys make it,
// the keys, then Enter; no click, so no wait for a click that could open the editor later.
void KeyCell(vcl::TStringGrid* grid, int col, int row, const std::string& keys);
// The keys a clerk types into a cell of this edit mask: a range's low end in 1s and its high end
// in 3s, a single value in 2s (so it lies in the range of its row), a letter as A.
std::string KeysFor(const std::string& mask);
// Types into every empty cell of the grid that takes input the keys its mask asks for.
void FillGrid(vcl::TStringGrid* grid);
// The grid's cells, a row a line, for a failure's message.
std::string GridText(const vcl::TStringGrid* grid);
// A clerk's typing into a field: a click on it, Home, the keys.
void TypeInto(QWidget* field, const std::string& keys);
// Chooses the combo box's item of that text with the keyboard; false when it offers none.
bool ChooseItem(vcl::TComboBox* combo, const std::string& text);

// The rows of a table whose key column holds the value, each as column -> text.
std::vector<std::map<std::string, std::string>> Rows(DbDescMap& map, const char* db, const char* table, const char* key,
                                                     const std::string& value,
                                                     std::initializer_list<const char*> columns);

// Every certificate of the log database, its id -> its plate.
std::map<std::string, std::string> CertificatePlates(DbDescMap& map);

// What a person reads cut as the walk leaves them: the shown widgets under `root` (failing the
// test with each one named), and the texts of previewed report pages wider than their place.
void ExpectWhole(QWidget* root, const std::string& where);
void ExpectWhole(const std::vector<report::Document>& docs, const std::string& where);

// The text pdftotext reads back from the document written as a PDF to `path`, as laid out, in the
// program's code page.
std::string PdfText(const report::Document& doc, const std::string& path);

// The window as a person sees it, kept as shots/<name>.png beside the walks' build, so that the
// pages a walk leaves can be looked at.
void Shot(QWidget* window, const std::string& name);

class StationWalk : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the station as the first start does.
  void MakeStation();
  // Starts the program on it (ending a run before), logs in through the dialog and shows the main
  // window at 1280 x 800.
  void LogIn(const std::string& user = "admin", const std::string& password = demotest::kPassword);
  void StartStation() {
    MakeStation();
    if (!HasFatalFailure()) LogIn();
    if (!HasFatalFailure()) {
      ASSERT_FALSE(Stopped()) << Boxes();
    }
  }
  // Whether the program stopped at its start (the main window ended before it was shown).
  bool Stopped() const;
  // Clicks the navigation header that holds the action's button, then the button.
  void Open(const std::string& action);
  DbDescMap& Map();
  // What the external measuring program recorded of its last start.
  std::string TransferLog() const;
  // The boxes shown so far, one "caption: text" a line.
  static std::string Boxes();

  qeltest::TempDir ovra{"ovra"};
  demotest::DemoFolder demo;
  std::unique_ptr<StaveloEntry> entry;
  TfrmStaveloM* main = nullptr;
};

}  // namespace walk
