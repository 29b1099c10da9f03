// The vehicle data a certificate's validity is found by, as certificate data: fuel, environmental
// class, use and mixture design 1, first registered on 2001.03.01.
#pragma once

#include "ModelBuilder.h"

namespace modeltest {

// `b`: a ModelBuilder or any builder with the same DataField; answers it for more fields.
template <class Builder>
Builder& AddValidityVehicle(Builder& b) {
  return b.DataField("HAJTOANYAG_ID", 1, Id(1))
      .DataField("KORNYEZETVEDELMI_OSZTALY_ID", 1, Id(1))
      .DataField("HASZNALAT_MODJA_ID", 1, Id(1))
      .DataField("KIVITEL_KEVEREKKEPZES_ID", 1, Id(1))
      .DataField("ELSO_FORG_HELYEZES", 1, "2001.03.01.");
}

}  // namespace modeltest
