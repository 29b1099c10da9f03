// The period summary's run and collectors. Invoice dates are stored as UTC numbers and movement
// dates as local days, so the local period is converted before either is compared.
#include "Dm_idoszakospo.h"

#include <set>
#include <utility>
#include <vector>

#include "DbIds/FixedIds.h"
#include "QelCliStl/RdmTable.h"
#include "SummaryFrame.h"
#include "SummaryKit.h"
#include "TdmShared.h"
#include "Vcl/DateEdit.h"
#include "qr_IdoszakosPO.h"
#include "QelCliStl/DbDescMap.h"

TdmIdoszakosPO* dmIdoszakosPO = nullptr;

TdmIdoszakosPO::TdmIdoszakosPO(QObject* owner) : PeriodSummaryModule(owner, "dmIdoszakosPO") {
  if (dmIdoszakosPO == nullptr) dmIdoszakosPO = this;
  aSearchPartner = MakeActions([this] { aStartExecute(); }, "Partner keresése");
}

TdmIdoszakosPO::~TdmIdoszakosPO() {
  if (dmIdoszakosPO == this) dmIdoszakosPO = nullptr;
}

void TdmIdoszakosPO::aStartExecute() {
  RunPeriod<TqrIdoszakosPO, TdmIdoszakosPO>(kTitle, &TdmIdoszakosPO::CollectInvoiceItems,
                                            &TdmIdoszakosPO::CollectDefectiveStock);
}

int TdmIdoszakosPO::CollectInvoiceItems(const QDate& first, const QDate& last, summaries::SummaryRowMap& rows,
                                        int64_t& total) {
  RdmTable heads(NaploDesc, "SZAMLA_FEJ");
  RdmTable items(NaploDesc, "SZAMLA_TETEL");
  RdmTable certificates(NaploDesc, "SZAMLAF_TAN");
  RdmTable replacements(NaploDesc, "POTLAS_TANUS");
  RdmTable links(NaploDesc, "KESZLEI_SZAMLATET");
  RdmTable stock(RaktDesc, "KESZLET_LEIRO");
  RdmTable articles(RaktDesc, "CIKK");
  return WalkPeriod(NaploDesc, first, last, true, [&](const summaries::Period& period) {
    // The issue-date key range of the period; the walk stops at its end bound.
    std::set<std::string> taken;
    size_t pumped = 0;
    if (heads.SelectRange("SZF_KELT", period.from, period.to)) {
      while (heads.Fetch()) {
        summaries::PumpEvents(pumped);
        const double issued = static_cast<double>(heads["SZF_KELT"]);
        if (issued >= period.to) break;
        if (issued < period.from) continue;
        if (!summaries::CountedReceipt(summaries::FieldText(heads, "SZA_ID"))) continue;
        taken.insert(summaries::FieldText(heads, "SZF_ID"));
      }
    }
    for (const std::string& invoice : taken) {
      // One certificate with a replacement row makes every item of the invoice a replacement.
      bool replacement = false;
      certificates["SZF_ID"] = invoice;
      if (certificates.Select("SZF_ID")) {
        while (!replacement && certificates.Fetch()) {
          replacements["TAN_ID"] = summaries::FieldText(certificates, "TAN_ID");
          replacement = replacements.Find("TAN_ID");
        }
      }
      const char* ending = summaries::UseEnding(replacement);
      items["SZF_ID"] = invoice;
      if (!items.Select("SZF_ID")) continue;
      std::vector<std::string> itemIds;
      while (items.Fetch()) itemIds.push_back(summaries::FieldText(items, "SZE_ID"));
      for (const std::string& item : itemIds)
        for (const summaries::SoldPiece& piece : summaries::SoldPieces(links, stock, articles, item, &pumped)) {
          const std::string label =
              piece.store != ids::noxkrakt::RAKTAR::kIssued ? piece.article + " egyéb" : piece.article;
          AddUsedItem(label + ending, piece.price, rows, total);
        }
    }
  });
}

void TdmIdoszakosPO::AddUsedItem(const std::string& label, const std::string& price, summaries::SummaryRowMap& rows,
                                 int64_t& total) {
  summaries::AddUsedPiece(rows, TqrIdoszakosPO::kUsedItems, label, price, total);
}

int TdmIdoszakosPO::CollectDefectiveStock(const QDate& first, const QDate& last, summaries::SummaryRowMap& rows) {
  RdmTable movements(RaktDesc, "MOZGAS");
  RdmTable movementItems(RaktDesc, "MOZGAS_TETEL");
  RdmTable types(RaktDesc, "MOZG_TIP");
  RdmTable articles(RaktDesc, "CIKK");
  RdmTable stores(RaktDesc, "RAKTAR");
  return WalkPeriod(RaktDesc, first, last, false, [&](const summaries::Period& period) {
    std::vector<std::pair<std::string, std::string>> noted;  // MOZ_ID, MTI_ID in MOZ_ID order
    size_t pumped = 0;
    // The movements are read by their day's key, a day wider on each side than the period, so
    // the read grows with the period and not with the history; the exact test follows. A
    // station file made before the day had its key is read whole.
    const bool keyed = RaktDesc.GetFldEntry("MOZGAS", "MOZ_KELT").keyKind != 'n' && first.isValid() && last.isValid();
    const auto dayNumber = [](const QDate& d) {
      return static_cast<double>(d.year() * 10000 + d.month() * 100 + d.day());
    };
    const bool any = keyed ? movements.SelectRange("MOZ_KELT", dayNumber(first.addDays(-1)), dayNumber(last.addDays(1)))
                           : movements.Select("");
    if (any) {
      std::set<std::pair<std::string, std::string>> inPeriod;
      while (movements.Fetch()) {
        summaries::PumpEvents(pumped);
        // A local day: it counts from its 00:00:00.
        const long day = static_cast<long>(movements["MOZ_KELT"]);
        const QDate date(static_cast<int>(day / 10000), static_cast<int>(day / 100 % 100), static_cast<int>(day % 100));
        if (!date.isValid()) continue;
        const double at = summaries::LocalDayStart(date).ToNumber(false);
        if (at < period.from || at >= period.to) continue;
        inPeriod.emplace(summaries::FieldText(movements, "MOZ_ID"), summaries::FieldText(movements, "MTI_ID"));
      }
      noted.assign(inPeriod.begin(), inPeriod.end());
    }
    for (const auto& [movement, type] : noted) {
      const int64_t sign = summaries::MovementSign(types, type);
      movementItems["MOZ_ID"] = movement;
      if (!movementItems.Select("MOZ_ID")) continue;
      while (movementItems.Fetch()) {
        summaries::PumpEvents(pumped);
        // An item outside the four stores is passed over; the movement's later items still count.
        summaries::FaultyItem item;
        if (summaries::ReadFaultyItem(movementItems, articles, stores, item))
          AddDefectiveItem(item.name, item.store, sign * item.quantity, rows);
      }
    }
  });
}

void TdmIdoszakosPO::AddDefectiveItem(const std::string& name, const std::string& store, int64_t quantity,
                                      summaries::SummaryRowMap& rows) {
  summaries::AddStockQuantity(rows, TqrIdoszakosPO::kFaultyStock, name, store, quantity);
}
