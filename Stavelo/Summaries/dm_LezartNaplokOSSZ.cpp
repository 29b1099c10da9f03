// The closed-logs summary's run and collectors. Settlement events hold the server's UTC epoch
// seconds; the local period is converted to the same stored form before they are compared.
#include "dm_LezartNaplokOSSZ.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "DbIds/FixedIds.h"
#include "QelCliStl/RdmTable.h"
#include "SummaryFrame.h"
#include "SummaryKit.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/DateEdit.h"
#include "qr_LezartNaplokOSSZ.h"
#include "QelCliStl/DbDescMap.h"

TdmLezartNaplokOSSZ* dmLezartNaplokOSSZ = nullptr;

TdmLezartNaplokOSSZ::TdmLezartNaplokOSSZ(QObject* owner) : PeriodSummaryModule(owner, "dmLezartNaplokOSSZ") {
  if (dmLezartNaplokOSSZ == nullptr) dmLezartNaplokOSSZ = this;
  // This page searches no partner.
  delete MakeActions([this] { aStartExecute(); }, "");
}

TdmLezartNaplokOSSZ::~TdmLezartNaplokOSSZ() {
  if (dmLezartNaplokOSSZ == this) dmLezartNaplokOSSZ = nullptr;
}

void TdmLezartNaplokOSSZ::aStartExecute() {
  RunPeriod<TqrLezartNaplokOSSZ, TdmLezartNaplokOSSZ>(kTitle, &TdmLezartNaplokOSSZ::CollectUsedItems,
                                                      &TdmLezartNaplokOSSZ::CollectFaultyStock);
}

std::map<std::string, std::string> TdmLezartNaplokOSSZ::SettledLogs(RdmTable& events, const summaries::Period& period,
                                                                    size_t& pumped) {
  // A log settled twice in the period is walked once; its time is that of the event read last.
  std::map<std::string, std::string> logs;
  // The events are read by their time's key, a day wider on each side than the period, so the
  // read grows with the period and not with the station's history; the exact test follows. A
  // station file made before the time had its key is read whole.
  const bool keyed = NaploDesc.GetFldEntry("NAPLO_ESEMENY", "NAE_IDOPONT").keyKind != 'n';
  constexpr double kDay = 24 * 60 * 60;
  const bool any = keyed ? events.SelectRange("NAE_IDOPONT", static_cast<double>(period.start.ToUnixTime(false)) - kDay,
                                              static_cast<double>(period.end.ToUnixTime(false)) + kDay)
                         : events.Select("");
  if (!any) return logs;
  while (events.Fetch()) {
    summaries::PumpEvents(pumped);
    if (summaries::FieldText(events, "NES_ID") != ids::noxknaplo::NAPLO_ESEMENY::kSettlement) continue;
    // Four unsigned bytes: every stored value is a time up to 2106.
    const auto seconds = static_cast<unsigned int>(events["NAE_IDOPONT"]);
    qelDate::QelDateTime at;
    at.FromUnixTime(static_cast<time_t>(seconds), false, true);
    if (!period.Holds(at.ToNumber(false))) continue;
    logs[summaries::FieldText(events, "NAP_ID")] = at.DateToString(true) + " " + at.TimeToString(true);
  }
  return logs;
}

