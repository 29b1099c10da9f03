// The tree node: ordered children, the freeing of a refused node, values, detaching, and what
// the tree's exception says of itself.
#include "QelUtils/PlvTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A value that counts its living copies, so a node freed with its value cell shows.
struct Counted {
  static int living;
  int n = 0;
  explicit Counted(int v) : n(v) { ++living; }
  Counted(const Counted& o) : n(o.n) { ++living; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --living; }
};
int Counted::living = 0;

using Tree = PlvTree<long, Counted>;

int CodeOf(void (*f)(Tree&), Tree& tree) {
  try {
    f(tree);
  } catch (const TreeExcept& e) {
    return e.GetCode();
  }
  return 0;
}

TEST(PlvTree, ARootHasNoParentNoValueKeyZeroAndIsNotOwned) {
  Tree root;
  EXPECT_EQ(nullptr, root.GetParent());
  EXPECT_FALSE(root.HasValue());
  EXPECT_EQ(0, root.GetKey());
  EXPECT_FALSE(root.IsOwned());
  EXPECT_EQ(505, CodeOf([](Tree& t) { t.GetValue(); }, root));
}

TEST(PlvTree, ChildrenAreVisitedByKeyAndOwnedByTheirParent) {
  Tree root;
  for (const long key : {3L, 1L, 2L}) root.AddChild(key, Counted(static_cast<int>(key * 10)));
  std::vector<long> keys;
  for (const auto& [key, child] : root.GetChildren()) {
    keys.push_back(key);
    EXPECT_EQ(&root, child->GetParent());
    EXPECT_TRUE(child->IsOwned());
    EXPECT_EQ(key * 10, child->GetValue().n);
  }
  EXPECT_EQ((std::vector<long>{1, 2, 3}), keys);
}

TEST(PlvTree, ATakenKeyRaises502AndTheNewNodeIsFreed) {
  Tree root;
  root.AddChild(1, Counted(1));
  const int before = Counted::living;
  EXPECT_EQ(502, CodeOf([](Tree& t) { t.AddChild(1, Counted(2)); }, root));
  EXPECT_EQ(before, Counted::living) << "the refused node and its value cell are gone";
  EXPECT_EQ(1u, root.GetChildren().size());
  EXPECT_EQ(1, root.GetChildren().at(1)->GetValue().n);
}

TEST(PlvTree, DetachingANodeThatIsNotAChildRaises504) {
  Tree root, other;
  Tree* mine = root.AddChild(1, Counted(1));
  Tree* foreign = other.AddChild(1, Counted(2));
  struct Case {
    const char* name;
    Tree* node;
  };
  for (const Case& c : std::vector<Case>{{"another tree's node under a used key", foreign}, {"null", nullptr}}) {
    SCOPED_TRACE(c.name);
    try {
      root.DetachChild(c.node);
      ADD_FAILURE() << "no raise";
    } catch (const TreeExcept& e) {
      EXPECT_EQ(504, e.GetCode());
    }
    EXPECT_EQ(mine, root.GetChildren().at(1));
  }
}

TEST(PlvTree, ADetachedChildLeavesWithItsSubtreeAndTheCallerFreesIt) {
  Tree root;
  Tree* child = root.AddChild(1, Counted(1));
  child->AddChild(1, Counted(2));
  root.AddChild(2, Counted(3));
  const int before = Counted::living;
  {
    std::unique_ptr<Tree> taken = root.DetachChild(child);
    EXPECT_EQ(nullptr, taken->GetParent());
    EXPECT_FALSE(taken->IsOwned());
    EXPECT_EQ(1u, root.GetChildren().size());
  }
  EXPECT_EQ(before - 2, Counted::living);
}

TEST(PlvTree, ClearFreesTheValueCellAndEveryOwnedChildDeepestFirst) {
  const int before = Counted::living;
  Tree root;
  root.SetValue(Counted(0));
  Tree* a = root.AddChild(1, Counted(1));
  a->AddChild(1, Counted(2))->AddChild(1, Counted(3));
  root.AddChild(2, Counted(4));
  EXPECT_EQ(before + 5, Counted::living);
  root.Clear();
  EXPECT_EQ(before, Counted::living);
  EXPECT_TRUE(root.GetChildren().empty());
  EXPECT_FALSE(root.HasValue());
}

TEST(TreeExcept, CarriesOnlyACodeWithTheBaseTextAndCountsAsAFatalError) {
  for (const int code : {500, 502, 504, 505}) {
    SCOPED_TRACE(code);
    const TreeExcept e(code);
    EXPECT_EQ(code, e.GetCode());
    EXPECT_STREQ("Ismeretlen hiba!", e.what());
    EXPECT_TRUE(e.GetPosition().IsEmpty());
    EXPECT_TRUE(e.IsError());
    EXPECT_TRUE(e.IsFatal());
    const QelExceptBase& base = e;
    EXPECT_EQ(code, base.GetCode());
  }
}

}  // namespace
