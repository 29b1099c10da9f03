// What the issuing module's sources share: the library's result codes under the names this
// module reads them by, the two databases it writes, and the caption of its messages.
#pragma once

#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "QelDbApi/ResultCodes.h"

namespace issuingcodes {

inline constexpr int kOk = dbcode::kOk;
inline constexpr int kNotFound = dbcode::kNotFound;
// A record lock another workplace holds.
inline constexpr int kLocked = dbcode::kDuplicate;
inline constexpr int kDisconnected = dbcode::kBadConnection;
inline constexpr int kNaploDb = dbs::noxknaplo::kDbNumber;
inline constexpr int kRaktDb = dbs::noxkrakt::kDbNumber;
inline constexpr const char* kCaption = "Tanúsítvány kiadás";

}  // namespace issuingcodes
