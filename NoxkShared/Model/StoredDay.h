// How a stored yyyymmdd day column reads as text wherever the instruments are listed: the
// register and the certificate model's instrument list show the same day the same way.
#pragma once

#include <string>

#include "QelUtils/QelDateTime.h"

// "%Y.%m.%d." of the day; 0 and a number that is no calendar day give the empty text.
inline std::string StoredDayText(long yyyymmdd) {
  qelDate::QelDateTime date;
  if (yyyymmdd == 0 || !date.SetDateValue(static_cast<int>(yyyymmdd), false, false)) return {};
  return date.Format("%Y.%m.%d.", true);
}
