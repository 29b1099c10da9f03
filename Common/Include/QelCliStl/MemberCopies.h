// Members that copy themselves the way their owner means, so the owner's copy operations can be
// defaulted and no other member can be left out of them.
#pragma once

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
