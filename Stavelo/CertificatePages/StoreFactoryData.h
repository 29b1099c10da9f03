// The factory data a certificate was issued with, written back as the station's own catalogue
// lines of the vehicle's model, so the model's next certificate starts from them. Every page that
// issues with factory data calls this one write-back.
#pragma once

#include <string>

#include "FactoryData.h"

class TdmKdb;

// Nothing when the block is not usable (a grid value did not convert) or the catalogue is not
// open; the catalogue's own result is not looked at.
void StoreFactoryData(TdmKdb& catalogue, const std::string& modelId, const TechnicalFactoryData& block, bool petrol,
                      bool usable);
