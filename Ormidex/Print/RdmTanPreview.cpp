#include "RdmTanPreview.h"

#include <utility>

#include "DbIds/FixedIds.h"
#include "PrintReading.h"
#include "QelMuszMap.h"
#include "QelUtils/QelUtils.h"

namespace {

namespace tafids = ids::noxkmuszer::TAN_FAJTA;

// Certificate type code -> kind index of the report's layouts.
int8_t KindIndex(const std::string& code) {
  static const std::pair<const char*, int8_t> kinds[] = {
      {tafids::kA1, 0}, {tafids::k2U, 0},  {tafids::kA2, 1}, {tafids::kA3, 2}, {tafids::kA4, 3},
      {tafids::kB1, 4}, {tafids::kIB, 5},  {tafids::kID, 6}, {tafids::kPB, 7}, {tafids::kPD, 8},
      {tafids::kE3, 9}, {tafids::kE4, 10}, {tafids::kE1, 11}};
  for (const auto& [kind, index] : kinds)
    if (code == kind) return index;
  // No layout: the report refuses it with the value it sees.
  return static_cast<int8_t>(255);
}

int RowCount(QelMuszMap& map, const std::string& table) {
  int count = 0;
  map.GetPrintTableRowCount(table, count);
  return count;
}

std::string RowCaption(QelMuszMap& map, const std::string& table, int row) {
  std::string caption;
  map.GetPrintTableRowCaption(table, row, caption);
  return caption;
}

std::string ColumnCaption(QelMuszMap& map, const std::string& table, const std::string& group, int column) {
  std::string caption;
  map.GetPrintColumnCaption(table, group, column, caption);
  return caption;
}

std::string Cell(QelMuszMap& map, const std::string& table, const std::string& group, int column, int row) {
  std::string text;
  printreading::TableCell(map, table, group, column, row, false, text);
  return text;
}

void GatherFaultCodes(QelMuszMap& map, TanOBDDataType& obd, const std::string& first) {
  if (RowCount(map, "6") <= 0) return;
  obd.ErrTitle = RowCaption(map, "6", 0);
  obd.ErrCaption = RowCaption(map, "6", 1);
  obd.ErrValue = Cell(map, "6", first, 1, 1);
  const std::string lines = QelMuszMap::ExpandTabs(Cell(map, "6", first, 1, 2), 8);
  StrVector pieces;
  qelutils::Split(lines, pieces, std::string("\r\n"), false, 0);
  obd.ErrDatas.assign(pieces.begin(), pieces.end());
}

void GatherTechnology(QelMuszMap& map, TanMainDataType& data, const std::string& first, const std::string& second) {
  const int8_t tan = data.TanSysData.Tan;
  const bool wide = tan == 4 || tan == 11;
  const std::string table = wide ? "20" : "2";
  const int count = RowCount(map, table);
  if (count <= 0) return;
  const int last = wide ? 7 : 4;
  TechDataType& head = data.TechData;
  head.Col0 = RowCaption(map, table, 0);
  head.Col1 = ColumnCaption(map, table, first, 1);
  head.Col2 = ColumnCaption(map, table, first, 2);
  head.Col3 = ColumnCaption(map, table, first, 3);
  head.Col7 = ColumnCaption(map, table, second, last);
  data.TechDatas.reserve(count);
  for (int row = 1; row <= count; ++row) {
    TechDataType r;
    r.Col0 = RowCaption(map, table, row);
    r.Col1 = Cell(map, table, first, 1, row);
    r.Col2 = Cell(map, table, first, 2, row);
    r.Col3 = Cell(map, table, first, 3, row);
    if (wide) {
      r.Col4 = Cell(map, table, first, 4, row);
      r.Col5 = Cell(map, table, first, 5, row);
      r.Col6 = Cell(map, table, first, 6, row);
    }
    r.Col7 = Cell(map, table, second, last, row);
    data.TechDatas.push_back(std::move(r));
  }
}

// Rows of an undefined or hidden measurement type stay off the OBD table.
bool IsObdRowShown(QelMuszMap& map, int row) {
  std::string mtipId;
  return map.GetPrintTableRowMeasureType("5", row, mtipId) && !map.IsMeasureTypeHidden(mtipId);
}

void GatherObdRows(QelMuszMap& map, TanOBDDataType& obd, int count, bool sevenColumns, const std::string& first,
                   const std::string& second) {
  obd.TechDatas.clear();
  obd.TechDatas.reserve(count);
  if (!sevenColumns) {
    obd.TechData.Col0 = RowCaption(map, "5", 0);
    obd.TechData.Col6 = ColumnCaption(map, "5", first, 1);
    obd.TechData.Col1 = ColumnCaption(map, "5", first, 2);
    obd.TechData.Col2 = ColumnCaption(map, "5", first, 3);
    obd.TechData.Col3 = ColumnCaption(map, "5", first, 4);
    obd.TechData.Col7 = ColumnCaption(map, "5", second, 5);
  }
  for (int row = 1; row <= count; ++row) {
    if (!IsObdRowShown(map, row)) continue;
    TechDataType r;
    r.Col0 = RowCaption(map, "5", row);
    if (sevenColumns) {
      r.Col1 = Cell(map, "5", first, 1, row);
      r.Col2 = Cell(map, "5", first, 2, row);
      r.Col3 = Cell(map, "5", first, 3, row);
      r.Col4 = Cell(map, "5", first, 4, row);
      r.Col5 = Cell(map, "5", first, 5, row);
      r.Col6 = Cell(map, "5", first, 6, row);
      r.Col7 = Cell(map, "5", second, 7, row);
    } else {
      r.Col6 = Cell(map, "5", first, 1, row);
      r.Col1 = Cell(map, "5", first, 2, row);
      r.Col2 = Cell(map, "5", first, 3, row);
      r.Col3 = Cell(map, "5", first, 4, row);
      r.Col7 = Cell(map, "5", second, 5, row);
    }
    obd.TechDatas.push_back(std::move(r));
  }
}

}  // namespace

