// The command line of the instrument host.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ormidexhost {

struct HostOptions {
  uint32_t frame = 0;
  std::string script;
  std::string client = "STAVELO";
  std::string user = "ADMIN";
  bool identify = false;
  // Readies the library's measurement sender from the station's [XML] settings and offers the
  // send-all window.
  bool xml = false;
  bool help = false;
  // Frame 4's parameters (kind, value in Windows-1250), handed over in order once it is made.
  std::vector<std::pair<int32_t, std::string>> params;
};

// The options of the arguments after the program's name; false with the first fault. The fault and
// the usage are UTF-8, as every line the host prints.
bool ParseOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
std::string Usage();

// The environment variable of the password; the password is never an option.
inline constexpr const char* kPasswordVariable = "ORMIDEX_HOST_PASSWORD";

}  // namespace ormidexhost
