// A byte buffer read value by value: little-endian 32-bit integers and zero-terminated texts
// taken one after the other at a cursor, as packed records are laid out.
#pragma once

#include <cstdint>
#include <string>

#include "QelUtils/QelBuf.h"

class QelBufEx : public QelBuf {
public:
  QelBufEx() = default;
  // Its own copy of the bytes, cursor at 0.
  QelBufEx(const char* data, size_t n);

  // Reads one value at the cursor and moves the cursor past it. A cursor of another buffer
  // raises code 9; running out of bytes answers false, or raises code 12 with `raise`.
  // Defined for int32_t (4 bytes, little-endian) and std::string (up to a zero byte, which is
  // consumed; a zero byte at the cursor answers false and consumes nothing, never raising).
  template <typename T>
  bool GetNextAs(Cursor& cursor, T& out, bool raise);
};

template <>
bool QelBufEx::GetNextAs<int32_t>(Cursor& cursor, int32_t& out, bool raise);
template <>
bool QelBufEx::GetNextAs<std::string>(Cursor& cursor, std::string& out, bool raise);
