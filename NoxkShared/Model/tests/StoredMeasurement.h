// A measurement stored as the library stores one before its certificate exists, for the tests of
// the windows that list and reprint stored measurements: the map's dump in the field value blob
// and its blob header.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"

namespace modeltest {

// `m` stored for the vehicle `gjId` under a header of `type` naming the proof sheet `sheet`;
// `xbhId` gets the header's id.
inline void StoreMeasurement(QelTanusBase& base, QelMuszMap& m, const std::string& gjId, const std::string& sheet,
                             int type, int* xbhId) {
  std::string text = QelTanusBase::DumpMap(m);
  text.push_back('\0');
  int size = static_cast<int>(text.size());
  int address = base.fieldValueBlob.Write(text.data(), size);
  int status = 1;
  std::string err;
  ASSERT_EQ(0, base.WriteXmlBlobHeader(&address, &size, "", gjId, sheet, &type, &status, 0, 0, 0, xbhId, &err)) << err;
  // A header written without a certificate carries no proof-sheet number of its own.
  RdmTable t(base.dbMuszer, "XML_BLOB_HEADER");
  t["XBH_ID"] = std::to_string(*xbhId);
  ASSERT_TRUE(t.Find("XBH_ID")) << "XML_BLOB_HEADER " << *xbhId;
  t["XBH_IGLAPSZAM"] = sheet;
  t.Update(true);
}

}  // namespace modeltest
