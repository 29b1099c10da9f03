// Another workplace for the tests of the certificate pages, run as the child role "hold-sheet":
// connects to the station file (argument 1), locks the certificate of the sheet (argument 2) and
// says 'L'; on 'R' releases it and says 'U'; ends on anything else. Killed, it leaves its lock
// behind for the station to take over.
#pragma once

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "OtherWorkplace.h"
#include "TdmShared.h"
#include "TestStation.h"
#include "UserStation.h"
#include "Utanusitvanybase.h"

namespace sheetholder {

inline int HoldSheet(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  TdmShared other;
  if (const int failed = qeltest::OpenOtherWorkplace(args[0], other); failed != 0) return failed;
  TTanusitvanyBase context(&other);
  std::string holder;
  if (context.LockSheetCertificate(args[1], holder) != 0) return 4;
  self.Send('L');
  for (;;) {
    if (self.Receive() != 'R') return 0;
    context.UnlockSheetCertificate(args[1]);
    self.Send('U');
  }
}
inline const bool kHoldSheet = qeltest::RegisterChildRole("hold-sheet", HoldSheet);

}  // namespace sheetholder
