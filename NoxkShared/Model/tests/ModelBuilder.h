// Builds measurement maps for the tests the way the kind loader writes them: fields registered
// under ELLENORIZENDO, certificate data, subjective checks, dictionaries, and measurement-type
// categories keyed "<position>_<group ordinal>" with their cells and cell fields.
#pragma once

#include <string>

#include "QelMuszMap.h"
#include "DbIds/FixedIds.h"
#include "RecordText_p.h"

namespace modeltest {

// "00000000000000000000012" for 12.
inline std::string Id(int n) { return ids::Code(n); }

class ModelBuilder {
public:
  explicit ModelBuilder(ModelMap& map) : m_(map) { m_.CreateCategory("CSOPORT_OSZLOP_SORREND"); }

  ModelBuilder& Kind(const std::string& tafId, const std::string& caption = "Tanúsítvány") {
    m_.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = tafId;
    m_.CreateValue("TANUSITVANY_TIPUSA", "CAPTION", "ERTEK") = caption;
    return *this;
  }
  // The four attribute entries of a field; a negative type registers none of them.
  ModelBuilder& Register(const std::string& field, int type) {
    if (type < 0) return *this;
    m_.CreateValue("ELLENORIZENDO", "MEZONEVEK", field) = "0";
    m_.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", field) = std::to_string(type);
    m_.CreateValue("ELLENORIZENDO", "CSAK_OLVASHATO", field) = "0";
    m_.CreateValue("ELLENORIZENDO", "HASHMARK", field) = "0";
    m_.CreateValue("ELLENORIZENDO", "NYOMTATASI_TIPUSOK", field) = "-1";
    return *this;
  }
  ModelBuilder& DataField(const std::string& field, int type = 1, const std::string& value = "") {
    m_.CreateValue("ADATOK", "ERTEKEK", field) = value;
    m_.CreateValue("ADATOK", "AZONOSITOK", field) = field;
    return Register(field, type);
  }
  ModelBuilder& Subjective(const std::string& svtId, const std::string& field, int type = 1, bool withResult = true) {
    m_.CreateValue("SZUBJEKTIV", "AZONOSITOK", svtId) = "Ellenőrzés " + svtId.substr(21);
    m_.CreateValue("SZUBJEKTIV", "SORREND", svtId) = "1";
    m_.CreateValue("SZUBJEKTIV", "MEZONEVEK", field) = svtId;
    if (withResult) m_.CreateValue("SZUBJEKTIV", "ERTEKEK", svtId) = "";
    return Register(field, type);
  }
  ModelBuilder& Dictionary(const std::string& textField, const std::string& codeField) {
    m_.CreateValue("SZOTARAK", "EIDK", textField) = codeField;
    return *this;
  }
  ModelBuilder& Code(const std::string& code, const std::string& text) {
    m_.CreateValue("SZOTARAK", "ERTEKEK", code) = text;
    return *this;
  }
  // A measurement type at `position` of the group with ordinal `ordinal`.
  ModelBuilder& MeasureType(const std::string& key, int mtip, int group) {
    m_.CreateValue(key, "MTIP_ID", "ERTEK") = Id(mtip);
    m_.CreateValue(key, "CAPTION", "ERTEK") = "Mérés " + std::to_string(mtip);
    m_.CreateValue(key, "LATHATO", "ERTEK") = "1";
    m_.CreateValue(key, "ELLENORZES", "ERTEK") = "0";
    m_.CreateValue(key, "MERES_TIPUS_CSOPORT", "AZONOSITO") = Id(group);
    m_.CreateValue(key, "MERES_TIPUS_CSOPORT", "CAPTION") = "Csoport " + std::to_string(group);
    m_.CreateValue("OSZLOPOK", "MERES_TIPUS_CSOPORT", Id(group)) = "Csoport " + std::to_string(group);
    return *this;
  }
  // A cell of the type at the column's position in its group, with one field shown in it.
  ModelBuilder& Cell(const std::string& key, const std::string& cell, int column, int position, int row,
                     const std::string& field, int type = 1) {
    const std::string group = m_.CreateValue(key, "MERES_TIPUS_CSOPORT", "AZONOSITO");
    const std::string mtip = m_.CreateValue(key, "MTIP_ID", "ERTEK");
    m_.CreateValue(key, "CELLAK", cell) = Id(1);
    m_.CreateValue(key, "CELLAK_SZERKESZTHETOSEGE", cell) = "1";
    m_.CreateValue(key, "CELLA_OSZLOP_POZICIOK", cell) = std::to_string(position);
    m_.CreateValue(key, "CELLA_SOR_POZICIOK", cell) = std::to_string(row);
    m_.CreateValue(key, "CELLA_OSZLOP_LATHATO", cell) = "1";
    m_.CreateValue("CELLAK", "CSOPORTOK_MERESTIPUSOK_OSZLOPOK", cell) = group + "_" + mtip + "_" + Id(column);
    m_.CreateValue("CSOPORT_OSZLOP", group, Id(column)) = "Oszlop " + std::to_string(column);
    m_.CreateValue("CSOPORT_OSZLOP_SORREND", group, Id(column)) = std::to_string(position);
    if (field.empty()) return *this;
    m_.CreateValue(key, "CELLAMEZOK", field) = cell;
    m_.CreateValue(key, "CELLAMEZO_TIPUSOK", field) = Id(1);
    m_.CreateValue(key, "CELLAMEZOK_ADATAI", field) = "";
    return Register(field, type);
  }

private:
  ModelMap& m_;
};

// The three fields of the data-source hash marks, as certificate data.
inline void AddSourceFields(ModelBuilder& b) {
  b.DataField("ADATBAZIS").DataField("VERZIOSZAM").DataField("GK_AZONOSITO_SZAM");
}

}  // namespace modeltest
