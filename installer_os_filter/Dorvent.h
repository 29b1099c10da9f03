/* The installer plug-in's exported functions. An installer calls them with its plug-in arguments
   and exchanges every text through its string stack, whose items both sides allocate with calloc
   and release with free. */
#pragma once

#include "dorvent_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One item of the installer's string stack; the top item is the most recently pushed one. An item
   is one block of offsetof(StackItem, text) + string size + 1 bytes, so its text holds at most
   string size - 1 characters and a terminator. */
typedef struct StackItem {
  struct StackItem* link; /* the item below, or null for the bottom item */
  char text[1];
} StackItem;

/* Push "SUPPORTED" or "NOT SUPPORTED", then the Windows name or "Unknown OS!". */
DORVENT_EXPORT void IsAcceptableClient(void* parentWindow, int stringSize, char* variables, StackItem** stackTop);
DORVENT_EXPORT void IsAcceptableServer(void* parentWindow, int stringSize, char* variables, StackItem** stackTop);
/* Pop the text to search in, then the text to find; push "1" when the second occurs in the first
   regardless of the case of a-z (an empty text to find always does), else "0". */
DORVENT_EXPORT void IsInString(void* parentWindow, int stringSize, char* variables, StackItem** stackTop);

#ifdef __cplusplus
}
#endif
