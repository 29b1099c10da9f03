// The exports of libpellix.so: plain C names over the library's one process-wide state, made at
// the first call and torn down (after a Pellix_Terminate) when the library is unloaded.
#include "Pellix.h"
#include "PellixApi/PellixApi.h"
#include "pellix_export.h"

#include <type_traits>

namespace {

PellixLibrary& Library() {
  static PellixLibrary library;
  return library;
}

}  // namespace

extern "C" {

PELLIX_EXPORT int Pellix_Initialize(const char* userName, const char* password, const char* clientName, int interactive,
                                    const char* schemaPrefix) {
  try {
    return Library().Initialize(userName, password, clientName, interactive, schemaPrefix);
  } catch (...) {
    return PELLIX_DATA_ERROR;
  }
}

PELLIX_EXPORT int PellixWriteXmlStream(const char* documentName, const char* xmlText, char** result) {
  try {
    return Library().Write(documentName, xmlText, result);
  } catch (...) {
    return PELLIX_UNHANDLED;
  }
}

PELLIX_EXPORT int PellixReadXmlStream(const char* documentName, const char* queryText, char** result) {
  try {
    return Library().Read(documentName, queryText, result);
  } catch (...) {
    return PELLIX_UNHANDLED;
  }
}

PELLIX_EXPORT const char* PellixGetErrorText(void) {
  try {
    return Library().GetErrorText();
  } catch (...) {
    return "";
  }
}

PELLIX_EXPORT int Pellix_Terminate(void) {
  try {
    return Library().Terminate();
  } catch (...) {
    return PELLIX_OK;
  }
}

}  // extern "C"

// The exports keep the types callers bind them by.
static_assert(std::is_same_v<decltype(Pellix_Initialize), PellixFn_Initialize>);
static_assert(std::is_same_v<decltype(PellixWriteXmlStream), PellixFn_WriteXmlStream>);
static_assert(std::is_same_v<decltype(PellixReadXmlStream), PellixFn_ReadXmlStream>);
static_assert(std::is_same_v<decltype(PellixGetErrorText), PellixFn_GetErrorText>);
static_assert(std::is_same_v<decltype(Pellix_Terminate), PellixFn_Terminate>);
