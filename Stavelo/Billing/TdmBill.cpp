// Recording and cancelling invoices. Both read everything first and write only inside one level
// of the database handler's transaction ("Számla rögzítése", "Számla Sztornó"), where the site's
// invoice counter is read and advanced too: the level nests in the caller's transaction or joins
// one that another layer opened, so an invoice and its number commit or vanish with the caller's save.
#include "TdmBill.h"

#include <cassert>
#include <climits>
#include <functional>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "QelCliStl/DbDescError.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelDateTime.h"
#include "SzamlaDb.h"
#include "TdmShared.h"

TdmBill* dmBill = nullptr;

using namespace billing;

namespace {

using dbcode::kNotFound;
constexpr int kDisconnected = dbcode::kBadConnection;

// A result code raised inside a level, with the code's text.
class BillError : public QelExceptBase {
public:
  explicit BillError(int code) : QelExceptBase(DbHandler::GetErrorText(code).c_str()) { code_ = code; }
  bool IsError() const override { return true; }
};

void Must(int rc) {
  if (rc != 0) throw BillError(rc);
}

// What an exception of the handler or the client layer answers: its code, or "disconnected"
// when it carries none.
int CodeOf(const QelExceptBase& e) { return e.GetCode() > 0 ? e.GetCode() : kDisconnected; }

// Level states: none -> open (begin succeeded) -> ended (commit or rollback). A failed begin
// leaves none; a fatal result inside has already dropped every level of the handler, so the
// level is ended only while the handler lives.
// Invariants (debug builds):
//   1. a level that began is ended before the return;
//   2. so the handler's depth is the caller's again, unless a fatal result disabled it.
int RunLevel(DbHandler& db, const char* name, const std::function<void()>& body) {
  [[maybe_unused]] const int depth = db.Depth();
  const auto checkInvariants = [&] { assert(db.IsDisabled() || db.Depth() == depth); };
  if (const int rc = db.BeginTransaction(name)) {
    checkInvariants();
    return rc;
  }
  try {
    body();
  } catch (const QelExceptBase& e) {
    if (!db.IsDisabled()) {
      try {
        db.EndTransaction(false);
      } catch (const QelExceptBase&) {
        // The body's code is the one to report.
      }
    }
    checkInvariants();
    return CodeOf(e);
  } catch (...) {
    if (!db.IsDisabled()) db.EndTransaction(false);
    throw;
  }
  const int rc = db.EndTransaction(true);
  checkInvariants();
  return rc;
}

// The local calendar date (yyyymmdd) of a count of seconds since 1970.
int LocalDate(uint32_t seconds) {
  qelDate::QelDateTime t;
  if (!t.FromUnixTime(static_cast<time_t>(seconds))) return 0;
  return t.GetDateValue(true);
}

int ReadCompany(SzamlaDb& q, CompanyReads& c) {
  if (const int rc = q.FirstCegadatok(c.ceg)) return rc;
  if (const int rc = q.FindCimek(Text(c.ceg.CIM_ID), c.cegCim)) return rc;
  if (const int rc = q.FindPartnerByType(ids::noxkalap::PARTNER::kStationType, c.station)) return rc;
  if (const int rc = q.FindPartnerByType(ids::noxkalap::PARTNER::kSiteType, c.site)) return rc;
  if (const int rc = q.FindMegyekod(Text(c.site.MEK_ID), c.megye)) return rc;
  std::vector<Cegad_Eler> links;
  const int rc = q.ListCegadEler(Text(c.ceg.CEG_ID), links);
  if (rc != 0 && rc != kNotFound) return rc;
  for (const Cegad_Eler& link : links) {
    Elerhetoseg e{};
    if (const int found = q.FindElerhetoseg(Text(link.ELE_ID), e)) return found;
    c.contacts.push_back(e);
  }
  return 0;
}

// The number of an invoice, inside its level: the site's counter read by its identifier, the
// number part appended to the prefix, the counter advanced and written back. A number longer
// than its field, or a counter beyond its range, is refused: a cut number could repeat.
void DrawNumber(SzamlaDb& q, const std::string& siteId, int year, const std::string& prefix, Szamla_Fej& fej) {
  Partner site{};
  Must(q.FindPartnerById(siteId, site));
  const NumberDraw draw = TakeNumber(site.PAR_SZAMLASZAM, year);
  const std::string number = prefix + draw.part;
  if (number.size() > sizeof fej.SZF_SZAMLASZAM - 1 || draw.next > INT32_MAX) throw BillError(dbcode::kBadFieldSize);
  SetText(fej.SZF_SZAMLASZAM, number);
  site.PAR_SZAMLASZAM = static_cast<int32_t>(draw.next);
  Must(q.ModPartner(site));
}

// The server's clock: the yyyymmddhhmmss number in UTC and the UTC year.
int ServerNow(DbHandler& db, double& number, int& year) {
  uint32_t seconds = 0;
  if (const int rc = db.GetServerTime(seconds)) return rc;
  qelDate::QelDateTime now;
  now.FromUnixTime(static_cast<time_t>(seconds));
  number = now.ToNumber(false);
  year = now.GetYear(false);
  return 0;
}

}  // namespace

