// The instrument register without a window: reading the instruments with their two addresses and
// the instrument kinds, the suitability text's boxes, the required-value check and the one
// transaction that stores an instrument with its two address rows.
#pragma once

#include <map>
#include <optional>
#include <string>

class DbDescription;
class QelTransBase;

namespace muszerek {

// One instrument (or kind) as key texts; a key never filled reads as empty.
using Item = std::map<std::string, std::string>;
// By row number in fetch order.
using ItemList = std::map<int, Item>;

std::string Value(const Item& item, const std::string& key);

// The instruments of MUSZER with their addresses (HIRSZ… and PIRSZ…); 0 or the code of the
// failure with its text in `failure`, the rows read until then kept.
int ReadInstruments(DbDescription& naplo, DbDescription& alap, ItemList& items, std::string* failure = nullptr);
// The kinds of MUSZER_FAJ; 0 or the code of the failure, the rows read until then kept.
int ReadKinds(DbDescription& naplo, ItemList& kinds, std::string* failure = nullptr);

// The eight suitability positions (1-based) and their boxes' names.
inline constexpr int kSuitabilityCount = 8;
extern const char* const kSuitabilityBoxes[kSuitabilityCount];
// The text with position `position` set to '1' or '0'; a text shorter than the position is
// first filled up with '0' to it, so a short stored text never fails a click.
std::string SetSuitability(std::string text, int position, bool on);
// Whether position `position` of the text is '1'; a short text reads '0' there.
bool Suitable(const std::string& text, int position);

// The fixed address of a verifying office or an accuracy-check firm.
struct FixedAddress {
  const char* name;
  const char* postalCode;
  const char* town;
  const char* street;
  const char* houseNumber;
};
inline constexpr int kInstituteCount = 6;
inline constexpr int kFirmCount = 5;
extern const FixedAddress kInstitutes[kInstituteCount];
extern const FixedAddress kFirms[kFirmCount];

// What the clerk typed or chose.
struct InstrumentValues {
  std::string gyart, tip, chk, gyarisz, jovhsz, kffengsz, alk;
  bool aktiv = true;
  std::string hitIntezet, hitvegzo, pontCeg, pontvegzo;
  std::string hirsz, htelep, hkozter, hhsz;
  std::string pirsz, ptelep, pkozter, phsz;
  // yyyymmdd; 0 for no day.
  long hitelerv = 0, kalibVeg = 0;
  // The chosen kind's MUF_ID; none leaves the stored column as it is.
  std::optional<std::string> mufId;
};

// The message of the first required value missing, or the empty text when all are there.
std::string CheckInstrument(const InstrumentValues& values);

// The outcome of a save: stored, or not with the text to show (empty: nothing to show).
struct SaveOutcome {
  bool stored = false;
  std::string message;
};

// Stores a new instrument (`existing` null) with two new address rows, or rewrites the existing
// one's row and its two address rows, in one transaction of `trans`; all or nothing.
SaveOutcome SaveInstrument(QelTransBase& trans, const DbDescription& naplo, const DbDescription& alap,
                           const InstrumentValues& values, const Item* existing);

}  // namespace muszerek
