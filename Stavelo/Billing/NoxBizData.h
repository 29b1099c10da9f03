// The receipt's own record beside the voucher record: plate, proof-sheet number, plaque colour,
// unit price and quantity as printed, and a logo buffer that nothing fills and nothing prints.
#pragma once

#include <string>

#include "QelUtils/QelBuf.h"

struct NoxBizData {
  std::string regNum;     // CAR_REGNUM
  std::string iglap;      // STATE_IGLAP, empty without a proof sheet
  std::string plakett;    // STATE_PLAKETT, empty without a plaque
  std::string unitPrice;  // ITEM_NETTO
  std::string quantity;   // ITEM_DB
  QelBuf logo;
};
