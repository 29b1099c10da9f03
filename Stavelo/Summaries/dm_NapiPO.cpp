// The day summary's run and its readers. Invoice dates are stored as UTC numbers, so the local
// day is converted before the heads are selected.
#include "dm_NapiPO.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include "DbIds/FixedIds.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "SummaryKit.h"
#include "TdmShared.h"
#include "Vcl/DateEdit.h"
#include "qr_NapiPO.h"
#include "QelCliStl/DbDescMap.h"

// Prints the stock items invoiced on one chosen local day, with their values. aStartExecute gets
// the day's heads from LoadInvoiceHeads, walks them by invoice number, and lets LoadInvoiceRows
// follow each head through items, stock links and stock to the article. The row and order maps
// belong to the run and grow from head to head; the order map, keyed by article first, fixes the
// serial numbers and goes to the report with the rows. Init must have bound the databases before a
// run.
TdmNapiPO* dmNapiPO = nullptr;

TdmNapiPO::TdmNapiPO(QObject* owner) : SummaryModule(owner, "dmNapiPO") {
  if (dmNapiPO == nullptr) dmNapiPO = this;
  aSearchPartner = MakeActions([this] { aStartExecute(); }, "");
}

TdmNapiPO::~TdmNapiPO() {
  if (dmNapiPO == this) dmNapiPO = nullptr;
}

void TdmNapiPO::SetPicker(vcl::TDateTimePicker* day) { day_ = day; }

int TdmNapiPO::Init(bool first) {
  if (!first) return 0;
  if (day_) day_->setDate(summaries::WorkstationToday());
  OpenDatabases();
  return 0;
}

void TdmNapiPO::aStartExecute() {
  summaries::SummaryRun run(Busy);
  if (!run.Entered()) return;
  const QDate day = day_ ? day_->date() : summaries::WorkstationToday();
  const qelDate::QelDateTime dayEnd = summaries::LocalDayStart(day, 1);
  qelDate::QelDateTime shown = summaries::ServerNow();
  // INCLUDED shows the earlier of now and the chosen day's last second. For 10 May printed on 12
  // May, the end is 11 May 00:00:00 less one second, so 10 May 23:59:59; for today it is the
  // present time.
  if (!(shown < dayEnd)) {
    shown = dayEnd;
    shown.SubSeconds(1);
  }
  const std::string included = shown.DateToString(true) + " " + shown.TimeToString(true);
  run.ShowWait();
  Header.Load(Title);
  Header.SetValue("TITLE", kTitle);
  Header.SetValue("INCLUDED", included);

  HeadTable heads;
  summaries::TextMap numberIndex;
  RowTable rows;
  summaries::SummaryOrder orderIndex;
  if (LoadInvoiceHeads(static_cast<int16_t>(day.year()), static_cast<int16_t>(day.month()),
                       static_cast<int16_t>(day.day()), heads, numberIndex) == 0) {
    summaries::ShowNoData(kTitle);
    return;
  }
  for (const auto& [number, id] : numberIndex) {
    const auto head = heads.find(id);
    if (head == heads.end()) continue;
    if (LoadInvoiceRows(head->second, rows, orderIndex) == 0) continue;
    int counter = 1;
    // Each pass numbers the whole index again from 1, because a later head can add rows that sort
    // before earlier ones; the last pass leaves the final numbers. Every rowKey here already has
    // its row, so rows[rowKey] adds none.
    for (const auto& [order, rowKey] : orderIndex) rows[rowKey]["Sorszám"] = summaries::IntText(counter++);
  }
  run.HideWait();
  // Heads can exist without any row, when none of their items leads through a stock link to an
  // article.
  if (rows.empty()) {
    summaries::ShowNoData(kTitle);
    return;
  }
  run.MakeReport<TqrNapiPO>().Fill(Header, rows, orderIndex);
}

int TdmNapiPO::ReadRecord(RdmTable& table, summaries::TextMap& record) {
  record.clear();
  try {
    std::vector<std::string> names;
    table.GetFieldNames(names);
    for (const std::string& name : names) {
      RdmFld& field = table[name];
      const auto entry = field.GetFldEntry();
      if (entry.type == 'c' && entry.length == 1)
        record[name] = std::string(1, static_cast<char>(field));
      else
        record[name] = static_cast<const char*>(field);
    }
  } catch (const QelExceptBase& e) {
    summaries::ShowError(e);
    return 1;
  }
  return 0;
}

