// Billing's records: the four invoice tables of the log database and the records of other tables
// billing reads, the fixed values it writes, the invoice assembled in memory before it is written,
// and the pure steps of that assembly (header texts, payer, item and amounts, the number).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "FieldText.h"

namespace billing {

// Database kinds of the handler.
inline constexpr int kAlap = 21;
inline constexpr int kNaplo = 22;
inline constexpr int kRakt = 23;

// The invoice tables.
using Szamla_Fej = dbs::noxknaplo::SZAMLA_FEJ;
using Szamla_Tetel = dbs::noxknaplo::SZAMLA_TETEL;
using Szamlaf_Tan = dbs::noxknaplo::SZAMLAF_TAN;
using Keszlei_Szamlatet = dbs::noxknaplo::KESZLEI_SZAMLATET;
// What billing reads of other tables.
using Tanusitvany = dbs::noxknaplo::TANUSITVANY;
using Naplo = dbs::noxknaplo::NAPLO;
using Megyekod = dbs::noxknaplo::MEGYEKOD;
using Gepjarmu = dbs::noxknaplo::GEPJARMU;
using Gepj_ugyfel = dbs::noxknaplo::GEPJ_UGYFEL;
using Ugyfel = dbs::noxknaplo::UGYFEL;
using Partner = dbs::noxkalap::PARTNER;
using Cegadatok = dbs::noxkalap::CEGADATOK;
using Cegad_Eler = dbs::noxkalap::CEGAD_ELER;
using Elerhetoseg = dbs::noxkalap::ELERHETOSEG;
using Cimek = dbs::noxkalap::CIMEK;
using Tanus_Keszlei = dbs::noxkrakt::TANUS_KESZLEI;
using Keszlet_Leiro = dbs::noxkrakt::KESZLET_LEIRO;
using Cikk = dbs::noxkrakt::CIKK;
using Cikkar = dbs::noxkrakt::CIKKAR;
using Afa = dbs::noxkrakt::AFA;

// The only settlement mark written; the fixed ids written beside it are in DbIds/FixedIds.h.
inline constexpr char kElsza[] = "TN";
// Counters of the identifiers.
inline constexpr char kHeaderCounter[] = "SZAMLA_FEJ";
inline constexpr char kItemCounter[] = "SZAMLA_TETEL";
// Transaction names.
inline constexpr char kRecordLevel[] = "Számla rögzítése";
inline constexpr char kStornoLevel[] = "Számla Sztornó";

// One item being assembled: its record and the stock items whose prices make it up.
struct stSzamlaTetel {
  Szamla_Tetel tetel{};
  std::vector<std::string> kelIds;
  std::vector<double> prices;
};

// One invoice being assembled.
struct stSzamla {
  Szamla_Fej fej{};
  std::vector<std::string> tanIds;
  std::vector<stSzamlaTetel> tetelek;
};

using fieldtext::SetText;
using fieldtext::Text;

// Identifiers compare as whole texts.
template <size_t N>
bool SameId(const char (&field)[N], const char* id) {
  return Text(field) == id;
}

// One stock link of the certificate with what was read for it; the article, price and VAT rows
// are read only for a descriptor with a quantity.
struct StockRead {
  Keszlet_Leiro leiro{};
  Cikk cikk{};
  Cikkar cikkar{};
  Afa afa{};
};

// The company data with its address, the two partners, the site's county and the company's
// contacts in link order: what both recording and cancellation read.
struct CompanyReads {
  Cegadatok ceg{};
  Cimek cegCim{};
  Partner station{};
  Partner site{};
  Megyekod megye{};
  std::vector<Elerhetoseg> contacts;
};

// Everything recording reads before it assembles the invoice.
struct RecordingReads : CompanyReads {
  Tanusitvany tan{};
  bool ownUse = false;
  // Own use: the site partner read again with its address.
  Partner payerSite{};
  Cimek payerSiteCim{};
  // An invoice to a client: the owner's payer type.
  std::string payerType;
  std::vector<StockRead> stock;
  std::string headerId;
  std::string itemId;
  // The server time as yyyymmddhhmmss in UTC.
  double serverNumber = 0;
};

// The price type of a certificate.
std::string PriceType(const Tanusitvany& tan, bool ownUse);
// The prefix of the invoice number: "%s %s%s" of the county's code and both partners' codes.
std::string NumberPrefix(const Megyekod& megye, const Partner& station, const Partner& site);
// The company part of a header: name, registration data, address and contacts by type (the last
// of a type wins, other types are ignored). `wholeStreet`: the storno's "%s %s" street line
// instead of recording's "%.60s %.20s".
void FillCompany(Szamla_Fej& fej, const Cegadatok& ceg, const Cimek& cim, const std::vector<Elerhetoseg>& contacts,
                 bool wholeStreet);
// Rounds an amount by adding 0.5 and truncating toward zero.
double RoundAmount(double value);
// Steps 10 to 15 of recording over what was read: the header (without the number part), the payer,
// the certificate's data, the one item and its amounts.
stSzamla AssembleInvoice(const RecordingReads& reads);

// The number part of a counter in the year: "%05i/%02i" and the counter to store (wider than the
// field, so that a value beyond it is refused rather than wrapped). A counter of 0 or of another
// year restarts at the year's first number.
struct NumberDraw {
  std::string part;
  int64_t next = 0;
};
NumberDraw TakeNumber(int32_t counter, int year);

}  // namespace billing
