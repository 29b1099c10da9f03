// The stock statement: the issuable stock (store 4) and the stock of every other store in two
// grids, with the line maps that the report prints, and the report itself: the station header,
// the groups "Készlet" and "Felhasználva", previewed through the program's preview form.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <QWidget>

#include "Printheader.h"
#include "Report/RecordTable.h"
#include "Report/Report.h"

class QGroupBox;
class QSplitter;
class QToolButton;
class TdmShared;

namespace vcl {
class TStringGrid;
}

// Grid row number (1 for the first line under the header) to the line's texts by field name.
using StockLines = std::map<int, std::map<std::string, std::string>>;

class TqrKeszletPrint {
public:
  TqrKeszletPrint();
  ~TqrKeszletPrint();

  // Fills the report from the two line maps and the header and shows it in the preview; 0.
  int Print(StockLines& issuable, StockLines& used, const TPrintHeader& header);
  // Fills and lays out without the preview; the page model of what Print shows.
  const report::Document& Prepare(StockLines& issuable, StockLines& used, const TPrintHeader& header);

  report::Report qrKeszletPrint{"qrKeszletPrint"};
  report::RecordTable ClientDataSet1{"ClientDataSet1"};

private:
  void Build();
  void Fill(StockLines& issuable, StockLines& used, const TPrintHeader& header);
};

class TfraKeszlet : public QWidget {
  Q_OBJECT
public:
  TfraKeszlet(QWidget* owner, TdmShared* shared);
  ~TfraKeszlet() override;

  void FillStock();
  void tbNyomtatClick();
  void tbMegsemClick() {}

  const TPrintHeader& Header() const { return header_; }
  StockLines& IssuableLines() { return issuable_; }
  StockLines& UsedLines() { return used_; }

  QWidget* tbMain;
  QToolButton* tbMegsem;
  QToolButton* tbNyomtat;
  QWidget* pnlClient;
  QSplitter* sSplitter;
  QGroupBox* GroupBox1;
  vcl::TStringGrid* sgKKeszlet;
  QGroupBox* GroupBox2;
  vcl::TStringGrid* sgKeszlet;

private:
  void BuildControls();

  TdmShared* shared_;
  TPrintHeader header_;
  StockLines issuable_;
  StockLines used_;
};

// The program-wide instance.
extern TfraKeszlet* fraKeszlet;
