#include "RdmLambdaPreview.h"

#include "PrintReading.h"
#include "QelMuszMap.h"

CaptionValue RdmLambdaPreview::GetFieldPair(QelMuszMap* map, const std::string& fieldName) {
  return printreading::FieldPair(*map, fieldName);
}

bool RdmLambdaPreview::GetTableCell(QelMuszMap* map, const std::string& table, const std::string& group, int column,
                                    int row, bool flag, std::string& text) {
  return printreading::TableCell(*map, table, group, column, row, flag, text);
}

namespace {

// Rows 1..n of a two-column print table with its two headings; nothing when it has no rows.
template <class Row, class Make>
void GatherTable(QelMuszMap& map, const std::string& table, const std::string& group, std::string& headFirst,
                 std::string& headSecond, std::vector<Row>& rows, Make make) {
  int count = 0;
  map.GetPrintTableRowCount(table, count);
  if (count <= 0) return;
  rows.reserve(count);
  map.GetPrintColumnCaption(table, group, 0, headFirst);
  map.GetPrintColumnCaption(table, group, 1, headSecond);
  for (int row = 1; row <= count; ++row) {
    std::string caption;
    std::string value;
    map.GetPrintTableRowCaption(table, row, caption);
    printreading::TableCell(map, table, group, 1, row, false, value);
    rows.push_back(make(std::move(caption), std::move(value)));
  }
}

}  // namespace

LambdaMainDataType RdmLambdaPreview::Gather(QelMuszMap* map, const int& pageKind) {
  QelMuszMap& m = *map;
  LambdaMainDataType d;
  const std::string group = printreading::FirstGroup(pageKind);
  auto pair = [&](const char* field) { return printreading::FieldPair(m, field); };
  printreading::GatherVehicleHead(m, d);
  printreading::GatherInstrument(m, d);
  d.HitelesitesCompany.Nev = pair("MUSZER_HITELESITES_NEV");
  d.HitelesitesCompany.Cim = pair("MUSZER_HITELESITES_CIM");
  d.HitelesitesCompany.Ervenyes = pair("MUSZER_HITELESITES_ERVENYES");
  d.HitelesitesCompany.Vegezte = pair("MUSZER_HITELESITES_VEGEZTE");
  d.PontossagCompany.Nev = pair("MUSZER_PONTOSSAG_NEV");
  d.PontossagCompany.Cim = pair("MUSZER_PONTOSSAG_CIM");
  d.PontossagCompany.Ervenyes = pair("MUSZER_PONTOSSAG_ERVENYES");
  d.PontossagCompany.Vegezte = pair("MUSZER_PONTOSSAG_VEGEZTE");
  d.FelulvizsgVege = pair("FELULVIZSG_VEGE");

  GatherTable(m, "15", group, d.MeasureHead.Nev, d.MeasureHead.Ertek, d.MeasureDatas, [](std::string n, std::string v) {
    return LambdaMeasureType{std::move(n), std::move(v)};
  });
  GatherTable(m, "16", group, d.ConstHead.first, d.ConstHead.second, d.ConstDatas, [](std::string n, std::string v) {
    return CaptionValue{std::move(n), std::move(v)};
  });
  return d;
}

void RdmLambdaPreview::Execute(QelMuszMap* map, const int& pageKind) {
  const LambdaMainDataType data = Gather(map, pageKind);
  if (runner_) runner_(data);
}
