// An unsigned 64-bit counter held as two 32-bit words; adding refuses to overflow.
#pragma once

#include <cstdint>

class plvULonglong {
public:
  plvULonglong() = default;
  plvULonglong(uint32_t high, uint32_t low) : low_(low), high_(high) {}

  plvULonglong& operator+=(const plvULonglong& other);
  bool operator>(const plvULonglong& other) const {
    return high_ != other.high_ ? high_ > other.high_ : low_ > other.low_;
  }

  uint32_t Low() const { return low_; }
  uint32_t High() const { return high_; }
  uint64_t Value() const { return (uint64_t(high_) << 32) | low_; }

private:
  uint32_t low_ = 0;
  uint32_t high_ = 0;
  uint32_t wordMin_ = 0;
  uint32_t wordMax_ = 4294967295u;
};
