// The print data of one page of the lambda-calculation check. Plain values, copied member by
// member; the members the check does not fill keep the record's shared shape.
#pragma once

#include <string>
#include <vector>

#include "TanPrintData.h"

struct LambdaCompanyType {
  CaptionValue Nev;
  CaptionValue Cim;
  CaptionValue Ervenyes;
  CaptionValue Vegezte;
};

struct LambdaMeasureType {
  std::string Nev;
  std::string Ertek;
};

struct LambdaSysDataType {
  CaptionValue Adatbazis;
  CaptionValue Verzioszam;
  CaptionValue GkAzonositoSzam;
};

struct LambdaMainDataType : PrintVehicleHead, PrintInstrumentData {
  CaptionValue FelulvizsgVege;
  LambdaCompanyType HitelesitesCompany;
  LambdaCompanyType PontossagCompany;
  LambdaMeasureType MeasureHead;
  std::vector<LambdaMeasureType> MeasureDatas;
  CaptionValue ConstHead;
  std::vector<CaptionValue> ConstDatas;
  std::vector<CaptionValue> ExtraDatas1;
  std::vector<CaptionValue> ExtraDatas2;
  LambdaSysDataType LambdaSysData;
};
