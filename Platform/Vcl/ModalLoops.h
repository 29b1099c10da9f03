// Windows that wait for the user while the calling thread's connection holds a write transaction
// keep every other workplace's write waiting with them. As each box, dialog or preview starts, the
// kit asks the database library (its test builds answer) and tells the handler of such a loop,
// unless the loop is a question whose answer decides the commit.
#pragma once

#include <functional>
#include <string>

namespace vcl {

class ModalLoopCheck {
public:
  using Handler = std::function<void(const std::string& what)>;
  // Told of every loop that starts inside a write transaction; an empty handler turns the check
  // off. Answers the handler it replaces.
  static Handler SetHandler(Handler handler);
  // Called by the kit as a modal loop starts; `what` names the window.
  static void Starting(const std::string& what);
};

// Held around a question asked inside the transaction on purpose: its answer decides the commit.
class CommitQuestion {
public:
  CommitQuestion();
  ~CommitQuestion();
  CommitQuestion(const CommitQuestion&) = delete;
  CommitQuestion& operator=(const CommitQuestion&) = delete;
};

}  // namespace vcl
