// Addition of the two-word counter. An overflow raises code 12 and leaves the value as it was.
#include "QelUtils/plvLongLong.h"

#include "QelUtils/QelExcept.h"

plvULonglong& plvULonglong::operator+=(const plvULonglong& other) {
  const bool carry = wordMax_ - low_ < other.low_;
  const bool highOverflows = wordMax_ - high_ < other.high_ ||
                             (carry && high_ + other.high_ == wordMax_);
  if (highOverflows) {
    throw QelExceptBaseArg(12, QelErrPos("GenModules/QelUtils/plvLongLong", "plvULonglong::operator +=", __LINE__),
                           StrVector() << high_ << other.high_);
  }
  high_ += other.high_ + (carry ? 1 : 0);
  low_ += other.low_;  // wraps modulo 2^32 exactly when a carry went up
  return *this;
}
