// The folder chooser over QFileDialog, with the test stand-in.
#include "SelectDirectory.h"

#include <sys/stat.h>

#include <QFileDialog>

#include "Text.h"

namespace vcl {

namespace {

DirectoryChooser& Chooser() {
  static DirectoryChooser chooser;
  return chooser;
}

bool IsFolder(const std::string& path) {
  // stat follows symbolic links, so a link to a folder counts as one; a path it fails on does not.
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void SetDirectoryChooser(DirectoryChooser chooser) { Chooser() = std::move(chooser); }

bool SelectDirectory(const std::string& caption, std::string& folder, QWidget* owner) {
  std::string start = IsFolder(folder) ? folder : std::string();
  if (Chooser()) {
    if (!Chooser()(caption, start)) return false;
    folder = start;
    return true;
  }
  const QString picked = QFileDialog::getExistingDirectory(owner, ToQt(caption), ToQt(start));
  // An empty result means the dialog was cancelled.
  if (picked.isEmpty()) return false;
  folder = FromQt(picked);
  return true;
}

}  // namespace vcl
