// The print data of one page of the instrument certificate: every text the report lays out,
// ready to print. Plain values, copied member by member.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A map field's caption and the value text to print.
using CaptionValue = std::pair<std::string, std::string>;

struct TechDataType {
  std::string Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7;
};

struct MerDataType {
  std::string SvtNev;
  std::string SuvErtek;
  std::string SubStatusz;
};

struct TanSysDataType {
  // The certificate-kind index 0 to 11; 255 (read as -1) for a kind the report has no layout for.
  int8_t Tan = static_cast<int8_t>(255);
  CaptionValue Adatbazis;
  CaptionValue Verzioszam;
  CaptionValue GkAzonositoSzam;
};

struct TanOBDDataType {
  CaptionValue ObdVizsgalhato;
  CaptionValue ObdVizsgalt;
  CaptionValue ObdVizsgalatTerjedelme;
  CaptionValue LambdaSzondaMeresiMod;
  std::string HibataroloEredmeny;
  std::string TechCaption;
  std::string ErrTitle;
  std::string ErrCaption;
  std::string ErrValue;
  TechDataType TechData;
  std::vector<TechDataType> TechDatas;
  std::vector<std::string> ErrDatas;
};

// What both printouts show of the vehicle, the test and the station.
struct PrintVehicleHead {
  std::string TanTipusCaption;
  CaptionValue TarnNev;
  CaptionValue TarnCim;
  CaptionValue Sorszam;
  CaptionValue VizsgalatiNaploszam;
  CaptionValue Rendszam;
  CaptionValue KmAllas;
  CaptionValue Gyartmany;
  CaptionValue Tipus;
  CaptionValue Kivitel;
  CaptionValue GyartoKod;
  CaptionValue TipusKod;
  CaptionValue GyartasiEv;
  CaptionValue Hajtoanyag;
  CaptionValue KornyezetvedelmiOsztalyKod;
  CaptionValue KivitelKeverekkepzesKod;
  CaptionValue HasznalatModja;
  CaptionValue Alvazszam;
  CaptionValue Uzembesorolas;
  CaptionValue Jarmufajta;
  CaptionValue Motorkod;
  CaptionValue ObdRendszer;
};

// The instrument that measured.
struct PrintInstrumentData {
  CaptionValue MuszerGyartoVerzio;
  CaptionValue MuszerCrc;
  CaptionValue MuszerJovahagyasiSzam;
  CaptionValue MuszerKffEngedelyszam;
  CaptionValue MuszerHitelesitesErvenyes;
  CaptionValue MuszerAlkalmas;
};

struct TanMainDataType : PrintVehicleHead, PrintInstrumentData {
  CaptionValue IgazololapSzam;
  CaptionValue PlakettSzin;
  CaptionValue ErvenyessegIdo;
  CaptionValue FelulvizsgKezdet;
  CaptionValue Megjegyzes;
  CaptionValue TanusitvanyadoNev;
  CaptionValue TanusitvanyadoAzon;
  CaptionValue PotlasOk;
  TechDataType TechData;
  std::vector<TechDataType> TechDatas;
  TanOBDDataType TanOBDData;
  TanSysDataType TanSysData;
  std::vector<MerDataType> MerDatasErtek;
  std::vector<MerDataType> MerDatasStatusz;
};
