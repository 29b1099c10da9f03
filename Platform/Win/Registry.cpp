// Reading the client configuration file. Lines: "[section]", "name=value", and comments starting
// with ";" or "#"; blanks around names and values do not count.
#include "Win/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

void Fail(const std::string& path) { throw std::system_error(errno ? errno : EIO, std::generic_category(), path); }

void MakeFolders(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return;
  const std::string folder = path.substr(0, slash);
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return;
  MakeFolders(folder);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) Fail(folder);
}

// The whole text into `path` through its temporary file, never through a link.
void WriteWhole(const std::string& path, const std::string& text) {
  MakeFolders(path);
  const std::string temp = path + ".tmp";
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) Fail(temp);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = err;
      Fail(temp);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    Fail(path);
  }
}

}  // namespace

void SetClientConfigValues(const std::string& path, std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream all;
      all << in.rdbuf();
      text = all.str();
    } else if (errno != ENOENT && errno != ENOTDIR) {
      Fail(path);
    }
  }
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  const auto sectionOf = [](const std::string& line) -> std::optional<std::string_view> {
    const std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    return Trim(t.substr(1, t.size() - 2));
  };
  const std::string sectionUtf8 = win1250::ToUtf8(std::string(section));
  // The lines of the section's first occurrence: [begin, end).
  size_t begin = lines.size(), end = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto name = sectionOf(lines[i]);
    if (begin == lines.size()) {
      if (name && SameName(*name, sectionUtf8)) begin = i + 1;
    } else if (name) {
      end = i;
      break;
    }
  }
  if (begin == lines.size()) {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + sectionUtf8 + "]");
    begin = end = lines.size();
  }
  for (const auto& [name, value] : values) {
    const std::string nameUtf8 = win1250::ToUtf8(name);
    const std::string line = nameUtf8 + "=" + win1250::ToUtf8(value);
    bool replaced = false;
    for (size_t i = begin; i < end; ++i) {
      const std::string_view t = Trim(lines[i]);
      const size_t eq = t.find('=');
      if (t.empty() || t[0] == ';' || t[0] == '#' || eq == std::string_view::npos) continue;
      if (SameName(Trim(t.substr(0, eq)), nameUtf8)) lines[i] = line, replaced = true;
    }
    if (replaced) continue;
    // After the section's last value line, so blank lines before the next section stay there.
    size_t at = end;
    while (at > begin && Trim(lines[at - 1]).empty()) --at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    ++end;
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  WriteWhole(path, out);
}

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
    current->values.emplace_back(win1250::FromUtf8(Trim(line.substr(0, eq)), win1250::OnUnmapped::QuestionMark),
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

bool IsServerAddress(std::string_view server) {
  return server.starts_with("postgresql://") || server.starts_with("postgres://") || server.starts_with("service=");
}

std::optional<std::string> RegistryValue(std::string_view section, std::string_view name) {
  return ClientConfig::Read(ClientConfigPath()).Value(section, name);
}

std::optional<std::string> InstallationSetting(const char* environmentName, std::string_view valueName) {
  if (const char* value = Env(environmentName)) return win1250::FromUtf8(value, win1250::OnUnmapped::QuestionMark);
  return RegistryValue("Installation", valueName);
}

std::string InstallationFilePath(const char* environmentName, std::string_view valueName,
                                 std::string_view defaultName) {
  const std::string name = InstallationSetting(environmentName, valueName).value_or(std::string(defaultName));
  if (!name.empty() && name[0] == '/') return name;
  std::string program(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", program.data(), program.size() - 1);
  program.resize(n > 0 ? static_cast<size_t>(n) : 0);
  const size_t slash = program.rfind('/');
  return (slash == std::string::npos ? std::string() : program.substr(0, slash)) + "/" + name;
}

std::optional<std::string> SecurityCodeSetting() {
  return InstallationSetting("STAVELO_SECURITY_CODE", "SecurityCode");
}

std::optional<std::string> AccessCodeSetting() { return InstallationSetting("STAVELO_ACCESS_CODE", "AccessCode"); }

std::string UnusableInstallationCode() {
  if (const std::optional<std::string> key = SecurityCodeSetting()) {
    const bool digits =
        key->size() == 8 && std::all_of(key->begin(), key->end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return "SecurityCode";
  }
  if (const std::optional<std::string> code = AccessCodeSetting(); code && code->empty()) return "AccessCode";
  return std::string();
}

}  // namespace win
