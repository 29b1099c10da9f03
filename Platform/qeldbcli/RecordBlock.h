// The block a list answers: whole records back to back in malloc'ed memory that grows in place
// and is handed to the caller as it stands. A store writes each record once, straight into the
// bytes the client receives; nothing is zero-filled first and nothing is copied at the hand-over.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace qeldb {

// The last large block a caller gave back (FreePtr), kept for the next list whose size is known
// ahead: pages fresh from the system fault once each on their first write, which for a list of
// some hundred kilobytes costs more than decoding its rows. One block of 64 KiB to 16 MiB is
// kept; a sanitizer build keeps none, so that a use after FreePtr still shows.
// A block larger than any given back before is freed instead: the allocator raises its mapping
// and trimming thresholds to a large block it sees freed (mallopt(3)), and from then on keeps
// heap of that size, where the server's answer to the next list is read, instead of handing it
// back to the system after each list and faulting it in again.
class SpareBlock {
public:
  // The kept block when it holds at least `n` bytes, with its usable size; else null.
  static void* Take(size_t n, size_t* capacity) {
    Slot& s = S();
    std::lock_guard lock(s.mutex);
    if (s.block == nullptr || s.capacity < n) return nullptr;
    void* p = s.block;
    *capacity = s.capacity;
    s.block = nullptr;
    s.capacity = 0;
    return p;
  }
  // Keeps a block of malloc'ed memory instead of freeing it; false when it is not kept, for the
  // caller to free.
  static bool Keep(void* p) {
#if defined(__SANITIZE_ADDRESS__)
    (void)p;
    return false;
#else
    const size_t capacity = p != nullptr ? malloc_usable_size(p) : 0;
    if (capacity < kLeast || capacity > kMost) return false;
    void* older = nullptr;
    {
      Slot& s = S();
      std::lock_guard lock(s.mutex);
      if (capacity > s.largestReturned) {
        s.largestReturned = capacity;
        return false;
      }
      older = s.block;
      s.block = p;
      s.capacity = capacity;
    }
    std::free(older);
    return true;
#endif
  }

private:
  static constexpr size_t kLeast = size_t{64} << 10, kMost = size_t{16} << 20;
  struct Slot {
    std::mutex mutex;
    void* block = nullptr;
    size_t capacity = 0;
    size_t largestReturned = 0;  // the largest block freed rather than kept
  };
  // Never destroyed: a host may still free lists while its own statics are torn down.
  static Slot& S() {
    static Slot* slot = new Slot;
    return *slot;
  }
};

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
  // allocation of the exact size instead of doubling through reallocations, or the spare block.
  void Reserve(size_t n) {
    if (n <= capacity_ - size_) return;
    if (n > SIZE_MAX / 2 - size_) throw std::bad_alloc();
    if (data_ == nullptr) {
      size_t capacity = 0;
      if (void* spare = SpareBlock::Take(n, &capacity)) {
        data_ = static_cast<uint8_t*>(spare);
        capacity_ = capacity;
        return;
      }
    }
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
