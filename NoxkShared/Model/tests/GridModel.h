// Small grid models for the grid tests: members of a group written entry by entry, so that row
// and column positions, visibility and cell flags can take any text the tests need.
#pragma once

#include <string>
#include <vector>

#include "ModelBuilder.h"
#include "QelMuszMap.h"

namespace gridtest {

using modeltest::Id;
using modeltest::ModelBuilder;

struct CellSpec {
  std::string cell;
  std::string column;                                       // position text under CELLA_OSZLOP_POZICIOK
  std::vector<std::pair<std::string, std::string>> fields;  // field, field type
  std::string cellType = Id(4);
  std::string shown = "1";
  std::string editable = "1";
};

// A measurement type of the group at a row position; every cell carries the same row position.
inline void Member(ModelMap& m, const std::string& key, const std::string& group, int mtip,
                   const std::string& rowPosition, const std::string& shown, const std::vector<CellSpec>& cells) {
  m.CreateValue(key, "MTIP_ID", "ERTEK") = Id(mtip);
  m.CreateValue(key, "CAPTION", "ERTEK") = "Mérés " + std::to_string(mtip);
  m.CreateValue(key, "LATHATO", "ERTEK") = shown;
  m.CreateValue(key, "MERES_TIPUS_CSOPORT", "AZONOSITO") = group;
  for (const CellSpec& c : cells) {
    m.CreateValue(key, "CELLA_SOR_POZICIOK", c.cell) = rowPosition;
    m.CreateValue(key, "CELLA_OSZLOP_POZICIOK", c.cell) = c.column;
    m.CreateValue(key, "CELLA_OSZLOP_LATHATO", c.cell) = c.shown;
    m.CreateValue(key, "CELLAK_SZERKESZTHETOSEGE", c.cell) = c.editable;
    m.CreateValue(key, "CELLAK", c.cell) = c.cellType;
    for (const auto& [field, type] : c.fields) {
      m.CreateValue(key, "CELLAMEZOK", field) = c.cell;
      m.CreateValue(key, "CELLAMEZO_TIPUSOK", field) = type;
      m.CreateValue(key, "CELLAMEZOK_ADATAI", field) = "";
      m.CreateValue("ELLENORIZENDO", "HASHMARK", field) = "0";
    }
  }
}

// A column of the group at a position text, with its caption.
inline void Column(ModelMap& m, const std::string& group, const std::string& column, const std::string& position,
                   const std::string& caption) {
  m.CreateValue("CSOPORT_OSZLOP_SORREND", group, column) = position;
  m.CreateValue("CSOPORT_OSZLOP", group, column) = caption;
}

inline bool Has(const ModelMap& m, const std::string& c, const std::string& k, const std::string& s) {
  return m.FindValue(c, k, s) != nullptr;
}
inline bool HasKey(const ModelMap& m, const std::string& c, const std::string& k) { return m.FindKey(c, k) != nullptr; }
inline std::string Val(const ModelMap& m, const std::string& c, const std::string& k, const std::string& s) {
  const std::string* v = m.FindValue(c, k, s);
  return v ? *v : "<nincs>";
}

}  // namespace gridtest