std::vector<std::string> TdmLezartNaplokOSSZ::ReplacementMarks(
    RdmTable& marks, const std::map<std::string, std::vector<std::string>>& logCertificates, size_t& pumped) {
  // The period's certificates lie in a narrow band of ids, so only the marks of that band are read
  // (a key range; the ids are ASCII, whose key order is their byte order). Other ids, or a
  // station file without the key, read every mark as before.
  std::string lowest, highest;
  bool banded = NaploDesc.GetFldEntry("POTLAS_TANUS", "TAN_ID").keyKind != 'n';
  for (const auto& [log, certificates] : logCertificates)
    for (const std::string& certificate : certificates) {
      banded = banded && std::all_of(certificate.begin(), certificate.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      if (lowest.empty() || certificate < lowest) lowest = certificate;
      if (certificate > highest) highest = certificate;
    }
  std::vector<std::string> found;
  if (banded && highest.empty()) return found;
  bool any = false;
  if (banded) {
    marks.SelectOr_Begin();
    marks["TAN_ID"] = lowest;
    marks.AppendBuffer();
    marks["TAN_ID"] = highest;
    marks.AppendBuffer();
    any = marks.SelectBetween("TAN_ID");
  } else {
    any = marks.Select("");
  }
  if (!any) return found;
  while (marks.Fetch()) {
    summaries::PumpEvents(pumped);
    found.push_back(summaries::FieldText(marks, "TAN_ID"));
  }
  return found;
}

int TdmLezartNaplokOSSZ::CollectUsedItems(const QDate& first, const QDate& last, summaries::SummaryRowMap& rows,
                                          int64_t& total) {
  RdmTable replacementRows(NaploDesc, "POTLAS_TANUS");
  RdmTable events(NaploDesc, "NAPLO_ESEMENY");
  RdmTable logs(NaploDesc, "NAPLO");
  RdmTable certificates(NaploDesc, "TANUSITVANY");
  RdmTable receiptLinks(NaploDesc, "SZAMLAF_TAN");
  RdmTable heads(NaploDesc, "SZAMLA_FEJ");
  RdmTable items(NaploDesc, "SZAMLA_TETEL");
  RdmTable pieces(NaploDesc, "KESZLEI_SZAMLATET");
  RdmTable stock(RaktDesc, "KESZLET_LEIRO");
  RdmTable articles(RaktDesc, "CIKK");
  return WalkPeriod(NaploDesc, first, last, true, [&](const summaries::Period& period) {
    size_t pumped = 0;
    const std::map<std::string, std::string> settledLogs = SettledLogs(events, period, pumped);
    std::map<std::string, std::vector<std::string>> logCertificates;
    for (const auto& [log, settled] : settledLogs)
      logCertificates[log] = summaries::KeyColumn(certificates, "NAP_ID", log, "TAN_ID");
    std::set<std::string> replacements;
    for (const std::string& certificate : ReplacementMarks(replacementRows, logCertificates, pumped))
      replacements.insert(certificate);
    for (const auto& [log, settled] : settledLogs) {
      for (const std::string& number : summaries::KeyColumn(logs, "NAP_ID", log, "NAP_SZAM")) {
        for (const std::string& certificate : logCertificates[log]) {
          const char* ending = summaries::UseEnding(replacements.count(certificate) != 0);
          for (const std::string& receipt : summaries::KeyColumn(receiptLinks, "TAN_ID", certificate, "SZF_ID")) {
            heads["SZF_ID"] = receipt;
            if (!heads.Find("SZF_ID") || !summaries::CountedReceipt(summaries::FieldText(heads, "SZA_ID"))) continue;
            for (const std::string& item : summaries::KeyColumn(items, "SZF_ID", receipt, "SZE_ID"))
              for (const summaries::SoldPiece& piece : summaries::SoldPieces(pieces, stock, articles, item, nullptr))
                AddUsedItemRow(piece.article + ending, piece.price, rows, total, number, settled);
          }
        }
      }
    }
  });
}

void TdmLezartNaplokOSSZ::AddUsedItemRow(const std::string& item, const std::string& price,
                                         summaries::SummaryRowMap& rows, int64_t& total, const std::string& logNumber,
                                         const std::string& settled) {
  // Each section's keys start with its own text, so a log number never meets an item key.
  const std::string logGroup = TqrLezartNaplokOSSZ::kSettledLogs;
  summaries::SummaryRow& log = rows[summaries::SectionKey(logGroup, logNumber)];
  log["Naplószám"] = logNumber;
  log["Elszámolva"] = settled;
  log["GROUP"] = logGroup;

  summaries::AddUsedPiece(rows, TqrLezartNaplokOSSZ::kUsedItems, item, price, total);
}

int TdmLezartNaplokOSSZ::CollectFaultyStock(const QDate& first, const QDate& last, summaries::SummaryRowMap& rows) {
  RdmTable logs(NaploDesc, "NAPLO");
  RdmTable events(NaploDesc, "NAPLO_ESEMENY");
  RdmTable certificates(NaploDesc, "TANUSITVANY");
  RdmTable stockItems(RaktDesc, "TANUS_KESZLEI");
  RdmTable movementLinks(RaktDesc, "MOZGTET_KESZLEI");
  RdmTable movementItems(RaktDesc, "MOZGAS_TETEL");
  RdmTable articles(RaktDesc, "CIKK");
  RdmTable stores(RaktDesc, "RAKTAR");
  RdmTable movements(RaktDesc, "MOZGAS");
  RdmTable types(RaktDesc, "MOZG_TIP");
  return WalkPeriod(NaploDesc, first, last, false, [&](const summaries::Period& period) {
    size_t pumped = 0;
    // A movement item reached through several stock items or logs counts once.
    std::set<std::string> reached;
    for (const auto& [log, settled] : SettledLogs(events, period, pumped)) {
      logs["NAP_ID"] = log;
      if (!logs.Find("NAP_ID")) continue;
      for (const std::string& certificate : summaries::KeyColumn(certificates, "NAP_ID", log, "TAN_ID"))
        for (const std::string& piece : summaries::KeyColumn(stockItems, "TAN_ID", certificate, "KEL_ID"))
          for (const std::string& item : summaries::KeyColumn(movementLinks, "KEL_ID", piece, "MZT_ID"))
            reached.insert(item);
    }
    for (const std::string& item : reached) {
      movementItems["MZT_ID"] = item;
      summaries::FaultyItem faulty;
      if (!movementItems.Find("MZT_ID") || !summaries::ReadFaultyItem(movementItems, articles, stores, faulty))
        continue;
      movements["MOZ_ID"] = summaries::FieldText(movementItems, "MOZ_ID");
      // A movement without its row has no type: it counts outgoing, as a type without its row.
      const std::string type = movements.Find("MOZ_ID") ? summaries::FieldText(movements, "MTI_ID") : std::string();
      AddFaultyStockRow(faulty.name, faulty.store, summaries::MovementSign(types, type) * faulty.quantity, rows);
    }
  });
}

void TdmLezartNaplokOSSZ::AddFaultyStockRow(const std::string& name, const std::string& store, int64_t quantity,
                                            summaries::SummaryRowMap& rows) {
  summaries::AddStockQuantity(rows, TqrLezartNaplokOSSZ::kFaultyStock, name, store, quantity);
}
