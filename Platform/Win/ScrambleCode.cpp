// The byte rotation of the system's scrambler (see ScrambleCode.h).
#include "Win/ScrambleCode.h"

namespace win {
namespace {

// Number of one-bit rotations for a key character: its distance from '0', the character read as
// signed like the original compiler did; none when not positive.
int Steps(char keyChar) {
  const int d = static_cast<int>(static_cast<signed char>(keyChar)) - '0';
  return d > 0 ? d % 8 : 0;
}

unsigned char RotateRight(unsigned char b, int n) {
  return n == 0 ? b : static_cast<unsigned char>((b >> n) | (b << (8 - n)));
}

unsigned char RotateLeft(unsigned char b, int n) {
  return n == 0 ? b : static_cast<unsigned char>((b << n) | (b >> (8 - n)));
}

}  // namespace

void CodeEncode(std::string_view key, uint32_t length, unsigned char* buffer) {
  if (key.empty() || buffer == nullptr) return;
  for (uint32_t i = 0; i < length; ++i) buffer[i] = RotateRight(buffer[i], Steps(key[i % key.size()]));
}

void CodeDecode(std::string_view key, uint32_t length, unsigned char* buffer) {
  if (key.empty() || buffer == nullptr) return;
  for (uint32_t i = 0; i < length; ++i) buffer[i] = RotateLeft(buffer[i], Steps(key[i % key.size()]));
}

}  // namespace win
