// Addition of the two-word counter. An overflow raises code 12 and leaves the value as it was.
#include "QelUtils/plvLongLong.h"

#include "QelUtils/QelExcept.h"

plvULonglong& plvULonglong::operator+=(const plvULonglong& other) {
  const QelErrPos pos("GenModules/QelUtils/plvLongLong", "plvULonglong::operator +=", __LINE__);
  if (wordMax_ - high_ < other.high_) throw QelExceptBaseArg(12, pos, StrVector() << high_ << other.high_);
  // A carry into a full high word names the high words' sum; the value stays as it was.
  const bool carry = wordMax_ - low_ < other.low_;
  if (carry && high_ + other.high_ == wordMax_)
    throw QelExceptBaseArg(12, pos, StrVector() << high_ + other.high_ << other.high_);
  high_ += other.high_ + (carry ? 1 : 0);
  low_ += other.low_;  // wraps modulo 2^32 exactly when a carry went up
  return *this;
}
