/*
 * Plays the measuring program's side of the library's callbacks from a parsed script. The static
 * callbacks get the answerer back from the cookie, pass the call to its member and stop exceptions
 * there. Measurement and save calls each step through their own list of sections with their own
 * counter, so neither moves the other on. A measurement section acts through the library's
 * exports, a save section through tables on the host's own connection, which UseConnection must
 * have opened first. Each callback's answer is the section's result unless something stops it
 * earlier.
 */
#include "ScriptAnswerer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "Win/CodePage.h"
#include "Win/DataFolder.h"

namespace ormidexhost {

// Only pointers to the sections and a reference to the calls are kept, so the script and the calls
// must outlive the answerer.
ScriptAnswerer::ScriptAnswerer(const HostScript& script, const HostCalls& calls)
    : sections_(script.Sections("measurement")), saveSections_(script.Sections("save")), calls_(calls) {}

// Defined here because the header only forward-declares DbDescMap, and unique_ptr needs the
// complete type to delete it.
ScriptAnswerer::~ScriptAnswerer() = default;

// The new map replaces the old one only once its tablespaces are open. A failure also drops a map
// from an earlier call, so Write then reports that there is no connection.
bool ScriptAnswerer::UseConnection(int32_t connection) {
  auto databases = std::make_unique<DbDescMap>();
  databases->SetConnection(connection);
  if (!databases->OpenAllTablespaces()) {
    calls_.Log("the host's databases cannot be opened: the [save] rows are not written");
    databases_.reset();
    return false;
  }
  databases_ = std::move(databases);
  return true;
}

int32_t ScriptAnswerer::Write(const ScriptStep& step) {
  std::string row;
  for (const auto& [name, value] : step.fields) row += (row.empty() ? "" : ", ") + Quoted(name) + "=" + Quoted(value);
  const std::string what = "write " + Quoted(step.value) + " " + Quoted(step.field) + " (" + row + ")";
  if (databases_ == nullptr) {
    calls_.Log(what + ": the host has no connection of its own");
    return kWriteFailed;
  }
  // Names of the script reach only the client layer's schema lookup, never a statement's text.
  try {
    if (!databases_->HasTablespace(step.value)) {
      calls_.Log(what + ": no database " + Quoted(step.value));
      return kWriteFailed;
    }
    RdmTable table((*databases_)[step.value], step.field);
    table.ClearRecBuffer();
    for (const auto& [name, value] : step.fields) table[name] = value;
    table.Append();
  } catch (const QelExceptBase& e) {
    calls_.Log(what + " = " + std::to_string(e.GetCode()) + ": " + win1250::ToUtf8(e.what()));
    // An exception carrying code 0 becomes kWriteFailed, since AnswerSave would take 0 for a
    // written row.
    return e.GetCode() != 0 ? e.GetCode() : kWriteFailed;
  } catch (const std::exception& e) {
    calls_.Log(what + ": " + win1250::ToUtf8(e.what()));
    return kWriteFailed;
  }
  calls_.Log(what + " = 0");
  return 0;
}

int32_t ScriptAnswerer::SaveCallback(const char* certificateId, void* answerer) {
  try {
    return static_cast<ScriptAnswerer*>(answerer)->AnswerSave(certificateId);
  } catch (const std::exception& e) {
    static_cast<ScriptAnswerer*>(answerer)->calls_.Log(std::string("the answer failed: ") + win1250::ToUtf8(e.what()));
  } catch (...) {
  }
  return 0;
}

int32_t ScriptAnswerer::PrintCallback(const char* certificateId, void* answerer) {
  try {
    static_cast<ScriptAnswerer*>(answerer)->calls_.Log("print callback (" +
                                                       Quoted(certificateId != nullptr ? certificateId : "") + ")");
  } catch (...) {
  }
  return 0;
}

int32_t ScriptAnswerer::AnswerSave(const char* certificateId) {
  const std::string id = certificateId != nullptr ? certificateId : "";
  calls_.Log("save callback (" + Quoted(id) + ")");
  if (nextSave_ >= saveSections_.size()) {
    calls_.Log("the script has no more [save] sections: answered 0 (accepted)");
    return 0;
  }
  // The counter moves before the steps run, so a save that fails still uses up its section and the
  // next call gets the following one.
  const ScriptSection& section = *saveSections_[nextSave_++];
  for (const ScriptStep& step : section.steps) {
    if (step.kind != ScriptStep::Kind::Write) continue;
    // The first failed row ends the section: with three rows and the second failing, the third is
    // never tried and the second's code is the answer.
    if (const int32_t failed = Write(step); failed != 0) {
      calls_.Log("save callback answered " + std::to_string(failed) + " (the host's write failed)");
      return failed;
    }
  }
  calls_.Log("save callback answered " + std::to_string(section.result));
  return section.result;
}

int32_t ScriptAnswerer::Callback(const char* meresId, void* answerer) {
  // Nothing may escape into the library's frame.
  try {
    return static_cast<ScriptAnswerer*>(answerer)->Answer(meresId);
  } catch (const std::exception& e) {
    static_cast<ScriptAnswerer*>(answerer)->calls_.Log(std::string("the answer failed: ") + win1250::ToUtf8(e.what()));
  } catch (...) {
  }
  // Reached only after an exception; the measurement then counts as interrupted.
  return kInterrupted;
}

// The results of the single field calls don't change the answer: a refused field is left to the
// log, and the section's own result is returned.
int32_t ScriptAnswerer::Answer(const char* meresId) {
  const std::string id = meresId != nullptr ? meresId : "";
  calls_.Log("measurement callback (" + Quoted(id) + ")");
  if (next_ >= sections_.size()) {
    calls_.Log("the script has no more [measurement] sections: answered " + std::to_string(kInterrupted) +
               " (interrupted)");
    return kInterrupted;
  }
  const ScriptSection& section = *sections_[next_++];
  const OrmidexFunctions& fn = calls_.Fn();
  for (const ScriptStep& step : section.steps) {
    switch (step.kind) {
      case ScriptStep::Kind::Set:
        if (calls_.Bound(reinterpret_cast<const void*>(fn.KVQ_SetTanusitvanyField), "KVQ_SetTanusitvanyField"))
          calls_.Checked(
              "KVQ_SetTanusitvanyField(" + Quoted(id) + ", " + Quoted(step.field) + ", " + Quoted(step.value) + ")",
              fn.KVQ_SetTanusitvanyField(id.c_str(), step.field.c_str(), step.value.c_str()));
        break;
      case ScriptStep::Kind::Mark:
        if (calls_.Bound(reinterpret_cast<const void*>(fn.KVQ_SetHashMark), "KVQ_SetHashMark"))
          calls_.Checked("KVQ_SetHashMark(" + Quoted(step.field) + ", " + std::to_string(step.mark) + ")",
                         fn.KVQ_SetHashMark(step.field.c_str(), step.mark));
        break;
      case ScriptStep::Kind::Dump: Dump(step.field); break;
      case ScriptStep::Kind::Write:
        // The parser keeps rows of the host's own to the save callback.
        break;
    }
  }
  calls_.Log("measurement callback answered " + std::to_string(section.result));
  return section.result;
}

void ScriptAnswerer::Dump(const std::string& name) const {
  if (!PlainFileName(name)) {
    calls_.Log("dump refused: \"" + name + "\" is no plain file name of the data folder");
    return;
  }
  const OrmidexFunctions& fn = calls_.Fn();
  if (!calls_.Bound(reinterpret_cast<const void*>(fn.KVQ_Dump), "KVQ_Dump")) return;
  char* text = nullptr;
  if (calls_.Checked("KVQ_Dump()", fn.KVQ_Dump(&text)) != 0 || text == nullptr) return;
  // Copied first, because the library's buffer is given back through its own export on the next
  // line.
  const std::string content(text);
  if (fn.KVQ_NoxFree != nullptr) fn.KVQ_NoxFree(text);
  std::string why;
  const std::string path = win::DataFile(name);
  const int fd = win::OpenPrivateFile(path, O_WRONLY, &why);
  if (fd < 0) {
    calls_.Log("dump not written: " + why);
    return;
  }
  // Without the truncation a shorter dump would keep the old tail: 300 bytes over 500 would leave
  // 200 stale ones.
  bool written = ::ftruncate(fd, 0) == 0;
  // write may take only part: if 4096 of 10000 bytes go out, the next round starts at 4096 and
  // asks for 5904.
  for (size_t done = 0; written && done < content.size();) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  // close stands first so that the descriptor is released even after a failed write; an error from
  // close also counts as not written.
  written = ::close(fd) == 0 && written;
  calls_.Log(written ? "dump written to " + path : "dump not written to " + path + ": " + std::strerror(errno));
}

}  // namespace ormidexhost
