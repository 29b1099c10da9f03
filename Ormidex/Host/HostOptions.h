// The command line of the instrument host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ormidexhost {

struct HostOptions {
  uint32_t frame = 0;
  std::string script;
  std::string client = "STAVELO";
  std::string user = "ADMIN";
  bool identify = false;
  bool help = false;
};

// The options of the arguments after the program's name; false with the first fault.
bool ParseOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
std::string Usage();

// The environment variable of the password; the password is never an option.
inline constexpr const char* kPasswordVariable = "ORMIDEX_HOST_PASSWORD";

}  // namespace ormidexhost
