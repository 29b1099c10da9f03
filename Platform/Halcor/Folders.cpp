// Reading the library's settings from the run's data folder.
#include "Folders.h"

#include <algorithm>
#include <memory>

#include "QelUtils/IniHandler.h"
#include "Win/DataFolder.h"

namespace halcor {
namespace {

// The data folder as the settings name it now: the library keeps no copy of its own.
std::string DataFile(const std::string& name) { return win::DataFolderPath() + "/" + name; }

std::string Read(const std::string& file, const std::string& section, const std::string& key) {
  IniOptions options;
  options << ihAllowMissingFile << ihUpperCase;
  std::unique_ptr<IniHandler, void (*)(IniHandler*)> ini(IniHandler::Create(DataFile(file), options, nullptr, true),
                                                         IniHandler::Destroy);
  return ini->GetValue(section, key, "");
}

}  // namespace

std::string ComposeFolder(const std::string& root, const std::string& sub) {
  std::string path = root;
  if (!path.empty()) path += '/';
  path += sub;
  if (path.empty()) return path;
  for (char& c : path)
    if (c == '\\') c = '/';
  path.erase(std::unique(path.begin(), path.end(), [](char a, char b) { return a == '/' && b == '/'; }), path.end());
  if (path[0] != '/') path = DataFile(path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

Folders ReadFolders() {
  Folders f;
  const std::string root = Read("Stavelo.ini", "Edi", "EdiPath");
  f.out = ComposeFolder(root, Read("Stavelo.ini", "Edi", "NoxOut"));
  f.in = ComposeFolder(root, Read("Stavelo.ini", "Edi", "NoxIn"));
  f.installation = Read("Edi.ini", "common", "TelepitoKod");
  return f;
}

}  // namespace halcor
