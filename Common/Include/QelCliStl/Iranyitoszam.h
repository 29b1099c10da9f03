// The postal-code directory: the Hungarian postcodes with their settlements and, where the
// database has them, the counties, read once from an open database into memory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "QelUtils/plvString.h"

class DbDescription;

// One settlement of one postcode.
struct _stVaros {
  int32_t postcode = 0;
  int32_t county = 0;  // 0 when the database has no counties
  std::string name;    // a-z upper-cased
};

struct _stMegye {
  int32_t number = 0;
  std::string name;
};

class Iranyitoszam {
public:
  Iranyitoszam();
  Iranyitoszam(const Iranyitoszam&) = delete;
  Iranyitoszam& operator=(const Iranyitoszam&) = delete;
  ~Iranyitoszam();

  // Meant for an empty directory. Reads "iranyitoszam" and, when the dictionary has it, "Megye";
  // any failure stops the load where it happened, keeps what was read and leaves it not loaded.
  void Load(DbDescription* database);
  void Load(DbDescription& database) { Load(&database); }

  // The distinct settlement names of the postcode in ascending byte order; empty when unknown.
  void GetSettlements(int32_t postcode, StrVector& names) const;

  bool IsLoaded() const { return loaded; }
  bool HasCounties() const { return countiesPresent; }
  // The county of a number; null when none.
  const _stMegye* GetCounty(int32_t number) const;

private:
  std::multimap<int32_t, std::shared_ptr<_stVaros>> byPostcode;
  std::multimap<std::string, std::shared_ptr<_stVaros>> byName;
  std::multimap<int32_t, std::shared_ptr<_stVaros>> byCounty;
  std::map<std::string, std::shared_ptr<_stMegye>> countiesByName;
  std::map<int32_t, std::shared_ptr<_stMegye>> countiesByNumber;
  bool loaded = false;
  bool countiesPresent = false;
};
