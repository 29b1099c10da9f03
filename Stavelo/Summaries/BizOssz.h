// The receipt summary's print records: what the engine gathers and the report prints.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QelUtils/QelDateTime.h"

// What a receipt paid for, in the order its totals print.
enum TanTip : int8_t {
  ttKiadas = 0,
  ttIglapPotlas = 1,
  ttPlakettPotlas = 2,
  ttCsakMeres = 3,
  ttSikertelen = 4,
  ttElsoForg = 5,
};

struct BizOsszItem {
  TanTip Tip = ttKiadas;
  std::string SzamlaSzam;
  std::string StornoSzamlaSzam;
  std::string EgyAzon;
  qelDate::QelDateTime Kelt;
  double Netto = 0;
};

struct BizOsszTypeItem {
  std::string Megnevezes;
  double Osszeg = 0;
};

struct BizOsszHead {
  std::string ParNev;
  std::string ParCim;
  std::string ParAzon;
  std::string Idoszak;
  double Osszesen = 0;
  std::vector<BizOsszItem> Items;
  std::map<TanTip, BizOsszTypeItem> TypeItems;
};
