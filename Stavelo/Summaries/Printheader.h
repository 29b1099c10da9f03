// The station header block of the printed summaries: the station's name, site identifier and
// address read from the master-data and log databases, plus the texts the calling report adds
// (title, period, totals), all kept by upper-cased key.
#pragma once

#include <map>
#include <string>

#include "QelCliStl/DbDescMap.h"

class TPrintHeader {
public:
  TPrintHeader();
  ~TPrintHeader();
  TPrintHeader(const TPrintHeader&) = delete;
  TPrintHeader& operator=(const TPrintHeader&) = delete;

  // Keeps the title, empties the map and loads "NEV", "PAR_ID", "TARN_AZON" and "CIM" over the
  // shared data module's connection. 0, or 1 when a read failure was shown in a box; a table
  // space or table that cannot be bound raises to the caller.
  int Load(const std::string& title);
  int Load(const std::string& title, int32_t connection);
  // Stores the value upper-cased under the upper-cased key; true when the key was there before.
  bool SetValue(const std::string& key, const std::string& value);
  // The value under the upper-cased key; empty (and nothing inserted) when it is absent.
  std::string GetValue(const std::string& key) const;

  const std::string& Title() const { return title_; }
  const std::map<std::string, std::string>& Fields() const { return fields_; }

private:
  std::map<std::string, std::string> fields_;
  std::string title_;
  DbDescMap databases_;
  DbDescription log_;
  DbDescription master_;
};
