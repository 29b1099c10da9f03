// The marking module: puts a proof sheet or a number of plaques into a new state for good (a
// give-out into the state's store inside the transaction "MarkIglap"), keeps the marking log,
// finds and re-records the invoice of a marked sheet's certificate and prints its receipts after
// the commit. It also answers the proof-sheet pick list. Runs without a window.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "DbSchema/NOXKNAPLO.h"
#include "IglapLookup.h"
#include "Raktardatamodule.h"
#include "StockServices.h"

class TdmShared;
class TfraIglap;
class TTanusitvanyBase;

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

class TdmIglap : public QObject, public IglapLookup {
  Q_OBJECT
public:
  using Marklog = dbs::noxknaplo::MARKLOG;

  static constexpr const char* kQuestion = "EZ A MŰVELET NEM VISSZAVONHATÓ!\r\nBIZTOS, HOGY FOLYTATJA?";
  static constexpr const char* kSheetCaption = "Igazolólap jelölés";
  static constexpr const char* kPlaqueCaption = "Plakett kiadás";
  static constexpr const char* kPageTitle = "Igazolólap és plakett jelölése";

  // `raktar` gives out and looks up; `services` are the other subsystems' (may be empty).
  TdmIglap(TdmShared* shared, TdmRaktar* raktar, QObject* owner = nullptr);
  ~TdmIglap() override;

  // The picker of the clerk for spoiling: true and the employee id on OK. Empty: the employee
  // search of the program.
  using ClerkPicker = std::function<bool(std::string& employeeId)>;
  void SetClerkPicker(ClerkPicker picker) { pickClerk_ = std::move(picker); }
  void SetServices(const StockServices& services) { services_ = services; }
  const StockServices& Services() const { return services_; }
  void SetFrame(TfraIglap* frame);

  // First: the code lists and the combo boxes; every time: both groups reset.
  int Init(bool first);
  int FillSheetList(std::vector<StoreItem>& found, const StoreItem& filter) override;
  std::string TypeName(const std::string& typeId) const override;
  std::string StateName(const std::string& stateId) const override;
  // 0; 10002 when declined or after an exception; otherwise the failing database code.
  int MarkSheet(const DictItem& newState, const StoreItem& sheet);
  int MarkPlaques(const std::string& currentStore, const std::string& newStore, const std::string& article, int count);

  // Appends one MARKLOG row; a failing write is raised as its code (int).
  int WriteMarkLog(const std::string& article, const std::string& oldStore, const std::string& newStore,
                   int32_t quantity, std::string number);
  // 0, 10002 (no certificate, or a missing invoice head), or a database code; its boxes wait for
  // the end of the caller's transaction.
  int Szf_IdFromTan_Id(const std::string& certificateId, std::string& invoiceId, bool& live);
  // 0 when printed (or no receipt print is built); else the print's code after its window.
  int PrintReceipt(const std::string& invoiceId);

  void aUgyintezoSearchExecute();
  void aCancelExecute() {}

  vcl::TActionList* alIglap;
  vcl::TAction* aCancel;
  vcl::TAction* aUgyintezoSearch;

  TTanusitvanyBase* Context;
  std::vector<StoreItem> SheetCache;
  std::map<std::string, DictItem> Stores;
  std::map<std::string, DictItem> SheetTypes;
  std::vector<DictItem> PlaqueStates;
  std::vector<DictItem> NewStates;
  std::vector<DictItem> PlaqueTypes;

private:
  // The stock module given, else the program's (made after this module at start-up).
  TdmRaktar* Raktar() const { return raktar_ != nullptr ? raktar_ : dmRaktar; }
  TfraIglap* Frame() const;
  int RunMarking(const char* caption, const std::function<void()>& body);

  TdmShared* shared_;
  TdmRaktar* raktar_;
  StockServices services_;
  ClerkPicker pickClerk_;
  QPointer<TfraIglap> frame_;
};

// The program-wide instance.
extern TdmIglap* dmIglap;
