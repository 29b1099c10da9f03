// The clerks' report's run: clerks, the period, the certificates they issued in it, and the spoiled
// forms of those certificates. Certificates store their issue date as the local yyyymmdd number,
// so the period is taken in local days too. Pending events are processed once per employee, per
// certificate and per movement item of the spoiled store, as the run can be long; a second start
// meanwhile returns at once.
#include "dm_UgyiRont.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "DbIds/FixedIds.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelDateTime.h"
#include "SummaryKit.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "qr_UgyiRont.h"

TdmUgyiRont* dmUgyiRont = nullptr;

namespace {

// The stored yyyymmdd issue date; 0 for none, which lies in no period.
int64_t IssueDay(RdmTable& certificates) {
  const double stored = static_cast<double>(certificates["TAN_KIALLITAS"]);
  return std::isfinite(stored) ? static_cast<int64_t>(stored) : 0;
}

std::string DayText(const QDate& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d.", day.year(), day.month(), day.day());
  return text;
}

}  // namespace

TdmUgyiRont::TdmUgyiRont(QObject* owner) : QObject(owner) {
  setObjectName("dmUgyiRont");
  if (dmUgyiRont == nullptr) dmUgyiRont = this;
  ActionList1 = new vcl::TActionList("ActionList1", this);
  if (dmShared != nullptr) ActionList1->SetImages(dmShared->ilSharedToolbar);
  aStart = new vcl::TAction(ActionList1, "aStart");
  aStart->SetCaption("Lekérdezés");
  aStart->SetImageIndex(9);
  aStart->OnExecute = [this](vcl::TAction*) { aStartExecute(); };
}

TdmUgyiRont::~TdmUgyiRont() {
  if (dmUgyiRont == this) dmUgyiRont = nullptr;
}

int TdmUgyiRont::Init(bool first) {
  if (!first) return 0;
  m_DbMap.SetConnection(dmShared != nullptr ? dmShared->GetConnection() : 0);
  m_DbMap.OpenTablespace("NOXKNAPLO", 22, 0, false);
  m_DbMap.OpenTablespace("NOXKRAKT", 23, 0, false);
  m_DbMap.OpenTablespace("NoxKAlap", 21, 0, false);
  m_NaploDesc = m_DbMap["NoxKNaplo"];
  m_RaktDesc = m_DbMap["NoxKRakt"];
  m_AlapDesc = m_DbMap["NoxKAlap"];
  return 0;
}

TdmUgyiRont::ClerkPeriod TdmUgyiRont::PeriodAt(const qelDate::QelDateTime& now) {
  short year = 0, month = 0, day = 0;
  now.GetDate(year, month, day, true);
  const QDate last(year, month, day);
  // QDate clamps to the month's last day: 31 August less six months is the end of February.
  const QDate first = last.addMonths(-6);
  ClerkPeriod period;
  period.lower = first.year() * 10000 + first.month() * 100 + first.day();
  period.upper = last.year() * 10000 + last.month() * 100 + last.day();
  period.text = DayText(first) + " - " + DayText(last);
  return period;
}

std::string TdmUgyiRont::RateText(double rate) {
  char text[48];
  const auto end = std::to_chars(text, text + sizeof text - 1, rate, std::chars_format::fixed, 2);
  return std::string(text, end.ptr) + "%";
}

void TdmUgyiRont::CountSpoiledForm(summaries::SummaryRow& row) {
  const int64_t count = summaries::IntValue(row.Cell("RONTASOK")) + 1;
  const int64_t issues = summaries::IntValue(row.Cell("KIADASOK"));
  row["RONTASOK"] = summaries::IntText(count);
  if (issues <= 0) {
    // Forms against no issue have no rate; the first three are acceptable all the same.
    row["SZAZALEK"] = kNoRate;
    row["ERTEKELES"] = count <= 3 ? kAdequate : kNoRate;
    return;
  }
  const double rate = static_cast<double>(count) / static_cast<double>(issues) * 100.0;
  // Two decimals, a half to the even neighbour (the default rounding mode).
  const double rounded = std::nearbyint(rate / 0.01) * 0.01;
  row["SZAZALEK"] = RateText(rounded);
  row["ERTEKELES"] = count > 3 && rounded > 1.0 ? kInadequate : kAdequate;
}

