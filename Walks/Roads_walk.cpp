// Every road the demo offers, for every fuel, engine design and classification that the vehicle
// page and frame 2 offer together. The combinations are read from the station's own code tables
// as both lists build them (the validity connections of a fuel give its classes, those of a fuel
// and class its engine designs, the class assignments its classifications), so a row added to a
// seed is walked too. For each combination a vehicle is typed on "Gépjármű" and one on frame 2;
// the first gets a passed and a failed certificate on "Tanúsítvány", both replacements, a first
// registration and "Csak mérés", the second both replacements and a first registration on frames
// 5 to 7 and a try on frame 8; then every certificate of both is printed again from "Nyomtatások"
// and read back. The owner's name and street take the longest text their fields hold, so every
// printout shows whether it keeps them in their boxes.
//
// One station serves every road: each road is walked once per combination, and the walk prints
// the table of what each combination met on each road.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "DbIds/FixedIds.h"
#include "HostWalk.h"
#include "ModuleTable.h"
#include "OwnDataWalk.h"
#include "PreviewCatcher.h"
#include "QelCliStl/CliNotifier.h"
#include "StaveloEntry.h"
#include "TfraPrintMain.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "WalkStation.h"
#include "Win/CodePage.h"

namespace {

using hostwalk::HostWalk;
using walk::Issued;

// One vehicle group both lists offer. A part the lists offer none of stays empty.
struct Combination {
  std::string fuelId, fuel, classId, cls, engineId, engine, classificationId, classification;
  std::string sheetType;  // the proof-sheet type of the fuel
  std::string log;        // the open log of that type
  std::string name;       // for the table and the failures
  std::string pagePlate, framePlate;
};

// The cells of a station table's rows in the system's code page; the columns split at '|'.
std::vector<std::vector<std::string>> Table(const std::string& file, const std::string& query) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : walks::StationRows(file, query)) {
    std::vector<std::string>& cells = rows.emplace_back();
    std::stringstream in(win1250::FromUtf8(line, win1250::OnUnmapped::QuestionMark));
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
    if (!line.empty() && line.back() == '|') cells.emplace_back();
  }
  return rows;
}

std::string From(const char* db, const char* table) { return std::string("\"") + db + "$" + table + "\""; }

// The lists of both pages: a fuel's classes are those of its validity connections (each once, as
// the class table has it); a fuel and class give the engine designs of their connections and the
// classifications of their class assignments.
std::vector<Combination> ReadCombinations(const std::string& file) {
  const auto naplo = [&](const char* table, const std::string& columns, const char* order) {
    return Table(file, "SELECT " + columns + " FROM " + From("NOXKNAPLO", table) + " ORDER BY " + order + " || ''");
  };
  const auto fuels = naplo("HAJTOANYAG", "HA_ID, HA_NEV", "HA_ID");
  const auto links = naplo("ERVENYES_KAPCS", "ERK_ID, HA_ID, KVO_ID", "ERK_ID");
  const auto classes = naplo("OSZTALY", "KVO_ID, KVO_KOD || ' ' || KVO_NEV", "KVO_ID");
  const auto engineLinks = naplo("MOTKEV_ERVKAP", "ERK_ID, MKK_ID", "MKK_ID");
  const auto engines = naplo("MOTORKIV_KEVEREK", "MKK_ID, MKK_KOD || ' ' || MKK_NEV", "MKK_ID");
  const auto assignments = naplo("OSZT_BESOR", "KVO_ID, HA_ID, BES_ID", "BES_ID");
  const auto classifications = naplo("BESOROLAS", "BES_ID, BES_NEV", "BES_ID");
  const auto sheets = naplo("HAJT_IGLAP", "HA_ID, IGT_ID", "IGT_ID");
  const auto logs = naplo("NAPLO", "NAT_ID, NAP_SZAM, NAA_ID", "NAP_ID");
  const auto nameOf = [](const std::vector<std::vector<std::string>>& rows, const std::string& id) {
    for (const auto& r : rows)
      if (r.size() >= 2 && r[0] == id) return r[1];
    return std::string();
  };
  std::vector<Combination> out;
  for (const auto& f : fuels) {
    Combination fuel;
    fuel.fuelId = f.at(0);
    fuel.fuel = f.at(1);
    for (const auto& s : sheets)
      if (s.at(0) == fuel.fuelId && fuel.sheetType.empty()) fuel.sheetType = s.at(1);
    // The open log of the sheet type, whose number begins with the sheets' letter.
    for (const auto& l : logs)
      if (l.at(0) == fuel.sheetType && l.at(2) == ids::noxknaplo::NAPLO::kOpen && l.at(1).size() == 14 &&
          fuel.log.empty())
        fuel.log = l.at(1);
    std::vector<std::string> fuelClasses;
    for (const auto& k : links)
      if (k.at(1) == fuel.fuelId && !nameOf(classes, k.at(2)).empty() &&
          std::find(fuelClasses.begin(), fuelClasses.end(), k.at(2)) == fuelClasses.end())
        fuelClasses.push_back(k.at(2));
    const size_t before = out.size();
    for (const std::string& cls : fuelClasses) {
      std::vector<std::string> designs, kinds;
      for (const auto& k : links)
        if (k.at(1) == fuel.fuelId && k.at(2) == cls)
          for (const auto& e : engineLinks)
            if (e.at(0) == k.at(0) && !nameOf(engines, e.at(1)).empty() &&
                std::find(designs.begin(), designs.end(), e.at(1)) == designs.end())
              designs.push_back(e.at(1));
      for (const auto& a : assignments)
        if (a.at(0) == cls && a.at(1) == fuel.fuelId && !nameOf(classifications, a.at(2)).empty() &&
            std::find(kinds.begin(), kinds.end(), a.at(2)) == kinds.end())
          kinds.push_back(a.at(2));
      if (designs.empty()) designs.emplace_back();
      if (kinds.empty()) kinds.emplace_back();
      for (const std::string& design : designs)
        for (const std::string& kind : kinds) {
          Combination c = fuel;
          c.classId = cls;
          c.cls = nameOf(classes, cls);
          c.engineId = design;
          c.engine = nameOf(engines, design);
          c.classificationId = kind;
          c.classification = nameOf(classifications, kind);
          out.push_back(c);
        }
    }
    // A fuel the lists offer no class for is a combination of its own: its vehicle cannot be saved.
    if (out.size() == before) out.push_back(fuel);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    Combination& c = out[i];
    const auto part = [](const std::string& text) { return text.empty() ? std::string("—") : text; };
    c.name = part(c.fuel) + " / " + part(c.cls) + " / " + part(c.engine) + " / " + part(c.classification);
    const std::string number = std::to_string(1000 + i + 1).substr(1);
    c.pagePlate = "UTP" + number;
    c.framePlate = "UTK" + number;
  }
  return out;
}

