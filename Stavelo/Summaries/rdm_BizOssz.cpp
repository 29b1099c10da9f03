// The receipt summary's engine. One select (or find) loads the chosen logs with every dependent
// row into the view's cache; the walk, the date test and the totals then run on the cache. A
// bounded period loads only the logs its receipts belong to, one by one.
#include "rdm_BizOssz.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include <QDate>

#include "DbIds/FixedIds.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "QelUtils/IniHandler.h"
#include "QelUtils/QelExcept.h"
#include "SummaryKit.h"
#include "TdmShared.h"
#include "Win/DataFolder.h"
#include "qr_BizOssz.h"

namespace {

// Error positions keep the unit's historic name, so support finds them where it always has.
constexpr const char* kUnit = "NoxkShared/rdm_BizOssz";

// The argument list of the errors thrown below: the table and field first, then the value that was
// not found.
StrVector Args(const std::string& name, const std::string& value) {
  StrVector args(name);
  args.push_back(value);
  return args;
}

// The first key of the print order: positions 14 and 15 read as a decimal number (blanks
// skipped, a sign allowed, 0 without digits), whatever of them the number has.
long OrderNumber(const std::string& number) {
  // Position 14 does not exist in a text this short, and substr would throw when the start lies
  // beyond the end. With longer texts, "07" at the two positions gives 7, "-3" gives -3, and "4/"
  // gives 4, as reading stops at the first character that is no digit.
  if (number.size() <= 14) return 0;
  const std::string part = number.substr(14, 2);
  size_t i = 0;
  while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
  long value = 0;
  for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) value = value * 10 + (part[i] - '0');
  return negative ? -value : value;
}

}  // namespace

// Sorts by the number from OrderNumber first, then by the first 13 characters. Numbers that agree
// in both compare as equal even if they differ elsewhere, which is why FinishHead sorts stably:
// such receipts keep the order the walk met them in.
bool BizOsszItemLess(const BizOsszItem& a, const BizOsszItem& b) {
  const long ka = OrderNumber(a.SzamlaSzam);
  const long kb = OrderNumber(b.SzamlaSzam);
  if (ka != kb) return ka < kb;
  // std::string compares its characters as unsigned bytes.
  return a.SzamlaSzam.substr(0, 13) < b.SzamlaSzam.substr(0, 13);
}

RdmBizOssz::RdmBizOssz(DbDescMap* map) { InitView(map); }

RdmBizOssz::~RdmBizOssz() = default;

// Builds the chain the walk descends: log, certificate, then its replacements and its receipt
// links, receipt, receipt line, stock link, stock item. A table is added after the one it hangs
// on. Both descriptors are dereferenced unchecked, so the map must know the two databases.
void RdmBizOssz::InitView(DbDescMap* map) {
  map_ = map;
  alap_ = *map_->GetDescriptor("NOXKALAP");
  naplo_ = *map_->GetDescriptor("NOXKNAPLO");
  view_.Init(map_, "BizOssz", DbDescription::DefaultTableOptions());
  view_.AddTable("NAP", "NOXKNAPLO", "NAPLO");
  view_.AddTable("TAN", "NOXKNAPLO", "TANUSITVANY", "NAP_ID", "NAP", "NAP_ID", "NAP_ID");
  view_.AddTable("TANP", "NOXKNAPLO", "POTLAS_TANUS", "TAN_ID", "TAN", "TAN_ID", "TAN_ID");
  view_.AddTable("TANSZ", "NOXKNAPLO", "SZAMLAF_TAN", "TAN_ID", "TAN", "TAN_ID", "TAN_ID");
  view_.AddTable("SZAMLA", "NOXKNAPLO", "SZAMLA_FEJ", "SZF_ID", "TANSZ", "SZF_ID", "SZF_ID");
  view_.AddTable("SZAMLAT", "NOXKNAPLO", "SZAMLA_TETEL", "SZF_ID", "SZAMLA", "SZF_ID", "SZF_ID");
  view_.AddTable("KESZLSZAMLAT", "NOXKNAPLO", "KESZLEI_SZAMLATET", "SZE_ID", "SZAMLAT", "SZE_ID", "SZE_ID");
  view_.AddTable("KESZLET", "NOXKRAKT", "KESZLET_LEIRO", "KEL_ID", "KESZLSZAMLAT", "KEL_ID", "KEL_ID");
}

