#include "PrintReading.h"

#include <utility>

#include "DbIds/FixedIds.h"
#include "QelMuszMap.h"

namespace printreading {

CaptionValue FieldPair(QelMuszMap& map, const std::string& fieldName) {
  CaptionValue pair;
  if (map.GetValue(fieldName, &pair.second)) {
    if (map.IsHashMarked(fieldName)) pair.second += " #";
    int type = 0;
    if (map.GetFieldType(fieldName, &type) && type == 8) pair.second = QelMuszMap::ExpandTabs(pair.second, 8);
  } else {
    pair.second.clear();
  }
  map.GetFieldCaption(fieldName, pair.first);
  return pair;
}

bool TableCell(QelMuszMap& map, const std::string& table, const std::string& group, int column, int row, bool flag,
               std::string& text) {
  const bool found = map.GetPrintCellValue(table, group, column, row, flag, text);
  if (found && map.IsPrintCellHashMarked(table, group, column, row)) text += " #";
  return found;
}

void GatherVehicleHead(QelMuszMap& map, PrintVehicleHead& head) {
  static const std::pair<CaptionValue PrintVehicleHead::*, const char*> fields[] = {
      {&PrintVehicleHead::TarnNev, "TARN_NEV"},
      {&PrintVehicleHead::TarnCim, "TARN_CIM"},
      {&PrintVehicleHead::Sorszam, "SORSZAM"},
      {&PrintVehicleHead::VizsgalatiNaploszam, "VIZSGALATI_NAPLOSZAM"},
      {&PrintVehicleHead::Rendszam, "RENDSZAM"},
      {&PrintVehicleHead::KmAllas, "KM_ALLAS"},
      {&PrintVehicleHead::Gyartmany, "GYARTMANY"},
      {&PrintVehicleHead::Tipus, "TIPUS"},
      {&PrintVehicleHead::Kivitel, "KIVITEL"},
      {&PrintVehicleHead::GyartoKod, "GYARTO_KOD"},
      {&PrintVehicleHead::TipusKod, "TIPUS_KOD"},
      {&PrintVehicleHead::GyartasiEv, "GYARTASI_EV"},
      {&PrintVehicleHead::Hajtoanyag, "HAJTOANYAG"},
      {&PrintVehicleHead::KornyezetvedelmiOsztalyKod, "KORNYEZETVEDELMI_OSZTALY_KOD"},
      {&PrintVehicleHead::KivitelKeverekkepzesKod, "KIVITEL_KEVEREKKEPZES_KOD"},
      {&PrintVehicleHead::HasznalatModja, "HASZNALAT_MODJA"},
      {&PrintVehicleHead::Alvazszam, "ALVAZSZAM"},
      {&PrintVehicleHead::Uzembesorolas, "UZEMBESOROLAS"},
      {&PrintVehicleHead::Jarmufajta, "JARMUFAJTA"},
      {&PrintVehicleHead::Motorkod, "MOTORKOD"},
  };
  for (const auto& [member, field] : fields) head.*member = FieldPair(map, field);
}

void GatherInstrument(QelMuszMap& map, PrintInstrumentData& instrument) {
  static const std::pair<CaptionValue PrintInstrumentData::*, const char*> fields[] = {
      {&PrintInstrumentData::MuszerGyartoVerzio, "MUSZER_GYARTO_VERZIO"},
      {&PrintInstrumentData::MuszerCrc, "MUSZER_CRC"},
      {&PrintInstrumentData::MuszerJovahagyasiSzam, "MUSZER_JOVAHAGYASI_SZAM"},
      {&PrintInstrumentData::MuszerKffEngedelyszam, "MUSZER_KFF_ENGEDELYSZAM"},
      {&PrintInstrumentData::MuszerHitelesitesErvenyes, "MUSZER_HITELESITES_ERVENYES"},
      {&PrintInstrumentData::MuszerAlkalmas, "MUSZER_ALKALMAS"},
  };
  for (const auto& [member, field] : fields) instrument.*member = FieldPair(map, field);
}

std::string FirstGroup(int pageKind) {
  namespace column = ids::noxkmuszer::MUSZERTAN_OSZLOPOK;
  return pageKind == 4 ? column::kGasValue : column::kNormalValue;
}

std::string SecondGroup(int pageKind) {
  namespace column = ids::noxkmuszer::MUSZERTAN_OSZLOPOK;
  return pageKind == 4 ? column::kGasEvaluation : column::kNormalEvaluation;
}

}  // namespace printreading
