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
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "QelUtils/QelUtils.h"
#include "Dm_tanusitvanykiadas.h"
#include "Fra_tanusitvanykiadas.h"
#include "TechnicalGrid.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "Vcl/StringGrid.h"

namespace {

using namespace issuingcodes;
using fieldtext::Text;

// The station's shared helpers, under the names this file's calls use.

}  // namespace

int TdmTanusitvanyKiadas::BuildTechnicalGrid(const std::string& kind) {
  vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  // Another vehicle's values never survive into this one's grid.
  TechnicalFactoryData& d = *FactoryData;
  d = TechnicalFactoryData{};
  FactoryDataUsable = true;
  BuiltRow5.clear();
  BuiltRow6.clear();
  if (const int rc =
          technical_grid::BuildRows(*grid, shared_->GetDbHandler(), Text(Context->Gepjarmu_.HA_ID), kind, MeresTipusok))
    return rc;

  const std::string model = Text(Context->Gepjarmu_.KDB_ID);
  bool au = false;
  const std::vector<AutoDataSt> lines = technical_grid::CatalogueLines(Catalogue(), model, au);
  const bool petrol = kind == ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol;
  d = ReadFactoryData(lines, au, petrol);

  // The issuing grid takes the factory column by row number.
  for (const auto& [slot, text] : technical_grid::FactoryColumn(d, petrol))
    technical_grid::PutFactoryText(*grid, *Context, MeresTipusok, slot, text);
  technical_grid::KeepObdRows(*grid, BuiltRow5, BuiltRow6);
  return kOk;
}
