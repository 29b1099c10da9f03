// SelectionBytes: own bytes or an adopted library block, and the move from one to the other.
#include "QelCliStl/SelectionBytes.h"

#include <cstring>
#include <utility>

SelectionBytes::SelectionBytes(const SelectionBytes& other) : own_(other.data(), other.data() + other.size()) {}

SelectionBytes& SelectionBytes::operator=(const SelectionBytes& other) {
  if (this != &other) {
    std::vector<char> copy(other.data(), other.data() + other.size());
    clear();
    own_ = std::move(copy);
  }
  return *this;
}

SelectionBytes::SelectionBytes(SelectionBytes&& other) noexcept
    : own_(std::move(other.own_)), block_(other.block_), blockSize_(other.blockSize_), free_(other.free_) {
  other.block_ = nullptr;
  other.blockSize_ = 0;
}

SelectionBytes& SelectionBytes::operator=(SelectionBytes&& other) noexcept {
  if (this != &other) {
    clear();
    own_ = std::move(other.own_);
    block_ = std::exchange(other.block_, nullptr);
    blockSize_ = std::exchange(other.blockSize_, 0);
    free_ = other.free_;
  }
  return *this;
}

void SelectionBytes::Adopt(void* block, size_t size, FreeFn free) {
  clear();
  block_ = static_cast<char*>(block);
  blockSize_ = block_ != nullptr ? size : 0;
  free_ = free;
}

void SelectionBytes::clear() {
  std::vector<char>().swap(own_);
  if (block_ != nullptr) free_(block_);
  block_ = nullptr;
  blockSize_ = 0;
}

void SelectionBytes::assign(const char* first, const char* last) {
  std::vector<char> bytes(first, last);
  assign(std::move(bytes));
}

void SelectionBytes::assign(std::vector<char>&& bytes) {
  clear();
  own_ = std::move(bytes);
}

void SelectionBytes::append(const char* first, const char* last) {
  if (first == last) return;
  MakeOwn();
  own_.insert(own_.end(), first, last);
}

void SelectionBytes::erase(size_t offset, size_t n) {
  if (block_ == nullptr) {
    own_.erase(own_.begin() + static_cast<std::ptrdiff_t>(offset),
               own_.begin() + static_cast<std::ptrdiff_t>(offset + n));
    return;
  }
  std::memmove(block_ + offset, block_ + offset + n, blockSize_ - offset - n);
  blockSize_ -= n;
}

void SelectionBytes::MakeOwn() {
  if (block_ == nullptr) return;
  std::vector<char> bytes(block_, block_ + blockSize_);
  clear();
  own_ = std::move(bytes);
}
