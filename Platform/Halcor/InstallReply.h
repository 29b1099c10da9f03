// The authority's installation reply ("TELVAL"): the station's and the site's names, identifiers,
// addresses and tax numbers and the county code, as "KEY=VALUE" data lines. The same keys make
// the plain-text station card the authority's tool answers from.
#pragma once

#include <string>
#include <vector>

namespace halcor {

struct PartnerData {
  std::string name, id, postCode, town, street, number, taxNumber;
};

struct InstallReply {
  PartnerData station;  // the inspection station (partner type ...02)
  PartnerData site;     // the site (partner type ...01)
  std::string county;   // MEGYEKOD's code
};

std::vector<std::string> ToLines(const InstallReply& reply);
// Every key once, nothing else, each value within its field: the empty text, else why not.
std::string FromLines(const std::vector<std::string>& lines, InstallReply& reply);

}  // namespace halcor