// MakeReport runs only when the load found at least one receipt; otherwise the answer is false and
// no preview opens.
bool RdmBizOssz::StartType(const qelDate::QelDate& from, const qelDate::QelDate& to, unsigned char logState) {
  BizOsszHead head;
  return LoadType(from, to, logState, head) && MakeReport(head);
}

bool RdmBizOssz::StartNap(const std::string& napId) {
  BizOsszHead head;
  return LoadNap(napId, head) && MakeReport(head);
}

// The form lives just for this call, so the preview has to be finished when QelPreviewReport
// returns.
bool RdmBizOssz::MakeReport(const BizOsszHead& head) {
  auto report = std::make_unique<TqrBizOssz>();
  report->SetData(head);
  QelPreviewReport(report->QuickRep, nullptr, QelPrintOptions(), QelPrintOptions());
  return true;
}

// Takes one of two ways to the same head: with both days given and periodRange_ set, the logs are
// looked up from the receipts; otherwise all logs of the state are loaded and Walk drops the
// receipts outside the days.
bool RdmBizOssz::LoadType(const qelDate::QelDate& from, const qelDate::QelDate& to, unsigned char logState,
                          BizOsszHead& head) {
  if (periodRange_ && !from.IsEmpty() && !to.IsEmpty()) {
    // The stored UTC numbers of the first second of the first day and the last of the last.
    const QDate first(from.GetYear(), from.GetMonth(), from.GetDay());
    const QDate last(to.GetYear(), to.GetMonth(), to.GetDay());
    // The start of the day after the last, less one second. A period ending on 31 March thus runs
    // to 23:59:59 local time of that day, also when a clock change makes a day shorter or longer.
    qelDate::QelDateTime end = summaries::LocalDayStart(last, 1);
    end.SubSeconds(1);
    const double lower = summaries::LocalDayStart(first).ToNumber(false);
    const double upper = end.ToNumber(false);
    // The range stays on the view until it is cleared, so the other ways of loading clear it
    // first. While it is set, a cancelled receipt from before the period is not in the cache, and
    // FillItem has to read it from the database.
    view_.SetRowRange("SZAMLA", "SZF_KELT", lower, upper);
    return LoadPeriod(from, to, logState, lower, upper, head);
  }
  view_.ClearRowRange("SZAMLA");
  bool any = false;
  // 2 takes every log, 1 the settled ones, and any other value the open ones. LoadPeriod repeats
  // the same choice and the two must agree.
  if (logState == 2) {
    any = view_.Select("");
  } else {
    (*view_["NAP"])["NAA_ID"] = logState == 1 ? ids::noxknaplo::NAPLO::kSettled : ids::noxknaplo::NAPLO::kOpen;
    any = view_.Select("NAA_ID");
  }
  if (!any) return false;
  return Gather(from, to, head);
}

