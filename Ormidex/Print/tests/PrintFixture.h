// A measurement map for the collectors, built in memory: group 1 with measurement types 1 (row
// 1) and 2 (row 2), each with cells under the grid columns 3 and 5 (normal page) and 4 and 8
// (gas page), and the data fields the pages read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ModelBuilder.h"
#include "QelMuszMap.h"

namespace printtest {

using modeltest::Id;
using modeltest::ModelBuilder;

inline void SetCell(QelMuszMap& m, const std::string& key, const std::string& field, const std::string& value) {
  m.CreateValue(key, "CELLAMEZOK_ADATAI", field) = value;
}

// Per type: N_<t> (column 3), G_<t> (column 4), N_<t>_OK (column 5), G_<t>_OK (column 8).
inline void AddType(QelMuszMap& m, const std::string& key, int mtip, int row, const std::string& t) {
  ModelBuilder b(m);
  b.MeasureType(key, mtip, 1)
      .Cell(key, "n" + t, 3, 1, row, "N_" + t)
      .Cell(key, "g" + t, 4, 2, row, "G_" + t)
      .Cell(key, "no" + t, 5, 3, row, "N_" + t + "_OK")
      .Cell(key, "go" + t, 8, 4, row, "G_" + t + "_OK");
  SetCell(m, key, "N_" + t, "n" + t);
  SetCell(m, key, "G_" + t, "g" + t);
  SetCell(m, key, "N_" + t + "_OK", "nok" + t);
  SetCell(m, key, "G_" + t + "_OK", "gok" + t);
}

inline void Table(QelMuszMap& m, const std::string& table, const std::vector<std::pair<std::string, std::string>>& at) {
  for (const auto& [field, position] : at) m.CreateValue("NYOMTATASI_TABLAZAT", table, field) = position;
}

// A whole row of a table from the fields of type t: column c1 the measured value of the page,
// column c2 the verdict of the second group.
inline void TableRow(QelMuszMap& m, const std::string& table, const std::string& t, int row, int c1, int c2) {
  const std::string r = std::to_string(row);
  Table(m, table,
        {{"N_" + t, std::to_string(c1) + "," + r},
         {"G_" + t, std::to_string(c1) + "," + r},
         {"N_" + t + "_OK", std::to_string(c2) + "," + r},
         {"G_" + t + "_OK", std::to_string(c2) + "," + r}});
}

inline void Fixture(QelMuszMap& m, const std::string& kind) {
  ModelBuilder b(m);
  b.Kind(kind, "Műszeres tanúsítvány");
  AddType(m, "1_1", 1, 1, "CO");
  AddType(m, "2_1", 2, 2, "HC");
  b.DataField("RENDSZAM", 1, "ABC-123").DataField("MEGJEGYZES", 1, "Első");
  b.DataField("N_MEGJEGYZES_MUSZERES", 1, "").DataField("G_MEGJEGYZES_MUSZERES", 1, "B");
  m.CreateValue("ADATOK", "AZONOSITOK", "RENDSZAM") = "Rendszám";
}

// Fixture's map as a first-registration certificate of kind 17: the station's county, inspectorate
// and number, the vehicle's make and `model`, the issue date captioned "Kelt:", the issuer and the
// plaque's colour.
inline void FirstRegistrationFixture(QelMuszMap& m, const std::string& model) {
  Fixture(m, Id(17));
  ModelBuilder(m)
      .DataField("MEGYE", 1, "Fejér")
      .DataField("KOZLEKEDESI_FELUGYELET", 1, "Székesfehérvári Kirendeltség")
      .DataField("TARN_SZAM", 1, "KF-0042")
      .DataField("GYARTMANY", 1, "Sólyom")
      .DataField("TIPUS", 1, model)
      .DataField("DATUM", 1, "2026.12.19.")
      .DataField("TANUSITVANYADO_AZON", 1, "U-001")
      .DataField("PLAKETT_SZIN", 1, "Zöld");
  m.CreateValue("ADATOK", "AZONOSITOK", "DATUM") = "Kelt:";
}

}  // namespace printtest
