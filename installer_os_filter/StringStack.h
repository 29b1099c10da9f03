// The installer's string stack as one exported call sees it: the call's string size and
// stack-top pointer are kept here for the length of the call.
#pragma once

#include <cstddef>
#include <string_view>

#include "Dorvent.h"

namespace dorvent {

// Every exported call starts with this; the variables block is kept but never read.
void SetCallState(int stringSize, char* variables, StackItem** stackTop);

// Pushes the text cut to string size - 1 characters; does nothing without a stack-top pointer
// or when no memory is left.
void PushString(std::string_view text);
// Copies the top item's text into buffer (cut to bufferSize - 1 characters, zero-terminated),
// removes the item and returns 0; returns 1 and leaves buffer untouched when there is no
// stack-top pointer or the stack is empty.
int PopString(char* buffer, size_t bufferSize);

}  // namespace dorvent
