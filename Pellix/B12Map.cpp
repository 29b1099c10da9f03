// The B1 kind by its tables: free accelerations, one run only.
#include "B12Map.h"

#include "SectionRows.h"

#include <xercesc/dom/DOM.hpp>

#include "D2MUtil.h"

using namespace section;

namespace b12map {

constexpr const char* kNames[] = {"B1"};

// Subjective rows pair an element with the map field for its result; the last row names its field
// here and not through the shared set.
constexpr SubjRow kS[] = {subj::egyeb_hiba,
                          subj::egyeb_erzekelok,
                          subj::hutovizszivargas,
                          subj::kartergaz_visszavezetes,
                          subj::kipufogo_tomitettseg,
                          subj::kipufogo_visszavezeto,
                          subj::legkondicionalo_tomor,
                          subj::legszuro_megfelelo,
                          subj::olajszivargas,
                          subj::mil_lampa_rendben,
                          {"toltesszabalyzo_rudazat", "SZUB_TOLTESZABALYZO"}};

// A MinMax row fills two fields from one element, a Value row fills one and has a null second
// field. The prescribed number of accelerations is a single value even though its field name ends
// in _MIN.
constexpr RefRow kR[] = {
    {"fordulatszamon_tartasi_ido_ref", RefReader::Value, "FORDULATONTARTAS", nullptr, false},
    {"meresi_modusz_ref", RefReader::Value, "MERESI_MODUSZ", nullptr, false},
    {"szonda_meret_ref", RefReader::Value, "SZONDA_MERET", nullptr, false},
    {"kondicionalas_gyorsitasok_szama_ref", RefReader::Value, "GYORSITASOK_SZAMA_MIN", nullptr, false},
    {"kondicionalasi_fordulatszam_min_ref", RefReader::Value, "KONDICIONALASI_FORDULATSZAM_MIN", nullptr, false},
    ref::olajhomerseklet,
    {"alapjarati_fordulatszam_ref", RefReader::MinMax, "ALAPJARAT_MIN", "ALAPJARAT_MAX", false},
    {"n_max_meresi_ido_ref", RefReader::Value, "N_MAX_MERESI_IDO_MIN", nullptr, false},
    {"fenyelnyeles_ref", RefReader::MinMax, "FENYELNYELES_MIN", "FENYELNYELES_MAX", false},
    {"leszabalyozasi_fordulatszam_ref", RefReader::MinMax, "LESZABALYOZAS_MIN", "LESZABALYOZAS_MAX", false},
};

// The loop over these rows passes evaluationField on without a null check, unlike the A4 import,
// so a row added here needs an evaluation field.
constexpr RunRow kM[] = {
    run::olajhomerseklet,
    {"kondicionalasi_gyorsitasok_szama", "GYORSITASOK_SZAMA", "GYORSITASOK_SZAMA_EID", false},
    run::kondicionalasi_fordulatszam,
    {"n_max_meresi_ido", "N_MAX_MERESI_IDO", "N_MAX_MERESI_IDO_ERT", false},
};

// Columns "n", "n-1", "n-2" and "0" of each accelerations row.
struct ColumnRow {
  const char* element;
  const char* n;
  const char* n1;
  const char* n2;
  const char* zero;
};
// The initialisers are matched by position: the element first, then the fields for columns n, n-1,
// n-2 and 0. Two swapped names would still compile and would store values under the wrong
// acceleration.
constexpr ColumnRow kC[] = {
    {"b1_alapjarati_fordulatszam", "ALAPJARAT_N", "ALAPJARAT_N1", "ALAPJARAT_N2", "ALAPJARAT_0"},
    {"leszabalyozasi_fordulatszam", "LESZABALYOZAS_N", "LESZABALYOZAS_N1", "LESZABALYOZAS_N2", "LESZABALYOZAS_0"},
    {"fenyelenyeles", "FENYELNYELES_N", "FENYELNYELES_N1", "FENYELNYELES_N2", "FENYELNYELES_0"},
    {"gyorsitasi_ido", "GYORSITASI_IDO_N", "GYORSITASI_IDO_N1", "GYORSITASI_IDO_N2", "GYORSITASI_IDO_0"},
};

}  // namespace b12map

// The query is built from the map itself and, being a temporary, lives until the inner call has
// returned.
void ImportB1Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map) {
  ImportB1Section(kinds, map, ModelKinds(map));
}

void ImportB1Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const KindQuery& query) {
  CheckKind(map, query, b12map::kNames, "Az gépjármű tanusítvány nem kaphat B1-es tanúsítványt!", "B12Map");
  ImportSubjective(kinds, map, "b1_szubjektiv", b12map::kS);
  // After a failed visual inspection the import ends normally, with the subjective results as the
  // last thing read, so neither limits nor a run are asked for.
  if (!InspectionPassed(map, "B12Map")) return;
  ReadFustolesBesorolas(kinds, map);
  ReadAdatforras(kinds, map, "b1_referencia");
  for (const RefRow& row : b12map::kR) ReadReferenceRow(kinds, map, "b1_referencia", row);

  // The header reader refuses a kind element without a run; a second run is never read.
  ReadB1Meres(kinds, map);
  // Has to come after the header reader: item(0) is used below without a length check, which holds
  // only because an element without a run has been refused by then.
  const PellixElementList runs = Below(KindElement(kinds), "b1_meres");
  for (const RunRow& row : b12map::kM)
    ReadMeresErtekeles(runs.item(0), map, row.element, row.valueField, row.evaluationField);
  // Here the whole list is handed over, not the single run, and each row spreads one element's
  // accelerations over its four fields.
  for (const b12map::ColumnRow& row : b12map::kC)
    ReadB1Gyorsitasok(&runs, map, row.element, row.n, row.n1, row.n2, row.zero);
}
