// The per-connection queues of work that waits for the commit of the connection's server
// transaction. States of one connection: closed (no entry) and open (an entry, maybe empty).
// Moves: Open closed -> open; Close open -> closed (the queue runs or is dropped).
#include "AfterCommit.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace aftercommit {
namespace {

std::mutex g_lock;
std::map<int32_t, std::vector<Action>> g_open;

}  // namespace

void Open(int32_t connection) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_open.try_emplace(connection);
}

void Close(int32_t connection, bool committed) {
  std::vector<Action> queued;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_open.find(connection);
    if (it == g_open.end()) return;
    queued.swap(it->second);
    g_open.erase(it);
  }
  if (!committed) return;
  for (const Action& action : queued) action();
}

bool IsOpen(int32_t connection) {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_open.count(connection) != 0;
}

void Queue(int32_t connection, Action action) {
  if (!action) return;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_open.find(connection);
    if (it != g_open.end()) {
      it->second.push_back(std::move(action));
      return;
    }
  }
  action();
}

size_t Pending(int32_t connection) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = g_open.find(connection);
  return it == g_open.end() ? 0 : it->second.size();
}

}  // namespace aftercommit