CaptionValue RdmTanPreview::GetFieldPair(QelMuszMap* map, const std::string& fieldName) {
  return printreading::FieldPair(*map, fieldName);
}

bool RdmTanPreview::GetTableCell(QelMuszMap* map, const std::string& table, const std::string& group, int column,
                                 int row, bool flag, std::string& text) {
  return printreading::TableCell(*map, table, group, column, row, flag, text);
}

void RdmTanPreview::GatherMerDatas(QelMuszMap* map, int table, std::vector<MerDataType>& target,
                                   const std::string& first, const std::string& second) {
  const std::string id = std::to_string(table);
  const int count = RowCount(*map, id);
  if (count <= 0) return;
  // Only the B1 kind takes its status column from the second group.
  const std::string& status = table == 7 && map->GetTanusitvanyTipus() == tafids::kB1 ? second : first;
  target.reserve(target.size() + count);
  for (int row = 1; row <= count; ++row) {
    MerDataType r;
    r.SvtNev = RowCaption(*map, id, row);
    if (table == 7) {
      map->GetPrintCellValue(id, first, 1, row, false, r.SuvErtek);
      map->GetPrintCellValue(id, status, 2, row, false, r.SubStatusz);
    } else {
      map->GetPrintCellValue(id, first, 1, row, false, r.SubStatusz);
    }
    target.push_back(std::move(r));
  }
}

TanMainDataType RdmTanPreview::Gather(QelMuszMap* map, const int& pageKind) {
  QelMuszMap& m = *map;
  TanMainDataType d;
  const bool gas = pageKind == 4;
  const std::string first = printreading::FirstGroup(pageKind);
  const std::string second = printreading::SecondGroup(pageKind);
  const char* prefix = gas ? "G_" : "N_";
  auto pair = [&](const std::string& field) { return printreading::FieldPair(m, field); };

  d.TanSysData.Tan = KindIndex(m.GetTanusitvanyTipus());
  d.TanTipusCaption = m.GetTanusitvanyTipusCaption();
  printreading::GatherVehicleHead(m, d);
  printreading::GatherInstrument(m, d);
  d.ObdRendszer = pair("OBD_RENDSZER");
  d.TanSysData.Adatbazis = pair("ADATBAZIS");
  d.TanSysData.Verzioszam = pair("VERZIOSZAM");
  d.TanSysData.GkAzonositoSzam = pair("GK_AZONOSITO_SZAM");
  d.IgazololapSzam = pair("IGAZOLOLAP_SZAM");
  d.ErvenyessegIdo = pair("ERVENYESSEG_IDO");
  d.FelulvizsgKezdet = pair("FELULVIZSG_KEZDET");
  d.PlakettSzin = pair("PLAKETT_SZIN");
  d.TanusitvanyadoNev = pair("TANUSITVANYADO_NEV");
  d.TanusitvanyadoAzon = pair("TANUSITVANYADO_AZON");

  // The instrument remark always follows the remark on a line of its own.
  const CaptionValue instrumentRemark = pair(std::string(prefix) + "MEGJEGYZES_MUSZERES");
  d.Megjegyzes = pair("MEGJEGYZES");
  d.Megjegyzes.second += "\r\n" + instrumentRemark.second;
  d.PotlasOk = pair("POTLAS_OK");

  GatherFaultCodes(m, d.TanOBDData, first);
  GatherTechnology(m, d, first, second);

  const int obdRows = RowCount(m, "5");
  if (obdRows > 0) {
    TanOBDDataType& obd = d.TanOBDData;
    obd.TechCaption = m.GetColumnCaption(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kLambda, 0);
    m.GetValue(std::string(prefix) + "HIBATAROLO_HIBAK_EREDMENY_ERT", &obd.HibataroloEredmeny);
    obd.ObdVizsgalhato = pair(std::string(prefix) + "OBD_VIZSGALHATO");
    obd.ObdVizsgalt = pair(std::string(prefix) + "OBD_VIZSGALT");
    obd.ObdVizsgalatTerjedelme = pair(std::string(prefix) + "OBD_VIZSGALAT_TERJEDELME");
    obd.LambdaSzondaMeresiMod = pair("LAMBDA_SZONDA_MERESI_MOD");
    GatherObdRows(m, obd, obdRows, d.TanSysData.Tan == 4, first, second);
  }

  GatherMerDatas(map, 7, d.MerDatasErtek, first, second);
  GatherMerDatas(map, 8, d.MerDatasStatusz, first, second);
  return d;
}

void RdmTanPreview::Execute(QelMuszMap* map, const int& pageKind) {
  const TanMainDataType data = Gather(map, pageKind);
  if (runner_) runner_(data);
}
