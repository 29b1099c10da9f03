// The stock look-ups of the certificate prints: the proof sheet and plaque handed out with a
// certificate, found through the stock links of the certificate and the article types of the
// proof-sheet types and plaque colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DbSchema/NOXKRAKT.h"

class DbHandler;

using KeszletLeiro = dbs::noxkrakt::KESZLET_LEIRO;

// A database result code raised by the look-up; it carries nothing else, and every caller
// catches it.
class TanSharedError {
public:
  explicit TanSharedError(int code) : code_(code) {}
  int Code() const { return code_; }

private:
  int code_;
};

class TanShared {
public:
  // Fills the requested outputs (null: not wanted) with the first qualifying descriptor in link
  // order; true when every requested item was found. Raises TanSharedError on a failed read.
  virtual bool FindSheetAndPlaque(const std::string& tanId, KeszletLeiro* sheet, KeszletLeiro* plaque) = 0;
  virtual ~TanShared() = default;
};

class TanSharedEx : public TanShared {
public:
  explicit TanSharedEx(int32_t connection);
  ~TanSharedEx() override;

  bool FindSheetAndPlaque(const std::string& tanId, KeszletLeiro* sheet, KeszletLeiro* plaque) override;
  // The descriptors linked to the certificate in link order: 0, or the first failing read's code
  // with the descriptors read before it.
  int ListCertificateItems(const std::string& tanId, std::vector<KeszletLeiro>& items);

private:
  std::unique_ptr<DbHandler> db_;
};
