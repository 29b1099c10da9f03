// Owned byte blocks and their read cursor. Every change builds the new block completely before
// the old one is released, so a failed allocation leaves the buffer as it was.
#include "QelUtils/QelBuf.h"

#include <cstring>
#include <limits>

#include "QelUtils/QelExcept.h"

namespace {

const char* const kQelBufUnit = "GenModules/QelUtils/QelBuf";

// The count is 32 bits wide; a larger block would silently wrap it.
void CheckSize(size_t n, const char* function, int line) {
  if (n > std::numeric_limits<uint32_t>::max())
    throw QelExceptBaseArg(10, QelErrPos(kQelBufUnit, function, line),
                           StrVector() << static_cast<unsigned long long>(n));
}

}  // namespace

void QelBuf::Cursor::StepTo(uint32_t position) {
  if (position > owner_->GetSize())
    throw QelExceptBaseArg(10, QelErrPos(kQelBufUnit, "QelBuf::Cursor::StepTo", __LINE__), StrVector() << position);
  pos_ = position;
}

uint32_t QelBuf::Cursor::Step(int32_t step, bool raise) {
  const int64_t target = static_cast<int64_t>(pos_) + step;
  const int64_t size = owner_->GetSize();
  if (target < 0) {
    if (raise)
      throw QelExceptBaseArg(11, QelErrPos(kQelBufUnit, "QelBuf::Cursor::Step", __LINE__), StrVector() << step);
    pos_ = 0;
  } else if (target > size) {
    if (raise)
      throw QelExceptBaseArg(10, QelErrPos(kQelBufUnit, "QelBuf::Cursor::Step", __LINE__), StrVector() << step);
    pos_ = static_cast<uint32_t>(size);
  } else {
    pos_ = static_cast<uint32_t>(target);
  }
  return pos_;
}

QelBuf::QelBuf() : cursor_(*this) {}

QelBuf::QelBuf(const std::string& text) : cursor_(*this) { SetData(text); }

QelBuf::QelBuf(const QelBuf& other) : cursor_(*this) { *this = other; }

QelBuf& QelBuf::operator=(const QelBuf& other) {
  if (this == &other) return *this;
  SetData(other.GetData(), other.GetSize());
  cursor_.pos_ = other.cursor_.pos_;
  return *this;
}

QelBuf::~QelBuf() { delete[] block_.data; }

void QelBuf::SetData(const std::string& text) {
  ClearData();
  Append(text);
}

void QelBuf::SetData(const char* data, size_t n) {
  // Built aside first: `data` may point into this buffer's own block.
  Block block;
  if (data == nullptr || !Alloc(block, n)) {
    ClearData();
    return;
  }
  std::memcpy(block.data, data, n);
  Attach(block);
  Reset();
}

void QelBuf::ClearData() { Free(block_); }

QelBuf& QelBuf::Append(const char* data, size_t n) {
  if (data == nullptr) n = 0;
  CheckSize(n, "QelBuf::Append", __LINE__);
  CheckSize(block_.size + n, "QelBuf::Append", __LINE__);
  Block block;
  if (!Alloc(block, block_.size + n)) return *this;
  if (block_.size > 0) std::memcpy(block.data, block_.data, block_.size);
  if (n > 0) std::memcpy(block.data + block_.size, data, n);
  Attach(block);
  return *this;
}

QelBuf& QelBuf::Append(const char* text) {
  if (text == nullptr) return *this;
  return Append(text, std::strlen(text) + 1);
}

QelBuf& QelBuf::Append(const std::string& text) { return Append(text.c_str()); }

void QelBuf::Attach(char* data, size_t n) {
  CheckSize(n, "QelBuf::Attach", __LINE__);
  if (data == nullptr || n == 0) {
    // An empty buffer holds no pointer; a zero-length array handed over is ours to release.
    delete[] data;
    ClearData();
    return;
  }
  Attach(Block{data, static_cast<uint32_t>(n)});
}

void QelBuf::Release() {
  block_ = Block{};
  Reset();
}

bool QelBuf::operator==(const QelBuf& other) const {
  if (IsEmpty() && other.IsEmpty()) return true;
  return block_.size == other.block_.size && std::memcmp(block_.data, other.block_.data, block_.size) == 0;
}

bool QelBuf::Alloc(Block& block, size_t n) {
  if (n == 0) return false;
  CheckSize(n, "QelBuf::Alloc", __LINE__);
  block.data = new char[n]();
  block.size = static_cast<uint32_t>(n);
  return true;
}

void QelBuf::Free(Block& block) {
  if (block.data == nullptr) return;
  delete[] block.data;
  block = Block{};
  if (&block == &block_) Reset();
}

void QelBuf::Attach(const Block& block) {
  Free(block_);
  block_ = block;
}
