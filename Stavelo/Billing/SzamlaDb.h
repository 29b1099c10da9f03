// Billing's record access: every read and write of the invoice tables and of the tables billing
// reads, by database kind, record number and key, over the station's database handler. Each
// answers 0 or the handler's result code (10002 for nothing found); a list replaces the vector.
#pragma once

#include <string>
#include <vector>

#include "stSzamla.h"

class DbHandler;

namespace billing {

class SzamlaDb {
public:
  explicit SzamlaDb(DbHandler& db) : db_(db) {}

  int FindTanusitvany(const std::string& tanId, Tanusitvany& rec);
  int FindNaplo(const std::string& napId, Naplo& rec);
  // The first price row in identifier order.
  int FirstCikkar(Cikkar& rec);
  // The first company-data row in identifier order.
  int FirstCegadatok(Cegadatok& rec);
  int FindCimek(const std::string& cimId, Cimek& rec);
  int FindPartnerByType(const std::string& patId, Partner& rec);
  int FindPartnerById(const std::string& parId, Partner& rec);
  int ModPartner(Partner& rec);
  int FindMegyekod(const std::string& mekId, Megyekod& rec);
  int ListCegadEler(const std::string& cegId, std::vector<Cegad_Eler>& rows);
  int FindElerhetoseg(const std::string& eleId, Elerhetoseg& rec);
  int ListTanusKeszlei(const std::string& tanId, std::vector<Tanus_Keszlei>& rows);
  int FindKeszletLeiro(const std::string& kelId, Keszlet_Leiro& rec);
  int FindCikk(const std::string& cikId, Cikk& rec);
  // The price of an article in a price category under a price type.
  int FindCikkar(const std::string& cikId, const std::string& catId, const std::string& cetId, Cikkar& rec);
  int FindAfa(const std::string& afaId, Afa& rec);
  int ListGepjarmu(const std::string& plate, std::vector<Gepjarmu>& rows);
  // Every owner link of the vehicle, ended ones included.
  int ListGepjUgyfel(const std::string& gjId, std::vector<Gepj_ugyfel>& rows);
  int FindUgyfel(const std::string& ufId, Ugyfel& rec);
  int FindSzamlaFej(const std::string& szfId, Szamla_Fej& rec);
  int ModSzamlaFej(Szamla_Fej& rec);
  int NewSzamlaFej(Szamla_Fej& rec);
  int NewSzamlaTetel(Szamla_Tetel& rec);
  int NewSzamlafTan(Szamlaf_Tan& rec);
  int NewKeszleiSzamlatet(Keszlei_Szamlatet& rec);
  int ListSzamlaTetel(const std::string& szfId, std::vector<Szamla_Tetel>& rows);
  // The invoice's first certificate link.
  int FindSzamlafTan(const std::string& szfId, Szamlaf_Tan& rec);
  int ListKeszleiSzamlatet(const std::string& szeId, std::vector<Keszlei_Szamlatet>& rows);

private:
  DbHandler& db_;
};

}  // namespace billing
