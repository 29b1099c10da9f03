// The receipt summary's engine: the logs of one state (or one log) loaded with their
// certificates, receipts, receipt items and stock items into one view, walked into a head of
// items and kind totals, previewed through the receipt summary report. It writes nothing.
#pragma once

#include <set>
#include <string>

#include "BizOssz.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmView.h"
#include "QelUtils/QelDateTime.h"

class DbDescMap;

// The print order: the two characters at positions 14 and 15 read as a number, then the first 13
// characters byte by byte.
bool BizOsszItemLess(const BizOsszItem& a, const BizOsszItem& b);

class RdmBizOssz {
public:
  // Raises 2000 / 2002 when the map lacks a database or a table of the view.
  explicit RdmBizOssz(DbDescMap* map);
  ~RdmBizOssz();
  RdmBizOssz(const RdmBizOssz&) = delete;
  RdmBizOssz& operator=(const RdmBizOssz&) = delete;

  // The two queries below, previewing the summary; true when it was shown.
  bool StartType(const qelDate::QelDate& from, const qelDate::QelDate& to, unsigned char logState);
  bool StartNap(const std::string& napId);

  // The receipts of the logs in a state (0 open, 1 closed, 2 any; other values open) issued on
  // the days from..to, or every receipt of one log, gathered into `head`; false when nothing
  // qualified.
  bool LoadType(const qelDate::QelDate& from, const qelDate::QelDate& to, unsigned char logState, BizOsszHead& head);
  bool LoadNap(const std::string& napId, BizOsszHead& head);

  // The period query bounds the receipts as they load (on by default): a receipt issued outside
  // the period, and its items and pieces, never reach the cache. Off, every receipt of the logs
  // loads first and the walk's date test alone decides; the heads are the same either way.
  void SetPeriodRange(bool on) { periodRange_ = on; }

  void FillPartner(BizOsszHead& head);
  std::string GetParAzon();
  // The item of the receipt the view stands on.
  BizOsszItem FillItem();
  TanTip GetTanTip();
  static std::string GetTanTipText(TanTip tip);

private:
  void InitView(DbDescMap* map);
  // The walk over the loaded rows into a sorted head; an empty bound sets no limit.
  bool Gather(const qelDate::QelDate& from, const qelDate::QelDate& to, BizOsszHead& head);
  // The period's query: the logs of the state holding a receipt issued within lower..upper (the
  // stored numbers), each loaded and walked in the state's select order.
  bool LoadPeriod(const qelDate::QelDate& from, const qelDate::QelDate& to, unsigned char logState, double lower,
                  double upper, BizOsszHead& head);
  void BeginHead(const qelDate::QelDate& from, const qelDate::QelDate& to, BizOsszHead& head);
  // Adds the loaded logs' receipts not met before to the head.
  void Walk(const qelDate::QelDate& from, const qelDate::QelDate& to, std::set<std::string>& met, BizOsszHead& head);
  bool FinishHead(BizOsszHead& head);
  // Previews a gathered head; the report is freed however the preview ends.
  static bool MakeReport(const BizOsszHead& head);

  // Destroyed in reverse: the identifier, the log and master-data copies, then the view.
  DbDescMap* map_ = nullptr;
  RdmView view_;
  DbDescription alap_;
  DbDescription naplo_;
  bool periodRange_ = true;

public:
  // The partner identifier of the last FillPartner.
  std::string ParAzon;
};
