// The parameter log: one open, locked append and close per line, so every line is in the file
// when the call returns; a line whose range another process holds locked is dropped, not waited for.
#include "TarnMgLogger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

#include "Win/DataFolder.h"

namespace {

// Right-aligned in at least `width` characters, padded on the left with blanks.
void AppendPadded(std::string& out, std::string_view text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

std::string_view Cut(const char* text, size_t max) {
  std::string_view v = text ? text : "";
  return v.substr(0, std::min(v.size(), max));
}

}  // namespace

std::string TarnMgLogger::ParamLine(int32_t kind, const char* name, const char* value, int32_t number,
                                    const char* text) {
  const char* kindName = kind == 2 ? "GET_PARAM" : kind == 4 ? "SET_PARAM" : "UNKNOWN";
  std::string line = "[";
  AppendPadded(line, kindName, 10);
  line += "][";
  AppendPadded(line, Cut(name, 40), 40);
  line += "][";
  AppendPadded(line, Cut(value, 30), 30);
  line += "][";
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  AppendPadded(line, std::string_view(digits, size_t(end - digits)), 10);
  line += "] ";
  line += text ? text : "";
  line += "\r\n";
  return line;
}

std::string TarnMgLogger::TextLine(const char* text) { return std::string(text ? text : "") + "\r\n"; }

void TarnMgLogger::LogParam(int32_t kind, const char* name, const char* value, int32_t cls, int32_t number,
                            const char* text) {
  if (level_ == 0 || (kind & level_) == 0 || (cls & level_) == 0) return;
  WriteLine(ParamLine(kind, name, value, number, text));
}

void TarnMgLogger::LogText(const char* text) {
  if (level_ < 2) return;
  WriteLine(TextLine(text));
}

void TarnMgLogger::WriteLine(const std::string& line) {
  std::string path;
  try {
    path = win::DataFile(kFileName);
  } catch (const std::exception&) {
    return;  // no data folder: the line is dropped, as an unopenable file is
  }
  // Never through a link, and a log another account planted is not appended to.
  std::string why;
  const int fd = win::OpenPrivateFile(path, O_WRONLY | O_APPEND, &why);
  if (fd < 0) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) std::fprintf(stderr, "%s\n", why.c_str());
    return;
  }
  // The range the line takes is locked as the other writers of the log lock it.
  struct stat st {};
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_len = static_cast<off_t>(line.size());
  if (::fstat(fd, &st) == 0) {
    range.l_start = st.st_size;
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0) {
      for (size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      range.l_type = F_UNLCK;
      ::fcntl(fd, F_OFD_SETLK, &range);
    }
  }
  ::close(fd);
}
