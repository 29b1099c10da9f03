// The fixture of the view and store-table tests: a station with the journal and the master data
// open, three logs with certificates, measurement results and visual checks written through the
// shared descriptions, and the certificate view built over them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "QelCliStl/RdmStoreTab.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "UserStation.h"

namespace clitest {

using Values = std::vector<std::pair<const char*, std::string>>;

inline std::string Text(RdmTable& table, const char* field) { return static_cast<std::string>(table[field]); }

// The values of a field over the visible rows, comma separated; the position is put back.
inline std::string Column(RdmTable& table, const char* field) {
  const int position = table.GetCursorPos();
  std::string out;
  for (int i = 0; i < table.Size(); ++i) {
    table.SetCursorPos(i);
    out += (i == 0 ? "" : ",") + Text(table, field);
  }
  table.SetCursorPos(position);
  return out;
}

// Logs N1 (open; certificates T1 5 km, T2 3 km, T3 10 km), N2 (open; none) and N3 (closed;
// T4 7 km). Results M1 and M2 belong to T1, M3 to T3, M4 to T4; visual checks S1 to T1, S2 to T4.
class Journal : public ::testing::Test {
protected:
  Journal() : station({{"NOXKNAPLO", 22}, {"NOXKALAP", 21}}) {}

  void SetUp() override {
    Add("NAPLO", {{"NAP_ID", "N1"}, {"NAA_ID", "A"}, {"NAP_SZAM", "1"}});
    Add("NAPLO", {{"NAP_ID", "N2"}, {"NAA_ID", "A"}, {"NAP_SZAM", "2"}});
    Add("NAPLO", {{"NAP_ID", "N3"}, {"NAA_ID", "B"}, {"NAP_SZAM", "3"}});
    Add("TANUSITVANY", {{"TAN_ID", "T1"}, {"NAP_ID", "N1"}, {"TAN_KILOMETER", "5"}});
    Add("TANUSITVANY", {{"TAN_ID", "T2"}, {"NAP_ID", "N1"}, {"TAN_KILOMETER", "3"}});
    Add("TANUSITVANY", {{"TAN_ID", "T3"}, {"NAP_ID", "N1"}, {"TAN_KILOMETER", "10"}});
    Add("TANUSITVANY", {{"TAN_ID", "T4"}, {"NAP_ID", "N3"}, {"TAN_KILOMETER", "7"}});
    Add("MERESI_EREDMENY", {{"MEE_ID", "M1"}, {"TAN_ID", "T1"}});
    Add("MERESI_EREDMENY", {{"MEE_ID", "M2"}, {"TAN_ID", "T1"}});
    Add("MERESI_EREDMENY", {{"MEE_ID", "M3"}, {"TAN_ID", "T3"}});
    Add("MERESI_EREDMENY", {{"MEE_ID", "M4"}, {"TAN_ID", "T4"}});
    Add("SZUBJEKTIV", {{"SUB_ID", "S1"}, {"TAN_ID", "T1"}});
    Add("SZUBJEKTIV", {{"SUB_ID", "S2"}, {"TAN_ID", "T4"}});
  }

  DbDescMap& Map() { return station.Map(); }
  DbDescription& Naplo() { return station.Desc("NOXKNAPLO"); }

  // Writes one record through the shared description.
  void Add(const char* table, const Values& values) {
    RdmTable t(Naplo(), table);
    t.ClearRecBuffer();
    for (const auto& [field, value] : values) t[field] = value;
    t.Append();
  }

  // A field of the stored record of that primary key, read through the shared description;
  // "-" when there is none.
  std::string Stored(const char* table, const char* keyField, const std::string& key, const char* field) {
    RdmTable t(Naplo(), table);
    t.ClearRecBuffer();
    t[keyField] = key;
    if (!t.Find(keyField, 5)) return "-";
    return Text(t, field);
  }

  // NAP (logs) with TAN (certificates) by NAP_ID, and below TAN the results MEE and, when asked,
  // the visual checks SUB, both by TAN_ID.
  void BuildCertificates(RdmView& view, bool withChecks = false) {
    view.Init(Map(), "Bizonylat");
    view.AddTable("NAP", "noxknaplo", "NAPLO")
        .AddTable("TAN", "NOXKNAPLO", "TANUSITVANY", "NAP_ID", "NAP", "NAP_ID", "NAP_ID")
        .AddTable("MEE", "NOXKNAPLO", "MERESI_EREDMENY", "TAN_ID", "TAN", "TAN_ID", "");
    if (withChecks) view.AddTable("SUB", "NOXKNAPLO", "SZUBJEKTIV", "TAN_ID", "TAN", "TAN_ID", "TAN_ID");
  }

  OpenStation station;
};

}  // namespace clitest