TdmBill::TdmBill(TdmShared* shared, QObject* owner) : QObject(owner), shared_(shared) {
  setObjectName("dmBill");
  if (dmBill == nullptr) dmBill = this;
}

TdmBill::~TdmBill() {
  if (dmBill == this) dmBill = nullptr;
}

DbHandler& TdmBill::Db() const { return *shared_->GetDbHandler(); }

int TdmBill::RecordInvoice(std::string certificateId, bool ownUse, std::string* invoiceId) {
  if (shared_ == nullptr || shared_->GetDbHandler() == nullptr) return kDisconnected;
  try {
    return Record(certificateId, ownUse, invoiceId);
  } catch (const QelExceptBase& e) {
    return CodeOf(e);
  }
}

int TdmBill::Record(const std::string& certificateId, bool ownUse, std::string* invoiceId) {
  DbHandler& db = Db();
  SzamlaDb q(db);
  RecordingReads r;
  r.ownUse = ownUse;
  int year = 0;
  if (const int rc = ServerNow(db, r.serverNumber, year)) return rc;
  if (const int rc = q.FindTanusitvany(certificateId, r.tan)) return rc;
  const std::string priceType = PriceType(r.tan, ownUse);
  Naplo naplo{};
  if (const int rc = q.FindNaplo(Text(r.tan.NAP_ID), naplo)) return rc;
  Cikkar first{};
  if (const int rc = q.FirstCikkar(first)) return rc;
  const std::string category = Text(first.CAT_ID);
  if (const int rc = ReadCompany(q, r)) return rc;

  r.headerId = shared_->NewId(kNaplo, kHeaderCounter);
  if (r.headerId.empty()) return kNotFound;
  if (ownUse) {
    if (const int rc = q.FindPartnerByType(ids::noxkalap::PARTNER::kSiteType, r.payerSite)) return rc;
    if (const int rc = q.FindCimek(Text(r.payerSite.CIM_ID), r.payerSiteCim)) return rc;
  } else {
    r.payerType = GetPayerType(r.tan);
  }
  r.itemId = shared_->NewId(kNaplo, kItemCounter);
  if (r.itemId.empty()) return kNotFound;
  std::vector<Tanus_Keszlei> links;
  if (const int rc = q.ListTanusKeszlei(certificateId, links)) return rc;
  for (const Tanus_Keszlei& link : links) {
    StockRead s;
    if (const int rc = q.FindKeszletLeiro(Text(link.KEL_ID), s.leiro)) return rc;
    if (s.leiro.KEL_MENNYI != 0) {
      if (const int rc = q.FindCikk(Text(s.leiro.CIK_ID), s.cikk)) return rc;
      if (const int rc = q.FindCikkar(Text(s.cikk.CIK_ID), category, priceType, s.cikkar)) return rc;
      if (const int rc = q.FindAfa(Text(s.cikkar.AFA_ID), s.afa)) return rc;
    }
    r.stock.push_back(s);
  }
  stSzamla szamla = AssembleInvoice(r);
  const std::string prefix = NumberPrefix(r.megye, r.station, r.site);

  const int rc = RunLevel(db, kRecordLevel, [&] {
    DrawNumber(q, Text(r.site.PAR_ID), year, prefix, szamla.fej);
    Must(q.NewSzamlaFej(szamla.fej));
    for (const std::string& tanId : szamla.tanIds) {
      Szamlaf_Tan link{};
      SetText(link.SZF_ID, Text(szamla.fej.SZF_ID));
      SetText(link.TAN_ID, tanId);
      Must(q.NewSzamlafTan(link));
    }
    for (stSzamlaTetel& item : szamla.tetelek) {
      Must(q.NewSzamlaTetel(item.tetel));
      for (size_t i = 0; i < item.kelIds.size(); ++i) {
        Keszlei_Szamlatet link{};
        SetText(link.KEL_ID, item.kelIds[i]);
        SetText(link.SZE_ID, Text(item.tetel.SZE_ID));
        link.KLST_ERTEK = item.prices[i];
        Must(q.NewKeszleiSzamlatet(link));
      }
    }
  });
  if (rc == 0 && invoiceId != nullptr) *invoiceId = Text(szamla.fej.SZF_ID);
  return rc;
}

