// The call log: one row of expimp's xmltraffic per write or read call that got past the session
// lock, with the request and the answer as compressed file blobs. Logging never fails a call.
#pragma once

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmFileBlobFld.h"
#include "QelCliStl/RdmTable.h"

class PellixTrafficLog {
public:
  virtual ~PellixTrafficLog();
  // Raises DbDescError when expimp or its table is missing.
  void Init(DbDescMap& databases);
  // request null: a refused input that is not kept; answer null: no answer document.
  void Log(const char* request, const char* answer) noexcept;

private:
  DbDescription logDb;
  RdmTable traffic;
  RdmFileBlobFld requestBlob;
  RdmFileBlobFld answerBlob;
};
