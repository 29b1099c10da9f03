// How the database client layer shows a message to the user without knowing any window system:
// the program installs a notifier (a message box in the station program); until then, and in
// the libraries that have no windows, messages go to standard error.
#pragma once

#include <functional>
#include <string>

using CliNotifier = std::function<void(const std::string& caption, const std::string& text)>;

// Installs the notifier; an empty one restores the default (standard error).
void SetCliNotifier(CliNotifier notifier);
// Shows one message. A notifier that throws is ignored: showing a message never fails.
void CliNotify(const std::string& caption, const std::string& text);
