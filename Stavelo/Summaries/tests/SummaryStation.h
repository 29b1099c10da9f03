// The summaries' tests' station: the billing tests' station (its seeds, login, the shared data
// module, the injected server clock) with the summaries' own seed rows, Budapest time, an injected
// workstation date, both summaries' modules and frames, and every preview and information window
// caught. Seed texts are built row by row.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BillStation.h"
#include "DbIds/FixedIds.h"
#include "Dm_idoszakospo.h"
#include "Fra_idoszakospo.h"
#include "PreviewCatcher.h"
#include "dm_BizOssz.h"
#include "dm_LezartNaplokOSSZ.h"
#include "dm_NapiPO.h"
#include "fra_BizOssz.h"
#include "fra_LezartNaplokOSSZ.h"
#include "fra_NapiPO.h"

namespace summarytest {

inline std::string Id(int n) { return ids::Code(n); }

// Seconds since 1970 of a UTC time.
uint32_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Seconds since 1970 of a Budapest local time.
uint32_t Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The stored UTC number yyyymmddhhmmss of a Budapest local time.
std::string LocalStamp(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// A seed row's text in quotes.
inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Rows of the log and stock databases, one table line each.
struct Seed {
  std::string naplo = "database NOXKNAPLO\n";
  std::string rakt = "database NOXKRAKT\n";
  Seed& Head(const std::string& id, const std::string& number, int state, const std::string& stamp,
             const std::string& cancels = "");
  Seed& Item(const std::string& id, const std::string& head, int quantity);
  Seed& Link(const std::string& stock, const std::string& item, const std::string& price);
  Seed& Stock(const std::string& id, int article, int store, const std::string& number = "0");
  Seed& Certificate(const std::string& head, const std::string& certificate);
  Seed& Replacement(const std::string& id, const std::string& certificate);
  Seed& Move(const std::string& id, const std::string& type, int day);
  Seed& MoveItem(const std::string& id, const std::string& movement, const std::string& article,
                 const std::string& store, int quantity);
  // The closed logs' rows: a log, its event, a certificate of it, a stock item of a certificate
  // and the link of a stock item to a movement item.
  Seed& Log(const std::string& id, const std::string& number);
  Seed& Event(const std::string& id, const std::string& type, const std::string& log, uint32_t seconds);
  Seed& LogCertificate(const std::string& certificate, const std::string& log);
  Seed& CertificateStock(const std::string& stock, const std::string& certificate);
  Seed& MoveLink(const std::string& id, const std::string& movementItem, const std::string& stock);
  std::vector<std::string> Texts() const { return {naplo, rakt}; }
};

class SummaryStation : public billtest::BillStation {
protected:
  void SetUp() override;
  void TearDown() override;
  // The station with the summaries' code rows and the given seeds; modules and frames made and
  // initialised as at start-up.
  void Start(const Seed& seed = {});
  // The demo station of the first start, from the same seed files.
  void StartDemo();
  // The nth record read of the connection fails with the code (0 switches it off).
  void FailNthRead(int nth, int code);
  bool WaitWindowShown() const;
  void MakeModules();
  // The summary `caption` found nothing: no report, the one "no data" window, OK only.
  void ExpectNoDataWindow(const std::string& caption);
  // Runs `run` with the nth read failing, n = 1, 2, ... until a run shows its report and no box,
  // at most `limit` runs; every box a run shows is the action's error box and `after` checks each
  // run's end. Answers how many runs showed a box and no report.
  int FailEachReadUntilAReport(int limit, const std::function<void()>& run, const std::function<void()>& after);

  std::unique_ptr<TdmIdoszakosPO> period;
  std::unique_ptr<TfraIdoszakosPO> periodFrame;
  std::unique_ptr<TdmNapiPO> day;
  std::unique_ptr<TfraNapiPO> dayFrame;
  std::unique_ptr<TdmLezartNaplokOSSZ> closed;
  std::unique_ptr<TfraLezartNaplokOSSZ> closedFrame;
  std::unique_ptr<TdmBizOssz> receipts;
  std::unique_ptr<TfraBizOssz> receiptsFrame;
  std::unique_ptr<qeltest::PreviewCatcher> catcher;
};

// Every text of a document, page after page.
std::string AllText(const report::Document& doc);
// The values of the document's texts: the lines a value wrapped into inside its place joined
// again, in the order they print; of one element only when `element` is given.
std::vector<std::string> Values(const report::Document& doc, const std::string& element = {});
// How often a value equals `text` in the document.
int Count(const report::Document& doc, const std::string& text);
// The document saved as the PDF `name` in the tests' output folder and read back by pdftotext
// (UTF-8, laid out); empty when it could not be saved.
std::string PdfText(const report::Document& doc, const std::string& name);
// A system text as pdftotext writes it.
std::string Utf8(const std::string& text);

// What pdftotext reads from a PDF, as a clerk's reader sees it (UTF-8).
std::string PdfText(const std::string& pdf);
// Runs `run` with the nth read failing (`failNth`(n); 0 switches it off), n = 1, 2, ... until five
// runs in a row end clean (no box, one preview): the failure then fell past the run's last read.
// `after` checks each run's end; a run without a preview must have shown a box. Answers how many
// runs showed no preview.
int RunWithEachReadFailing(qeltest::PreviewCatcher& catcher, const std::function<void(int nth)>& failNth,
                           const std::function<void()>& run, const std::function<void()>& after);

}  // namespace summarytest
