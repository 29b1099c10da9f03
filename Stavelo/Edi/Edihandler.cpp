// The EDI file handler over the bound library table (EdiLibrary) and the base library's files.
#include "Edihandler.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "EdiLibrary.h"
#include "QelUtils/Files.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "Win/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// Moves EDI message files between the station's folders and a transfer folder, and drives the
// bound library's send and receive. The folders come from the settings through Folder and
// NormaliseFolder, and DatFiles decides what counts as a message file for hand-over, loading,
// archiving and spotting what a send produced. The library table must be complete before Send or
// Receive calls it. Failures end as false with the text in lastError_; the folder operations also
// show a message box, while Send and Receive leave the showing to the caller. Send and Handover
// keep their file names in sentFiles_ and handedFiles_, each reset by its next run.
constexpr const char* kSection = "Edi";
constexpr const char* kMissingConfig = "Konfigurációs adatok hiányosak!";
constexpr const char* kLoadCaption = "Edi lemezbetöltés";
constexpr const char* kWriteCaption = "Edi lemezre írás";
constexpr const char* kArchiveCaption = "Edi archiválás";
constexpr const char* kReportTitle = "Üzenetek beolvasása";
constexpr size_t kTextBuffer = 260;

// The viewer lives in a function-local static, so it is built on first use and shared by all
// handlers. It starts empty, and Receive tests it before the call.
EdiHandlerEx::ReportViewer& Viewer() {
  static EdiHandlerEx::ReportViewer viewer;
  return viewer;
}

// The match is case-sensitive and needs at least one character before the extension: "A.dat"
// passes, while ".dat" and "A.DAT" do not. Archive relies on this when it cuts four characters off
// the name.
bool IsDat(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0; }

// The regular "*.dat" files of a folder, not its subfolders; a link or device stays unlisted.
std::vector<std::string> DatFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code given, a folder that is missing or cannot be opened yields an empty list
  // instead of an exception, so callers see it as a folder without messages.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code sec;
    if (IsDat(name) && entry.symlink_status(sec).type() == fs::file_type::regular) names.push_back(name);
  }
  // Directory order is unspecified; sorting gives copying, moving and reporting a fixed order by
  // name.
  std::sort(names.begin(), names.end());
  return names;
}

void ShowError(const std::string& text, const char* caption) {
  vcl::MessageBox(nullptr, text, caption, vcl::MB_OK | vcl::MB_ICONERROR);
}

// Makes one folder level; false when it cannot be made.
bool MakeFolder(const std::string& folder) {
  // Access is for the owner only. An existing entry is accepted if it is a directory, so repeated
  // calls succeed, but a plain file of that name fails. The parent must exist already.
  return ::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && fs::is_directory(folder));
}

}  // namespace

EdiHandler::~EdiHandler() = default;

EdiHandlerEx::EdiHandlerEx(IniHandler* settings, int32_t connection) : settings_(settings) {
  const EdiFunctions& lib = edi::Functions();
  if (lib.EdiInit != nullptr) lib.EdiInit(connection);
}

EdiHandlerEx::~EdiHandlerEx() = default;

EdiHandler* NewEdiHandlerEx(IniHandler* settings, int32_t connection) { return new EdiHandlerEx(settings, connection); }

void EdiHandlerEx::SetReportViewer(ReportViewer viewer) { Viewer() = std::move(viewer); }

EdiHandlerEx::ReportViewer EdiHandlerEx::GetReportViewer() { return Viewer(); }

bool EdiHandlerEx::HasMessageFiles(const std::string& folder) {
  return !folder.empty() && !DatFiles(NormaliseFolder(folder)).empty();
}

