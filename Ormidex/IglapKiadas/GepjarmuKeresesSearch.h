// The vehicle search of the library's search dialog without its window: the vehicles whose plate
// or chassis number is not less than the typed text, each with its active owner, optionally only
// those with an open work order in the workshop product, or in the date modes one row per closed
// instrument test. The dialog, its tests and the benchmark drive this class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmView.h"

namespace ormidex {

class GepjarmuKeresesSearch {
public:
  // One listed row: its cells (three, or four in the date modes) and its identifier (GJ_ID, or
  // the test's MTT_ID in the date modes).
  struct Row {
    std::vector<std::string> cells;
    std::string id;
  };

  // Opens every table space of the server on the host's connection in the search's own map and
  // takes the workshop link that is installed. 0; 10004 when the table spaces cannot be opened;
  // the code of a library exception that stopped it (what was set up before stays).
  int Init(int32_t connection);

  // The GEPJARMU field (and key of that name) searched, and whether the date mode is on.
  std::string searchField = "UNDEF_KEY";
  bool showDate = false;
  bool workOrderFilter = false;

  // The rows for the typed text, in key order from the first value not less than the text cut to
  // the field's length less one. False when the selection found nothing. Raises the database
  // layer's errors (an unknown search field, a search before Init).
  bool Search(const std::string& text, std::vector<Row>& rows);

  // Whether the vehicle has an open work order in the installed workshop product; true when
  // neither link database is installed.
  bool HasOpenWorkOrder(const std::string& gjId);

  bool HasPlv6() const { return hasPlv6_; }
  bool HasPlv7() const { return hasPlv7_; }
  // Whether the descriptions of WORK and NOXK_PLV7 were taken (only with NOXK_PLV7 alone).
  bool HasPlv7Databases() const { return plv7Bound_; }

private:
  bool HasOpenWorkOrderPlv6(const std::string& gjId);
  bool HasOpenWorkOrderPlv7(const std::string& gjId);
  // The owner's name through the active link; empty when the link or the client is missing.
  std::string OwnerName(const std::string& gjId);

  bool hasPlv6_ = false;
  bool hasPlv7_ = false;
  bool plv7Bound_ = false;
  DbDescMap dbMap_;
  DbDescription naploDb_;
  DbDescription workDb_;
  DbDescription plv7Db_;
  RdmView workshopView_;
};

}  // namespace ormidex
