// The log summary's search and run. The typed text reaches the database only as the value of the
// search's key record. Receipt dates are stored as UTC numbers and print as local dates.
#include "dm_NapiOSSZ.h"

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "PlainText.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelDateTime.h"
#include "SummaryKit.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/SoftCheck.h"
#include "qr_NapiOSSZ.h"

// Finds logs by the start of their number and prints the chosen log's sheets and receipts. Typing
// restarts Timer1; when it fires, Timer1Timer refills Logs and the list together, and a selection
// in that list enables aStart. aStartExecute takes the selected caption as the log number, has
// GatherLogRows fill a row map and a separate order map, lets NumberRows write the serial numbers
// and hands both maps to the report. A leading P in the number switches gathering and numbering to
// one row per receipt.
TdmNapiOSSZ* dmNapiOSSZ = nullptr;

namespace {

// The current receipt's issue date as a local date; empty when the stored number is none.
std::string IssueDate(RdmTable& heads) {
  qelDate::QelDateTime issued;
  if (!issued.FromLocalNumber(static_cast<double>(heads["SZF_KELT"]), false, false)) return {};
  return issued.DateToString(true);
}

// GatherLogRows and NumberRows both branch on this test, so a change here alters how rows are
// keyed and how they are numbered at once. An empty number is no replacement log.
bool ReplacementLog(const std::string& n) { return !n.empty() && n[0] == 'P'; }

}  // namespace

TdmNapiOSSZ::TdmNapiOSSZ(QObject* owner) : SummaryModule(owner, "dmNapiOSSZ") {
  if (dmNapiOSSZ == nullptr) dmNapiOSSZ = this;
  // This page searches no partner; its start prints.
  delete MakeActions([this] { aStartExecute(); }, "");
  aSep = new vcl::TAction(ActionList1, "aSep");
  aStart->SetCaption("Nyomtatás");
  aStart->SetHint("");
  aStart->SetImageIndex(10);
  aStart->OnUpdate = [this](vcl::TAction*) { aStartUpdate(); };

  // In the module's tree, so that what waits for the module finds its timers.
  Timer1.setParent(this);
  Timer1.setObjectName("Timer1");
  Timer1.setInterval(1000);
  // The timer repeats, so Timer1Timer has to stop it itself; otherwise the search would run again
  // every second.
  Timer1.setSingleShot(false);
  connect(&Timer1, &QTimer::timeout, this, [this] { vcl::GuardedRun([this] { Timer1Timer(); }); });
}

// Timer1 is a member whose parent is this module. Members are destroyed before the QObject base
// deletes its children, so the timer has left the tree by then and is not deleted twice.
TdmNapiOSSZ::~TdmNapiOSSZ() {
  if (dmNapiOSSZ == this) dmNapiOSSZ = nullptr;
}

// Both are held as QPointer, which turns null when the widget is destroyed; that is why the
// methods test them before use.
void TdmNapiOSSZ::SetControls(QelCustomMaskEdit* number, vcl::TListView* logs) {
  number_ = number;
  logs_ = logs;
}

int TdmNapiOSSZ::Init(bool first) {
  if (!first) return 0;
  OpenDatabases();
  return 0;
}

// Stopping and starting puts the full 1000 ms back on the clock: changes at 0, 400 and 800 ms lead
// to one search at about 1800 ms.
void TdmNapiOSSZ::meNaploszamChange() {
  Timer1.stop();
  Timer1.start();
}

void TdmNapiOSSZ::Timer1Timer() {
  Timer1.stop();
  // The old result goes before the early returns below, so an emptied text, a missing handler or a
  // failed search leaves an empty list instead of logs that no longer match.
  Logs.clear();
  if (logs_) logs_->ClearItems();
  const std::string text = plaintext::TrimBlanks(number_ ? number_->Text() : std::string());
  // An empty text begins no number.
  if (text.empty()) return;
  DbHandler* db = dmShared != nullptr ? dmShared->GetDbHandler() : nullptr;
  VCL_SOFT_CHECK(db != nullptr, return);
  Naplo key{};
  fieldtext::SetText(key.NAP_SZAM, text);
  std::vector<Naplo> read;
  if (db->FindGreater(dbs::noxknaplo::kDbNumber, key, read, Naplo::kRecNo, Naplo::Fld::NAP_SZAM) != 0) return;
  for (const Naplo& log : read) {
    const std::string number = fieldtext::Text(log.NAP_SZAM);
    // A log is kept only if its number starts with the text: for "B12", "B1201" stays and "B13" is
    // dropped. The loop goes on after a mismatch, so it does not depend on the order of the
    // records.
    if (number.compare(0, text.size(), text) != 0) continue;
    Logs.push_back(log);
    if (logs_) logs_->AddItem(number);
  }
}

