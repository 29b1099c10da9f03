// The company-data block's parser: the payload is copied out of the block, unscrambled and read
// value by value; no read ever goes beyond the block or the payload.
#include "QelFile/QelFileData.h"

#include <cstring>

#include "QelUtils/QelBufEx.h"
#include "QelUtils/QelExcept.h"
#include "Win/Registry.h"
#include "Win/ScrambleCode.h"

namespace QelFile {

namespace {

constexpr const char* kUnit = "QelFileData";
constexpr const char* kFunction = "QelFileData::Init";

void ReadText(QelBufEx& buffer, QelBuf::Cursor& cursor, std::string& field) {
  // A zero byte at the cursor is an empty text: step over it, the field keeps its value.
  if (!buffer.GetNextAs(cursor, field, true)) cursor.Step(1, true);
}

}  // namespace

std::string QelFileData::RecordKey() {
  return win::InstallationSetting("STAVELO_COMPANY_DATA_KEY", "CompanyDataKey").value_or("");
}

void QelFileData::Init(const char* block, uint32_t size) {
  if (block == nullptr) throw QelExceptBaseArg(9, QelErrPos(kUnit, kFunction, __LINE__), StrVector("Buffer(null)"));
  if (size == 0) throw QelExceptBaseArg(11, QelErrPos(kUnit, kFunction, __LINE__), StrVector("BufferSize(0)"));
  QelBufEx outer(block, size);
  QelBuf::Cursor& head = outer.GetCursor();
  outer.GetNextAs(head, this->head, true);
  int32_t length = 0;
  outer.GetNextAs(head, length, true);
  const uint32_t left = size - head.GetPosition();
  if (length < 0 || static_cast<uint32_t>(length) > left)
    throw QelExceptBase(12, QelErrPos(kUnit, kFunction, __LINE__));

  char* bytes = new char[static_cast<size_t>(length) + 1]();
  std::memcpy(bytes, block + head.GetPosition(), static_cast<size_t>(length));
  win::CodeDecode(RecordKey(), static_cast<uint32_t>(length), reinterpret_cast<unsigned char*>(bytes));
  QelBufEx payload;
  payload.Attach(bytes, static_cast<size_t>(length));
  QelBuf::Cursor& cursor = payload.GetCursor();
  for (std::string* text : {&text1, &text2, &text3, &text4, &text5}) ReadText(payload, cursor, *text);
  payload.GetNextAs(cursor, second, true);
  for (std::string* text : {&text6, &text7, &text8, &text9, &text10, &text11, &text12})
    ReadText(payload, cursor, *text);
  int32_t skip = 0;
  payload.GetNextAs(cursor, skip, true);
  cursor.Step(skip, true);
  for (std::string* text : {&text13, &text14, &text15, &text16}) ReadText(payload, cursor, *text);
}

}  // namespace QelFile
