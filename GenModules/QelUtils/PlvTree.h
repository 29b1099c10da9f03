// The base library's tree node: children ordered by key, a parent, an optional value in a cell
// of its own and a flag telling that the parent owns the node. The menu keeps its built tree in
// it; TreeExcept is what the tree raises.
#pragma once

#include <map>
#include <memory>
#include <new>

#include "QelUtils/QelExcept.h"

// Carries a code only: 500 no memory for a node or its value, 502 a key taken among the
// children, 504 a node that is not among its parent's children, 505 a node without a value.
class TreeExcept : public QelExceptBase {
public:
  explicit TreeExcept(int code);
  ~TreeExcept() override;
};

template <typename K, typename V>
class PlvTree {
public:
  using Children = std::map<K, PlvTree*>;

  // A root: no parent, no value, key 0, not owned.
  PlvTree() = default;
  ~PlvTree() { Clear(); }
  PlvTree(const PlvTree&) = delete;
  PlvTree& operator=(const PlvTree&) = delete;

  // A new child owned by this node; on 502 (or 500) the new node is freed before the raise.
  PlvTree* AddChild(const K& key, const V& value) {
    std::unique_ptr<PlvTree> child;
    try {
      child.reset(new PlvTree());
      child->SetValue(value);
    } catch (const std::bad_alloc&) {
      throw TreeExcept(500);
    }
    child->key_ = key;
    child->parent_ = this;
    child->owned_ = true;
    bool inserted = false;
    try {
      inserted = children_.emplace(key, child.get()).second;
    } catch (const std::bad_alloc&) {
      throw TreeExcept(500);
    }
    if (!inserted) throw TreeExcept(502);
    return child.release();
  }

  V& GetValue() {
    if (!value_) throw TreeExcept(505);
    return *value_;
  }
  const V& GetValue() const {
    if (!value_) throw TreeExcept(505);
    return *value_;
  }
  bool HasValue() const { return static_cast<bool>(value_); }
  void SetValue(const V& value) {
    if (value_) {
      *value_ = value;
      return;
    }
    try {
      value_.reset(new V(value));
    } catch (const std::bad_alloc&) {
      throw TreeExcept(500);
    }
  }

  // Frees the value cell (not what it points to) and every owned child, deepest first.
  void Clear() {
    value_.reset();
    Children children;
    children.swap(children_);
    for (auto& [key, child] : children) {
      if (child->owned_)
        delete child;
      else
        child->parent_ = nullptr;
    }
  }

  // Takes `child` out of the children; the caller then owns it as a root of its own subtree.
  std::unique_ptr<PlvTree> DetachChild(PlvTree* child) {
    auto it = child != nullptr ? children_.find(child->key_) : children_.end();
    if (it == children_.end() || it->second != child) throw TreeExcept(504);
    children_.erase(it);
    child->parent_ = nullptr;
    child->owned_ = false;
    return std::unique_ptr<PlvTree>(child);
  }

  PlvTree* GetParent() const { return parent_; }
  const K& GetKey() const { return key_; }
  bool IsOwned() const { return owned_; }
  const Children& GetChildren() const { return children_; }

private:
  Children children_;
  PlvTree* parent_ = nullptr;
  std::unique_ptr<V> value_;
  K key_{};
  bool owned_ = false;
};
