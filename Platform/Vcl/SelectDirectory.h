// The folder chooser: Qt's directory dialog under a caption, started at the given folder. Tests
// replace the dialog by a script that sees the caption and start folder and answers.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace vcl {

// A start folder that names no existing folder is emptied before the dialog opens; only a
// picked folder replaces `folder`. True when the user picked one.
bool SelectDirectory(const std::string& caption, std::string& folder, QWidget* owner = nullptr);

// The dialog's stand-in: gets the caption and the (checked) start folder, sets the pick and
// answers whether one was picked. An empty function restores the dialog.
using DirectoryChooser = std::function<bool(const std::string& caption, std::string& folder)>;
void SetDirectoryChooser(DirectoryChooser chooser);

}  // namespace vcl
