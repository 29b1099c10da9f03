// The vehicle registry's rules shared by the station's vehicle page and the instrument library's
// vehicle frame: the date and number-edit checks, the chassis and engine-number characters, the
// fuel and class narrowing of the code lists and the catalogue's model-then-make look-up. Each
// side feeds the walks with its own reads; the rows stay each side's own types.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace registry {

// The base library's leap-year rule.
bool IsLeapYear(int year);
// Month 1-12 and day 1 to the month's length.
bool IsValidDate(int year, int month, int day);
// The number edits: a trimmed empty text, or one whose integer is not 0 (a text that does not
// convert counts as 0).
bool CheckNumberText(const std::string& text);
// A date edit's value (yyyymmdd without its points): a trimmed empty text, or a real day; a
// half-typed or impossible date is none.
bool CheckDateText(const std::string& text);
// Chassis and engine numbers: only the digits 0-9 and the capitals A-Z, byte by byte.
bool PlainCapitals(const std::string& text);
// The fuel against the car data's maker category: a proof-sheet type of the fuel matches 'O'
// (petrol sheet) or 'D' (diesel sheet).
bool FuelMatchesCategory(const std::vector<std::string>& sheetTypes, char category);

// One allowed pair of fuel and class (a row of ERVENYES_KAPCS).
struct ValidPair {
  std::string fuel, cls, pairId;
};

// The reads the narrowing walks need; each side fills them from its own database access.
template <class ClassRow, class MixtureRow, class ClassificationRow>
struct NarrowingReads {
  // Every allowed pair, in the order of the unkeyed selection.
  std::function<std::vector<ValidPair>()> pairs;
  std::function<bool(const std::string& classId, ClassRow& row)> findClass;
  // The engine and mixture kinds of a pair (MOTKEV_ERVKAP by ERK_ID).
  std::function<std::vector<std::string>(const std::string& pairId)> mixturesOfPair;
  std::function<bool(const std::string& mixtureId, MixtureRow& row)> findMixture;
  // The classifications of a class and fuel (OSZT_BESOR by KVO_ID with HA_ID).
  std::function<std::vector<std::string>(const std::string& classId, const std::string& fuelId)> classificationsOf;
  std::function<bool(const std::string& classificationId, ClassificationRow& row)> findClassification;
  // The id (first column) of each kind of row.
  std::function<std::string(const ClassRow&)> classId;
  std::function<std::string(const MixtureRow&)> mixtureId;
};

// The classes allowed for a fuel, each listed once, in the order of the pairs.
template <class C, class M, class B>
std::vector<C> NarrowClasses(const NarrowingReads<C, M, B>& reads, const std::string& fuelId) {
  std::vector<C> classes;
  for (const ValidPair& pair : reads.pairs()) {
    if (pair.fuel != fuelId) continue;
    bool listed = false;
    for (const C& c : classes) listed = listed || reads.classId(c) == pair.cls;
    if (listed) continue;
    C row{};
    if (reads.findClass(pair.cls, row)) classes.push_back(row);
  }
  return classes;
}

// The engine and mixture kinds of a class and fuel, each listed once.
template <class C, class M, class B>
std::vector<M> NarrowMixtures(const NarrowingReads<C, M, B>& reads, const std::string& classId,
                              const std::string& fuelId) {
  std::vector<M> mixtures;
  for (const ValidPair& pair : reads.pairs()) {
    if (pair.fuel != fuelId || pair.cls != classId) continue;
    for (const std::string& id : reads.mixturesOfPair(pair.pairId)) {
      M row{};
      if (!reads.findMixture(id, row)) continue;
      bool listed = false;
      for (const M& m : mixtures) listed = listed || reads.mixtureId(m) == reads.mixtureId(row);
      if (!listed) mixtures.push_back(row);
    }
  }
  return mixtures;
}

// The classifications of a class and fuel (both empty when either is not chosen), as listed:
// one listed twice comes twice.
template <class C, class M, class B>
std::vector<B> NarrowClassifications(const NarrowingReads<C, M, B>& reads, const std::string& classId,
                                     const std::string& fuelId) {
  std::vector<B> classifications;
  for (const std::string& id : reads.classificationsOf(classId, fuelId)) {
    B row{};
    if (reads.findClassification(id, row)) classifications.push_back(row);
  }
  return classifications;
}

// The catalogue's look-up of a model (factory table, then the station's own) and of its make
// (likewise); `find(table, id)` finds in table 0 (factory) or 1 (station's own) and leaves the
// found row current. The tables are searched independently.
struct CatalogueHit {
  int modelTable = -1;
  int makeTable = -1;
  bool Found() const { return modelTable >= 0 && makeTable >= 0; }
};
using CatalogueFind = std::function<bool(int table, const std::string& id)>;
// The table that holds `id`: 0, 1, or -1 for neither (an empty id is looked for as well).
int FindInPair(const std::string& id, const CatalogueFind& find);
// The model, then its make through `makeIdOf(modelTable)`; a missing model leaves the make -1.
CatalogueHit FindModelAndMake(const std::string& modelId, const CatalogueFind& findModel,
                              const std::function<std::string(int modelTable)>& makeIdOf,
                              const CatalogueFind& findMake);

}  // namespace registry
