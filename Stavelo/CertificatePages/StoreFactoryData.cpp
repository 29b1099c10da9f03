// The write-back of a certificate's factory data into the vehicle catalogue.
#include "StoreFactoryData.h"

#include "TdmKdb.h"

void StoreFactoryData(TdmKdb& catalogue, const std::string& modelId, const TechnicalFactoryData& block, bool petrol,
                      bool usable) {
  if (!usable || !catalogue.IsOpen()) return;
  catalogue.SetDataList(modelId, FactoryDataLines(block, petrol, catalogue.IsAUModell(modelId)));
}
