// Measurement types for the evaluation tests: one type of group 1 with its regulation and factory
// limits, its normal and gas values and its two result cells (columns 5 and 8) whose dictionary
// companions receive the result codes; the fields are named after a stem.
#pragma once

#include <string>

#include "EvalModel.h"

namespace limittest {

using evaltest::Values;
using modeltest::Id;
using modeltest::ModelBuilder;

// The type under `key` at grid row `row` of group 1, its fields N_<stem>, G_<stem>,
// F_<stem>_MIN/_MAX and GY_<stem>_MIN/_MAX checked, and N_<stem>_EID / G_<stem>_EID its result codes.
inline void LimitType(QelMuszMap& m, const std::string& key, int mtip, const std::string& stem, int row = 1,
                      const std::string& group = Id(1)) {
  const std::string r = std::to_string(row);
  gridtest::Member(m, key, group, mtip, r, "1",
                   {{"cmin" + stem, "1", {{"F_" + stem + "_MIN", Id(1)}, {"GY_" + stem + "_MIN", Id(1)}}, Id(1)},
                    {"cmax" + stem, "2", {{"F_" + stem + "_MAX", Id(2)}, {"GY_" + stem + "_MAX", Id(2)}}, Id(2)},
                    {"cn" + stem, "3", {{"N_" + stem, Id(3)}}, Id(7)},
                    {"cg" + stem, "4", {{"G_" + stem, Id(3)}}, Id(7)},
                    {"c5" + stem, "5", {{"N_" + stem + "_ERT", Id(6)}}, Id(6)},
                    {"c8" + stem, "6", {{"G_" + stem + "_ERT", Id(6)}}, Id(6)}});
  m.CreateValue(key, "ELLENORZES", "ERTEK") = "1";
  const int columns[] = {1, 2, 3, 4, 5, 8};
  for (int i = 0; i < 6; ++i) gridtest::Column(m, group, Id(columns[i]), std::to_string(i + 1), "Oszlop");
  ModelBuilder b(m);
  const std::pair<std::string, int> codes[] = {
      {"F_" + stem + "_MIN", 0}, {"GY_" + stem + "_MIN", 2}, {"F_" + stem + "_MAX", 1}, {"GY_" + stem + "_MAX", 3},
      {"N_" + stem, 4},          {"G_" + stem, 5},           {"N_" + stem + "_ERT", 6}, {"G_" + stem + "_ERT", 6}};
  for (const auto& [field, code] : codes) {
    b.Register(field, code);
    m.CreateValue("ELLENORIZENDO", "MEZONEVEK", field) = code < 6 ? "1" : "0";
  }
  b.DataField("N_" + stem + "_EID").DataField("G_" + stem + "_EID");
  b.Dictionary("N_" + stem + "_ERT", "N_" + stem + "_EID").Dictionary("G_" + stem + "_ERT", "G_" + stem + "_EID");
  b.Code(Id(1), "Megfelelt").Code(Id(3), "Nem felelt meg");
}

// Cell values of the type under `key`.
inline void Cells(QelMuszMap& m, const std::string& key, const Values& values) {
  for (const auto& [field, value] : values) m.CreateValue(key, "CELLAMEZOK_ADATAI", field) = value;
}

}  // namespace limittest
