// Finding access of the certificate model map: look-ups that never insert, so that reads which
// must not change the stored dump leave the map as it was.
#include "ModelMap.h"

ModelKeys* ModelMap::FindCategory(const std::string& category) {
  // What it finds can be changed through the pointer.
  Touch();
  auto it = data_.find(category);
  return it == data_.end() ? nullptr : &it->second;
}

const ModelKeys* ModelMap::FindCategory(const std::string& category) const {
  auto it = data_.find(category);
  return it == data_.end() ? nullptr : &it->second;
}

ModelSubkeys* ModelMap::FindKey(const std::string& category, const std::string& key) {
  ModelKeys* keys = FindCategory(category);
  if (keys == nullptr) return nullptr;
  auto it = keys->find(key);
  return it == keys->end() ? nullptr : &it->second;
}

const ModelSubkeys* ModelMap::FindKey(const std::string& category, const std::string& key) const {
  const ModelKeys* keys = FindCategory(category);
  if (keys == nullptr) return nullptr;
  auto it = keys->find(key);
  return it == keys->end() ? nullptr : &it->second;
}

std::string* ModelMap::FindValue(const std::string& category, const std::string& key, const std::string& subkey) {
  ModelSubkeys* subkeys = FindKey(category, key);
  return subkeys == nullptr ? nullptr : FindSubkey(*subkeys, subkey);
}

const std::string* ModelMap::FindValue(const std::string& category, const std::string& key,
                                       const std::string& subkey) const {
  const ModelSubkeys* subkeys = FindKey(category, key);
  if (subkeys == nullptr) return nullptr;
  auto it = subkeys->find(subkey);
  return it == subkeys->end() ? nullptr : &it->second;
}
