// What the receiving service's double (xmlexchange-service) keeps in its data folder, as its
// "list" command prints it: one line a kept message, or a line an instrument.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunTool.h"

namespace qeltest {

// `program`: the service's path; `data`: its data folder.
inline std::vector<std::string> ServiceList(const std::string& program, const std::string& data,
                                            bool instruments = false) {
  std::vector<std::string> args{"list", data};
  if (instruments) args.push_back("--instruments");
  std::string out, line;
  EXPECT_EQ(0, RunCapturing(program, args, out)) << out;
  std::vector<std::string> lines;
  for (char c : out) {
    if (c != '\n') {
      line += c;
    } else {
      lines.push_back(line);
      line.clear();
    }
  }
  return lines;
}

}  // namespace qeltest
