// The schema version code: random fillers, the offset-coded digits and the check number.
#include "DbHandler/SchemaVersion.h"

#include <cstring>
#include <random>

using namespace schemaversion;

namespace {

char Coded(char plain) { return static_cast<char>(plain + kCharOffset); }

char RandomLetter() {
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> letter('A', 'Z');
  return static_cast<char>(letter(generator));
}

}  // namespace

std::string SchemaCheckNumber(const char* first15) {
  long value = 0;
  for (int i = 0; i < 15; ++i) {
    value = value * kBase + static_cast<unsigned char>(first15[i]);
    while (value > kModulus) value -= kModulus;
  }
  std::string digits(5, '0');
  for (int i = 4; i >= 0; --i, value /= 10) digits[static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
  return digits;
}

int EncodeSchemaVersion(const char* version, char* out, int length) {
  if (length != 20) return 2;
  if (version == nullptr || out == nullptr) return 3;
  for (int i = 0; i < 3; ++i)
    if (version[i] < '0' || version[i] > '9') return 3;
  char code[21] = {};
  for (int i = 0; i < 15; ++i) code[i] = RandomLetter();
  code[1] = Coded(version[0]);
  code[3] = Coded(version[1]);
  code[5] = Coded(version[2]);
  const std::string check = SchemaCheckNumber(code);
  for (int i = 0; i < 5; ++i) code[15 + i] = Coded(check[static_cast<size_t>(i)]);
  std::memcpy(out, code, sizeof code);
  return 0;
}

int DecodeSchemaVersion(const char* code, char* out, int length) {
  if (length != 3) return 2;
  if (code == nullptr || out == nullptr || std::strlen(code) < 6) return 3;
  out[0] = static_cast<char>(code[1] - kCharOffset);
  out[1] = static_cast<char>(code[3] - kCharOffset);
  out[2] = static_cast<char>(code[5] - kCharOffset);
  return 0;
}
