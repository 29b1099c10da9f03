// How frames 0 and 8 take a certificate's number when a test closes: the next number of the
// station's counter stored as the map's SORSZAM.
#pragma once

#include <string>

class QelMuszMap;

namespace measureframe {

// False with the reason when no number was taken; a refused store of the taken number raises,
// placed at `unit` and `position`.
bool TakeCertificateNumber(QelMuszMap& map, const char* unit, const char* position, std::string& reason);

}  // namespace measureframe