bool Petrol(const Combination& c) { return c.sheetType == ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol; }
bool TwoStroke(const Combination& c) {
  if (c.fuelId != ids::noxknaplo::HAJTOANYAG::kPetrol) return false;
  for (const auto& pair : ids::noxknaplo::GEPJARMU::kTwoStrokeClasses)
    if (c.engineId == pair[0] && c.classificationId == pair[1]) return true;
  return false;
}

// What a clerk types into a grid row of a vehicle of the sheet type, by the row's name: the
// factory value, the limit and the measured value (the gas value is the measured one). A row the
// vehicle's class takes no value in shows "---" and is left.
struct RowText {
  const char* factory;
  const char* limit;
  const char* measured;
};

const std::map<std::string, RowText>& PetrolRows() {
  static const std::map<std::string, RowText> rows = {
      {"Motorhőmérséklet", {"80", "", "85"}},
      {"Alapjárati fordulatszám", {"750-850", "", "800"}},
      {"CO alapjáraton", {"0,1-0,3", "", "0,2"}},
      {"HC alapjáraton", {"100", "", "50"}},
      {"Emelt alapjárati fordulatszám", {"2500-3000", "", "2700"}},
      {"CO emelt alapjáraton", {"0,2", "", "0,1"}},
      {"Lambda", {"0,97-1,03", "", "1,00"}},
      {"Számított lambda", {"", "", "1,002"}},
  };
  return rows;
}

const std::map<std::string, RowText>& DieselRows() {
  static const std::map<std::string, RowText> rows = {
      {"Motorhőmérséklet (dízel)", {"80", "", "85"}},
      {"Alapjárati fordulatszám (dízel)", {"800-900", "", "850"}},
      {"Leszabályozási fordulatszám", {"4500-4800", "", "4600"}},
      {"Leszabályozási fordulatszámon tartás ideje", {"2,0", "", "1,5"}},
      {"Gyorsítási idő", {"0,90", "", "0,85"}},
      {"Gépkocsit jellemző füstölés - K", {"1,50", "", "0,80"}},
      {"Méréshez alkalmazott műszer jellemzője", {"A", "", "A"}},
      {"Alkalmazott szonda jelzése", {"2", "", "2"}},
  };
  return rows;
}

// The rows of the combination's sheet type.
const std::map<std::string, RowText>& RowsOf(const Combination& c) { return Petrol(c) ? PetrolRows() : DieselRows(); }

// The failed inspection's value: the idle CO of a petrol vehicle, the opacity of a diesel one.
const char* FailingRow(const Combination& c) {
  return Petrol(c) ? "CO alapjáraton" : "Gépkocsit jellemző füstölés - K";
}
const char* kFailingValue = "0,90";

// Which part of a row a column holds, by its caption.
enum class Part { Factory, Limit, Measured, Gas, None };
Part PartOf(const std::string& caption) {
  if (caption.find("Gyári") != std::string::npos) return Part::Factory;
  if (caption == "Határérték") return Part::Limit;
  if (caption.find("gáz") != std::string::npos || caption.find("Gáz") != std::string::npos || caption == "Kétütemű")
    return Part::Gas;
  if (caption.find("Mért") != std::string::npos || caption == "Eredmény") return Part::Measured;
  return Part::None;
}

// Types the rows the walk knows into the grid, row by row and left to right, each cell by its
// column's caption; a cell that is disabled, takes no input ("---") or holds the text is left.
// The texts the typed cells hold afterwards are what the printouts must show.
// A typed cell's column and the text it holds.
struct TypedCell {
  int column;
  std::string text;
};

std::vector<TypedCell> TypeRows(vcl::TStringGrid* grid, const Combination& c, bool failing = false) {
  const auto& rows = RowsOf(c);
  std::vector<std::pair<int, int>> typed;
  for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
    const std::string name = grid->Cells(0, row);
    const auto values = rows.find(name);
    if (values == rows.end()) continue;
    for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
      const Part part = PartOf(grid->Cells(col, 0));
      std::string text = part == Part::Factory ? values->second.factory
                         : part == Part::Limit ? values->second.limit
                         : part == Part::None  ? ""
                                               : values->second.measured;
      if (failing && (part == Part::Measured || part == Part::Gas) && name == FailingRow(c)) text = kFailingValue;
      if (text.empty() || grid->DisabledCell(col, row) || grid->Cells(col, row) == text) continue;
      std::string mask;
      if (grid->OnGetEditMask) grid->OnGetEditMask(col, row, mask);
      if (mask.starts_with("---")) continue;
      walk::KeyCell(grid, col, row, text);
      typed.emplace_back(col, row);
    }
  }
  std::vector<TypedCell> held;
  for (const auto& [col, row] : typed)
    if (!grid->Cells(col, row).empty()) held.push_back({col, grid->Cells(col, row)});
  return held;
}

