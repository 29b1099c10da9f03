// Binds libpellix.so's exports by name from an absolute path, as a caller program does; a
// missing library or export is named in the error.
#pragma once

#include <stdexcept>
#include <string>

#include "PellixApi/PellixApi.h"

class PellixBinding {
public:
  // Raises std::runtime_error naming the path or the missing export; a relative path is refused.
  explicit PellixBinding(const std::string& path);
  ~PellixBinding();
  PellixBinding(const PellixBinding&) = delete;
  PellixBinding& operator=(const PellixBinding&) = delete;

  PellixFn_Initialize* Initialize = nullptr;
  PellixFn_WriteXmlStream* WriteXmlStream = nullptr;
  PellixFn_ReadXmlStream* ReadXmlStream = nullptr;
  PellixFn_GetErrorText* GetErrorText = nullptr;
  PellixFn_Terminate* Terminate = nullptr;

private:
  void* module = nullptr;
};
