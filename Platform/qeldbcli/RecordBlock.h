// The block a list answers: whole records back to back in malloc'ed memory that grows in place
// and is handed to the caller as it stands. A store writes each record once, straight into the
// bytes the client receives; nothing is zero-filled first and nothing is copied at the hand-over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace qeldb {

class RecordBlock {
public:
  RecordBlock() = default;
  ~RecordBlock() { std::free(data_); }
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;

  // Room for `n` more bytes at the end, left as they are for the caller to write; valid until
  // the next Grow. Growth doubles, so large blocks move by remapping rather than copying.
  uint8_t* Grow(size_t n) {
    if (n > capacity_ - size_) {
      if (n > SIZE_MAX / 2 - size_) throw std::bad_alloc();
      size_t wanted = capacity_ < 4096 ? 4096 : capacity_ * 2;
      if (wanted - size_ < n) wanted = size_ + n;
      void* p = std::realloc(data_, wanted);
      if (p == nullptr) throw std::bad_alloc();
      data_ = static_cast<uint8_t*>(p);
      capacity_ = wanted;
    }
    uint8_t* at = data_ + size_;
    size_ += n;
    return at;
  }

  // Room for `n` more bytes before any growth, when the caller knows the size ahead: one
  // allocation of the exact size instead of doubling through reallocations.
  void Reserve(size_t n) {
    if (n <= capacity_ - size_) return;
    if (n > SIZE_MAX / 2 - size_) throw std::bad_alloc();
    void* p = std::realloc(data_, size_ + n);
    if (p == nullptr) throw std::bad_alloc();
    data_ = static_cast<uint8_t*>(p);
    capacity_ = size_ + n;
  }

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Gives the bytes to the caller, who frees them with free(); null when empty. The block is
  // then empty again.
  uint8_t* Release() {
    uint8_t* p = data_;
    if (p != nullptr && size_ == 0) {
      std::free(p);
      p = nullptr;
    } else if (p != nullptr && size_ < capacity_) {
      // Shrinking keeps the address or moves by remapping; a refusal keeps the larger block.
      if (void* q = std::realloc(p, size_)) p = static_cast<uint8_t*>(q);
    }
    data_ = nullptr;
    size_ = capacity_ = 0;
    return p;
  }

private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace qeldb
