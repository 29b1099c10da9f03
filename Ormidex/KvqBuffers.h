// The texts the library hands to a host: each a fresh array with one NUL after the text, kept in
// a registry until the host gives it back through KVQ_NoxFree, so a pointer the library never
// handed out, or one already given back, is refused instead of freed.
#pragma once

#include <string>

namespace kvq {

// A copy of the text for the host; null when it cannot be allocated.
char* HandOut(const std::string& text) noexcept;
// Whether the pointer is a text handed out and not yet given back.
bool IsHandedOut(const void* buffer) noexcept;

}  // namespace kvq
