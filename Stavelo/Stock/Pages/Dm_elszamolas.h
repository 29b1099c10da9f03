// The settlement module: settles the chosen logs (state, event, unused sheets into store 8, the
// EDI settlement message) in one transaction "Naplo elszamolas" and prints them after the
// commit; the final settlement moves every whole plaque left in store 4 into store 8.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "DbSchema/NOXKNAPLO.h"
#include "Raktardatamodule.h"
#include "StockServices.h"

class TdmShared;
class TfraElszamolas;

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

class TdmElszamolas : public QObject {
  Q_OBJECT
public:
  using Naplo_Esemeny = dbs::noxknaplo::NAPLO_ESEMENY;

  static constexpr int kSettleRight = 62;
  static constexpr int kFinalRight = 84;

  TdmElszamolas(TdmShared* shared, TdmRaktar* raktar, QObject* owner = nullptr);
  ~TdmElszamolas() override;

  // Whether the logged-in user holds a right; empty: the shared module's rights.
  using RightCheck = std::function<bool(long right)>;
  void SetRightCheck(RightCheck check) { hasRight_ = std::move(check); }
  // The question before a settlement: true for "&Igen". Empty: the shared information window.
  using Confirm = std::function<bool(const std::string& text)>;
  void SetConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
  void SetServices(const StockServices& services) { services_ = services; }
  const StockServices& Services() const { return services_; }
  // The frame is only declared here; its watch is set where the frame is known whole.
  void SetFrame(TfraElszamolas* frame);

  void Init();
  // True when every look-up found no unused sheet; the code of the last look-up.
  int CheckLogSheetsUsed(const std::string& logNumber, bool& used);
  bool SettleLogs(std::vector<std::string> logNumbers);
  int AddLogEvent(const std::string& eventType, const std::string& logId);

  void aSelectAllExecute();
  void aDeselectAllExecute();
  void aElszamolasExecute();
  void aVegelszExecute();
  void aVegelszUpdate(vcl::TAction* action);
  void aCancelExecute() {}

  vcl::TActionList* ElszamolasActionList;
  vcl::TAction* aSelectAll;
  vcl::TAction* aDeselectAll;
  vcl::TAction* aElszamolas;
  vcl::TAction* aVegelsz;
  vcl::TAction* aCancel;

  // The store of the first descriptor of quantity exactly 1 among a certificate's links; empty
  // when none was found. The code of the last look-up.
  int FirstSheetStore(const std::string& certificateId, std::string& store);

private:
  // The stock module given, else the program's (made after this module at start-up).
  TdmRaktar* Raktar() const { return raktar_ != nullptr ? raktar_ : dmRaktar; }
  TfraElszamolas* Frame() const;
  bool HasRight(long right) const;

  TdmShared* shared_;
  TdmRaktar* raktar_;
  StockServices services_;
  RightCheck hasRight_;
  Confirm confirm_;
  QPointer<TfraElszamolas> frame_;
};

// The program-wide instance.
extern TdmElszamolas* dmElszamolas;
