// Starting another program and waiting for its end: started directly (posix_spawn, never a
// shell), its arguments as separate items, the caller's environment with some values changed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace win {

// Runs `program` with `args` and the process's environment in which each of `environment` is set
// (an empty value removes the name) and waits for it. The exit status, or -1 when it could not be
// started or did not end normally.
int RunAndWait(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& environment = {});

}  // namespace win