void TdmUgyiRont::aStartExecute() {
  summaries::SummaryRun run(m_Running);
  if (!run.Entered()) return;
  run.ShowWait();
  GatherRows();
  // The please-wait window stays behind the modal preview.
  run.MakeReport<TqrUgyiRont>().PreviewRows(m_Rows, PeriodText, true, false, "");
  run.FreeReport();
}

void TdmUgyiRont::GatherRows() {
  const DbDescMap::ReadSnapshot snapshot(m_NaploDesc.GetConnection());
  RdmTable certificates(m_NaploDesc, "TANUSITVANY");
  RdmTable employees(m_AlapDesc, "DOLGOZO");
  RdmTable movementItems(m_RaktDesc, "MOZGAS_TETEL");
  RdmTable movementLinks(m_RaktDesc, "MOZGTET_KESZLEI");
  RdmTable stock(m_RaktDesc, "KESZLET_LEIRO");
  RdmTable stockLinks(m_RaktDesc, "TANUS_KESZLEI");

  m_Header.Load("");
  const std::string siteId = m_Header.GetValue("PAR_ID");
  const std::string siteName = m_Header.GetValue("NEV");
  m_Rows.clear();

  // Clerks: deleted ones too; two with one identifier make one row, the last one read.
  if (employees.Select("")) {
    while (true) {
      vcl::Application::ProcessMessages();
      if (!employees.Fetch()) break;
      if (summaries::FieldText(employees, "DGT_ID") != ids::noxkalap::DOLGOZO_TIPUS::kClerk) continue;
      summaries::SummaryRow& row = m_Rows[summaries::FieldText(employees, "DOL_AZONOSITO")];
      row["DOL_NEV"] = summaries::FieldText(employees, "DOL_NEV");
      row["PAR_NEV"] = siteName;
      row["PAR_ID"] = siteId;
      row["RONTASOK"] = "0";
      row["SZAZALEK"] = "0.00%";
      row["ERTEKELES"] = kAdequate;
    }
  }

  const ClerkPeriod period = PeriodAt(summaries::ServerNow());
  PeriodText = period.text;

  // Issues: a certificate counts for the clerk whose identifier it carries, exactly.
  if (certificates.Select("")) {
    while (true) {
      vcl::Application::ProcessMessages();
      if (!certificates.Fetch()) break;
      if (!period.Holds(IssueDay(certificates))) continue;
      const std::string clerk = summaries::FieldText(certificates, "TAN_UGYINTEZO");
      if (clerk.empty()) continue;
      const auto found = m_Rows.find(clerk);
      if (found == m_Rows.end()) continue;
      found->second["KIADASOK"] = summaries::IntText(summaries::IntValue(found->second.Cell("KIADASOK")) + 1);
    }
  }

  // Spoiled forms: every stock item of a spoiled movement item of a proof-sheet article counts
  // once, against the clerk of its certificate, when that certificate was issued in the period.
  movementItems["RAK_ID"] = ids::noxkrakt::RAKTAR::kSpoiled;
  if (movementItems.Select("RAK_ID")) {
    while (true) {
      vcl::Application::ProcessMessages();
      if (!movementItems.Fetch()) break;
      const std::string article = summaries::FieldText(movementItems, "CIK_ID");
      if (article != ids::noxkrakt::CIKK::kPetrolSheet && article != ids::noxkrakt::CIKK::kDieselSheet) continue;
      std::vector<std::string> pieces;
      movementLinks["MZT_ID"] = summaries::FieldText(movementItems, "MZT_ID");
      if (movementLinks.Select("MZT_ID"))
        while (movementLinks.Fetch()) pieces.push_back(summaries::FieldText(movementLinks, "KEL_ID"));
      for (const std::string& piece : pieces) {
        stock["KEL_ID"] = piece;
        if (!stock.Find("KEL_ID")) continue;
        stockLinks["KEL_ID"] = summaries::FieldText(stock, "KEL_ID");
        if (!stockLinks.Find("KEL_ID")) continue;
        certificates["TAN_ID"] = summaries::FieldText(stockLinks, "TAN_ID");
        if (!certificates.Find("TAN_ID")) continue;
        if (!period.Holds(IssueDay(certificates))) continue;
        const auto found = m_Rows.find(summaries::FieldText(certificates, "TAN_UGYINTEZO"));
        if (found == m_Rows.end()) continue;
        CountSpoiledForm(found->second);
      }
    }
  }
}