// Each typed value up to the column given that the printout does not show.
std::string Missing(const std::vector<TypedCell>& typed, const std::string& pdf,
                    int lastColumn = std::numeric_limits<int>::max()) {
  std::string missing;
  for (const TypedCell& t : typed)
    if (t.column <= lastColumn && pdf.find(t.text) == std::string::npos) missing += "[" + t.text + "]";
  return missing;
}

// The walk's owner: a name of the longest text its field takes (80 characters), and the longest
// street that leaves the house number room in a certificate's street-and-number column (80), which
// the instrument library's save refuses to cut.
walk::NewClient Owner() {
  return {"Útkereső és Társa Árvíztűrő Tükörfúrógép Gyártó, Javító és Forgalmazó Kft., Győr",
          "9021",
          "Győr",
          "Árpád fejedelem útja és Széchenyi István tér közötti ipari park belső útja",
          "12/Á",
          "Cég",
          ""};
}

// The walk's own makes and models, one of each catalogue category, without factory data.
walk::NewModel ModelOf(const Combination& c) {
  return Petrol(c) ? walk::NewModel{"Ottó motor", "Úttörő", "Úttörő P1", "P1 1.5", "UP15", "4", "1498", "80"}
                   : walk::NewModel{"Dízel motor", "Úttörő Dízel", "Úttörő D1", "D1 2.0", "UD20", "4", "1995", "100"};
}

// The road names, in the table's order; the first five are frames of the instrument library.
const std::vector<std::string>& Roads() {
  static const std::vector<std::string> roads = {"frame 2", "frame 5", "frame 6", "frame 7", "frame 8", "page",
                                                 "pass",    "fail",    "sheet",   "plaque",  "first",   "only"};
  return roads;
}

// What a road met for one combination, and the certificate it left.
struct Cell {
  std::string mark;  // "ok", what the road ended in, "FAIL", or "-" for a road its vehicle did not allow
  std::string certificate, plate;
  std::string reprint;  // "", "reprinted" or "FAIL"
  bool givesSheet = false;
  std::vector<TypedCell> typed;  // the grid's values the printouts show
};

std::string ListRow(vcl::TListView* list, int row) {
  std::string text = list->Caption(row);
  for (int k = 0; k < 5; ++k) text += " | " + list->SubItem(row, k);
  return text;
}

double CpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_utime.tv_sec + use.ru_stime.tv_sec + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

