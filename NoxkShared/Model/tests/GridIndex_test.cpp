// The grid's index against the walks it replaces: a clerk's whole pass over every grid of each
// seeded kind (layout, texts, masks, editability, cells found by type and column, the rows of their
// fields, the print tables as a page reads them, the missing-data check and the evaluation) gives the same answers and
// leaves byte for byte the same map with the index as without it, also when the map is changed between passes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../GridLookup_p.h"
#include "KindStation.h"

namespace {

using kindtest::Id;

// The groups the map's types name, read without creating anything.
std::set<std::string> Groups(const QelMuszMap& map) {
  std::set<std::string> groups;
  for (const auto& [key, keys] : map.Categories()) {
    if (QelTanusBase::IsCategory(key)) continue;
    const auto group = keys.find("MERES_TIPUS_CSOPORT");
    if (group == keys.end()) continue;
    const auto id = group->second.find("AZONOSITO");
    if (id != group->second.end() && !id->second.empty()) groups.insert(id->second);
  }
  return groups;
}

// Every answer of the pass, one per line.
std::string ClerksPass(QelMuszMap& map) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\n"; };
  for (const std::string& g : Groups(map)) {
    const int rows = map.GetGroupRowCount(g), columns = map.GetGroupColCount(g);
    line(g + " " + std::to_string(rows) + "x" + std::to_string(columns));
    std::vector<std::string> types;
    map.GetGroupMeasureTypes(g, types);
    for (const std::string& t : types) line("type " + t);
    for (int c = 0; c <= columns; ++c) line("col " + map.GetColumnCaption(g, c) + "|" + map.GetGroupColumnAt(g, c));
    // One row past the shown ones and the positions the gaps leave.
    for (int r = 0; r <= rows + 10; ++r) {
      line("row " + std::to_string(r) + " " + map.GetRowCaption(g, r) + "|" + map.GetRowMeasureType(g, r));
      for (int c = 1; c <= columns; ++c) {
        std::vector<std::string> fields;
        map.GetCellFields(g, c, r, fields);
        std::string joined;
        for (const std::string& f : fields) joined += f + ",";
        line(map.GetCellData(g, c, r) + "|" + map.GetCellEditMask(g, c, r) + "|" +
             (map.IsCellEditable(g, c, r) ? "E" : "-") + "|" + joined);
      }
    }
    for (const std::string& t : types)
      for (int c = 1; c <= columns; ++c) {
        std::vector<std::string> fields;
        const bool found = map.FindCell(g, t, map.GetGroupColumnAt(g, c), fields);
        line("cell " + t + " " + std::to_string(found) + " " + std::to_string(fields.size()));
        // Where each of the cell's fields is shown.
        for (const std::string& f : fields) {
          int row = -1;
          line("row of " + f + " " + std::to_string(map.FindFieldRow(f, row)) + " " + std::to_string(row));
        }
      }
  }
  // The print tables as a page reads them: rows, captions, cells and marks of both page groups.
  std::vector<std::string> tables;
  if (const ModelKeys* print = map.FindCategory("NYOMTATASI_TABLAZAT"))
    for (const auto& [table, items] : *print) tables.push_back(table);
  for (const std::string& table : tables) {
    int count = 0;
    line("table " + table + " " + std::to_string(map.GetPrintTableRowCount(table, count)) + " " +
         std::to_string(count));
    for (int r = 0; r <= count; ++r) {
      std::string caption;
      line("caption " + std::to_string(map.GetPrintTableRowCaption(table, r, caption)) + caption);
      for (const std::string& group : {Id(3), Id(5)})
        for (int c = 0; c <= 8; ++c) {
          std::string value;
          line("cell " + std::to_string(map.GetPrintCellValue(table, group, c, r, false, value)) + value + "|" +
               std::to_string(map.IsPrintCellHashMarked(table, group, c, r)));
          if (r == 0) line("head " + std::to_string(map.GetPrintColumnCaption(table, group, c, value)) + value);
        }
    }
  }
  std::string text;
  line(std::to_string(map.CheckMissingData(text)) + text);
  text.clear();
  line(std::to_string(map.Evaluate(text)) + text);
  return out;
}

