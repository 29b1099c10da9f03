// Message boxes with the Windows flags and answers the system was written for. Shown as Qt message
// boxes; in test mode every box is recorded (caption, text, flags, owner) and answered from a script
// instead of being shown.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vcl {

// Buttons.
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_TYPEMASK = 0xF;
// Icons.
constexpr uint32_t MB_ICONHAND = 0x10;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONSTOP = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONASTERISK = 0x40;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_ICONMASK = 0xF0;
// Default button.
constexpr uint32_t MB_DEFBUTTON1 = 0x0;
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr uint32_t MB_DEFBUTTON3 = 0x200;
constexpr uint32_t MB_DEFMASK = 0xF00;
// Modality and placement.
constexpr uint32_t MB_APPLMODAL = 0x0;
constexpr uint32_t MB_SYSTEMMODAL = 0x1000;
constexpr uint32_t MB_TASKMODAL = 0x2000;
constexpr uint32_t MB_SETFOREGROUND = 0x10000;
constexpr uint32_t MB_TOPMOST = 0x40000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRecord {
  std::string caption;
  std::string text;
  uint32_t flags = 0;
  std::string owner;  // objectName of the owner window; empty for a box without owner
  bool hasOwner = false;
  std::string detail;  // the box's details, shown on request; empty for none
};

class MessageBoxService {
public:
  static MessageBoxService& Instance();

  // Test mode: boxes are recorded and answered from the script, never shown.
  void SetTestMode(bool on);
  bool TestMode() const { return testMode_; }

  // Answers for the next boxes, in order. With the script empty a box gets its default button.
  void Script(std::initializer_list<int> answers);
  void Answer(int answer) { script_.push_back(answer); }
  // Answers computed from the box; consulted when the script is empty.
  void SetAnswerer(std::function<int(const MessageBoxRecord&)> answerer) { answerer_ = std::move(answerer); }

  const std::vector<MessageBoxRecord>& Records() const { return records_; }
  // Clears the records, the script and the answerer.
  void Reset();

  // Runs before every box, shown or recorded (the program's busy window goes first); Reset
  // keeps it.
  void SetBeforeShow(std::function<void()> before) { beforeShow_ = std::move(before); }

  // Shows a box (Windows MessageBox argument order: owner, text, caption, flags), with `detail`
  // behind its details button when not empty. The box is wide enough for its whole caption.
  int Show(QWidget* owner, const std::string& text, const std::string& caption, uint32_t flags,
           const std::string& detail = {});

  // The button a box answers when nothing else decides: its default button.
  static int DefaultAnswer(uint32_t flags);

private:
  MessageBoxService() = default;
  int ShowReal(QWidget* owner, const std::string& text, const std::string& caption, uint32_t flags,
               const std::string& detail);

  bool testMode_ = false;
  std::deque<int> script_;
  std::function<int(const MessageBoxRecord&)> answerer_;
  std::function<void()> beforeShow_;
  std::vector<MessageBoxRecord> records_;
};

// Windows' MessageBox: owned by `owner`, or without owner when it is null; `detail` as Show's.
int MessageBox(QWidget* owner, const std::string& text, const std::string& caption, uint32_t flags,
               const std::string& detail = {});

}  // namespace vcl
