// The print centre's data module: its actions and typing-delay timers, the vehicle search through
// the certificate context, the log, proof-sheet and voucher searches with the lists they fill, and
// the reprints of the row a list shows. Each list has rows of its own, so a selection always names
// the row it shows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QObject>
#include <QTimer>

#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "PrintCentreServices.h"
#include "VehiclePanel.h"

class DbHandler;
class QLabel;
class QelCustomMaskEdit;
class TTanusitvanyBase;
class TdmRaktar;
class TdmShared;

namespace vcl {
class TAction;
class TActionList;
class TListView;
}  // namespace vcl

// The frame's controls the module fills and reads; any may be null.
struct PrintMainControls : VehicleIdentity {
  vcl::TListView* lvTanusitvanyok = nullptr;
  vcl::TListView* lvNaplok = nullptr;
  vcl::TListView* lvIglapok = nullptr;
  vcl::TListView* lvBizNaplo = nullptr;
  vcl::TListView* lvBizSzam = nullptr;
  QelCustomMaskEdit* meNaploszam = nullptr;
  QelCustomMaskEdit* meIglapszam = nullptr;
  QelCustomMaskEdit* meBizNaploszam = nullptr;
  QelCustomMaskEdit* meBizszam = nullptr;
};

class TdmPrintMain : public QObject {
  Q_OBJECT
public:
  using Tanusitvany = dbs::noxknaplo::TANUSITVANY;
  using Naplo = dbs::noxknaplo::NAPLO;
  using Minosites = dbs::noxknaplo::MINOSITES;
  using PlakettSzin = dbs::noxknaplo::PLAKETT_SZIN;
  using PotlasTanus = dbs::noxknaplo::POTLAS_TANUS;
  using SzamlaFej = dbs::noxknaplo::SZAMLA_FEJ;
  using SzamlaTetel = dbs::noxknaplo::SZAMLA_TETEL;
  using KeszleiSzamlatet = dbs::noxknaplo::KESZLEI_SZAMLATET;
  using SzamlafTan = dbs::noxknaplo::SZAMLAF_TAN;
  using TanusKeszlei = dbs::noxkrakt::TANUS_KESZLEI;
  using KeszletLeiro = dbs::noxkrakt::KESZLET_LEIRO;
  using Raktar = dbs::noxkrakt::RAKTAR;

  // A voucher of the voucher list: what its row shows of the header, and its sheet's number
  // (empty when it has none).
  struct VoucherRow {
    VoucherRow() = default;
    explicit VoucherRow(const SzamlaFej& header);
    char SZF_ID[sizeof SzamlaFej::SZF_ID];
    decltype(SzamlaFej::SZF_KELT) SZF_KELT;
    char SZF_ID_STORIG[sizeof SzamlaFej::SZF_ID_STORIG];
    std::string sheet;
  };

  // The kinds of a certificate in the vehicle's list.
  enum class Kind { Normal, SheetReplacement, PlaqueReplacement, MeasurementOnly, Failed };

  // Which log list the log search fills: page 1's, page 2's, or none (page 0).
  enum class LogList { None, Naplok, BizNaplo };

  static constexpr const char* kNone = "Nincs";
  static constexpr const char* kVoucherDbError = "<<Adatbázis hiba!>>";
  static constexpr size_t kVoucherNumberLength = 20;

  explicit TdmPrintMain(TdmShared* shared, QObject* owner = nullptr);
  ~TdmPrintMain() override;

  void SetControls(const PrintMainControls& controls) { c_ = controls; }
  const PrintMainControls& Controls() const { return c_; }
  void SetCurrentLogList(LogList list) { currentLog_ = list; }
  LogList CurrentLogList() const { return currentLog_; }

  // Every opening of the page: the rights of the actions, then the lists, the vehicle and the
  // page-1 fields emptied.
  void Init();
  void ClearAll();
  void ShowVehicle();

  // Handlers of the actions and timers.
  void aRendszamKeresExecute();
  void aAlvazKeresExecute();
  void aMegsemExecute() {}
  void aPrint1Execute();
  void aPrint2Execute();
  void aPrint3Execute();
  void aPrintBizExecute();
  void aPrintBizUpdate();
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();

