// The first-registration printout's collector: plain values as the map holds them, captioned
// values with their marks and tab stops, and the technical rows of print table "2".
#include "RdmEForgPreview.h"

#include "DbIds/FixedIds.h"
#include "PrintReading.h"
#include "QelMuszMap.h"

namespace {

constexpr char kEForgTable[] = "2";

std::string EForgValue(QelMuszMap& map, const char* field) {
  std::string value;
  map.GetValue(field, &value);
  return value;
}

}  // namespace

CaptionValue RdmEForgPreview::GetCaptionValue(QelMuszMap& map, const std::string& field) {
  return printreading::FieldPair(map, field);
}

bool RdmEForgPreview::GetPrintTableValue(QelMuszMap& map, const std::string& table, const std::string& group,
                                         int column, int row, bool option, std::string& value) {
  return printreading::TableCell(map, table, group, column, row, option, value);
}

EForgMainDataType RdmEForgPreview::Gather(QelMuszMap& map) {
  EForgMainDataType d;
  d.Title = map.GetTanusitvanyTipusCaption();
  d.County = EForgValue(map, "MEGYE");
  d.Inspectorate = EForgValue(map, "KOZLEKEDESI_FELUGYELET");
  d.StationNumber = EForgValue(map, "TARN_SZAM");
  d.Make = EForgValue(map, "GYARTMANY");
  d.Model = EForgValue(map, "TIPUS");
  d.ChassisNo = GetCaptionValue(map, "ALVAZSZAM");
  d.EngineCode = GetCaptionValue(map, "MOTORKOD");
  d.EngineNo = GetCaptionValue(map, "MOTORSZAM");
  d.PlaqueColour = GetCaptionValue(map, "PLAKETT_SZIN");
  d.EnvClass = GetCaptionValue(map, "KORNYEZETVEDELMI_OSZTALY_KOD");
  d.IssueDate = GetCaptionValue(map, "DATUM");
  d.Validity = GetCaptionValue(map, "ERVENYESSEG_IDO");
  d.PlateNo = GetCaptionValue(map, "RENDSZAM");
  d.SheetNo = GetCaptionValue(map, "IGAZOLOLAP_SZAM");
  d.IssuerId = EForgValue(map, "TANUSITVANYADO_AZON");
  int count = 0;
  map.GetPrintTableRowCount(kEForgTable, count);
  if (count > 0) d.TechRows.reserve(static_cast<size_t>(count));
  for (int row = 1; row <= count; ++row) {
    EForgDataType r;
    map.GetPrintTableRowCaption(kEForgTable, row, r.Name);
    // The normal run's value of the row; a row given by its other alternative, the factory value,
    // prints that.
    const char* group = ids::noxkmuszer::MUSZERTAN_OSZLOPOK::kNormalValue;
    std::string normal;
    if (map.GetPrintCellValue(kEForgTable, group, 1, row, false, normal) && normal.empty())
      group = ids::noxkmuszer::MUSZERTAN_OSZLOPOK::kFactoryLimit;
    GetPrintTableValue(map, kEForgTable, group, 1, row, false, r.Value);
    d.TechRows.push_back(std::move(r));
  }
  return d;
}

void RdmEForgPreview::Execute(QelMuszMap& map) {
  const EForgMainDataType data = Gather(map);
  if (runner_) runner_(data);
}
