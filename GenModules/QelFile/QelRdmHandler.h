// The company-data record of one connection, fetched from the database client library once.
#pragma once

#include <cstdint>

#include "QelFile/QelFileData.h"

namespace QelFile {

class QelRdmHandler : public virtual QelFileData {
public:
  QelRdmHandler() = default;

  // Fetches and parses the record of the connection: 10038 ("pfGetCompanyDataFile" or
  // "pfFreePtr") without the library's entry points, the library's code when it refuses the
  // block, and the parser's failures.
  void Init(int32_t connection);

  int32_t connection = -1;
};

}  // namespace QelFile
