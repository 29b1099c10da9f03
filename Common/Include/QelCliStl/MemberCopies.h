// Members that copy themselves the way their owner means, so the owner's copy operations can be
// defaulted and no other member can be left out of them.
#pragma once

#include <cstring>
#include <memory>

// A member a copy does not carry: a copy starts from the default value and an assignment leaves
// the target's own value in place.
template <typename T>
class NotCopied {
public:
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }

  T value{};
};

// A byte block owned together with its length; a copy gets bytes of its own.
class OwnedBytes {
public:
  OwnedBytes() = default;
  OwnedBytes(const OwnedBytes& other) { CopyFrom(other); }
  OwnedBytes& operator=(const OwnedBytes& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  char* get() const { return data.get(); }
  int size() const { return length; }
  explicit operator bool() const { return data != nullptr; }
  // Takes the block (allocated with new[]) and its length; no block means no length.
  void reset(char* block = nullptr, int blockLength = 0) {
    data.reset(block);
    length = block ? blockLength : 0;
  }

private:
  void CopyFrom(const OwnedBytes& other) {
    if (other.data == nullptr || other.length <= 0) {
      reset();
      return;
    }
    std::unique_ptr<char[]> copy(new char[static_cast<size_t>(other.length)]);
    std::memcpy(copy.get(), other.data.get(), static_cast<size_t>(other.length));
    data = std::move(copy);
    length = other.length;
  }

  std::unique_ptr<char[]> data;
  int length = 0;
};
