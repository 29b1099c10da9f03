// Iranyitoszam: loading the postcodes and counties of an open database, and the settlements of a
// postcode. It reads through the client layer, so it lives beside it rather than in the base
// library.
#include "QelCliStl/Iranyitoszam.h"

#include <set>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelUtils.h"

Iranyitoszam::Iranyitoszam() = default;
Iranyitoszam::~Iranyitoszam() = default;

void Iranyitoszam::Load(DbDescription* database) {
  try {
    RdmTable places(database, "iranyitoszam");
    places.Select("", 5);
    countiesPresent = false;
    if (database->HasTable("Megye")) {
      RdmTable counties(database, "Megye");
      countiesPresent = counties.Select("", 5);
      while (counties.Fetch()) {
        auto county = std::make_shared<_stMegye>();
        county->number = static_cast<long>(counties["megy_num"]);
        county->name = counties["megy_nev"].operator std::string();
        countiesByNumber.insert({county->number, county});
        countiesByName.insert({county->name, county});
      }
    }
    while (places.Fetch()) {
      auto place = std::make_shared<_stVaros>();
      place->name = qelutils::ToUpper(places["irsz_telepules"].operator std::string());
      place->postcode = static_cast<long>(places["irsz_szam"]);
      if (countiesPresent) place->county = static_cast<long>(places["megy_num"]);
      byPostcode.insert({place->postcode, place});
      byName.insert({place->name, place});
      byCounty.insert({place->county, place});
    }
    loaded = true;
  } catch (...) {
    // The directory keeps what it read; the caller sees it as not loaded.
  }
}

void Iranyitoszam::GetSettlements(int32_t postcode, StrVector& names) const {
  names.clear();
  std::set<std::string> distinct;
  const auto [first, last] = byPostcode.equal_range(postcode);
  for (auto it = first; it != last; ++it) distinct.insert(it->second->name);
  names.assign(distinct.begin(), distinct.end());
}

const _stMegye* Iranyitoszam::GetCounty(int32_t number) const {
  const auto it = countiesByNumber.find(number);
  return it == countiesByNumber.end() ? nullptr : it->second.get();
}
