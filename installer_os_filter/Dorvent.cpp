// The exported functions of the installer plug-in. Each stores its call state first, and
// nothing may escape to the installer, so every body runs under a catch-all.
#include "Dorvent.h"

#include <string>
#include <string_view>

#include "ClassifyWindows.h"
#include "StringStack.h"

namespace {

constexpr size_t kWorkBufferSize = 1024;

void PushVerdict(bool acceptable, const std::string& windowsName) {
  dorvent::PushString(acceptable ? "SUPPORTED" : "NOT SUPPORTED");
  dorvent::PushString(windowsName.empty() ? "Unknown OS!" : windowsName);
}

// Only a to z change; accented letters of the code page are compared as they are.
void UpperCaseAscii(char* text) {
  for (; *text != '\0'; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

}  // namespace

extern "C" {

void IsAcceptableClient(void*, int stringSize, char* variables, StackItem** stackTop) {
  try {
    dorvent::SetCallState(stringSize, variables, stackTop);
    const dorvent::WindowsRating rating = dorvent::ClassifyWindows();
    PushVerdict(rating.client, rating.name);
  } catch (...) {
    // Nothing may escape into the installer; no verdict on the stack reads as a refusal.
  }
}

void IsAcceptableServer(void*, int stringSize, char* variables, StackItem** stackTop) {
  try {
    dorvent::SetCallState(stringSize, variables, stackTop);
    const dorvent::WindowsRating rating = dorvent::ClassifyWindows();
    PushVerdict(rating.server, rating.name);
  } catch (...) {
    // Nothing may escape into the installer; no verdict on the stack reads as a refusal.
  }
}

void IsInString(void*, int stringSize, char* variables, StackItem** stackTop) {
  try {
    dorvent::SetCallState(stringSize, variables, stackTop);
    // Starts empty: with an empty stack both texts read as empty.
    char buffer[kWorkBufferSize] = {};
    dorvent::PopString(buffer, sizeof buffer);
    UpperCaseAscii(buffer);
    const std::string searchIn(buffer);
    // With a single text on the stack this pop fails and the text is searched for in itself.
    dorvent::PopString(buffer, sizeof buffer);
    UpperCaseAscii(buffer);
    const std::string_view toFind(buffer);

    bool found;
    if (toFind.empty())
      found = true;
    else if (toFind.size() > searchIn.size() || searchIn.empty())
      found = false;
    else
      found = searchIn.find(toFind) != std::string::npos;
    dorvent::PushString(found ? "1" : "0");
  } catch (...) {
    // Nothing may escape into the installer; no answer on the stack reads as not found.
  }
}

}  // extern "C"
