// What the proof-sheet pick list needs of the marking module: the stock item record, the look-up
// of proof sheets by the beginning of their number, and the names of item types and states. The
// marking module implements it; the pick list knows nothing else of the stock.
#pragma once

#include <string>
#include <vector>

// The stock item record is the stock module's own.
#include "Raktardatamodule.h"

class IglapLookup {
public:
  virtual ~IglapLookup() = default;
  // Empties `found`, then appends, in cache order, the proof sheets whose number begins with
  // `filter.EGYEDIAZON` (letter case ignored) and whose state is "…04" or "…05"; an empty number
  // lists nothing. 0, or the code of loading the stock.
  virtual int FillSheetList(std::vector<StoreItem>& found, const StoreItem& filter) = 0;
  // Names from the type and state code lists; empty for an identifier the list does not hold.
  virtual std::string TypeName(const std::string& typeId) const = 0;
  virtual std::string StateName(const std::string& stateId) const = 0;
};