bool RdmBizOssz::LoadPeriod(const qelDate::QelDate& from, const qelDate::QelDate& to, unsigned char logState,
                            double lower, double upper, BizOsszHead& head) {
  // The logs holding a receipt of the period, found from the receipts through their issue key,
  // so the cost follows the period and not the history.
  std::set<std::string> wanted;
  {
    RdmTable receipts(naplo_, "SZAMLA_FEJ");
    RdmTable links(naplo_, "SZAMLAF_TAN");
    RdmTable certificates(naplo_, "TANUSITVANY");
    // Goes from each receipt through its certificate links to the certificate's log. A log with
    // many receipts in the period is entered once, since the set drops repeats.
    if (receipts.SelectRange("SZF_KELT", lower, upper)) {
      while (receipts.Fetch()) {
        links["SZF_ID"] = summaries::FieldText(receipts, "SZF_ID");
        if (!links.Select("SZF_ID")) continue;
        while (links.Fetch()) {
          certificates["TAN_ID"] = summaries::FieldText(links, "TAN_ID");
          if (certificates.Find("TAN_ID")) wanted.insert(summaries::FieldText(certificates, "NAP_ID"));
        }
      }
    }
  }
  // The state's logs in the order the whole select lists them, so the walk meets the receipts
  // (and a receipt of several certificates its first one) as that select would. Only that order
  // is taken of them: the selection is let go at once, so what the month holds is the period's.
  std::vector<std::string> logs;
  {
    RdmTable naplok(naplo_, "NAPLO");
    // Declared after the table, so it is destroyed before it, and it clears the buffer on the
    // early return too.
    struct LetGo {
      RdmTable& table;
      ~LetGo() { table.ClearBuffer(); }
    } letGo{naplok};
    bool any = false;
    if (logState == 2) {
      any = naplok.Select("");
    } else {
      naplok["NAA_ID"] = logState == 1 ? ids::noxknaplo::NAPLO::kSettled : ids::noxknaplo::NAPLO::kOpen;
      any = naplok.Select("NAA_ID");
    }
    if (!any) return false;
    // Without a wanted log the list stays empty, nothing is walked and FinishHead answers false.
    if (!wanted.empty())
      while (naplok.Fetch()) {
        std::string id = summaries::FieldText(naplok, "NAP_ID");
        if (wanted.count(id) != 0) logs.push_back(std::move(id));
      }
  }
  // One set serves all the logs, so a receipt linked to certificates in two of them is counted
  // once although each log is loaded separately.
  std::set<std::string> met;
  BeginHead(from, to, head);
  for (const std::string& log : logs) {
    (*view_["NAP"])["NAP_ID"] = log;
    if (view_.Find("NAP_ID")) Walk(from, to, met, head);
  }
  return FinishHead(head);
}

bool RdmBizOssz::LoadNap(const std::string& napId, BizOsszHead& head) {
  // Drops a range left by an earlier period run, which would otherwise hide receipts of this log.
  view_.ClearRowRange("SZAMLA");
  (*view_["NAP"])["NAP_ID"] = napId;
  if (!view_.Find("NAP_ID")) return false;
  // Empty days switch off both date tests in Walk and make BeginHead print the log's number in
  // place of a period.
  return Gather(qelDate::QelDate(), qelDate::QelDate(), head);
}

bool RdmBizOssz::Gather(const qelDate::QelDate& from, const qelDate::QelDate& to, BizOsszHead& head) {
  std::set<std::string> met;
  BeginHead(from, to, head);
  Walk(from, to, met, head);
  return FinishHead(head);
}

// Replaces the whole head, so nothing of an earlier run is added to. If either day is empty the
// text reads the NAP table's current row, so the log must be loaded before this is called.
void RdmBizOssz::BeginHead(const qelDate::QelDate& from, const qelDate::QelDate& to, BizOsszHead& head) {
  head = BizOsszHead();
  FillPartner(head);
  if (from.IsEmpty() || to.IsEmpty())
    head.Idoszak = "Napló száma: " + summaries::FieldText(*view_["NAP"], "NAP_SZAM");
  else
    head.Idoszak = from.ToString() + " - " + to.ToString();
}

void RdmBizOssz::Walk(const qelDate::QelDate& from, const qelDate::QelDate& to, std::set<std::string>& met,
                      BizOsszHead& head) {
  RdmTable& tan = *view_["TAN"];
  RdmTable& tansz = *view_["TANSZ"];
  RdmTable& szamla = *view_["SZAMLA"];
  // There is no loop over the logs here, so TAN has to list the certificates of every loaded log
  // and not just those of the current one.
  view_.SetMasterDepMode("TAN", false);
  // A receipt linked to several certificates counts once, under the first certificate met.
  tan.Step(5);
  while (tan.Fetch()) {
    tansz.Step(5);
    while (tansz.Fetch()) {
      szamla.Step(5);
      while (szamla.Fetch()) {
        qelDate::QelDateTime stamp;
        stamp.FromNumber(static_cast<double>(szamla["SZF_KELT"]));
        qelDate::QelDate day;
        // Drops the time of day, so both limits are compared as days and both belong to the
        // period.
        day = stamp;
        if (!from.IsEmpty() && day < from) continue;
        if (!to.IsEmpty() && to < day) continue;
        // insert answers false for a receipt already met. The test stands after the date tests and
        // before FillItem, so a repeat adds to neither the list nor the sums.
        if (!met.insert(summaries::FieldText(szamla, "SZF_ID")).second) continue;
        BizOsszItem item = FillItem();
        // The first receipt of a type opens its total at 0 with the caption. Cancelling receipts
        // come with a negative net, so a receipt of 5000 and its cancellation leave 0 in their
        // sums if both have the same type.
        auto entry = head.TypeItems.find(item.Tip);
        if (entry == head.TypeItems.end())
          entry = head.TypeItems.emplace(item.Tip, BizOsszTypeItem{GetTanTipText(item.Tip) + " összesen:", 0}).first;
        entry->second.Osszeg += item.Netto;
        head.Osszesen += item.Netto;
        // Moved last, as the type and the net are still read from the item above.
        head.Items.push_back(std::move(item));
      }
    }
  }
}