int TdmNapiPO::LoadInvoiceHeads(int16_t year, int16_t month, int16_t day, HeadTable& heads,
                                summaries::TextMap& numberIndex) {
  const DbDescMap::ReadSnapshot snapshot(NaploDesc.GetConnection());
  RdmTable table(NaploDesc, "SZAMLA_FEJ");
  heads.clear();
  numberIndex.clear();
  const QDate date(year, month, day);
  const double from = summaries::LocalDayStart(date).ToNumber(false);
  const double to = summaries::LocalDayStart(date, 1).ToNumber(false);
  if (!table.SelectRange("SZF_KELT", from, to)) return 0;
  size_t pumped = 0;
  while (table.Fetch()) {
    summaries::PumpEvents(pumped);
    // The end is exclusive: an invoice stamped exactly at the next local midnight belongs to the
    // next day. Leaving the loop here, rather than skipping, relies on the range being walked in
    // rising SZF_KELT order.
    if (static_cast<double>(table["SZF_KELT"]) >= to) break;
    summaries::TextMap record;
    // A head that could not be read in full is left out, and the walk goes on with the next.
    if (ReadRecord(table, record) != 0) continue;
    const std::string id = record.Cell("SZF_ID");
    heads[id] = record;
    // Keyed by number and identifier, so two heads of one number both print.
    numberIndex[record.Cell("SZF_SZAMLASZAM") + id] = id;
  }
  return static_cast<int>(heads.size());
}

// Adds to rows and orderIndex without clearing them, so the result is the total so far and is 0
// only while no head has given a row.
int TdmNapiPO::LoadInvoiceRows(summaries::TextMap head, RowTable& rows, summaries::SummaryOrder& orderIndex) {
  const DbDescMap::ReadSnapshot snapshot(NaploDesc.GetConnection());
  RdmTable items(NaploDesc, "SZAMLA_TETEL");
  RdmTable links(NaploDesc, "KESZLEI_SZAMLATET");
  RdmTable stock(RaktDesc, "KESZLET_LEIRO");
  RdmTable articles(RaktDesc, "CIKK");
  DbDescription lookupDesc = NaploDesc;
  RdmTable cancelled(lookupDesc, "SZAMLA_FEJ");

  const std::string number = head.Cell("SZF_SZAMLASZAM");
  const std::string headId = head.Cell("SZF_ID");
  // The cancelled invoice, when this head cancels one that exists.
  std::string cancelledNumber;
  bool cancellation = false;
  const std::string original = head.Cell("SZF_ID_STORIG");
  if (!original.empty()) {
    cancelled["SZF_ID"] = original;
    if (cancelled.Find("SZF_ID")) {
      // Set only when the original is found; a reference that leads nowhere leaves the head to be
      // treated as an ordinary invoice.
      cancellation = true;
      cancelledNumber = summaries::FieldText(cancelled, "SZF_SZAMLASZAM");
    }
  }
  std::string date;
  const std::string issuedText = head.Cell("SZF_KELT");
  double issued = 0;
  // from_chars leaves issued at 0 when the text holds no number, and the date cell then stays
  // empty.
  std::from_chars(issuedText.data(), issuedText.data() + issuedText.size(), issued);
  qelDate::QelDateTime when;
  if (issued != 0 && when.FromNumber(issued)) date = when.DateToString(true);

  items["SZF_ID"] = headId;
  std::vector<std::pair<summaries::TextMap, int64_t>> itemRecords;
  if (items.Select("SZF_ID")) {
    while (items.Fetch()) {
      summaries::TextMap item;
      ReadRecord(items, item);
      itemRecords.emplace_back(item, static_cast<int64_t>(static_cast<long>(items["SZE_DARAB"])));
    }
  }
  size_t pumped = 0;
  for (const auto& [item, quantity] : itemRecords) {
    const std::string itemId = item.Cell("SZE_ID");
    if (itemId.empty()) continue;
    links["SZE_ID"] = itemId;
    if (!links.Select("SZE_ID")) continue;
    while (links.Fetch()) {
      summaries::PumpEvents(pumped);
      const std::string stockId = summaries::FieldText(links, "KEL_ID");
      const int64_t price = static_cast<long>(links["KLST_ERTEK"]);
      stock["KEL_ID"] = stockId;
      if (!stock.Find("KEL_ID")) continue;
      const std::string articleId = summaries::FieldText(stock, "CIK_ID");
      articles["CIK_ID"] = articleId;
      if (!articles.Find("CIK_ID")) continue;
      // Proof-sheet articles sort before the first plaque's.
      const bool sheet = articleId < ids::noxkrakt::CIKK::kGreenPlaque;
      // One row per stock link, so every sheet prints with its own number and value.
      const std::string rowKey = number + headId + (sheet ? " " : "  ") + itemId + stockId;
      summaries::TextMap& row = rows[rowKey];
      if (sheet) row["Igazolólapszám"] = summaries::FieldText(stock, "KEL_EGYAZON");
      const int64_t product = price * quantity;
      // A cancellation's value is made negative whatever sign the item carries: 500 times 1 and
      // 500 times -1 both give -500. An ordinary invoice keeps the sign of the product.
      if (cancellation) {
        row["Sztornózott bizonylat száma"] = cancelledNumber;
        row["Érték(Ft)"] = summaries::IntText(-std::llabs(product));
      } else {
        row["Érték(Ft)"] = summaries::IntText(product);
      }
      row["Bizonylatszám"] = number;
      row["Dátum"] = date;
      row["GROUP"] = summaries::FieldText(articles, "CIK_NEV");
      // The article comes first, so rows of one article stand together across invoices and follow
      // the invoice number within it.
      orderIndex[articleId + rowKey] = rowKey;
    }
  }
  return static_cast<int>(rows.size());
}