class RoadWalk : public walk::OwnDataWalk {
protected:
  // Runs one road of a combination with its failures kept apart, so that every other road is
  // still walked; they are reported afterwards under the combination and the road.
  void Road(size_t combination, const std::string& road, const std::function<void(Cell&)>& step) {
    Cell& cell = cells_[{combination, road}];
    ::testing::TestPartResultArray failures;
    {
      const ::testing::ScopedFakeTestPartResultReporter keep(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      step(cell);
    }
    if (failures.size() > 0) cell.mark = "FAIL";
    if (cell.mark.empty()) cell.mark = "ok";
    for (int i = 0; i < failures.size(); ++i) {
      const ::testing::TestPartResult& r = failures.GetTestPartResult(i);
      ADD_FAILURE_AT(r.file_name() != nullptr ? r.file_name() : __FILE__, r.line_number())
          << "[" << combinations_[combination].name << " | " << road << "] " << r.message();
    }
  }
  void Skip(size_t combination, const std::string& road) { cells_[{combination, road}].mark = "-"; }

  // The station's stock gets, for each combination, the proof sheets its roads give out: a sheet
  // for each of the passed certificate, the station's proof-sheet replacement and first
  // registration and frames 5 and 7, prepared in the open log of the fuel's sheet type.
  void StockSheets() {
    std::map<std::string, int> needed;  // by sheet type
    for (const Combination& c : combinations_)
      if (!c.sheetType.empty()) needed[c.sheetType] += 5;
    std::string log = "database NOXKNAPLO\ntable TANUSITVANY TAN_ID NAP_ID\n";
    std::string stock = "database NOXKRAKT\ntable KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
    std::string links = "table TANUS_KESZLEI KEL_ID TAN_ID\n";
    int n = 0;
    for (const auto& [type, count] : needed) {
      const auto logRow = Table(demo.Station(), "SELECT NAP_ID, NAP_SZAM FROM " + From("NOXKNAPLO", "NAPLO") +
                                                    " WHERE NAT_ID || '' = '" + type + "' AND NAA_ID || '' = '" +
                                                    ids::noxknaplo::NAPLO::kOpen + "' AND length(NAP_SZAM) = 14");
      const auto article = Table(demo.Station(), "SELECT CIK_ID FROM " + From("NOXKNAPLO", "IGAZOLOLAP_TIPUS") +
                                                     " WHERE IGT_ID || '' = '" + type + "'");
      ASSERT_FALSE(logRow.empty() || article.empty()) << "no open log or article of sheet type " << type;
      const std::string logId = logRow[0][0], letter = logRow[0][1].substr(0, 1), articleId = article[0][0];
      for (int k = 0; k < count; ++k, ++n) {
        char id[24], number[16];
        std::snprintf(id, sizeof id, "00000000000000000079%03d", n);
        std::snprintf(number, sizeof number, "%s0007%03d", letter.c_str(), n);
        log += std::string("row ") + id + " " + logId + "\n";
        stock +=
            std::string("row ") + id + " " + articleId + " " + ids::noxkrakt::RAKTAR::kIssuable + " " + number + " 1\n";
        links += std::string("row ") + id + " " + id + "\n";
      }
      ASSERT_TRUE(walks::StationSql(
          demo.Station(), "UPDATE " + From("NOXKRAKT", "KESZLET") + " SET KESZ_MENNYISEG = KESZ_MENNYISEG + " +
                              std::to_string(count) + " WHERE CIK_ID || '' = '" + articleId + "' AND RAK_ID || '' = '" +
                              ids::noxkrakt::RAKTAR::kIssuable + "'"));
    }
    for (const auto& [name, text] : {std::pair{"roads-log.seed", log}, std::pair{"roads-stock.seed", stock + links}}) {
      const std::string path = ovra.Path(name);
      std::ofstream(path) << text;
      std::string out;
      ASSERT_EQ(0, walks::RunApp("qeldb-create", {"--seed", path, demo.Station()}, out)) << out;
    }
  }

  // The station program ends, as the clerk closes it, before the host's window takes the library.
  void CloseStation() {
    SetCliNotifier(nullptr);
    if (entry) entry->Finish();
    entry.reset();
    main = nullptr;
    ModuleTable::Instance().ClearAll();
    ormidex::ResetBinding();
  }

  // --- the station's roads ---

  walk::NewVehicle VehicleOf(const Combination& c, const std::string& plate) const {
    walk::NewVehicle v;
    v.plate = plate;
    v.chassis = "WUTK000000000" + plate.substr(2);
    v.engineNumber = "UTM" + plate.substr(3);
    v.kind = kinds_;
    // Nine years old: its plaque is valid for two years, within what a replacement may carry.
    v.year = "2017";
    v.firstRegistration = "20170415";
    v.mass = "1450";
    v.volume = ModelOf(c).volume;
    v.power = ModelOf(c).power;
    v.fuel = c.fuel;
    v.envClass = c.cls.empty() ? "<none offered>" : c.cls;
    v.use = uses_;
    v.engine = c.engine.empty() ? "<none offered>" : c.engine;
    v.classification = c.classification.empty() ? "<none offered>" : c.classification;
    v.owner = Owner().name;
    v.model = ModelOf(c);
    return v;
  }

  // The stored vehicle of the plate: its fuel, class, engine design and classification.
  std::string StoredKind(const std::string& plate) const {
    const auto rows =
        Table(demo.Station(), "SELECT HA_ID || ' ' || KVO_ID || ' ' || MKK_ID || ' ' || BES_ID FROM " +
                                  From("NOXKNAPLO", "GEPJARMU") + " WHERE GJ_RENDSZAM || '' = '" + plate + "'");
    return rows.size() == 1 ? rows[0].at(0) : "<" + std::to_string(rows.size()) + " vehicles>";
  }
  // The stored certificates of the plate.
  std::set<std::string> CertificatesOf(const std::string& plate) const {
    std::set<std::string> ids;
    for (const auto& row : Table(demo.Station(), "SELECT TAN_ID FROM " + From("NOXKNAPLO", "TANUSITVANY") +
                                                     " WHERE TAN_RENDSZAM || '' = '" + plate + "'"))
      ids.insert(row.at(0));
    return ids;
  }
  static std::string Kind(const Combination& c) {
    return c.fuelId + " " + c.classId + " " + c.engineId + " " + c.classificationId;
  }

  void StationRoads(size_t i) {
    const Combination& c = combinations_[i];
    Road(i, "page", [&](Cell& cell) {
      TypeVehicle(VehicleOf(c, c.pagePlate));
      cell.plate = c.pagePlate;
      EXPECT_EQ(Kind(c), StoredKind(c.pagePlate)) << "the vehicle stored is not the one typed";
    });
    if (StoredKind(c.pagePlate) != Kind(c)) {
      for (const char* road : {"pass", "fail", "sheet", "plaque", "first", "only"}) Skip(i, road);
      return;
    }
    const auto certificate = [&](Cell& cell, const Issued& issued, bool givesSheet = false) {
      cell.givesSheet = givesSheet;
      EXPECT_EQ("", issued.boxes);
      EXPECT_EQ("", issued.infos);
      ASSERT_FALSE(issued.id.empty()) << "no certificate was stored";
      ASSERT_FALSE(issued.printouts.empty()) << "no printout";
      cell.certificate = issued.id;
      cell.plate = c.pagePlate;
      const std::string pdf = Printed(issued.printouts, "issued-" + c.pagePlate);
      EXPECT_NE(std::string::npos, pdf.find(c.pagePlate)) << pdf;
      EXPECT_EQ("", Missing(cell.typed, pdf)) << "typed values the printout leaves out\n" << pdf;
    };
    Issued passed;
    Road(i, "pass", [&](Cell& cell) {
      walk::Issue issue{c.pagePlate, c.log, "Megfelelt", "4711", "45678", {}};
      issue.typeGrid = [&](vcl::TStringGrid* grid) { cell.typed = TypeRows(grid, c); };
      passed = IssueCertificate(issue);
      certificate(cell, passed, true);
    });
    Road(i, "fail", [&](Cell& cell) {
      walk::Issue issue{c.pagePlate, c.log, "Nem felelt meg", "4711", "45678", {}};
      issue.typeGrid = [&](vcl::TStringGrid* grid) { cell.typed = TypeRows(grid, c, true); };
      certificate(cell, IssueCertificate(issue));
    });
    if (passed.id.empty()) {
      Skip(i, "sheet");
      Skip(i, "plaque");
    } else {
      Issued sheet;
      Road(i, "sheet", [&](Cell& cell) {
        sheet = Replace(false, c.pagePlate, passed.sheet, c.log, passed.validity,
                        [&](vcl::TStringGrid* grid) { cell.typed = TypeRows(grid, c); });
        certificate(cell, sheet, true);
      });
      Road(i, "plaque", [&](Cell& cell) {
        certificate(cell, Replace(true, c.pagePlate, sheet.sheet.empty() ? passed.sheet : sheet.sheet, "",
                                  passed.validity, [&](vcl::TStringGrid* grid) { cell.typed = TypeRows(grid, c); }));
      });
    }
    Road(i, "first", [&](Cell& cell) {
      certificate(cell, Register(c.pagePlate, c.log, [&](vcl::TStringGrid* grid) { cell.typed = TypeRows(grid, c); }),
                  true);
    });
    Road(i, "only", [&](Cell& cell) {
      certificate(cell, MeasureOnly(c.pagePlate, [&](vcl::TStringGrid* grid) { cell.typed = TypeRows(grid, c); }));
    });
  }

  // --- the host's roads ---

  // The host's window on frame 2, as `--frame 2` starts it, frame 4 set as the station sets it.
  std::unique_ptr<ormidexhost::HostWindow> StartHost() {
    demo.Env().Set(ormidexhost::kPasswordVariable, demotest::kPassword);
    ormidexhost::HostOptions options;
    options.frame = 2;
    options.params = {{4, "0"}};
    auto window = HostWalk::Window(options, script_);
    if (window == nullptr || !window->Start()) {
      ADD_FAILURE() << "the host did not start";
      return nullptr;
    }
    // The model picker borrows the catalogue frame, which frame 3 makes.
    HostWalk::ChooseFrame(*window, 3, "fraKdb");
    return window;
  }

  // "Keret" ▸ the frame's entry. A frame left with what a failed road typed asks first, and the
  // engineer lets it go: that road has failed already.
  static QWidget* SwitchFrame(ormidexhost::HostWindow& window, uint32_t frame, const char* name) {
    HostWalk::Boxes().Reset();
    HostWalk::Boxes().SetAnswerer([](const vcl::MessageBoxRecord& box) {
      return box.text.starts_with("Az ablak bezárásával") ? vcl::IDYES : vcl::IDCANCEL;
    });
    QWidget* f = HostWalk::ChooseFrame(window, frame, name);
    for (const vcl::MessageBoxRecord& box : HostWalk::Boxes().Records())
      EXPECT_TRUE(box.text.starts_with("Az ablak bezárásával")) << box.text;
    HostWalk::Boxes().Reset();
    return f;
  }

  static std::string Boxed() {
    std::string out;
    for (const std::string& text : HostWalk::TakeBoxes()) out += text + "\n";
    return out;
  }

  // Frame 2: "Új adat", the owner through "Ügyfelek", the model through "Kivitelek", the rest
  // typed and chosen, "Mentés".
  void TypeOnFrame2(ormidexhost::HostWindow& window, const Combination& c) {
    using H = HostWalk;
    QWidget* f = SwitchFrame(window, 2, "frmCar");
    ASSERT_NE(nullptr, f);
    H::Press(f, "tbDataSetInsert1");
    walk::Dialogs dialogs;
    dialogs.Expect("frmClientSearch", [](QWidget* d) {
      auto* name = d->findChild<QLineEdit*>("eName");
      name->setFocus();
      qeltest::TypeText(name, Owner().name.substr(0, 12));
      walk::Settle(100);
      QTest::keyClick(name, Qt::Key_Return);
    });
    H::Press(f, "bTulajkeres");
    ASSERT_TRUE(dialogs.Done()) << "no client search";
    EXPECT_EQ(Owner().name, H::Child<vcl::TEdit>(f, "eTulaj")->Text());
    const walk::NewModel model = ModelOf(c);
    dialogs.Expect("frmCarImpl", H::TakeFirstModelOf(model.make));
    H::Press(f, "bKivitelKeres");
    ASSERT_TRUE(dialogs.Done()) << "no model picker";
    EXPECT_EQ(model.make, H::Child<vcl::TEdit>(f, "eGyartmany")->Text());
    const walk::NewVehicle v = VehicleOf(c, c.framePlate);
    H::Type(H::Child(f, "meRendszam"), v.plate);
    H::Type(H::Child(f, "eAlvazszam"), v.chassis);
    H::Type(H::Child(f, "eMotorszam"), v.engineNumber);
    H::Type(H::Child(f, "eGyartEv"), v.year);
    H::Type(H::Child(f, "meLbbTomeg"), v.mass);
    H::Pick(f, "cbJarmufajta", v.kind);
    H::Pick(f, "cbHajtoanyag", v.fuel);
    H::Pick(f, "cbKVO", v.envClass);
    H::Pick(f, "cbHasznalat", v.use);
    H::Pick(f, "cbKivitel", v.engine);
    H::Pick(f, "cbUzem", v.classification);
    QWidget* first = H::Child(f, "eForgalombahelyez");
    H::Type(first, v.firstRegistration);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ("", Boxed());
    walk::ExpectWhole(f, "frame 2 " + v.plate);
    H::Press(f, "tbDataSetPost1");
    EXPECT_EQ("", Boxed()) << H::Log(window);
  }

  // The frame's search by plate; the vehicle is the frame's when no box said otherwise.
  static void FindOnFrame(QWidget* f, const std::string& plate) {
    auto* byPlate = f->findChild<vcl::TAction*>("aRegNum");
    ASSERT_NE(nullptr, byPlate);
    ASSERT_TRUE(HostWalk::SearchByKeys([&] { byPlate->Execute(); }, plate.c_str())) << "no search dialog";
  }

  // The certificates the save left and the result and factory rows of each, for a failure's message.
  std::string StoredRows(const std::set<std::string>& before, const std::string& plate,
                         const std::string& chosen) const {
    std::string out = "chosen certificate " + chosen + "\n";
    std::string fresh = "''";
    for (const std::string& id : CertificatesOf(plate)) {
      if (before.count(id) != 0) continue;
      out += "certificate " + id + "\n";
      fresh += ", " + walks::SqlText(id);
      for (const auto& r : Table(demo.Station(), "SELECT MEE_ID, MTIP_ID, MO_ID, MEE_EREDMENY FROM " +
                                                     From("NOXKNAPLO", "MERESI_EREDMENY") + " WHERE TAN_ID || '' = " +
                                                     walks::SqlText(id) + " ORDER BY MEE_ID"))
        out +=
            "  result " + (r.size() == 4 ? r[0] + " " + r[1] + " " + r[2] + " [" + r[3] + "]" : std::string()) + "\n";
    }
    for (const auto& g :
         Table(demo.Station(),
               "SELECT g.GYA_ID, g.MEE_ID, g.ADF_ID, g.GYA_ERTEK, r.TAN_ID FROM " + From("NOXKNAPLO", "GYARI_ADAT") +
                   " g LEFT JOIN " + From("NOXKNAPLO", "MERESI_EREDMENY") +
                   " r ON r.MEE_ID || '' = g.MEE_ID || '' WHERE r.TAN_ID IS NULL OR r.TAN_ID || '' IN (" + fresh + ")"))
      if (g.size() == 5) out += "  factory " + g[0] + " mee " + g[1] + " " + g[2] + " [" + g[3] + "] of " + g[4] + "\n";
    return out;
  }

  // Frames 5 to 7 on the vehicle: the log and its sheet (not on frame 6), the clerk, the numbers,
  // the validity of the sheet replaced (not on frame 7), the grid, "Mentés/Nyomtatás" and "Igen";
  // the certificate stored and its printout previewed.
  void SaveOnFrame(ormidexhost::HostWindow& window, uint32_t frame, const char* name, const Combination& c,
                   Cell& cell) {
    using H = HostWalk;
    QWidget* f = SwitchFrame(window, frame, name);
    ASSERT_NE(nullptr, f);
    const std::set<std::string> before = CertificatesOf(c.framePlate);
    FindOnFrame(f, c.framePlate);
    ASSERT_EQ("", Boxed()) << H::Log(window);
    if (frame != 6) {
      H::Pick(f, "cbAgenda", c.log);
      H::PickFirst(f, "cbVerifNum");
    }
    H::PickFirst(f, "cbAdmin");
    H::Type(H::Child(f, "meSheetNum"), "12345678");
    if (QWidget* old = f->findChild<QWidget*>("meOldNum")) H::Type(old, c.log.substr(0, 1) + "000000001");
    H::Type(H::Child(f, "meKm"), "45678");
    if (frame != 7) {
      auto* valid = H::Child<vcl::TDateEdit>(f, "dtpValid");
      ASSERT_NE(nullptr, valid);
      H::Type(valid->Edit(), QDate::currentDate().addYears(2).toString("yyyyMMdd").toStdString());
      QTest::keyClick(valid->Edit(), Qt::Key_Tab);
    }
    auto* grid = H::Child<vcl::TStringGrid>(f, "sgTech");
    ASSERT_NE(nullptr, grid);
    cell.typed = TypeRows(grid, c);
    EXPECT_EQ("", Boxed()) << walk::GridText(grid);
    walk::ExpectWhole(f, name);
    // Each row's factory value and the run's value beside it (the normal or the gas run's), as
    // the grid holds them.
    std::vector<std::pair<std::string, std::string>> intervals;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
      std::string factory, measured;
      for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
        const Part part = PartOf(grid->Cells(col, 0));
        if (part != Part::Factory && part != Part::Measured && part != Part::Gas) continue;
        std::string& into = part == Part::Factory ? factory : measured;
        if (into.empty() && grid->Cells(col, row) != "---") into = grid->Cells(col, row);
      }
      if (!factory.empty() && !measured.empty()) intervals.emplace_back(factory, measured);
    }
    // On the replacements a row's factory interval and its run's value stand side by side: the
    // value typed after the interval leaves it in its cell.
    if (frame != 7) {
      const auto& rows = RowsOf(c);
      for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        const auto values = rows.find(grid->Cells(0, row));
        if (values == rows.end() || values->second.factory[0] == '\0') continue;
        for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
          if (PartOf(grid->Cells(col, 0)) != Part::Factory || grid->DisabledCell(col, row)) continue;
          EXPECT_FALSE(grid->Cells(col, row).empty())
              << "the factory interval of " << grid->Cells(0, row) << " was cleared by its value\n"
              << walk::GridText(grid);
        }
      }
    }
    qeltest::PreviewCatcher printouts;
    H::Boxes().Script({vcl::IDYES});
    H::Press(f, "tbSavePrint");
    EXPECT_EQ("Biztosan menteni kívánja a tanúsítványt?\n", Boxed()) << H::Log(window) << walk::GridText(grid);
    ASSERT_EQ(1u, printouts.shown.size()) << "the printout is previewed";
    walk::ExpectWhole(printouts.shown, name);
    const std::string pdf = walk::PdfText(printouts.shown[0], ovra.Path(std::string(name) + c.framePlate + ".pdf"));
    EXPECT_NE(std::string::npos, pdf.find(c.framePlate)) << pdf;
    // The first registration's printout has one value column, the row's factory value or its
    // alternative (the grid's first two columns); its reprint has the gas run's column too.
    EXPECT_EQ("", Missing(cell.typed, pdf, frame == 7 ? 2 : std::numeric_limits<int>::max()))
        << "typed values the printout leaves out\n"
        << walk::GridText(grid) << pdf;
    for (const std::string& id : CertificatesOf(c.framePlate))
      if (before.count(id) == 0) cell.certificate = id;
    cell.plate = c.framePlate;
    cell.givesSheet = frame != 6;
    ASSERT_FALSE(cell.certificate.empty()) << "no certificate of " << c.framePlate << " was stored";
    // The replacements store each factory value against a result of its own row, the row whose
    // run's value was typed beside it, which the reprint prints it with.
    if (frame == 7) return;
    // A number the grid shows with its decimals ("0,20") may be stored as it was typed ("0,2"),
    // and one number typed into an interval cell is stored as the interval of both its bounds
    // ("0,20-0,20").
    const auto same = [](std::string a, const std::string& b) {
      if (a == b) return true;
      if (const size_t dash = a.find('-', 1); dash != std::string::npos && a.substr(0, dash) == a.substr(dash + 1))
        a.resize(dash);
      const auto number = [](std::string t, double& v) {
        std::replace(t.begin(), t.end(), ',', '.');
        char* end = nullptr;
        v = std::strtod(t.c_str(), &end);
        return !t.empty() && end == t.c_str() + t.size();
      };
      double x = 0, y = 0;
      return number(a, x) && number(b, y) && x == y;
    };
    const std::string results = From("NOXKNAPLO", "MERESI_EREDMENY");
    const auto linked =
        Table(demo.Station(),
              "SELECT g.GYA_ERTEK, r.MTIP_ID FROM " + From("NOXKNAPLO", "GYARI_ADAT") + " g JOIN " + results +
                  " r ON r.MEE_ID || '' = g.MEE_ID || '' WHERE r.TAN_ID || '' = " + walks::SqlText(cell.certificate));
    const auto values = Table(demo.Station(), "SELECT MEE_EREDMENY, MTIP_ID FROM " + results +
                                                  " WHERE TAN_ID || '' = " + walks::SqlText(cell.certificate));
    for (const auto& [factory, measured] : intervals) {
      std::set<std::string> own, types;
      for (const auto& v : values)
        if (v.size() == 2 && same(v[0], measured)) own.insert(v[1]);
      for (const auto& l : linked)
        if (l.size() == 2 && same(l[0], factory)) types.insert(l[1]);
      EXPECT_FALSE(types.empty()) << "the factory value " << factory << " belongs to no result\n"
                                  << StoredRows(before, c.framePlate, cell.certificate) << walk::GridText(grid);
      for (const std::string& type : types)
        EXPECT_EQ(1u, own.count(type)) << "the factory value " << factory << " belongs to another row's result";
    }
  }

  // Frame 8: a two-stroke vehicle (by the pairs of engine design and classification the Parts
  // name) is the frame's; any other is refused in a box, and the search comes back for another.
  void TryFrame8(ormidexhost::HostWindow& window, const Combination& c, Cell& cell) {
    using H = HostWalk;
    QWidget* f = SwitchFrame(window, 8, "frmTwoStroke");
    ASSERT_NE(nullptr, f);
    auto* byPlate = f->findChild<vcl::TAction*>("aRegNum");
    ASSERT_NE(nullptr, byPlate);
    int shown = 0;
    std::vector<std::string> refused;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      auto* filter = dialog != nullptr ? dialog->findChild<QLineEdit*>("eFilter") : nullptr;
      if (filter == nullptr || !dialog->isVisible()) return;
      // The first showing takes the plate; one after a refusal is left.
      if (shown++ > 0) {
        refused = HostWalk::TakeBoxes();
        dialog->close();
        return;
      }
      filter->setFocus();
      QTest::keyClicks(filter, vcl::ToQt(c.framePlate));
      walk::Settle(300);
      QTest::keyClick(filter, Qt::Key_Return);
    });
    answer.start(50);
    byPlate->Execute();
    answer.stop();
    if (refused.empty()) refused = HostWalk::TakeBoxes();
    if (TwoStroke(c)) {
      EXPECT_EQ(std::vector<std::string>{}, refused) << "the two-stroke vehicle is refused";
      EXPECT_EQ(c.framePlate, H::Child<vcl::TEdit>(f, "eGjRendszam")->Text()) << "the frame shows another vehicle";
      cell.mark = "taken";
    } else {
      ASSERT_EQ(1u, refused.size()) << "a vehicle that is not two-stroke is not refused";
      EXPECT_EQ(0u, refused[0].find("Az Ön által kiválasztott gépjármű nem kétütemű")) << refused[0];
      cell.mark = "refused";
    }
  }

  void HostRoads(ormidexhost::HostWindow& window, size_t i) {
    const Combination& c = combinations_[i];
    Road(i, "frame 2", [&](Cell& cell) {
      TypeOnFrame2(window, c);
      cell.plate = c.framePlate;
      EXPECT_EQ(Kind(c), StoredKind(c.framePlate)) << "the vehicle stored is not the one typed";
    });
    if (StoredKind(c.framePlate) != Kind(c)) {
      for (const char* road : {"frame 5", "frame 6", "frame 7", "frame 8"}) Skip(i, road);
      return;
    }
    Road(i, "frame 5", [&](Cell& cell) { SaveOnFrame(window, 5, "frmIglapPot", c, cell); });
    Road(i, "frame 6", [&](Cell& cell) { SaveOnFrame(window, 6, "frmPlakettPot", c, cell); });
    Road(i, "frame 7", [&](Cell& cell) { SaveOnFrame(window, 7, "frmElsoForg", c, cell); });
    Road(i, "frame 8", [&](Cell& cell) { TryFrame8(window, c, cell); });
  }

  // --- the reprints ---

  // "Nyomtatások": the vehicle found by its plate, each of its certificates chosen in the list
  // and printed again; each reprint is one preview without a box, naming the plate and, where the
  // list names a sheet, the sheet.
  void Reprint(size_t i, const std::string& plate) {
    std::vector<Cell*> made;
    for (const std::string& road : Roads()) {
      Cell& cell = cells_[{i, road}];
      if (cell.plate == plate && !cell.certificate.empty()) made.push_back(&cell);
    }
    if (made.empty()) return;
    // The list is in the order of the certificates' ids.
    std::sort(made.begin(), made.end(), [](const Cell* a, const Cell* b) { return a->certificate < b->certificate; });
    Open("aNyomtat");
    ASSERT_NE(nullptr, fraPrintMain);
    walk::Dialogs dialogs;
    dialogs.Expect("frmGepjarmuKereses", walk::TypeAndTake("eFilter", plate));
    QTest::mouseClick(fraPrintMain->tbSearchRegCar, Qt::LeftButton);
    ASSERT_TRUE(dialogs.Done()) << "the print centre's plate search is not offered\n" << Boxes();
    vcl::TListView* list = fraPrintMain->lvTanusitvanyok;
    ASSERT_EQ(static_cast<int>(made.size()), list->ItemCount()) << plate << ": not every certificate is listed";
    walk::ExpectWhole(fraPrintMain, "aNyomtat " + plate);
    for (int row = 0; row < list->ItemCount(); ++row) {
      Cell& cell = *made[static_cast<size_t>(row)];
      ::testing::TestPartResultArray failures;
      {
        const ::testing::ScopedFakeTestPartResultReporter keep(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        list->scrollTo(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(row).center());
        qeltest::PreviewCatcher catcher;
        vcl::MessageBoxService::Instance().Reset();
        QTest::mouseClick(fraPrintMain->tbPrintTanCar, Qt::LeftButton);
        walk::Settle(100);
        EXPECT_EQ("", Boxes());
        EXPECT_EQ(1u, catcher.shown.size()) << "one reprint";
        if (!catcher.shown.empty()) {
          walk::ExpectWhole(catcher.shown, "reprint " + plate);
          const std::string pdf = walk::PdfText(catcher.shown[0], ovra.Path("reprint-" + plate + ".pdf"));
          EXPECT_NE(std::string::npos, pdf.find(plate)) << pdf;
          EXPECT_EQ("", Missing(cell.typed, pdf)) << "typed values the reprint leaves out\n" << pdf;
          // The roads that give out a proof sheet print its number.
          const std::string sheet = list->SubItem(row, 0);
          if (cell.givesSheet) {
            EXPECT_NE(std::string::npos, pdf.find(sheet)) << ListRow(list, row) << "\n" << pdf;
          }
        }
      }
      cell.reprint = failures.size() > 0 ? "FAIL" : "reprinted";
      for (const std::string& road : Roads())
        if (&cells_[{i, road}] == &cell)
          for (int k = 0; k < failures.size(); ++k)
            ADD_FAILURE_AT(failures.GetTestPartResult(k).file_name(), failures.GetTestPartResult(k).line_number())
                << "[" << combinations_[i].name << " | reprint of " << road << "] "
                << failures.GetTestPartResult(k).message();
    }
  }

  // The table: a line per combination, a column per road; a reprinted certificate's cell says so.
  std::string TableText() const {
    std::ostringstream out;
    out << "Roads of the demo's code tables (fuel / class / engine design / classification):\n";
    for (size_t i = 0; i < combinations_.size(); ++i) out << "  " << i + 1 << ". " << combinations_[i].name << "\n";
    out << "\n   ";
    for (const std::string& road : Roads()) out << " | " << road;
    out << "\n";
    for (size_t i = 0; i < combinations_.size(); ++i) {
      out << " " << i + 1 << ".";
      for (const std::string& road : Roads()) {
        const auto at = cells_.find({i, road});
        std::string mark = at == cells_.end() ? "" : at->second.mark;
        if (at != cells_.end() && !at->second.reprint.empty())
          mark += at->second.reprint == "FAIL" ? "/reprint FAIL" : "+r";
        out << " | " << mark;
      }
      out << "\n";
    }
    return out.str();
  }

  std::vector<Combination> combinations_;
  std::map<std::pair<size_t, std::string>, Cell> cells_;
  std::string kinds_, uses_;
  ormidexhost::HostScript script_;
};