// A head without receipts counts as nothing found, even if logs were loaded.
bool RdmBizOssz::FinishHead(BizOsszHead& head) {
  if (head.Items.empty()) return false;
  std::stable_sort(head.Items.begin(), head.Items.end(), BizOsszItemLess);
  return true;
}

// The station's code followed by the site's. Without a station partner the code comes from the
// settings file, or is empty if the file has none; a station without a site is an error and
// throws.
std::string RdmBizOssz::GetParAzon() {
  std::string azon;
  RdmTable partner(alap_, "PARTNER");
  partner["PAT_ID"] = ids::noxkalap::PARTNER::kStationType;
  if (partner.Find("PAT_ID")) {
    // Read before the second Find, which moves the same table on to the site's record.
    azon = summaries::FieldText(partner, "PAR_AZONOSITO");
    partner["PAT_ID"] = ids::noxkalap::PARTNER::kSiteType;
    if (!partner.Find("PAT_ID"))
      throw QelExceptBaseArg(17, QelErrPos(kUnit, "RdmBizOssz::GetParAzon", 240),
                             Args("PARTNER.PAT_ID", ids::noxkalap::PARTNER::kSiteType));
    return azon + summaries::FieldText(partner, "PAR_AZONOSITO");
  }
  std::unique_ptr<IniHandler> ini(
      IniHandler::Create(win::DataFile(TdmShared::kEdiSettingsFile), IniHandler::DefaultOptions(), nullptr, true));
  return ini->GetValue("EDI", "TelepitoKod", "");
}

// Each return leaves the rest of the partner's data empty, so a missing site or address does not
// stop the report. The address is put together as "1234. Város, Fő utca 5".
void RdmBizOssz::FillPartner(BizOsszHead& head) {
  RdmTable partner(alap_, "PARTNER");
  RdmTable cimek(alap_, "CIMEK");
  ParAzon = GetParAzon();
  head.ParAzon = ParAzon;
  partner["PAT_ID"] = ids::noxkalap::PARTNER::kSiteType;
  if (!partner.Find("PAT_ID")) return;
  head.ParNev = summaries::FieldText(partner, "PAR_NEV");
  cimek["CIM_ID"] = summaries::FieldText(partner, "CIM_ID");
  if (!cimek.Find("CIM_ID")) return;
  head.ParCim = summaries::FieldText(cimek, "CIM_IRSZAM") + ". " + summaries::FieldText(cimek, "CIM_TELEPULES") + ", " +
                summaries::FieldText(cimek, "CIM_KOZTER") + " " + summaries::FieldText(cimek, "CIM_HAZSZAM");
}

