// The bytes of a selection: either its own, or a block the database library handed out, which
// the selection adopts instead of copying and gives back through the library's FreePtr exactly
// once. A change that would grow or replace an adopted block first makes the bytes its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SelectionBytes {
public:
  using FreeFn = int32_t (*)(void*);

  SelectionBytes() = default;
  ~SelectionBytes() { clear(); }
  // A copy owns its bytes.
  SelectionBytes(const SelectionBytes& other);
  SelectionBytes& operator=(const SelectionBytes& other);
  SelectionBytes(SelectionBytes&& other) noexcept;
  SelectionBytes& operator=(SelectionBytes&& other) noexcept;

  // Takes over `size` bytes at `block`, to be given back with `free`; what was held goes.
  void Adopt(void* block, size_t size, FreeFn free);
  bool Adopted() const { return block_ != nullptr; }

  char* data() { return block_ != nullptr ? block_ : own_.data(); }
  const char* data() const { return block_ != nullptr ? block_ : own_.data(); }
  size_t size() const { return block_ != nullptr ? blockSize_ : own_.size(); }
  bool empty() const { return size() == 0; }

  void clear();
  void assign(const char* first, const char* last);
  void assign(std::vector<char>&& bytes);
  void append(const char* first, const char* last);
  // Removes `n` bytes at `offset` (in place, also in an adopted block).
  void erase(size_t offset, size_t n);

private:
  void MakeOwn();

  std::vector<char> own_;
  char* block_ = nullptr;
  size_t blockSize_ = 0;
  FreeFn free_ = nullptr;
};
