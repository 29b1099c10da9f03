// The technical-data grid's build: the measurement types of the inspection kind as rows, the
// model's catalogue lines read into the factory-data block (AUTODATA codes first, then AUDATA),
// and the factory-limit column written from the block with decimal commas.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include <QCheckBox>

#include "AutoDataSt.h"
#include "DbHandler/DbHandler.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "QelUtils/QelUtils.h"
#include "Dm_tanusitvanykiadas.h"
#include "Fra_tanusitvanykiadas.h"
#include "PlainText.h"
#include "TechnicalGrid.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "Vcl/StringGrid.h"

namespace {

using namespace issuingcodes;
using fieldtext::Text;

// The station's shared helpers, under the names this file's calls use.
constexpr auto& GridCode = plaintext::Code;

}  // namespace

std::string CommaDecimal(double value) {
  std::string text = DoubleToStdString(value, -1);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

int TdmTanusitvanyKiadas::BuildTechnicalGrid(const std::string& kind) {
  vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  MeresTipusok.clear();
  grid->SetColCount(5);
  grid->SetRowCount(2);
  grid->SetFixedRows(1);
  static const int kWidths[] = {250, 80, 80, 80, 80};
  for (int c = 0; c < 5; ++c) grid->SetColWidths(c, kWidths[c]);
  grid->SetCells(0, 0, "Technológiai adatok, környezetvédelmi jellemzők");
  grid->SetCells(1, 0, "Gyári határérték");
  grid->SetCells(2, 0, "Határérték");
  grid->SetCells(3, 0, "Mért érték");
  grid->SetCells(0, 1, "");
  const std::string fuel = Text(Context->Gepjarmu_.HA_ID);
  const bool gas = fuel == GridCode(4) || fuel == GridCode(5) || fuel == GridCode(6) || fuel == GridCode(7);
  if (gas) grid->SetCells(4, 0, "Mért érték (gáz)");
  else grid->SetColCount(4);
  grid->SetFixedCols(1);
  for (int c = 1; c < grid->ColCount(); ++c) grid->SetCells(c, 1, "");

  // Another vehicle's values never survive into this one's grid.
  TechnicalFactoryData& d = *FactoryData;
  d = TechnicalFactoryData{};
  FactoryDataUsable = true;
  BuiltRow5.clear();
  BuiltRow6.clear();

  DbHandler* db = shared_->GetDbHandler();
  std::vector<Meres_tipus> all;
  const int rc = db != nullptr ? db->GetAllRec(kNaploDb, all, Meres_tipus::kRecNo) : kDisconnected;
  if (rc != kOk && rc != kNotFound) return rc;
  std::map<std::string, Meres_tipus> byId;
  for (const Meres_tipus& row : all) byId[Text(row.MTIP_ID)] = row;
  for (const auto& entry : byId)
    if (Text(entry.second.IGT_ID) == kind) MeresTipusok.push_back(entry.second);
  grid->SetRowCount(static_cast<int>(MeresTipusok.size()) + 1);
  for (size_t i = 0; i < MeresTipusok.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid->SetCells(0, r, Text(MeresTipusok[i].MTIP_NEV));
    for (int c = 1; c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
  }

  const std::string model = Text(Context->Gepjarmu_.KDB_ID);
  std::vector<AutoDataSt> lines;
  bool au = false;
  if (TdmKdb* catalogue = Catalogue(); catalogue != nullptr && catalogue->IsOpen()) {
    catalogue->GetDataList(model, lines, false);
    au = catalogue->IsAUModell(model);
  }
  const bool petrol = kind == GridCode(1);
  d = ReadFactoryData(lines, au, petrol);

  // The issuing grid takes the factory column by row number.
  for (const auto& [slot, text] : technical_grid::FactoryColumn(d, petrol))
    if (slot < grid->RowCount()) grid->SetCells(1, slot, text);
  technical_grid::KeepObdRows(*grid, BuiltRow5, BuiltRow6);
  return kOk;
}
