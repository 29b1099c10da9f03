// The log print tests' station: the master database opened beside the others, the fixture rows
// written through the test's handler, and the tables captured as the report starts.
#include "NaploStation.h"

#include <cstring>

#include "DbSchema/NOXKALAP.h"

namespace printtest {

namespace nap = dbs::noxknaplo;
namespace rakt = dbs::noxkrakt;

void NaploStation::SetUp() {
  PrintStation::SetUp();
  if (HasFatalFailure()) return;
  ASSERT_EQ(0, Db().OpenDb(dbs::noxkalap::kDbNumber));
  naploForm = std::make_unique<TfrmNaploPrint>();
  naplo = std::make_unique<TdmNaploPrint>();
  naplo->Init(connection);
  ASSERT_TRUE(Boxes().empty());
}

void NaploStation::TearDown() {
  naplo.reset();
  naploForm.reset();
  PrintStation::TearDown();
}

void NaploStation::AddLog(const std::string& id, const std::string& number, int type, const std::string& filing) {
  nap::NAPLO log{};
  Set(log.NAP_ID, id);
  Set(log.NAT_ID, Id(type));
  Set(log.NAA_ID, Id(1));
  Set(log.NAP_SZAM, number);
  Set(log.NAP_IKTATOSZAM, filing);
  ASSERT_EQ(0, Db().NewRec(nap::kDbNumber, log, log.kRecNo));
}

void NaploStation::AddEvent(int n, const std::string& logId, int type, uint32_t seconds) {
  nap::NAPLO_ESEMENY e{};
  Set(e.NAE_ID, Id(n));
  Set(e.NES_ID, Id(type));
  Set(e.NAP_ID, logId);
  e.NAE_IDOPONT = seconds;
  ASSERT_EQ(0, Db().NewRec(nap::kDbNumber, e, e.kRecNo));
}

void NaploStation::AddDescriptor(const std::string& kelId, int article, const std::string& store,
                                 const std::string& number, double quantity) {
  rakt::KESZLET_LEIRO k{};
  Set(k.KEL_ID, kelId);
  Set(k.CIK_ID, Id(article));
  Set(k.RAK_ID, store);
  Set(k.KEL_EGYAZON, number);
  k.KEL_MENNYI = quantity;
  ASSERT_EQ(0, Db().NewRec(rakt::kDbNumber, k, k.kRecNo));
}

Tanusitvany NaploStation::Cert(const std::string& id, const std::string& logId) {
  Tanusitvany t = Petrol(id);
  Set(t.NAP_ID, logId);
  t.TAN_KIALLITAS = 20260110;
  t.TAN_ERVENYES = 20280110;
  return t;
}

bool NaploStation::PrintLog(const std::string& logId, bool preview) {
  lines.clear();
  header.clear();
  report::Report* rep = frmNaploPrint->qrNaplo;
  const auto kept = rep->BeforePrint;
  // The last layout counts: a preview lays the report out again after it closes.
  rep->BeforePrint = [this](report::Report&, bool&) {
    lines.clear();
    header.clear();
    const report::RecordTable& h = naplo->cdsNaploFej;
    for (int i = 0; i < h.FieldCount(); ++i) header[h.Field(i).name] = h.FieldText(h.Field(i).name);
    report::RecordTable& l = naplo->cdsNaploSor;
    for (int r = 0; r < l.RecordCount(); ++r) {
      l.MoveTo(r);
      std::map<std::string, std::string> row;
      for (int i = 0; i < l.FieldCount(); ++i) row[l.Field(i).name] = l.FieldText(l.Field(i).name);
      lines.push_back(row);
    }
  };
  const bool result = naplo->PrintLog(logId, preview);
  rep->BeforePrint = kept;
  return result;
}

std::vector<std::string> NaploStation::Column(const std::string& element) const {
  std::vector<std::string> texts;
  for (const report::Page& page : frmNaploPrint->qrNaplo->Pages().pages)
    for (const report::Item* item : page.ItemsOf(element)) texts.push_back(item->text);
  return texts;
}

std::string NaploStation::Text(const std::string& element) const {
  const report::Report* rep = frmNaploPrint->qrNaplo;
  if (rep->PageCount() == 0) return {};
  const auto items = rep->Pages().pages[0].ItemsOf(element);
  return items.empty() ? std::string() : items.front()->text;
}

bool NaploStation::PrintedOn(int page, const std::string& element) const {
  const report::Report* rep = frmNaploPrint->qrNaplo;
  if (page < 1 || page > rep->PageCount()) return false;
  return !rep->Pages().pages[static_cast<size_t>(page - 1)].ItemsOf(element).empty();
}

}  // namespace printtest
