// UserRightHndlr: the in-memory record per command and the index of the rights that come
// through roles.
#include "UserRightHndlr.h"

#include <cassert>
#include <limits>

#include "QelUtils/QelExcept.h"

namespace {

// Holds one heap record per command and answers whether a command is held, and whether by the
// account itself or through a role. AddRight fills both containers, the lookups read `rights`
// alone, and a role right is one whose ApuId differs from its UserId. Clear empties the two
// together.
constexpr const char* kUnit = "GenModules/QelMenu/UserRightHndlr";
constexpr int kAlreadyPresent = 15;

// Guards the narrowing to the int32_t key: where long has 64 bits, 4294967297 could otherwise be
// looked up as command 1.
bool Fits(long value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

UserRightHndlr::UserRightHndlr() = default;

UserRightHndlr::~UserRightHndlr() { UserRightHndlr::Clear(); }

void UserRightHndlr::Clear() {
  // The index goes first, as its pointers lead to records that `rights` owns and frees.
  roleRights.clear();
  rights.clear();
  CheckInvariants();
}

void UserRightHndlr::CheckInvariants() const {
#ifndef NDEBUG
  size_t throughRoles = 0;
  for (const auto& [cmdId, right] : rights) {
    assert(right && right->CmdId == cmdId);
    if (right->ApuId == right->UserId) continue;
    ++throughRoles;
    const auto [first, last] = roleRights.equal_range(right->ApuId);
    size_t found = 0;
    for (auto it = first; it != last; ++it) found += it->second == right.get() ? 1 : 0;
    assert(found == 1);
  }
  // With each role record found once above, equal sizes rule out leftover entries in the index.
  assert(throughRoles == roleRights.size());
  (void)throughRoles;
#endif
}

void UserRightHndlr::AddRight(const _UserRight& right, bool throwIfPresent) {
  if (rights.count(right.CmdId) != 0) {
    if (throwIfPresent)
      throw QelExceptBaseArg(kAlreadyPresent, QelErrPos(kUnit, "UserRightHndlr::AddRight", __LINE__),
                             StrVector(static_cast<long>(right.CmdId)));
    return;
  }
  auto record = std::make_unique<_UserRight>(right);
  // Taken before the move; the record keeps its address on the heap, so the index can hold the
  // pointer.
  const _UserRight* kept = record.get();
  rights.emplace(right.CmdId, std::move(record));
  if (kept->ApuId != kept->UserId) roleRights.emplace(kept->ApuId, kept);
  CheckInvariants();
}

bool UserRightHndlr::HasRight(long cmdId) const {
  return Fits(cmdId) && rights.count(static_cast<int32_t>(cmdId)) != 0;
}

bool UserRightHndlr::IsRoleRight(long cmdId) const {
  if (!Fits(cmdId)) return false;
  const auto it = rights.find(static_cast<int32_t>(cmdId));
  return it != rights.end() && it->second->ApuId != it->second->UserId;
}

bool UserRightHndlr::GetRights(std::set<long>& out, bool directOnly) const {
  out.clear();
  for (const auto& [cmdId, right] : rights)
    if (!directOnly || right->ApuId == right->UserId) out.insert(cmdId);
  return !out.empty();
}
