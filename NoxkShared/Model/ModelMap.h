// The certificate model map: category -> key -> subkey -> value, every level a byte string ordered
// byte by byte. Two kinds of access are named apart: creating access (an ordered map's index
// operator, which leaves empty entries behind) and finding access (which creates nothing).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// std::less<std::string> compares through char_traits<char>, which orders bytes as unsigned.
using ModelSubkeys = std::map<std::string, std::string>;
using ModelKeys = std::map<std::string, ModelSubkeys>;
using ModelCategories = std::map<std::string, ModelKeys>;

// Every access through which the map can change (creating access, the mutable finds and
// Categories()) raises its generation, so data derived from the map (the grid's index) are
// derived again after any change. Reads that only create empty entries, and writes of values that
// no derived data depend on, run inside a QuietScope, which keeps the generation as it was.
class ModelMap {
public:
  ModelMap() = default;
  ModelMap(const ModelMap& other) : data_(other.data_) {}
  ModelMap& operator=(const ModelMap& other) {
    Touch();
    data_ = other.data_;
    return *this;
  }

  // Creating access: a missing category, key or subkey is inserted empty on the way.
  ModelKeys& CreateCategory(const std::string& category) {
    Touch();
    return data_[category];
  }
  ModelSubkeys& CreateKey(const std::string& category, const std::string& key) {
    Touch();
    return data_[category][key];
  }
  std::string& CreateValue(const std::string& category, const std::string& key, const std::string& subkey) {
    Touch();
    return data_[category][key][subkey];
  }

  // Finding access: null when absent, nothing created.
  ModelKeys* FindCategory(const std::string& category);
  const ModelKeys* FindCategory(const std::string& category) const;
  ModelSubkeys* FindKey(const std::string& category, const std::string& key);
  const ModelSubkeys* FindKey(const std::string& category, const std::string& key) const;
  std::string* FindValue(const std::string& category, const std::string& key, const std::string& subkey);
  const std::string* FindValue(const std::string& category, const std::string& key, const std::string& subkey) const;

  ModelCategories& Categories() {
    Touch();
    return data_;
  }
  const ModelCategories& Categories() const { return data_; }
  void Clear() {
    Touch();
    data_.clear();
  }
  bool IsEmpty() const { return data_.empty(); }
  bool operator==(const ModelMap& other) const { return data_ == other.data_; }

  uint64_t Generation() const { return generation_; }
  // Raises the generation even inside a QuietScope: for a quiet write that adds an entry which
  // derived data must see.
  void MarkChanged() { ++generation_; }

  // Keeps the generation over code that only reads (creating empty entries on the way) or writes
  // values that no derived data hold; scopes nest.
  class QuietScope {
  public:
    explicit QuietScope(ModelMap& map) : map_(map) { ++map_.quiet_; }
    ~QuietScope() { --map_.quiet_; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

  private:
    ModelMap& map_;
  };

  // The data of type T derived from this generation of the map, made empty when the generation
  // moved on. One type per map (the grid's index).
  template <class T>
  T& Derived() {
    if (!derived_ || derivedGeneration_ != generation_) {
      derived_ = std::make_shared<T>();
      derivedGeneration_ = generation_;
    }
    return *static_cast<T*>(derived_.get());
  }

private:
  void Touch() {
    if (quiet_ == 0) ++generation_;
  }

  ModelCategories data_;
  uint64_t generation_ = 0;
  int quiet_ = 0;
  std::shared_ptr<void> derived_;
  uint64_t derivedGeneration_ = 0;
};

// Finding access within one level's map.
inline std::string* FindSubkey(ModelSubkeys& subkeys, const std::string& subkey) {
  auto it = subkeys.find(subkey);
  return it == subkeys.end() ? nullptr : &it->second;
}
