// Fuzz target: the store's side of the code page. Texts go to UTF-8 and back unchanged, and the
// collation of its text columns is a total order on any bytes (three texts cut from the input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TextCodec.h"

namespace {

int Cmp(const std::string& a, const std::string& b) {
  const int c = qeldb::CompareCp1250(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  std::string utf8;
  qeldb::AppendUtf8(utf8, all.data(), all.size());
  std::string back(all.size(), '\0');
  back.resize(qeldb::ToCp1250(utf8.data(), utf8.size(), back.data(), back.size()));
  // Every byte but zero has a form in the store (undefined ones as C1 controls).
  if (all.find('\0') == std::string::npos && back != all) std::abort();
  std::string anyOut(all.size(), '\0');
  (void)qeldb::ToCp1250(all.data(), all.size(), anyOut.data(), anyOut.size());

  if (size < 2) return 0;
  const size_t la = data[0] % (size - 1), lb = data[1] % (size - 1 - la);
  const std::string a = all.substr(2, la), b = all.substr(2 + la, lb), c = all.substr(2 + la + lb);
  const std::string t[3] = {a, b, c};
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (Cmp(t[x], t[y]) != -Cmp(t[y], t[x])) std::abort();
      if ((Cmp(t[x], t[y]) == 0) != (t[x] == t[y])) std::abort();
      for (int z = 0; z < 3; ++z)
        if (Cmp(t[x], t[y]) <= 0 && Cmp(t[y], t[z]) <= 0 && Cmp(t[x], t[z]) > 0) std::abort();
    }
  }
  return 0;
}