TEST_F(RoadWalk, EveryCombinationOfTheCodeTablesIsWalkedFromTheVehicleToItsReprint) {
  const auto started = std::chrono::steady_clock::now();
  const double cpu = CpuSeconds();
  std::string spent;
  const auto lap = [&](const char* phase) {
    spent += std::string(phase) + " " +
             std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()) +
             " s wall, " + std::to_string(CpuSeconds() - cpu) + " s CPU; ";
  };
  MakeStation();
  ASSERT_FALSE(HasFatalFailure());
  combinations_ = ReadCombinations(demo.Station());
  ASSERT_FALSE(combinations_.empty()) << "the station offers no fuel";
  // The vehicle's kind and use are no part of a combination: the lists' first.
  kinds_ = Table(demo.Station(), "SELECT GJF_NEV FROM " + From("NOXKNAPLO", "GEPJ_FAJTAK") + " ORDER BY GJF_ID || ''")
               .at(0)
               .at(0);
  uses_ = Table(demo.Station(), "SELECT SZH_NEV FROM " + From("NOXKNAPLO", "SZOLG_HASZ") + " ORDER BY SZH_ID || ''")
              .at(0)
              .at(0);
  StockSheets();
  ASSERT_FALSE(HasFatalFailure());

  // The station: the owner, the walk's models and each combination's roads on the pages.
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(Stopped()) << Boxes();
  TypeClient(Owner());
  ASSERT_FALSE(HasFatalFailure());
  std::set<std::string> models;
  for (const Combination& c : combinations_)
    if (models.insert(ModelOf(c).make).second) {
      AddModel(ModelOf(c));
      ASSERT_FALSE(HasFatalFailure());
    }
  for (size_t i = 0; i < combinations_.size(); ++i) StationRoads(i);
  lap("pages");
  CloseStation();

  // The host: each combination's vehicle on frame 2 and its roads on frames 5 to 8.
  {
    auto window = StartHost();
    ASSERT_NE(nullptr, window);
    for (size_t i = 0; i < combinations_.size(); ++i) HostRoads(*window, i);
    EXPECT_TRUE(HostWalk::CloseHost(*window)) << HostWalk::Log(*window);
  }
  ormidex::ResetBinding();
  lap("frames");

  // The station again: every certificate of every vehicle printed again.
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  for (size_t i = 0; i < combinations_.size(); ++i)
    for (const std::string& plate : {combinations_[i].pagePlate, combinations_[i].framePlate}) Reprint(i, plate);
  lap("reprints");

  const std::string table = TableText();
  // The console and the file speak UTF-8.
  std::cout << win1250::ToUtf8(table) << "\nCost: " << spent << std::endl;
  std::ofstream(std::string(TEST_OUTPUT_DIR) + "/roads.txt") << win1250::ToUtf8(table) << "\nCost: " << spent << "\n";
}

}  // namespace
