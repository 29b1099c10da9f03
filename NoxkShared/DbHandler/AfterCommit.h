// Work that may leave the station only once the connection's server transaction has committed
// (posts to the receiving service). Whoever owns that transaction opens the connection's scope
// when its begin opens it and closes the scope at its outermost end; what was queued meanwhile
// runs then, in order, when the commit went through, and is dropped otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace aftercommit {

using Action = std::function<void()>;

// The owner's begin opened the server transaction of the connection.
void Open(int32_t connection);
// The owner's outermost end: runs the queue when committed, else drops it; nothing when no
// scope is open. The queue is taken first, so an action that begins anew queues afresh.
void Close(int32_t connection, bool committed);
bool IsOpen(int32_t connection);
// Queues the action while the connection's scope is open; runs it at once otherwise.
void Queue(int32_t connection, Action action);
size_t Pending(int32_t connection);

}  // namespace aftercommit
