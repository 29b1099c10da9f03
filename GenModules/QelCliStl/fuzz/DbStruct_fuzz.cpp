// Fuzz target: a dictionary as a damaged or planted structure file brings it. Whatever parses must
// be safe to use: every field of every table is read, written and ordered by through the
// description's record buffers, as the field accessors do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbStruct.h"
#include "QelUtils/QelExcept.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DbDescription desc;
  try {
    if (desc.Init(reinterpret_cast<const char*>(data), static_cast<int>(size), "FUZZ", 1) != 0) return 0;
  } catch (const QelExceptBase&) {
    return 0;  // refused as damaged
  }
  const DbStruct& dict = desc.GetDbStruct();
  for (int rec = 0; rec < dict.GetRecCount() && rec < 64; ++rec) {
    const std::string table = dict.GetRecName(10000 + rec);
    StrVector fields;
    dict.GetFldNames(10000 + rec, fields, true);
    try {
      const int recSize = desc.GetRecSize(table);
      const std::vector<char> zeros(static_cast<size_t>(recSize) * 2, '\x7f');
      desc.AddToBuffer(table, zeros.data(), static_cast<int>(zeros.size()));
      desc.SetRecBuffer(zeros.data(), table);
      void* copy = nullptr;
      if (desc.CopyRecBuffer(&copy, table)) delete[] static_cast<char*>(copy);
    } catch (const QelExceptBase&) {
    }
    for (size_t f = 0; f < fields.size() && f < 64; ++f) {
      const int fieldNo = dict.GetFldNo(table, fields[f]);
      try {
        desc.SetFieldValue("12", fieldNo);
        (void)desc.GetFieldValue(fieldNo);
        desc.OrderBy(table, fields[f], f % 2 == 1);
      } catch (const QelExceptBase&) {
        // a refusal by code is fine; only memory faults count
      }
    }
  }
  void* saved = nullptr;
  int savedSize = 0;
  if (desc.GetStructBuffer(&saved, &savedSize) == 0) std::free(saved);
  return 0;
}
