// The installation reply's data lines, checked against the widths of the rows they fill.
#include "InstallReply.h"

#include <map>

namespace halcor {
namespace {

// The member pointer lets one table drive both writing and reading, for the station as well as the
// site.
struct Key {
  const char* name;
  size_t width;  // at most this many bytes
  bool required;
  std::string PartnerData::*member;
};

// Each name is used with a prefix, as in "ALLOMAS_NEV" and "TELEPHELY_NEV". A width must not
// exceed its row field, because Put cuts longer text silently.
const Key kPartnerKeys[] = {
    {"NEV", 80, true, &PartnerData::name},           {"AZON", 15, true, &PartnerData::id},
    {"IRSZAM", 30, true, &PartnerData::postCode},    {"TELEPULES", 30, true, &PartnerData::town},
    {"KOZTER", 80, true, &PartnerData::street},      {"HAZSZAM", 30, true, &PartnerData::number},
    {"ADOSZAM", 30, false, &PartnerData::taxNumber},
};
constexpr const char* kCountyKey = "MEGYEKOD";
constexpr size_t kCountyWidth = 2;

}  // namespace

// Writes every key, an empty tax number as "ALLOMAS_ADOSZAM=", and checks nothing; FromLines does
// the checking.
std::vector<std::string> ToLines(const InstallReply& reply) {
  std::vector<std::string> lines;
  for (const auto& [prefix, data] : {std::pair<const char*, const PartnerData*>{"ALLOMAS_", &reply.station},
                                     std::pair<const char*, const PartnerData*>{"TELEPHELY_", &reply.site}})
    for (const Key& k : kPartnerKeys) lines.push_back(std::string(prefix) + k.name + "=" + data->*k.member);
  lines.push_back(std::string(kCountyKey) + "=" + reply.county);
  return lines;
}

std::string FromLines(const std::vector<std::string>& lines, InstallReply& reply) {
  std::map<std::string, std::string> values;
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    // Only the first "=" separates: "A=B=C" is key "A" with value "B=C".
    if (eq == std::string::npos || eq == 0) return "Hibás adatsor: " + line.substr(0, 40);
    if (!values.emplace(line.substr(0, eq), line.substr(eq + 1)).second) return "Ismétlődő adat: " + line.substr(0, eq);
  }
  InstallReply out;
  size_t used = 0;
  for (const auto& [prefix, data] : {std::pair<const char*, PartnerData*>{"ALLOMAS_", &out.station},
                                     std::pair<const char*, PartnerData*>{"TELEPHELY_", &out.site}})
    for (const Key& k : kPartnerKeys) {
      const std::string key = std::string(prefix) + k.name;
      const auto it = values.find(key);
      if (it == values.end()) {
        if (k.required) return "Hiányzó adat: " + key;
        // A missing optional key leaves its member empty.
        continue;
      }
      ++used;
      if ((k.required && it->second.empty()) || it->second.size() > k.width) return "Hibás adat: " + key;
      data->*k.member = it->second;
    }
  const auto county = values.find(kCountyKey);
  if (county == values.end()) return std::string("Hiányzó adat: ") + kCountyKey;
  ++used;
  if (county->second.empty() || county->second.size() > kCountyWidth) return std::string("Hibás adat: ") + kCountyKey;
  out.county = county->second;
  // The map holds each key once and used counts the known ones found, so a difference means a
  // foreign key: 15 known ones and a stranger give 15 against 16.
  if (used != values.size()) return "Ismeretlen adat a válaszban!";
  // Assigned last, so a refused reply leaves the caller's object unchanged.
  reply = std::move(out);
  return {};
}

}  // namespace halcor
