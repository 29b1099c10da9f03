// Record images against column values at their edges: a table without data bytes, whose record
// buffer may have no address at all (an empty vector's), is written without touching memory.
#include "RecordCodec.h"

#include <gtest/gtest.h>

using namespace qeldb;

TEST(RecordCodec, ATableWithoutDataBytesNeedsNoBuffer) {
  TableDesc empty;
  empty.name = "URES";
  std::vector<Value> values;
  std::vector<uint8_t> image;  // no bytes, so data() may be null
  NormaliseRecord(empty, values, image.data());
  EncodeRecord(empty, image.data(), values);
  EXPECT_TRUE(values.empty());
}
