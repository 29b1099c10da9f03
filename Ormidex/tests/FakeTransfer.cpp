// The external measuring program of the hand-over tests: writes the name it was started under
// (argv[0]) and then its arguments, one a line, and its working folder to $FAKE_TRANSFER_LOG, and
// ends with $FAKE_TRANSFER_EXIT.
#include <unistd.h>

#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  if (const char* log = std::getenv("FAKE_TRANSFER_LOG")) {
    std::ofstream out(log, std::ios::binary);
    out << "prog:" << (argc > 0 ? argv[0] : "") << "\n";
    for (int i = 1; i < argc; ++i) out << "arg:" << argv[i] << "\n";
    char cwd[4096] = {};
    if (getcwd(cwd, sizeof cwd) != nullptr) out << "cwd:" << cwd << "\n";
  }
  const char* code = std::getenv("FAKE_TRANSFER_EXIT");
  return code != nullptr ? std::atoi(code) : 0;
}