// Works on the rows Walk's cursors stand on, so it must be called from inside that loop.
BizOsszItem RdmBizOssz::FillItem() {
  RdmTable& szamla = *view_["SZAMLA"];
  BizOsszItem item;
  item.SzamlaSzam = summaries::FieldText(szamla, "SZF_SZAMLASZAM");
  const std::string original = summaries::FieldText(szamla, "SZF_ID_STORIG");
  const double netto = static_cast<double>(szamla["SZF_NETTO"]);
  const double kelt = static_cast<double>(szamla["SZF_KELT"]);
  // A receipt that names an original cancels it: its net is turned negative and the original's
  // number is shown beside it.
  if (original.empty()) {
    item.Netto = netto;
  } else {
    item.Netto = -netto;
    // Looking up the original moves the cursor Walk is fetching with. It is put back afterwards,
    // otherwise the walk would go on from the wrong receipt and the lines read below would be the
    // original's.
    const int position = szamla.GetCursorPos();
    const int found = szamla.LocatePos("SZF_ID", original, 0);
    if (found >= 0) {
      szamla.SetCursorPos(found);
      item.StornoSzamlaSzam = summaries::FieldText(szamla, "SZF_SZAMLASZAM");
    } else {
      // The original may belong to a log or a day that is not in the cache, so it is looked for in
      // the database before the error is thrown.
      RdmTable heads(naplo_, "SZAMLA_FEJ");
      heads["SZF_ID"] = original;
      if (!heads.Find("SZF_ID"))
        throw QelExceptBaseArg(17, QelErrPos(kUnit, "RdmBizOssz::FillItem", 197), Args("SZAMLA_FEJ.SZF_ID", original));
      item.StornoSzamlaSzam = summaries::FieldText(heads, "SZF_SZAMLASZAM");
    }
    szamla.SetCursorPos(position);
  }
  item.Tip = GetTanTip();
  RdmTable& tetel = *view_["SZAMLAT"];
  RdmTable& links = *view_["KESZLSZAMLAT"];
  RdmTable& stock = *view_["KESZLET"];
  tetel.Step(5);
  while (tetel.Fetch()) {
    links.Step(5);
    while (links.Fetch()) {
      stock.Step(5);
      while (stock.Fetch()) {
        const std::string azon = summaries::FieldText(stock, "KEL_EGYAZON");
        // An empty identifier and "0" both count as none. With several stock items the last usable
        // one stays; with none the item shows its type's text instead.
        if (!azon.empty() && azon != "0") item.EgyAzon = azon;
      }
    }
  }
  if (item.EgyAzon.empty()) item.EgyAzon = GetTanTipText(item.Tip);
  // A stored 0 means no issue time here, and Kelt keeps its initial state.
  if (kelt != 0) item.Kelt.FromNumber(kelt);
  return item;
}

// The tests run from the most specific down: a replacement, then a receipt line with a stock item,
// which makes it an issue or a first registration, and last the result of the examination. Just
// the first replacement row is looked at, and a kind other than the two falls through to the later
// tests. It moves the line and link cursors, so FillItem restarts them afterwards.
TanTip RdmBizOssz::GetTanTip() {
  RdmTable& tan = *view_["TAN"];
  RdmTable& tanp = *view_["TANP"];
  tanp.Step(5);
  if (tanp.Fetch()) {
    const std::string pot = summaries::FieldText(tanp, "POT_ID");
    if (pot == ids::noxknaplo::POTLAS_TANUS::kProofSheet) return ttIglapPotlas;
    if (pot == ids::noxknaplo::POTLAS_TANUS::kPlaque) return ttPlakettPotlas;
  }
  RdmTable& tetel = *view_["SZAMLAT"];
  RdmTable& links = *view_["KESZLSZAMLAT"];
  tetel.Step(5);
  while (tetel.Fetch()) {
    links.Step(5);
    if (links.Fetch()) return static_cast<char>(tan["TAN_ELSOFORG"]) == 1 ? ttElsoForg : ttKiadas;
  }
  return summaries::FieldText(tan, "MIN_ID") == ids::noxknaplo::MINOSITES::kFailed ? ttSikertelen : ttCsakMeres;
}

// The type's numeric value is the index, so the texts must keep the order of TanTip. A value
// outside 0 to 5 gives an empty text.
std::string RdmBizOssz::GetTanTipText(TanTip tip) {
  static const char* const kTexts[] = {"Tanúsítvány kiadás", "Igazolólap pótlás",    "Plakett pótlás",
                                       "Csak mérés",         "Sikertelen vizsgálat", "Első forgalomba helyezés"};
  return tip >= 0 && tip <= 5 ? kTexts[tip] : std::string();
}