// The same map state twice: one map answered by the index, one by the walks.
class GridIndex : public kindtest::KindTest {
protected:
  void SetUp() override {
    KindTest::SetUp();
    ASSERT_EQ(0, walked.Init(station.connection));
  }
  void TearDown() override { grid::IndexEnabled() = true; }

  void LoadBoth(const std::string& kind) {
    std::string err;
    ASSERT_EQ(0, map.LoadCertificateKind(kind, &err)) << err;
    ASSERT_EQ(0, walked.LoadCertificateKind(kind, &err)) << err;
  }
  // A change made the same way to both maps.
  template <class Fn>
  void ChangeBoth(Fn change) {
    change(map);
    change(walked);
  }
  void ExpectSamePass(const std::string& what) {
    grid::IndexEnabled() = true;
    const std::string indexed = ClerksPass(map);
    grid::IndexEnabled() = false;
    const std::string walkedAnswers = ClerksPass(walked);
    grid::IndexEnabled() = true;
    EXPECT_EQ(walkedAnswers, indexed) << what;
    EXPECT_TRUE(map == walked) << what;
    EXPECT_EQ(walked.DumpMap(), map.DumpMap()) << what;
  }

  QelMuszMap walked;
};

TEST_F(GridIndex, EverySeededKindAnswersAndLeavesTheMapAsTheWalksDo) {
  // The seed's other kinds load no grid (one is deleted, one has no types).
  for (const int kind : {1, 2}) {
    LoadBoth(Id(kind));
    ExpectSamePass("kind " + std::to_string(kind));
    // A second pass is answered from the index and still changes nothing more.
    ExpectSamePass("kind " + std::to_string(kind) + ", again");
  }
}

TEST_F(GridIndex, AChangeBetweenPassesIsSeenByTheNextOne) {
  LoadBoth(Id(1));
  ExpectSamePass("loaded");
  struct Change {
    const char* what;
    void (*apply)(QelMuszMap&);
  };
  const Change changes[] = {
      {"a cell written", [](QelMuszMap& m) { m.SetData(Id(1), 1, 2, "7,5"); }},
      {"a type hidden", [](QelMuszMap& m) { m.SetMeasureTypeVisible(Id(1), true); }},
      {"a type shown again", [](QelMuszMap& m) { m.SetMeasureTypeVisible(Id(1), false); }},
      {"a row moved through creating access",
       [](QelMuszMap& m) {
         for (auto& [key, keys] : m.Categories())
           if (!QelTanusBase::IsCategory(key) && !keys["CELLA_SOR_POZICIOK"].empty())
             keys["CELLA_SOR_POZICIOK"].begin()->second = "5";
       }},
      {"a field value set", [](QelMuszMap& m) { m.SetValue("N_CO_EID", Id(1), nullptr); }},
      {"a cell made editable",
       [](QelMuszMap& m) {
         for (auto& [key, keys] : m.Categories())
           if (!QelTanusBase::IsCategory(key))
             for (auto& [cell, editable] : keys["CELLAK_SZERKESZTHETOSEGE"]) editable = "1";
       }},
      {"a cell field held by a second type",
       [](QelMuszMap& m) {
         std::vector<ModelKeys*> types;
         for (auto& [key, keys] : m.Categories())
           if (!QelTanusBase::IsCategory(key) && !keys["CELLAMEZOK"].empty()) types.push_back(&keys);
         if (types.size() >= 2) (*types[1])["CELLAMEZOK"].insert(*(*types[0])["CELLAMEZOK"].begin());
       }},
      {"a type without its visibility",
       [](QelMuszMap& m) {
         for (auto& [key, keys] : m.Categories())
           if (!QelTanusBase::IsCategory(key) && keys.erase("LATHATO") != 0) break;
       }},
      {"a type without its id and cells",
       [](QelMuszMap& m) {
         for (auto& [key, keys] : m.Categories())
           if (!QelTanusBase::IsCategory(key) && keys.count("MTIP_ID") != 0) {
             keys.erase("MTIP_ID");
             keys.erase("CELLAMEZOK");
             break;
           }
       }},
      {"the map cleared", [](QelMuszMap& m) { m.Clear(); }},
  };
  for (const Change& change : changes) {
    ChangeBoth(change.apply);
    ExpectSamePass(change.what);
  }
}

}  // namespace
