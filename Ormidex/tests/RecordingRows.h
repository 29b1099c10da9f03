// The recording frames of the library's tests: a test variant of libormidex.so fills every row of
// the frame table with a frame that records each call the exports make on it and answers its
// close request and the vehicle search from a script. The test reaches the recorder through the
// variant's one extra export.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace ormidextest {

struct FrameRecorder {
  // "<slot>:<call>[ <arguments>]", in order; slot 11 is the parameter-mode variant of type 7, 12
  // the limit-table view, 13 the vehicle search dialog, "link" the workshop link.
  std::vector<std::string> calls;
  // The answers of the close requests per slot; an empty script answers true.
  std::map<int, std::deque<bool>> closeAnswers;
  // The vehicle search: picked or cancelled, and the GJ_ID it picks.
  bool pickAnswer = true;
  std::string pickedId;
  // Whether the workshop databases count as present.
  bool workshopPresent = false;
  // Idle updates of each frame's action.
  std::map<int, int> idleUpdates;

  // Empties or fills a row of the library's table (an empty row is a frame the build lacks).
  void (*setRow)(int slot, bool filled) = nullptr;
  // The frame of the slot starting a measurement (-100 when it does not exist).
  int (*measure)(int slot, const char* meresId) = nullptr;
  // The frame of the slot storing a certificate: the save then the print callback's results.
  int (*save)(int slot, const char* certificateId) = nullptr;
  // Whether the library is inside a host callback.
  bool (*inCallback)() = nullptr;

  void Clear() {
    calls.clear();
    closeAnswers.clear();
    pickAnswer = true;
    pickedId.clear();
    workshopPresent = false;
    idleUpdates.clear();
  }
};

}  // namespace ormidextest

extern "C" ormidextest::FrameRecorder* OrmidexRows_Recorder();
