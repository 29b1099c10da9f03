// The certificate model map: category -> key -> subkey -> value, every level a byte string ordered
// byte by byte. Two kinds of access are named apart: creating access (an ordered map's index
// operator, which leaves empty entries behind) and finding access (which creates nothing).
#pragma once

#include <map>
#include <string>


// std::less<std::string> compares through char_traits<char>, which orders bytes as unsigned.
using ModelSubkeys = std::map<std::string, std::string>;
using ModelKeys = std::map<std::string, ModelSubkeys>;
using ModelCategories = std::map<std::string, ModelKeys>;

class ModelMap {
public:
  // Creating access: a missing category, key or subkey is inserted empty on the way.
  ModelKeys& CreateCategory(const std::string& category) { return data_[category]; }
  ModelSubkeys& CreateKey(const std::string& category, const std::string& key) { return data_[category][key]; }
  std::string& CreateValue(const std::string& category, const std::string& key, const std::string& subkey) {
    return data_[category][key][subkey];
  }

  // Finding access: null when absent, nothing created.
  ModelKeys* FindCategory(const std::string& category);
  const ModelKeys* FindCategory(const std::string& category) const;
  ModelSubkeys* FindKey(const std::string& category, const std::string& key);
  const ModelSubkeys* FindKey(const std::string& category, const std::string& key) const;
  std::string* FindValue(const std::string& category, const std::string& key, const std::string& subkey);
  const std::string* FindValue(const std::string& category, const std::string& key, const std::string& subkey) const;

  ModelCategories& Categories() { return data_; }
  const ModelCategories& Categories() const { return data_; }
  void Clear() { data_.clear(); }
  bool IsEmpty() const { return data_.empty(); }
  bool operator==(const ModelMap& other) const { return data_ == other.data_; }

private:
  ModelCategories data_;
};

// Finding access within one level's map.
inline std::string* FindSubkey(ModelSubkeys& subkeys, const std::string& subkey) {
  auto it = subkeys.find(subkey);
  return it == subkeys.end() ? nullptr : &it->second;
}

