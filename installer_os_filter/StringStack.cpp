// Items are calloc blocks: the installer frees what is pushed and the plug-in frees what it pops,
// so both sides must use the one C heap of the process.
#include "StringStack.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dorvent {
namespace {

int callStringSize = 0;
char* callVariables = nullptr;
StackItem** callStackTop = nullptr;

char* ItemText(StackItem* item) { return reinterpret_cast<char*>(item) + offsetof(StackItem, text); }

}  // namespace

void SetCallState(int stringSize, char* variables, StackItem** stackTop) {
  callStringSize = stringSize;
  callVariables = variables;
  callStackTop = stackTop;
}

void PushString(std::string_view text) {
  if (callStackTop == nullptr) return;
  const size_t room = callStringSize > 0 ? static_cast<size_t>(callStringSize) : 0;
  auto* item = static_cast<StackItem*>(std::calloc(1, offsetof(StackItem, text) + room + 1));
  if (item == nullptr) return;
  const size_t length = room > 0 ? std::min(text.size(), room - 1) : 0;
  std::memcpy(ItemText(item), text.data(), length);
  item->link = *callStackTop;
  *callStackTop = item;
}

int PopString(char* buffer, size_t bufferSize) {
  if (callStackTop == nullptr || *callStackTop == nullptr) return 1;
  StackItem* item = *callStackTop;
  if (buffer != nullptr && bufferSize > 0) {
    const char* text = ItemText(item);
    const size_t length = strnlen(text, bufferSize - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
  }
  *callStackTop = item->link;
  std::free(item);
  return 0;
}

}  // namespace dorvent
