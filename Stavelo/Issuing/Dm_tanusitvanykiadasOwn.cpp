// The station's own technical data of a model: the factory-data block read back from the grid
// after a save becomes catalogue lines under the codes of the model's data source, which the
// catalogue keeps as the station's own lines, so the next grid of the model shows them.
#include "Dm_tanusitvanykiadas.h"
#include "FieldText.h"
#include "StoreFactoryData.h"
#include "TdmKdb.h"

std::vector<SDataSt> TdmTanusitvanyKiadas::OwnTechnicalDataLines(bool au) const {
  return FactoryDataLines(*FactoryData, Benzines, au);
}

void TdmTanusitvanyKiadas::StoreOwnTechnicalData() {
  if (!FactoryData) return;
  if (TdmKdb* catalogue = Catalogue())
    StoreFactoryData(*catalogue, fieldtext::Text(Context->Gepjarmu_.KDB_ID), *FactoryData, Benzines, FactoryDataUsable);
}