int TdmBill::Storno(std::string invoiceId, std::string* stornoId) {
  if (shared_ == nullptr || shared_->GetDbHandler() == nullptr) return kDisconnected;
  try {
    return Cancel(invoiceId, stornoId);
  } catch (const QelExceptBase& e) {
    return CodeOf(e);
  }
}

int TdmBill::Cancel(const std::string& invoiceId, std::string* stornoId) {
  DbHandler& db = Db();
  SzamlaDb q(db);
  double serverNumber = 0;
  int year = 0;
  if (const int rc = ServerNow(db, serverNumber, year)) return rc;
  Szamla_Fej fej{};
  if (const int rc = q.FindSzamlaFej(invoiceId, fej)) return rc;
  // Only an ordinary invoice is cancelled: never a cancelled one, never a storno.
  if (!SameId(fej.SZA_ID, ids::noxknaplo::SZAMLA_FEJ::kStateLive)) return kNotFound;
  CompanyReads c;
  if (const int rc = ReadCompany(q, c)) return rc;
  if (const int rc = q.FindSzamlaFej(invoiceId, fej)) return rc;
  const std::string prefix = NumberPrefix(c.megye, c.station, c.site);

  std::string newId;
  const int rc = RunLevel(db, kStornoLevel, [&] {
    SetText(fej.SZA_ID, ids::noxknaplo::SZAMLA_FEJ::kStateCancelled);
    Must(q.ModSzamlaFej(fej));

    newId = shared_->NewId(kNaplo, kHeaderCounter);
    if (newId.empty()) throw BillError(kNotFound);
    SetText(fej.SZF_ID, newId);
    SetText(fej.SZA_ID, ids::noxknaplo::SZAMLA_FEJ::kStateStorno);
    SetText(fej.PAR_ID, Text(c.site.PAR_ID));
    fej.SZF_KELT = fej.SZF_TELJESITES = fej.SZF_FIZETES = serverNumber;
    SetText(fej.SZF_ID_STORIG, invoiceId);
    SetText(fej.SZF_SZAMLASZAM, prefix);
    fej.SZF_NYOMPELD = 0;
    FillCompany(fej, c.ceg, c.cegCim, c.contacts, true);
    DrawNumber(q, Text(c.site.PAR_ID), year, prefix, fej);
    Must(q.NewSzamlaFej(fej));

    std::vector<Szamla_Tetel> items;
    Must(q.ListSzamlaTetel(invoiceId, items));
    Szamlaf_Tan tanLink{};
    Must(q.FindSzamlafTan(invoiceId, tanLink));
    SetText(tanLink.SZF_ID, newId);
    Must(q.NewSzamlafTan(tanLink));
    std::vector<Tanus_Keszlei> certLinks;
    Must(q.ListTanusKeszlei(Text(tanLink.TAN_ID), certLinks));

    for (const Szamla_Tetel& item : items) {
      std::vector<Keszlei_Szamlatet> stockLinks;
      Must(q.ListKeszleiSzamlatet(Text(item.SZE_ID), stockLinks));
      Szamla_Tetel copy = item;
      const std::string itemId = shared_->NewId(kNaplo, kItemCounter);
      if (itemId.empty()) throw BillError(kNotFound);
      SetText(copy.SZE_ID, itemId);
      SetText(copy.SZF_ID, newId);
      Must(q.NewSzamlaTetel(copy));
      for (Keszlei_Szamlatet link : stockLinks) {
        // A billed piece that the certificate now holds under another descriptor of the same
        // number, with a quantity, is linked to that descriptor.
        for (const Tanus_Keszlei& certLink : certLinks) {
          Keszlet_Leiro held{}, billed{};
          Must(q.FindKeszletLeiro(Text(certLink.KEL_ID), held));
          Must(q.FindKeszletLeiro(Text(link.KEL_ID), billed));
          if (held.KEL_MENNYI > 0 && Text(held.KEL_EGYAZON) == Text(billed.KEL_EGYAZON)) {
            SetText(link.KEL_ID, Text(held.KEL_ID));
            break;
          }
        }
        SetText(link.SZE_ID, itemId);
        Must(q.NewKeszleiSzamlatet(link));
      }
    }
  });
  if (rc == 0 && stornoId != nullptr) *stornoId = newId;
  return rc;
}