  // Searches and lists; each gives a database result code.
  int ListCertificatesByPlate(const std::string& plate);
  int ListCertificatesByVin(const std::string& vin);
  int CertificateKind(const Tanusitvany& certificate, Kind& kind);
  static const char* KindText(Kind kind, const Tanusitvany& certificate);
  int SearchLogs(const std::string& text);
  int ListSheets(const std::string& text, bool byLog);
  int ListVouchersOfLog(const std::string& logId);
  int ListVouchersByNumber(const std::string& text);
  int FindVoucherSheet(const std::string& voucherId, KeszletLeiro& item);
  int ShowVouchers();

  // The row of a log list at that index; null when there is none.
  const Naplo* LogRow(LogList list, int index) const;

  vcl::TActionList* aActions;
  vcl::TAction* aRendszamKeres;
  vcl::TAction* aAlvazKeres;
  vcl::TAction* aPrint1;
  vcl::TAction* aPrint2;
  vcl::TAction* aPrint3;
  vcl::TAction* aMegsem;
  vcl::TAction* aPrintBiz;
  QTimer Timer1;
  QTimer Timer2;
  QTimer Timer3;

  TTanusitvanyBase* Context() const { return context_; }
  bool Clearing() const { return clearing_; }
  bool Printing() const { return printing_; }

  // The rows behind each list, row i shown in row i of its list.
  const std::vector<Tanusitvany>& VehicleRows() const { return vehicleRows_; }
  const std::vector<Naplo>& LogRows(LogList list) const;
  const std::vector<Tanusitvany>& SheetRows() const { return sheetRows_; }
  const std::map<std::string, VoucherRow>& Vouchers() const { return vouchers_; }

  // The printouts the shell binds; an empty one hides or disables what would reach it.
  void SetServices(PrintCentreServices services);
  bool HasReceiptPrint() const { return static_cast<bool>(services_.ReprintReceipt); }

private:
  DbHandler* Db() const;
  TdmRaktar* Stock();
  bool HasRight(long right) const;
  // Runs a handler: reports what it lets out under the caption.
  template <typename F>
  void Guarded(const char* caption, const char* handler, int line, F&& run);
  // Runs a reprint under the reprint guard.
  template <typename F>
  void Reprint(const char* handler, int line, F&& run);

  void ClearList(vcl::TListView* list);
  static int Selected(const vcl::TListView* list);
  vcl::TListView* LogListWidget(LogList list) const;
  QelCustomMaskEdit* LogField(LogList list) const;
  std::vector<Naplo>& LogRowsOf(LogList list);
  // Whether a certificate passes the vehicle list's sheet filter.
  bool PassesSheetFilter(const Tanusitvany& certificate);
  // The row of a certificate of the vehicle's list, kept behind the list; its cells.
  std::vector<std::string> AddVehicleRow(const Tanusitvany& certificate);
  // Prints a certificate through its printout; false when the printout is not there.
  void PrintByKind(const Tanusitvany& certificate);
  int ReadCertificate(Tanusitvany& certificate);
  // Whether the row would need the first-registration printout, which is missing.
  bool NeedsMissingFirstRegistration(const Tanusitvany* certificate) const;
  const Tanusitvany* SelectedRow(const std::vector<Tanusitvany>& rows, vcl::TListView* list) const;
  // A voucher header with its sheet into the map: 0, or the code that ends the listing.
  int AddVoucher(const SzamlaFej& header);
  void DropVouchers();

  TdmShared* shared_;
  PrintCentreServices services_;
  TTanusitvanyBase* context_;
  TdmRaktar* stock_ = nullptr;
  PrintMainControls c_;
  LogList currentLog_ = LogList::None;

  std::vector<Tanusitvany> vehicleRows_;
  std::vector<Naplo> logRowsNaplok_;
  std::vector<Naplo> logRowsBiz_;
  std::vector<Tanusitvany> sheetRows_;
  std::vector<Tanusitvany> voucherCertificates_;
  std::map<std::string, VoucherRow> vouchers_;

  bool clearing_ = false;
  bool printing_ = false;
  bool print1Right_ = false;
  bool print3Right_ = false;
  bool updateReported_ = false;
};

// The program-wide module, made by the program entry; null while none exists.
extern TdmPrintMain* dmPrintMain;
