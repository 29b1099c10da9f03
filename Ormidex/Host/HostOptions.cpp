/*
 * Reads the host's command line into a HostOptions and builds the usage text. Flags stand alone,
 * while the other options take the next argument as their value. Parsing stops at the first fault
 * with a message, and the caller's options are replaced only when the whole line is good.
 */
#include "HostOptions.h"

#include <charconv>

#include "Win/CodePage.h"

namespace ormidexhost {

// A repeated option replaces its earlier value, except --param, whose pairs pile up in the order
// given.
bool ParseOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
  HostOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      options.help = true;
      continue;
    }
    if (arg == "--identify") {
      options.identify = true;
      continue;
    }
    if (arg == "--xml") {
      options.xml = true;
      continue;
    }
    if (arg != "--frame" && arg != "--script" && arg != "--client" && arg != "--user" && arg != "--param") {
      // A prefix test, so "--password=abc" gets this answer too and its value is not echoed.
      error = arg.rfind("--password", 0) == 0 ? "the password is never an option: set " + std::string(kPasswordVariable)
                                              : "unknown option " + arg;
      return false;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    // The next argument is taken whatever it looks like: "--client --xml" makes "--xml" the
    // client's name.
    const std::string& value = args[++i];
    if (arg == "--frame") {
      // Any 32-bit number goes to the library as it is: the host assumes nothing of the frames.
      int64_t number = 0;
      // Parsed in 64 bits so that signed and unsigned 32-bit spellings both fit: -1 and 4294967295
      // end up as the same frame number.
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
      if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() || number < -0x80000000LL ||
          number > 0xFFFFFFFFLL) {
        error = "--frame takes a number, not \"" + value + "\"";
        return false;
      }
      options.frame = static_cast<uint32_t>(number);
    } else if (arg == "--param") {
      const size_t eq = value.find('=');
      int32_t kind = 0;
      // Without "=" the range is empty, from_chars fails and the check below refuses the argument.
      // The split is at the first "=": "4=a=b" gives kind 4 and value "a=b", "4=" gives an empty
      // value, and "4x=1" is refused because parsing stops before the "=".
      const char* end = value.data() + (eq == std::string::npos ? 0 : eq);
      const auto [ptr, ec] = std::from_chars(value.data(), end, kind);
      std::string text;
      try {
        if (eq != std::string::npos) text = win1250::FromUtf8(value.substr(eq + 1), win1250::OnUnmapped::Refuse);
      } catch (const win1250::CodePageError&) {
        error = "--param: the value has no Windows-1250 form";
        return false;
      }
      if (eq == std::string::npos || eq == 0 || ec != std::errc() || ptr != end) {
        error = "--param takes KIND=VALUE, not \"" + value + "\"";
        return false;
      }
      options.params.emplace_back(kind, text);
    } else if (arg == "--script") {
      options.script = value;
    } else if (arg == "--client") {
      options.client = value;
    } else {
      options.user = value;
    }
  }
  out = std::move(options);
  return true;
}

std::string Usage() {
  return "usage: ormidex-host [--frame N] [--script FILE] [--client NAME] [--user NAME] [--param KIND=VALUE]...\n"
         "                    [--identify] [--xml] [--help]\n"
         "  --frame N      the frame type to show first (default 0)\n"
         "  --script FILE  the answers to the library's callbacks (Ormidex/Host/FORMAT.md)\n"
         "  --client NAME  the client section of the station (default STAVELO)\n"
         "  --user NAME    the user who logs in (default ADMIN)\n"
         "  --param K=V    KVQ_SetFrameParam(4, K, V) once frame 4 is made, as a station does (4=0: with its\n"
         "                 log and sheet boxes)\n"
         "  --identify     identifies the host with a token of the installation's key\n"
         "  --xml          KVQ_InitXML with the [XML] values of the data folder's Stavelo.ini, and the menu item\n"
         "                 \"" +
         win1250::ToUtf8("Tárolt mérések küldése") +
         "\" (KVQ_SendAllXML)\n"
         "The password comes from " +
         std::string(kPasswordVariable) + ", else from the library's login dialog.\n";
}

}  // namespace ormidexhost
