// The log print module: gathers one inspection log into a header table and a line table (one
// line per certificate, with the sheet, plate, validity, plaque colour and usage) with the log's
// totals, and hands them to the log print form for preview or print.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <QObject>

#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "Report/RecordTable.h"

class DbHandler;
class TanSharedEx;

class TdmNaploPrint : public QObject {
  Q_OBJECT
public:
  using Naplo = dbs::noxknaplo::NAPLO;
  using Tanusitvany = dbs::noxknaplo::TANUSITVANY;
  using Raktar = dbs::noxkrakt::RAKTAR;
  using KeszletLeiro = dbs::noxkrakt::KESZLET_LEIRO;

  static constexpr const char* kInitCaption = "Napló-nyomtatás inicializáció";
  static constexpr const char* kPrintCaption = "Napló nyomtatás";
  // Written into every column a line could not reach, so no blank line stands on the log.
  static constexpr const char* kDbErrorText = "<< Adatbázis hiba >>";

  // Log-kind flags, shared with the form.
  static constexpr int16_t kSheets = 1;
  static constexpr int16_t kPlaques = 2;
  static constexpr int16_t kReplacement = 4;

  explicit TdmNaploPrint(QObject* owner = nullptr);
  ~TdmNaploPrint() override;

  // Binds the module to the connection (the first call makes its handler and stock look-up),
  // makes both tables and reads the store table; reports its own failures.
  void Init(int32_t connection);
  // Prints the log of that id; false when a read or the report stopped it (reported in a box)
  // or the preview could not be shown. Opens no transaction.
  bool PrintLog(const std::string& logId, bool preview);

  report::RecordTable cdsNaploFej{"cdsNaploFej"};
  report::RecordTable cdsNaploSor{"cdsNaploSor"};

  const std::map<std::string, Raktar>& Stores() const { return stores_; }
  int16_t LogKind() const { return logKind_; }

private:
  int FillHeader(Naplo& log);
  int FillLine(const Tanusitvany& cert, unsigned& reached);
  int FillTotals();
  int LoadStores();
  int FindSheetByNumber(const std::string& number, KeszletLeiro& result);
  void CreateTables();
  void ShowError(const std::string& caption, const std::string& text);

  std::unique_ptr<DbHandler> db_;
  std::unique_ptr<TanSharedEx> stock_;
  std::map<std::string, Raktar> stores_;
  std::string logId_;
  int yellow_ = 0;
  int green_ = 0;
  int sheets_ = 0;
  int16_t logKind_ = 0;
  int32_t firstIssue_ = 0;
  int32_t lastIssue_ = 0;
  bool settled_ = false;
};

// The program-wide module, made at start-up; null while none exists.
extern TdmNaploPrint* dmNaploPrint;
