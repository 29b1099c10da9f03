// Windows-1250 text of the records against the UTF-8 of the store, without loss: the five bytes
// the code page leaves undefined travel as the C1 controls of the same number. Also the order of
// stored texts by their Windows-1250 bytes, which the store uses as its collation.
#pragma once

#include <cstddef>
#include <string>

namespace qeldb {

// Appends the UTF-8 form of `n` Windows-1250 bytes.
void AppendUtf8(std::string& out, const char* bytes, size_t n);

// Writes the Windows-1250 form of `n` UTF-8 bytes into `out`, at most `capacity` bytes, and
// answers how many were written. Characters without a byte become '?'.
size_t ToCp1250(const char* utf8, size_t n, char* out, size_t capacity);
// The Windows-1250 form of `n` UTF-8 bytes (never longer than they are); empty for nullptr.
std::string Cp1250Of(const char* utf8, size_t n);

// Orders two UTF-8 texts as their Windows-1250 bytes would order (unsigned, shorter first).
int CompareCp1250(const void* a, int na, const void* b, int nb);

}  // namespace qeldb
