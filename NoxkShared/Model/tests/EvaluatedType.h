// One measurement type of the evaluation's shape, for the evaluation's tests and its benchmark: min
// and max cells of both limit kinds, the measured values of both modes and a result cell whose
// item-id fields carry dictionary texts; every field registered with its type code and checked
// (the limits and values) or not (the marks and results), the factory limits 1 to 100 and the
// measured values 50,5 and 49,5.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "GridModel.h"
#include "ModelBuilder.h"
#include "QelMuszMap.h"

namespace evaltest {

// The type `mtip` as member `key` of group `group` at `row`; its field names are built on `s`.
inline void AddEvaluatedType(QelMuszMap& m, modeltest::ModelBuilder& b, const std::string& key,
                             const std::string& group, int mtip, const std::string& row, const std::string& s) {
  using modeltest::Id;
  gridtest::Member(m, key, group, mtip, row, "1",
                   {{"cmin" + s, "1", {{"F_" + s + "_MIN", Id(1)}, {"GY_" + s + "_MIN", Id(1)}}, Id(1)},
                    {"cmax" + s, "2", {{"F_" + s + "_MAX", Id(2)}, {"GY_" + s + "_MAX", Id(2)}}, Id(2)},
                    {"cn" + s, "3", {{"N_" + s, Id(3)}, {"N_" + s + "_M", Id(3)}}, Id(7)},
                    {"cg" + s, "4", {{"G_" + s, Id(3)}, {"G_" + s + "_M", Id(3)}}, Id(7)},
                    {"cr" + s, "5", {{"N_" + s + "_ERT", Id(6)}, {"G_" + s + "_ERT", Id(6)}}, Id(6)}});
  m.CreateValue(key, "ELLENORZES", "ERTEK") = "1";
  const std::pair<std::string, int> codes[] = {{"F_" + s + "_MIN", 0},  {"GY_" + s + "_MIN", 2}, {"F_" + s + "_MAX", 1},
                                               {"GY_" + s + "_MAX", 3}, {"N_" + s, 4},           {"G_" + s, 5},
                                               {"N_" + s + "_M", 8},    {"G_" + s + "_M", 8},    {"N_" + s + "_ERT", 6},
                                               {"G_" + s + "_ERT", 6}};
  for (const auto& [field, code] : codes) {
    b.Register(field, code);
    m.CreateValue("ELLENORIZENDO", "MEZONEVEK", field) = code < 6 ? "1" : "0";
  }
  for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
           {"GY_" + s + "_MIN", "1"}, {"GY_" + s + "_MAX", "100"}, {"N_" + s, "50,5"}, {"G_" + s, "49,5"}})
    m.CreateValue(key, "CELLAMEZOK_ADATAI", field) = value;
  b.DataField("N_" + s + "_EID").DataField("G_" + s + "_EID");
  b.Dictionary("N_" + s + "_ERT", "N_" + s + "_EID").Dictionary("G_" + s + "_ERT", "G_" + s + "_EID");
}

}  // namespace evaltest
