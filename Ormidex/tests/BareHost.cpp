// A host without any Qt application, as a measuring program without widgets is: binds the library
// from $STAVELO_ORMIDEX_LIBRARY, calls the exports that can open a window before and after it
// lends the library a login of its own, then makes a frame in the library's own application and
// takes it down, and prints "kvq: <export> <code> <text>" for each, on one line (Qt's own warnings
// of the library's application come between them).
#include <cstdio>
#include <string>

#include "OrmidexBinding/OrmidexBinding.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::string error;
  if (!ormidex::BindLibrary(error)) {
    std::printf("bind %s\n", error.c_str());
    return 3;
  }
  const OrmidexFunctions& kvq = ormidex::Functions();
  auto say = [&](const char* name, int32_t code) {
    std::string text = kvq.KVQ_GetErrorText();
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    std::printf("kvq: %s %d %s\n", name, code, text.c_str());
    std::fflush(stdout);
  };
  say("SendAllXML", kvq.KVQ_SendAllXML());
  say("InitConnection", kvq.KVQ_InitConnection(argv[1], argv[2], argv[3], 1));
  say("InitConnection", kvq.KVQ_InitConnection(argv[1], argv[2], argv[3], 0));
  say("SendAllXML", kvq.KVQ_SendAllXML());
  say("TanPrint", kvq.KVQ_TanPrint(0));
  say("Init", kvq.KVQ_Init(0, 0, 4));
  say("DeInit", kvq.KVQ_DeInit());
  say("CloseConnection", kvq.KVQ_CloseConnection());
  return 0;
}
