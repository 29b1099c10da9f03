// Billing's record access over the database handler: the key of each look-up and the field that
// carries its value, as one table of small functions.
#include "SzamlaDb.h"

#include "DbHandler/DbHandler.h"

namespace billing {

// The look-ups below share one shape: the caller's record is wiped, the key text goes into its own
// field, and that same record is passed to the handler as both search key and result. Wiping first
// keeps values of an earlier read out of the search, so a record can be reused, as Cancel does
// when it reads the same header twice. It also means that whatever the caller had in the record is
// lost, even when nothing is found.
int SzamlaDb::FindTanusitvany(const std::string& tanId, Tanusitvany& rec) {
  rec = Tanusitvany{};
  SetText(rec.TAN_ID, tanId);
  return db_.FindRec(kNaplo, rec, rec.kRecNo, Tanusitvany::Fld::TAN_ID);
}

int SzamlaDb::FindNaplo(const std::string& napId, Naplo& rec) {
  rec = Naplo{};
  SetText(rec.NAP_ID, napId);
  return db_.FindRec(kNaplo, rec, rec.kRecNo, Naplo::Fld::NAP_ID);
}

// No key is set, as the index field alone gives the order. Recording takes the price category of
// every billed article from this one row.
int SzamlaDb::FirstCikkar(Cikkar& rec) {
  rec = Cikkar{};
  return db_.FirstRec(kRakt, rec, rec.kRecNo, Cikkar::Fld::CIA_ID);
}

int SzamlaDb::FirstCegadatok(Cegadatok& rec) {
  rec = Cegadatok{};
  return db_.FirstRec(kAlap, rec, rec.kRecNo, Cegadatok::Fld::CEG_ID);
}

int SzamlaDb::FindCimek(const std::string& cimId, Cimek& rec) {
  rec = Cimek{};
  SetText(rec.CIM_ID, cimId);
  return db_.FindRec(kAlap, rec, rec.kRecNo, Cimek::Fld::CIM_ID);
}

// Answers a single record, so a type is expected to stand for one partner; the station and the
// site are read this way.
int SzamlaDb::FindPartnerByType(const std::string& patId, Partner& rec) {
  rec = Partner{};
  SetText(rec.PAT_ID, patId);
  return db_.FindRec(kAlap, rec, rec.kRecNo, Partner::Fld::PAT_ID);
}

int SzamlaDb::FindPartnerById(const std::string& parId, Partner& rec) {
  rec = Partner{};
  SetText(rec.PAR_ID, parId);
  return db_.FindRec(kAlap, rec, rec.kRecNo, Partner::Fld::PAR_ID);
}

// Writes the whole record back under its PAR_ID, so it must have been read in full first. The
// invoice counter is a field of this record, which is why DrawNumber reads and writes it inside
// one transaction level.
int SzamlaDb::ModPartner(Partner& rec) { return db_.ModRec(kAlap, rec, rec.kRecNo, Partner::Fld::PAR_ID); }

int SzamlaDb::FindMegyekod(const std::string& mekId, Megyekod& rec) {
  rec = Megyekod{};
  SetText(rec.MEK_ID, mekId);
  return db_.FindRec(kNaplo, rec, rec.kRecNo, Megyekod::Fld::MEK_ID);
}

// The key lives in a local record, so only the vector reaches the caller. ReadCompany accepts "not
// found" here as a company without contacts, whereas recording stops when ListTanusKeszlei finds
// nothing.
int SzamlaDb::ListCegadEler(const std::string& cegId, std::vector<Cegad_Eler>& rows) {
  Cegad_Eler key{};
  SetText(key.CEG_ID, cegId);
  return db_.FindList(kAlap, key, rows, key.kRecNo, Cegad_Eler::Fld::CEG_ID);
}

int SzamlaDb::FindElerhetoseg(const std::string& eleId, Elerhetoseg& rec) {
  rec = Elerhetoseg{};
  SetText(rec.ELE_ID, eleId);
  return db_.FindRec(kAlap, rec, rec.kRecNo, Elerhetoseg::Fld::ELE_ID);
}

int SzamlaDb::ListTanusKeszlei(const std::string& tanId, std::vector<Tanus_Keszlei>& rows) {
  Tanus_Keszlei key{};
  SetText(key.TAN_ID, tanId);
  return db_.FindList(kRakt, key, rows, key.kRecNo, Tanus_Keszlei::Fld::TAN_ID);
}

int SzamlaDb::FindKeszletLeiro(const std::string& kelId, Keszlet_Leiro& rec) {
  rec = Keszlet_Leiro{};
  SetText(rec.KEL_ID, kelId);
  return db_.FindRec(kRakt, rec, rec.kRecNo, Keszlet_Leiro::Fld::KEL_ID);
}

int SzamlaDb::FindCikk(const std::string& cikId, Cikk& rec) {
  rec = Cikk{};
  SetText(rec.CIK_ID, cikId);
  return db_.FindRec(kRakt, rec, rec.kRecNo, Cikk::Fld::CIK_ID);
}

// All three parts of the combined key must be set, since the index covers article, category and
// price type together.
int SzamlaDb::FindCikkar(const std::string& cikId, const std::string& catId, const std::string& cetId, Cikkar& rec) {
  rec = Cikkar{};
  SetText(rec.CIK_ID, cikId);
  SetText(rec.CAT_ID, catId);
  SetText(rec.CET_ID, cetId);
  return db_.FindRec(kRakt, rec, rec.kRecNo, Cikkar::Fld::CIK_CAT_CET);
}

int SzamlaDb::FindAfa(const std::string& afaId, Afa& rec) {
  rec = Afa{};
  SetText(rec.AFA_ID, afaId);
  return db_.FindRec(kRakt, rec, rec.kRecNo, Afa::Fld::AFA_ID);
}

// A plate can belong to several vehicles; the caller picks one by its chassis number.
int SzamlaDb::ListGepjarmu(const std::string& plate, std::vector<Gepjarmu>& rows) {
  Gepjarmu key{};
  SetText(key.GJ_RENDSZAM, plate);
  return db_.FindList(kNaplo, key, rows, key.kRecNo, Gepjarmu::Fld::GJ_RENDSZAM);
}

int SzamlaDb::ListGepjUgyfel(const std::string& gjId, std::vector<Gepj_ugyfel>& rows) {
  Gepj_ugyfel key{};
  SetText(key.GJ_ID, gjId);
  return db_.FindList(kNaplo, key, rows, key.kRecNo, Gepj_ugyfel::Fld::GJ_ID);
}

int SzamlaDb::FindUgyfel(const std::string& ufId, Ugyfel& rec) {
  rec = Ugyfel{};
  SetText(rec.UF_ID, ufId);
  return db_.FindRec(kNaplo, rec, rec.kRecNo, Ugyfel::Fld::UF_ID);
}

int SzamlaDb::FindSzamlaFej(const std::string& szfId, Szamla_Fej& rec) {
  rec = Szamla_Fej{};
  SetText(rec.SZF_ID, szfId);
  return db_.FindRec(kNaplo, rec, rec.kRecNo, Szamla_Fej::Fld::SZF_ID);
}

// The row is found by the SZF_ID in the record, so the identifier must still be the stored one.
// Cancel therefore saves the cancelled state before it puts the storno's identifier into the same
// record.
int SzamlaDb::ModSzamlaFej(Szamla_Fej& rec) { return db_.ModRec(kNaplo, rec, rec.kRecNo, Szamla_Fej::Fld::SZF_ID); }
// The inserts take no key field. The billing module fills in the identifiers beforehand and writes
// the header first, then the rows carrying its SZF_ID, and each item before the stock links
// carrying its SZE_ID.
int SzamlaDb::NewSzamlaFej(Szamla_Fej& rec) { return db_.NewRec(kNaplo, rec, rec.kRecNo); }
int SzamlaDb::NewSzamlaTetel(Szamla_Tetel& rec) { return db_.NewRec(kNaplo, rec, rec.kRecNo); }
int SzamlaDb::NewSzamlafTan(Szamlaf_Tan& rec) { return db_.NewRec(kNaplo, rec, rec.kRecNo); }
int SzamlaDb::NewKeszleiSzamlatet(Keszlei_Szamlatet& rec) { return db_.NewRec(kNaplo, rec, rec.kRecNo); }

int SzamlaDb::ListSzamlaTetel(const std::string& szfId, std::vector<Szamla_Tetel>& rows) {
  Szamla_Tetel key{};
  SetText(key.SZF_ID, szfId);
  return db_.FindList(kNaplo, key, rows, key.kRecNo, Szamla_Tetel::Fld::SZF_ID);
}

// Cancel puts the storno's SZF_ID into the record returned here and inserts it again, which ties
// the storno to the same certificate.
int SzamlaDb::FindSzamlafTan(const std::string& szfId, Szamlaf_Tan& rec) {
  rec = Szamlaf_Tan{};
  SetText(rec.SZF_ID, szfId);
  return db_.FindRec(kNaplo, rec, rec.kRecNo, Szamlaf_Tan::Fld::SZF_ID);
}

int SzamlaDb::ListKeszleiSzamlatet(const std::string& szeId, std::vector<Keszlei_Szamlatet>& rows) {
  Keszlei_Szamlatet key{};
  SetText(key.SZE_ID, szeId);
  return db_.FindList(kNaplo, key, rows, key.kRecNo, Keszlei_Szamlatet::Fld::SZE_ID);
}

}  // namespace billing