void TdmNapiOSSZ::aStartUpdate() { aStart->SetEnabled(logs_ && logs_->ItemIndex() >= 0); }

std::string TdmNapiOSSZ::SelectedLog() const {
  return logs_ && logs_->ItemIndex() >= 0 ? logs_->Caption(logs_->ItemIndex()) : std::string();
}

void TdmNapiOSSZ::lvNaplokDblClick() {
  if (logs_ && logs_->ItemIndex() >= 0) {
    aStart->Execute();
    return;
  }
  if (dmShared != nullptr)
    dmShared->ShowMessage("Figyelem!", "Az összesítő nyomtatáshoz válasszon ki egy naplót!",
                          vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

// Busy guards the run up to the end of the modal preview: a second start meanwhile finds Entered
// false and returns.
void TdmNapiOSSZ::aStartExecute() {
  summaries::SummaryRun run(Busy);
  if (!run.Entered()) return;
  run.ShowWait();
  const std::string n = SelectedLog();
  VCL_SOFT_CHECK(!n.empty(), return);
  summaries::SummaryRowMap rows;
  summaries::SummaryOrder order;
  if (GatherLogRows(n, rows, order) == 0) {
    run.HideWait();
    summaries::ShowNoData(kTitle);
    return;
  }
  NumberRows(n, rows, order);
  Header.Load(Title);
  Header.SetValue("TITLE", kTitle);
  Header.SetValue("NAP_SZAM", n);
  Header.SetValue("CAPTION", Caption(n));
  // The please-wait window stays behind the modal preview.
  run.MakeReport<TqrNapiOSSZ>().ShowSummary(Header, rows, order);
  run.FreeReport();
}

std::string TdmNapiOSSZ::Caption(const std::string& n) {
  switch (n.empty() ? '\0' : n[0]) {
    case 'B': return "Benzines igazolólapok";
    case 'D': return "Dízeles igazolólapok";
    case 'P': return "Pótolt igazolólapok";
    default: return {};
  }
}

void TdmNapiOSSZ::NumberRows(const std::string& n, summaries::SummaryRowMap& rows,
                             const summaries::SummaryOrder& order) {
  int64_t counter = 1;
  if (ReplacementLog(n)) {
    for (auto& [key, row] : rows) row["Sorszám"] = summaries::IntText(counter++);
    return;
  }
  // A proof sheet is numbered once, on its first row in print order.
  std::string previous;
  // Only the previous sheet is remembered, so this relies on the order map keeping a sheet's rows
  // together. Sheet A with two receipts followed by sheet B gives 1, a row without a number, then
  // 2.
  for (const auto& [orderKey, rowKey] : order) {
    const auto found = rows.find(rowKey);
    if (found == rows.end()) continue;
    const std::string sheet = found->second.Cell("Igazolólapszám");
    if (sheet == previous) continue;
    previous = sheet;
    found->second["Sorszám"] = summaries::IntText(counter++);
  }
}

// Takes one of two ways once the log's certificates are in memory. A replacement log goes from
// certificate through receipt links to heads and keys its rows by receipt; other logs go through
// the stock link to a proof sheet and key by sheet and receipt. Every row key is also put into
// order, which gives the print sequence.
int TdmNapiOSSZ::GatherLogRows(const std::string& n, summaries::SummaryRowMap& rows, summaries::SummaryOrder& order) {
  rows.clear();
  order.clear();
  Title.clear();
  const DbDescMap::ReadSnapshot snapshot(NaploDesc.GetConnection());
  RdmTable logs(NaploDesc, "NAPLO");
  RdmTable certificates(NaploDesc, "TANUSITVANY");
  RdmTable receiptLinks(NaploDesc, "SZAMLAF_TAN");
  RdmTable heads(NaploDesc, "SZAMLA_FEJ");
  logs["NAP_SZAM"] = n;
  logs.SetIndex("NAP_SZAM");
  if (!logs.Find("NAP_SZAM")) return 0;
  // Read whole, so the per-certificate selections below never meet an open walk of this table.
  struct Certificate {
    std::string id, plate, oldSheet, colour;
  };
  std::vector<Certificate> read;
  certificates["NAP_ID"] = summaries::FieldText(logs, "NAP_ID");
  if (certificates.Select("NAP_ID"))
    while (certificates.Fetch())
      read.push_back({summaries::FieldText(certificates, "TAN_ID"), summaries::FieldText(certificates, "TAN_RENDSZAM"),
                      summaries::FieldText(certificates, "TAN_REGIIGLAP"),
                      summaries::FieldText(certificates, "PLASZ_ID")});

  if (ReplacementLog(n)) {
    RdmTable colours(NaploDesc, "PLAKETT_SZIN");
    for (const Certificate& c : read) {
      // A colour row that is missing leaves the cell empty.
      colours["PLASZ_ID"] = c.colour;
      const std::string colour = colours.Find("PLASZ_ID") ? summaries::FieldText(colours, "PLASZ_NEV") : std::string();
      for (const std::string& receipt : summaries::KeyColumn(receiptLinks, "TAN_ID", c.id, "SZF_ID")) {
        heads["SZF_ID"] = receipt;
        if (!heads.Select("SZF_ID")) continue;
        while (heads.Fetch()) {
          // Every state is listed; a receipt reached again keeps the later values.
          const std::string k = summaries::FieldText(heads, "SZF_ID");
          order[k] = k;
          summaries::SummaryRow& row = rows[k];
          row["SZAMLAFEJ_ID"] = k;
          row["GROUP"] = kReplacementGroup;
          row["Rendszám"] = c.plate;
          row["Igazolólapszám"] = c.oldSheet;
          row["Bizonylatszám"] = summaries::FieldText(heads, "SZF_SZAMLASZAM");
          row["Plakett szín"] = colour;
          row["Dátum"] = IssueDate(heads);
        }
      }
    }
    return static_cast<int>(rows.size());
  }

  RdmTable stockLinks(RaktDesc, "TANUS_KESZLEI");
  RdmTable stock(RaktDesc, "KESZLET_LEIRO");
  for (const Certificate& c : read) {
    // The certificate's first stock link is its proof sheet.
    stockLinks["TAN_ID"] = c.id;
    if (!stockLinks.Find("TAN_ID")) continue;
    stock["KEL_ID"] = summaries::FieldText(stockLinks, "KEL_ID");
    if (!stock.Find("KEL_ID")) continue;
    const std::string sheet = summaries::FieldText(stock, "KEL_EGYAZON");
    if (sheet == "0") continue;
    const std::vector<std::string> receipts = summaries::KeyColumn(receiptLinks, "TAN_ID", c.id, "SZF_ID");
    // A sheet without receipts still prints, with the bare sheet number as its key and no receipt
    // cells.
    if (receipts.empty()) {
      summaries::SummaryRow& row = rows[sheet];
      row["Igazolólapszám"] = sheet;
      row["GROUP"] = kNormalGroup;
      order[sheet] = sheet;
    }
    for (const std::string& receipt : receipts) {
      heads["SZF_ID"] = receipt;
      if (!heads.Find("SZF_ID")) continue;
      const std::string state = summaries::FieldText(heads, "SZA_ID");
      if (state == ids::noxknaplo::SZAMLA_FEJ::kStateCancelled) continue;
      // Row keys start with the sheet: a sheet's rows follow each other, by receipt.
      const std::string k = sheet + summaries::FieldText(heads, "SZF_ID");
      summaries::SummaryRow& row = rows[k];
      row["Igazolólapszám"] = sheet;
      row["GROUP"] = kNormalGroup;
      order[k] = k;
      // A receipt in neither of the two states tested here keeps its row, with only sheet and
      // group filled.
      if (state == ids::noxknaplo::SZAMLA_FEJ::kStateLive) {
        row["Bizonylatszám"] = summaries::FieldText(heads, "SZF_SZAMLASZAM");
        row["Dátum"] = IssueDate(heads);
      } else if (state == ids::noxknaplo::SZAMLA_FEJ::kStateStorno) {
        row["Bizonylatszám"] = summaries::FieldText(heads, "SZF_SZAMLASZAM");
        row["Dátum"] = IssueDate(heads);
        // This lookup moves heads to the cancelled original, so the storno's own number and date
        // must be copied into the row before it. If the original is not found, that cell stays
        // unset.
        heads["SZF_ID"] = summaries::FieldText(heads, "SZF_ID_STORIG");
        if (heads.Find("SZF_ID")) row["Sztornózott bizonylat száma"] = summaries::FieldText(heads, "SZF_SZAMLASZAM");
      }
    }
  }
  return static_cast<int>(rows.size());
}