// Example: with the data folder "/data", the value "Edi\\Out\" becomes "Edi//Out/", then
// "Edi/Out/", then "/data/Edi/Out/" and at last "/data/Edi/Out". A lone "/" survives, because the
// trimming stops at one character.
std::string EdiHandlerEx::NormaliseFolder(const std::string& folder) {
  if (folder.empty()) return folder;
  std::string path = folder;
  std::replace(path.begin(), path.end(), '\\', '/');
  // The full-path expansion makes one separator of several.
  path.erase(std::unique(path.begin(), path.end(), [](char a, char b) { return a == '/' && b == '/'; }), path.end());
  if (path[0] != '/') path = win::DataFolder() + "/" + path;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An empty root adds no separator, so a relative `sub` falls under the data folder rather than the
// file system's root. With a root but an empty `sub`, the result is the root folder itself.
std::string EdiHandlerEx::ComposeFolder(const std::string& root, const std::string& sub) {
  std::string path = root;
  if (!path.empty()) path += '/';
  return NormaliseFolder(path + sub);
}

std::string EdiHandlerEx::Folder(const char* key) {
  return ComposeFolder(settings_->GetValue(kSection, "EdiPath", ""), settings_->GetValue(kSection, key, ""));
}

std::string EdiHandlerEx::GetOutDir() { return Folder("NoxOut"); }
std::string EdiHandlerEx::GetInDir() { return Folder("NoxIn"); }
std::string EdiHandlerEx::GetArchiveDir() { return GetOutDir() + "/Archive"; }

bool EdiHandlerEx::LoadFromDisk(const std::string& given) {
  try {
    const std::string in = GetInDir();
    // An empty argument selects the configured transfer folder; a given one takes precedence over
    // the settings.
    std::string folder = given.empty() ? settings_->GetValue(kSection, "FloppyIn", "") : given;
    folder = NormaliseFolder(folder);
    if (folder.empty() || in.empty()) throw vcl::Exception(kMissingConfig);
    // Regular files only; the move replaces a namesake, a read-only one too.
    for (const std::string& name : DatFiles(folder)) Files::MoveFile(folder + "/" + name, in + "/" + name, 3, false);
    // A transfer folder without message files also counts as success, unlike in Handover, where
    // nothing to send is an error.
    return true;
  } catch (const vcl::Exception& e) {
    lastError_ = e.Message();
  } catch (const QelExceptBase& e) {
    lastError_ = e.what();
  } catch (const std::exception& e) {
    lastError_ = e.what();
  }
  ShowError(lastError_, kLoadCaption);
  return false;
}

bool EdiHandlerEx::WriteToDisk(const std::string& folder) { return Handover(folder, nullptr); }

bool EdiHandlerEx::WriteToDisk(const std::string& folder, const std::vector<std::string>& names) {
  return Handover(folder, &names);
}

bool EdiHandlerEx::Handover(const std::string& given, const std::vector<std::string>* names) {
  // Cleared before any check, so after an early failure the list doesn't still show the previous
  // hand-over.
  handedFiles_.clear();
  try {
    const std::string out = GetOutDir();
    if (out.empty() || given.empty()) throw vcl::Exception(kMissingConfig);
    const std::string folder = NormaliseFolder(given);
    std::vector<std::string> files = DatFiles(out);
    // The wanted names are matched against the real listing, so one no longer in the output folder
    // is dropped silently, and a name given twice is copied once. If none match, the empty check
    // below raises.
    if (names != nullptr) {
      std::vector<std::string> chosen;
      for (const std::string& n : files)
        if (std::find(names->begin(), names->end(), n) != names->end()) chosen.push_back(n);
      files = chosen;
    }
    if (files.empty()) throw vcl::Exception("Nincs kiküldhető adat!");
    for (const std::string& name : files) {
      // The folder may be one other accounts write: a link or their file at the name is left alone.
      const std::string target = folder + "/" + name;
      const int error = Files::CopyReplacing(target, target + ".tmp", out + "/" + name, true);
      if (error == ELOOP || error == EPERM)
        throw vcl::Exception("A " + target + " fájl link vagy más felhasználóé, nem írható felül!");
      if (error != 0) throw vcl::Exception("A " + name + " fájl nem másolható!");
      // Recorded right after each copy, so after a failure on the third file the list holds the
      // two that did reach the folder.
      handedFiles_.push_back(name);
    }
    // The originals go only after the whole set has been copied. A copy that fails midway
    // therefore leaves the complete set in the output folder for another try.
    for (const std::string& name : files) Files::DeleteFile(out + "/" + name, true, false);
    return true;
  } catch (const vcl::Exception& e) {
    lastError_ = e.Message();
  } catch (const QelExceptBase& e) {
    lastError_ = e.what();
  } catch (const fs::filesystem_error& e) {
    lastError_ = e.what();
  }
  ShowError(lastError_, kWriteCaption);
  return false;
}

std::string EdiHandlerEx::LibraryError() {
  char buffer[kTextBuffer] = {};
  if (edi::Functions().EdiErrText != nullptr) edi::Functions().EdiErrText(buffer, kTextBuffer);
  // The last byte is forced to zero, so the text ends inside the buffer even if the library fills
  // it completely.
  buffer[kTextBuffer - 1] = '\0';
  return buffer;
}

bool EdiHandlerEx::Receive() {
  const EdiFunctions& lib = edi::Functions();
  if (!lib.Complete()) {
    lastError_ = "Az EDI könyvtár nincs betöltve!";
    return false;
  }
  const int32_t result = lib.EdiFogadas();
  if (result != 0) lastError_ = LibraryError();
  // The report is read after a failed receive too, since its lines may be there whatever the
  // result. LibraryError was fetched first, before these further library calls.
  if (lib.GetReportLineCount() > 0) {
    std::string text;
    for (int32_t i = 0; i < lib.GetReportLineCount(); ++i) {
      char line[kTextBuffer] = {};
      lib.GetReportLine(line, kTextBuffer, i);
      line[kTextBuffer - 1] = '\0';
      if (i > 0) text += "\r\n";
      text += line;
    }
    if (Viewer()) Viewer()(kReportTitle, text);
    // Cleared even when no viewer is set; the lines are then dropped rather than carried into a
    // later receive.
    lib.ClearReport();
  }
  return result == 0;
}

bool EdiHandlerEx::Send(const std::string& code, const std::vector<std::string>* lines) {
  sentFiles_.clear();
  const EdiFunctions& lib = edi::Functions();
  if (!lib.Complete()) {
    lastError_ = "Az EDI könyvtár nincs betöltve!";
    return false;
  }
  std::string buffer;
  // Lines are packed one after another, each closed by a zero byte. "12" and "7" give five bytes,
  // and the size passed on counts both terminators. No lines at all are passed as a null pointer
  // with size zero.
  if (lines != nullptr)
    for (const std::string& line : *lines) buffer.append(line).push_back('\0');
  std::vector<std::string> before;
  std::string out;
  try {
    out = GetOutDir();
    // This snapshot must be taken before the library call, as the new files are found by comparing
    // the folder with it afterwards. A file that the library overwrites under an old name is not
    // reported as sent.
    before = DatFiles(out);
  } catch (const QelExceptBase&) {
    // A failure to read the folder setting doesn't stop the send; it only leaves sentFiles_ empty.
    out.clear();
  }
  const int32_t result =
      lib.EdiKuldes(code.c_str(), buffer.empty() ? nullptr : buffer.data(), static_cast<int32_t>(buffer.size()));
  if (result != 0) {
    lastError_ = LibraryError();
    return false;
  }
  if (!out.empty())
    for (const std::string& name : DatFiles(out))
      if (std::find(before.begin(), before.end(), name) == before.end()) sentFiles_.push_back(name);
  return true;
}

bool EdiHandlerEx::Archive(TDateTime& date) {
  try {
    const std::string out = GetOutDir();
    const std::string archive = out + "/Archive";
    const std::vector<std::string> files = DatFiles(out);
    if (files.empty()) throw vcl::Exception("Nincs arhiválható adat!");
    // MakeFolder creates a single level, so the archive folder has to exist before the month
    // folder below it.
    if (!MakeFolder(archive)) throw vcl::Exception("A " + archive + " könyvtár nem hozható létre!");
    std::string target = archive;
    // A zero date puts the files straight into the archive folder. Any other date picks a month
    // folder, so a day in March 2024 gives "Archive/2024_03".
    if (date.Val != 0) {
      int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
      DecodeDateTime(date, year, month, day, hour, minute, second, msec);
      char month_folder[16];
      std::snprintf(month_folder, sizeof month_folder, "%04d_%02d", year, month);
      target = archive + "/" + month_folder;
      if (!MakeFolder(target)) throw vcl::Exception("A " + target + " könyvtár nem hozható létre!");
    }
    // "A1.dat" is stored as "A1.edi", which DatFiles no longer matches. If a move fails, the files
    // already moved stay archived and a repeated run takes up the rest.
    for (const std::string& name : files)
      Files::MoveFile(out + "/" + name, target + "/" + name.substr(0, name.size() - 4) + ".edi", 3, false);
    return true;
  } catch (const vcl::Exception& e) {
    lastError_ = e.Message();
  } catch (const QelExceptBase& e) {
    lastError_ = e.what();
  }
  ShowError(lastError_, kArchiveCaption);
  return false;
}
