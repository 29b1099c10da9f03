// The registry of the database clients, kept as an INI-style client configuration file: one
// section per client name (in file order) with its values, plus the installation's own settings.
// Values come back as Windows-1250 texts; the file itself is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win {

// $STAVELO_CLIENTS, else $XDG_CONFIG_HOME/stavelo/plvdbclients.ini, else
// $HOME/.config/stavelo/plvdbclients.ini.
std::string ClientConfigPath();

class ClientConfig {
public:
  // A missing file is an empty configuration; a file that exists but cannot be read raises
  // std::system_error.
  static ClientConfig Read(const std::string& path);
  static ClientConfig Parse(std::string_view text);

  // Section names in the order of the file; a repeated section keeps its first place.
  std::vector<std::string> SectionNames() const;
  // Section and value names compare with a-z case ignored; a later line of a value wins.
  std::optional<std::string> Value(std::string_view section, std::string_view name) const;

private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
  };
  Section* Find(std::string_view name);
  const Section* Find(std::string_view name) const;

  std::vector<Section> sections_;
};

// Sets values of one section of the client configuration file at `path` (Windows-1250 texts): a
// value line already there is replaced, the others are added at the end of the section, a missing
// section is added at the end of the file; every other line stays as it was. The file (0600) and
// any missing folder (0700) are made, the file replaced whole through "<path>.tmp" without
// following links. Raises std::system_error when it cannot be written.
void SetClientConfigValues(const std::string& path, std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& values);

// Whether the server value of a client section addresses a PostgreSQL station ("postgresql://…",
// "postgres://…" or "service=…") rather than naming a station file.
bool IsServerAddress(std::string_view server);

// The file at ClientConfigPath(), read anew on every call.
std::vector<std::string> RegistrySections();
std::optional<std::string> RegistryValue(std::string_view section, std::string_view name);

// A setting of the installation: the environment variable when set and not empty, else the value
// of section [Installation] of the client configuration file.
std::optional<std::string> InstallationSetting(const char* environmentName, std::string_view valueName);
// The absolute path of a file the installation names that way (a library the program binds):
// the setting, else `defaultName`; a relative name lies in the running program's folder.
std::string InstallationFilePath(const char* environmentName, std::string_view valueName, std::string_view defaultName);

// The user-name scrambler's key (STAVELO_SECURITY_CODE / SecurityCode) and the application access
// code (STAVELO_ACCESS_CODE / AccessCode), which the database library and its clients both read.
std::optional<std::string> SecurityCodeSetting();
std::optional<std::string> AccessCodeSetting();
// The value name of the first of those two that is set but cannot work: a security code that is
// not eight decimal digits, or an empty access code (no program sends one). Empty when both are
// usable or unset. The value itself is never part of the answer.
std::string UnusableInstallationCode();

}  // namespace win
