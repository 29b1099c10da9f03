// File blobs against a station: plain and compressed blocks written and read back through a
// record's address and size fields, reads bounded by the record's size, unregistered kinds and
// unbound objects.
#include "QelCliStl/RdmFileBlobFld.h"

#include <gtest/gtest.h>

#include <string>

#include "QelCliStl/RdmBlobFld.h"
#include "TestStation.h"
#include "UserStation.h"

using clitest::Catch;

namespace {

class FileBlobs : public ::testing::Test {
protected:
  void SetUp() override { header.ClearRecBuffer(); }

  clitest::OpenStation station{{{"NOXKMUSZER", 42}}};
  RdmTable header{&station.Desc("NOXKMUSZER"), "XML_BLOB_HEADER"};
};

TEST_F(FileBlobs, APlainBlockComesBackByteForByte) {
  RdmFileBlobFld blob(header, "NOXMUSZER", "XBH_BLOB_ADDR", "XBH_BLOB_SIZE");
  EXPECT_EQ(1, blob.GetKindId());
  const std::string data("mért\0érték", 10);
  int len = static_cast<int>(data.size());
  const int32_t address = blob.Write(data.data(), len);
  EXPECT_GT(address, 0);
  EXPECT_EQ(10, len);
  header["XBH_BLOB_ADDR"] = static_cast<long>(address);
  header["XBH_BLOB_SIZE"] = len;

  RdmFileBlobFld reader(header, "NOXMUSZER", "XBH_BLOB_ADDR", "XBH_BLOB_SIZE");
  ASSERT_TRUE(reader.Read(false));
  EXPECT_EQ(data, std::string(reader.GetData(), static_cast<size_t>(reader.GetSize())));
  QelBuf copy;
  ASSERT_TRUE(reader.Read(copy));
  EXPECT_EQ(data, std::string(copy.GetData(), copy.GetSize()));
  std::string text;
  ASSERT_TRUE(reader.Read(text, false));
  EXPECT_EQ("mért", text);

  // A record whose size field says less gets no more than that, however long the block is.
  header["XBH_BLOB_SIZE"] = 3;
  ASSERT_TRUE(reader.Read(false));
  EXPECT_EQ(3, reader.GetSize());
  EXPECT_EQ("mér", std::string(reader.GetData(), 3));
}

TEST_F(FileBlobs, ACompressedTextIsStoredCompressedAndReadAsText) {
  RdmFileBlobFld blob(header, "NOXMUSZER", "XBH_BLOB_ADDR", "XBH_BLOB_SIZE", true);
  const std::string text(300, 'x');
  ASSERT_TRUE(blob.Write(text, 1));
  const long stored = header["XBH_BLOB_SIZE"];
  EXPECT_EQ(stored, blob.GetSize());
  EXPECT_LT(stored, 301);
  EXPECT_EQ(0, std::string(blob.GetData(), 2).compare("7J"));

  std::string back;
  ASSERT_TRUE(blob.Read(back, false));
  EXPECT_EQ(text, back);
  EXPECT_EQ(2012, Catch([&] { blob.Read(false); }).code);
  EXPECT_EQ(2044, Catch([&] { blob.Write(text, 2); }).code);
}

TEST_F(FileBlobs, EveryWriteMakesANewBlockAndSetsTheRecordsFields) {
  RdmFileBlobFld blob(header, "NOXMUSZER", "XBH_BLOB_ADDR", "XBH_BLOB_SIZE");
  ASSERT_TRUE(blob.Write(std::string("abc")));
  EXPECT_EQ(4, static_cast<long>(header["XBH_BLOB_SIZE"]));
  const long first = header["XBH_BLOB_ADDR"];
  ASSERT_TRUE(blob.Read(false));
  ASSERT_TRUE(blob.Write(std::string("defg")));
  const long second = header["XBH_BLOB_ADDR"];
  EXPECT_NE(first, second);

  header["XBH_BLOB_ADDR"] = first;
  header["XBH_BLOB_SIZE"] = 4;
  std::string text;
  ASSERT_TRUE(blob.Read(text, false));
  EXPECT_EQ("abc", text);
}

TEST_F(FileBlobs, ACopyHasBytesOfItsOwnAndNoAddressOfItsSource) {
  RdmFileBlobFld blob(header, "NOXMUSZER", "XBH_BLOB_ADDR", "XBH_BLOB_SIZE");
  int len = 3;
  const int32_t address = blob.Write("abc", len);
  ASSERT_GT(address, 0);

  RdmFileBlobFld copy(blob);
  EXPECT_EQ(0, copy.GetAddress());
  EXPECT_EQ(blob.GetKindId(), copy.GetKindId());
  ASSERT_NE(nullptr, copy.GetData());
  EXPECT_NE(blob.GetData(), copy.GetData());
  EXPECT_EQ("abc", std::string(copy.GetData(), static_cast<size_t>(copy.GetSize())));

  RdmFileBlobFld target(header, "NOXMUSZER", "XBH_BLOB_ADDR", "XBH_BLOB_SIZE");
  len = 2;
  const int32_t own = target.Write("de", len);
  target = blob;
  EXPECT_EQ(own, target.GetAddress()) << "an assignment leaves the target's address";
  EXPECT_EQ("abc", std::string(target.GetData(), static_cast<size_t>(target.GetSize())));

  len = 4;
  blob.Write("wxyz", len);
  EXPECT_EQ("abc", std::string(copy.GetData(), static_cast<size_t>(copy.GetSize())));
  // The copy stays bound: it writes blocks of the same kind.
  len = 2;
  EXPECT_GT(copy.Write("fg", len), 0);

  copy = RdmFileBlobFld();
  EXPECT_EQ(nullptr, copy.GetData());
  EXPECT_EQ(0, copy.GetSize());
}

TEST_F(FileBlobs, AnUnregisteredKindAndUnboundObjectsAreRefused) {
  RdmFileBlobFld stranger(header, "NINCS", "XBH_BLOB_ADDR", "XBH_BLOB_SIZE");
  EXPECT_EQ(-1, stranger.GetKindId());
  int len = 3;
  const auto r = Catch([&] { stranger.Write("abc", len); });
  EXPECT_EQ(2003, r.code);
  EXPECT_EQ(StrVector("NINCS"), r.args);
  EXPECT_EQ("RdmFileBlobFld::GetBlobType", r.function);

  RdmFileBlobFld unbound;
  EXPECT_EQ(2011, Catch([&] { unbound.Read(false); }).code);
  EXPECT_EQ(2015, Catch([&] {
                    QelBuf out;
                    unbound.Read(out);
                  }).code);
  EXPECT_EQ(2015, Catch([&] { unbound.Write("abc", len); }).code);
  EXPECT_EQ(2003, Catch([&] { station.Desc("NOXKMUSZER").ReadFileBlob(1, 1, &len, 2, -1); }).code);

  RdmFileBlobFld copy;
  copy = stranger;
  EXPECT_EQ(-1, copy.GetKindId());
  EXPECT_EQ(2003, Catch([&] { copy.Write("abc", len); }).code);
}

TEST_F(FileBlobs, ABlobFieldReadsTheLargeObjectItsFieldNames) {
  RdmBlobFld unbound;
  const auto r = Catch([&] { unbound.Validate(); });
  EXPECT_EQ(2011, r.code);
  EXPECT_EQ(StrVector("RdmBlobFld::pDsc"), r.args);

  DbDescription& desc = station.Desc("NOXKMUSZER");
  int32_t id = -1;
  ASSERT_TRUE(desc.WriteLob(id, "nagy objektum", 13, false));
  header["XBH_BLOB_ADDR"] = static_cast<long>(id);
  RdmBlobFld field(header, "xbh_blob_addr");
  char* data = nullptr;
  int size = 0;
  ASSERT_TRUE(field.Read(data, size));
  EXPECT_EQ("nagy objektum", std::string(data, static_cast<size_t>(size)));
  delete[] data;
  header["XBH_BLOB_ADDR"] = -1L;
  EXPECT_FALSE(field.Read(data, size));
}

}  // namespace
