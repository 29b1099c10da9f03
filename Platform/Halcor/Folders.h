// Where the library finds its folders and the installation code: section [Edi] of the station's
// settings file "Stavelo.ini" (EdiPath, NoxIn, NoxOut, by the station's folder rule) and section
// [common] TelepitoKod of "Edi.ini", both coded files of the run's data folder.
#pragma once

#include <string>

namespace halcor {

struct Folders {
  std::string out;  // the output folder, absolute, no trailing separator; empty when not configured
  std::string in;
  std::string installation;
};

// Reads both settings files now (nothing is cached between calls). Raises the base library's
// exceptions when a file cannot be read.
Folders ReadFolders();
// The folder rule: root, one separator, the folder's value; "\" and "/" both separate; a relative
// result is taken from the data folder; no trailing separator. Empty stays empty.
std::string ComposeFolder(const std::string& root, const std::string& sub);

}  // namespace halcor
