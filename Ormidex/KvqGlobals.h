// The instrument library's process-wide state under its own names: once per process, hidden from
// the host (only the KVQ_ exports leave the library), reached by the library's units and tests.
#pragma once

#include <cstdint>
#include <string>

#include "OrmidexApi/OrmidexApi.h"

class TPlvLogin;
class KeyCoder;
class Abs2kdb;
class THookHelpSystem;
class TdmSharedModule;
class QelMuszMap2Xml;

// Exported functions of the library carry this mark; the version script lists their names.
#define KVQ_EXPORT extern "C" __attribute__((visibility("default")))

// The shared connection handle: -1 means none.
extern int gConnection;
// The library's login object, owned.
extern TPlvLogin* gLogin;
extern int gLogLevel;
extern int gElsoForgPar;
extern int gPlakettPotPar;
extern int gIglapPotPar;
// 0 when the host identified itself; 3 until then.
extern int8_t gHostCheck;
extern Abs2kdb* gWorkshopLink;
extern THookHelpSystem* gHelpHook;
// The frame type shown last; -1 (or anything outside 0-10) means none.
extern int gCurrentFrame;

// The library's sender of stored measurements, in place for the model's saves from load on.
extern QelMuszMap2Xml* gXmlSender;

// The library's one shared data module, null until created.
extern TdmSharedModule* dmSharedModule;

namespace kvq {

// The last-error text and the copy KVQ_GetErrorText hands out.
std::string& LastError();
std::string& ErrorTextCopy();
// The host-token checker, holding the installation's key.
KeyCoder& HostKeyCoder();

// The longest text the library hands to a host (without its terminator).
inline constexpr size_t kMaxHandedText = 4095;
// The most of a caller's own text that a last-error text repeats, so that the reason around it
// always fits.
inline constexpr size_t kMaxEchoedText = 80;

// A caller's text as an error text repeats it: whole up to kMaxEchoedText bytes, else that prefix
// and "...".
std::string EchoOf(const std::string& callerText);

// Sets the last-error text; never raises (a text that cannot be stored leaves the old one empty).
void SetLastError(const char* text) noexcept;

// The load values of every entry, as after loading the library (tests start from them).
void ResetState();

// The end of a connection: a sender session with nothing left to post ends with it, so that the
// next connection's KVQ_InitXML readies the sender with that host's settings and log folder.
void EndIdleXmlSession();

}  // namespace kvq
