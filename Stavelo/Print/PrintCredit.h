// The credit line at the foot of every printout of the station program's print area: one
// neutral text, naming no maker.
#pragma once

namespace print {

inline constexpr const char* kCreditLine = "Készült a vizsgálóállomás nyilvántartó programjával";

}  // namespace print
