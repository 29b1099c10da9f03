// Reading the client configuration file. Lines: "[section]", "name=value", and comments starting
// with ";" or "#"; blanks around names and values do not count.
#include "Win/Registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Win/CodePage.h"

namespace win {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

std::string ClientConfigPath() {
  if (const char* path = Env("STAVELO_CLIENTS")) return path;
  if (const char* xdg = Env("XDG_CONFIG_HOME")) return std::string(xdg) + "/stavelo/plvdbclients.ini";
  const char* home = Env("HOME");
  return std::string(home ? home : "") + "/.config/stavelo/plvdbclients.ini";
}

ClientConfig ClientConfig::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return {};
    throw std::system_error(err ? err : EIO, std::generic_category(), path);
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::system_error(EIO, std::generic_category(), path);
  return Parse(text.str());
}

ClientConfig ClientConfig::Parse(std::string_view text) {
  ClientConfig config;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Section* current = nullptr;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      const std::string name =
          win1250::FromUtf8(Trim(line.substr(1, line.size() - 2)), win1250::OnUnmapped::QuestionMark);
      current = config.Find(name);
      if (current == nullptr) {
        config.sections_.push_back(Section{name, {}});
        current = &config.sections_.back();
      }
      continue;
    }
    const size_t eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos || eq == 0) continue;
    current->values.emplace_back(
        win1250::FromUtf8(Trim(line.substr(0, eq)), win1250::OnUnmapped::QuestionMark),
        win1250::FromUtf8(Trim(line.substr(eq + 1)), win1250::OnUnmapped::QuestionMark));
  }
  return config;
}

std::vector<std::string> ClientConfig::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& s : sections_) names.push_back(s.name);
  return names;
}

std::optional<std::string> ClientConfig::Value(std::string_view section, std::string_view name) const {
  const Section* s = Find(section);
  if (s == nullptr) return std::nullopt;
  for (auto it = s->values.rbegin(); it != s->values.rend(); ++it)
    if (SameName(it->first, name)) return it->second;
  return std::nullopt;
}

ClientConfig::Section* ClientConfig::Find(std::string_view name) {
  for (auto& s : sections_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

const ClientConfig::Section* ClientConfig::Find(std::string_view name) const {
  return const_cast<ClientConfig*>(this)->Find(name);
}

std::vector<std::string> RegistrySections() { return ClientConfig::Read(ClientConfigPath()).SectionNames(); }

std::optional<std::string> RegistryValue(std::string_view section, std::string_view name) {
  return ClientConfig::Read(ClientConfigPath()).Value(section, name);
}

std::optional<std::string> InstallationSetting(const char* environmentName, std::string_view valueName) {
  if (const char* value = Env(environmentName))
    return win1250::FromUtf8(value, win1250::OnUnmapped::QuestionMark);
  return RegistryValue("Installation", valueName);
}

std::optional<std::string> SecurityCodeSetting() { return InstallationSetting("STAVELO_SECURITY_CODE", "SecurityCode"); }

std::optional<std::string> AccessCodeSetting() { return InstallationSetting("STAVELO_ACCESS_CODE", "AccessCode"); }

std::string UnusableInstallationCode() {
  if (const std::optional<std::string> key = SecurityCodeSetting()) {
    const bool digits = key->size() == 8 && std::all_of(key->begin(), key->end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return "SecurityCode";
  }
  if (const std::optional<std::string> code = AccessCodeSetting(); code && code->empty()) return "AccessCode";
  return std::string();
}

}  // namespace win