std::string TdmBill::GetPayerType(const Tanusitvany& certificate) {
  const std::string type = FindOwnerPayerType(Text(certificate.TAN_RENDSZAM).c_str(),
                                              Text(certificate.TAN_ALVAZSZAM).c_str(), certificate.TAN_KIALLITAS);
  return type.empty() ? std::string(ids::noxkalap::UGYFBEFIZTIP::kPrivate) : type;
}

std::string TdmBill::FindOwnerPayerType(const char* plate, const char* chassis, int date) {
  if (shared_ == nullptr || shared_->GetDbHandler() == nullptr || plate == nullptr || chassis == nullptr) return {};
  try {
    SzamlaDb q(Db());
    std::vector<Gepjarmu> cars;
    if (q.ListGepjarmu(plate, cars) != 0) return {};
    const Gepjarmu* car = nullptr;
    for (const Gepjarmu& g : cars)
      if (Text(g.GJ_ALVAZSZAM) == chassis) car = &g;
    if (car == nullptr) return {};
    std::vector<Gepj_ugyfel> links;
    if (q.ListGepjUgyfel(Text(car->GJ_ID), links) != 0) return {};
    // Start and end are local calendar dates, as the certificate's date is.
    std::string owner;
    for (const Gepj_ugyfel& link : links) {
      const bool started = LocalDate(link.GJUF_KEZDET) <= date;
      const bool notEnded = link.GJUF_VEGE == 0 || LocalDate(link.GJUF_VEGE) >= date;
      if (started && notEnded) owner = Text(link.UF_ID);
    }
    if (owner.empty()) return {};
    Ugyfel u{};
    if (q.FindUgyfel(owner, u) != 0) return {};
    return Text(u.UBFT_ID);
  } catch (const QelExceptBase&) {
    return {};
  }
}
