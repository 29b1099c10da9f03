// The external measuring program of the hand-over tests: writes its arguments, one a line, and
// its working folder to $FAKE_TRANSFER_LOG, and ends with $FAKE_TRANSFER_EXIT.
#include <unistd.h>

#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  if (const char* log = std::getenv("FAKE_TRANSFER_LOG")) {
    std::ofstream out(log, std::ios::binary);
    for (int i = 0; i < argc; ++i) out << "arg:" << argv[i] << "\n";
    char cwd[4096] = {};
    if (getcwd(cwd, sizeof cwd) != nullptr) out << "cwd:" << cwd << "\n";
  }
  const char* code = std::getenv("FAKE_TRANSFER_EXIT");
  return code != nullptr ? std::atoi(code) : 0;
}
