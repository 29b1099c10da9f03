// The rows the summaries gather before they print: a row is an ordered map from column to cell
// text, the rows an ordered map from row key to row, the print order an ordered map from order
// key to row key. Every key orders by its bytes as unsigned values (the station's Windows-1250
// order: capitals before small letters, accented letters after the rest, a prefix first).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace summaries {

// std::string compares through char_traits<char>, whose order is that of unsigned bytes.
using TextOrder = std::less<std::string>;

// One printed row or one record read as texts. Cell() reads an absent column as empty text
// without inserting it; operator[] (of the map) creates it.
class SummaryRow : public std::map<std::string, std::string, TextOrder> {
public:
  using std::map<std::string, std::string, TextOrder>::map;
  std::string Cell(const std::string& column) const {
    const auto it = find(column);
    return it != end() ? it->second : std::string();
  }
};

using SummaryRowMap = std::map<std::string, SummaryRow, TextOrder>;
using SummaryOrder = std::map<std::string, std::string, TextOrder>;
// The day summary's name for a record or a row.
using TextMap = SummaryRow;

// The integer value of a text: leading blanks, an optional sign and the decimal digits that
// follow; 0 when there are none. Digits beyond the 64-bit range saturate.
int64_t IntValue(const std::string& text);
// "%d" of a 64-bit value, without the process locale.
std::string IntText(int64_t value);

// One used piece in `group`: the row of the item and its unit value text is made with one piece
// and the price text as value, or gets one piece more and the integer product as value; `total`
// follows the row's value. Row keys start with the group, so sections never share a key.
void AddUsedPiece(SummaryRowMap& rows, const std::string& group, const std::string& item, const std::string& price,
                  int64_t& total);
// A signed quantity of an article in a store, added to its row of `group`.
void AddStockQuantity(SummaryRowMap& rows, const std::string& group, const std::string& name, const std::string& store,
                      int64_t quantity);
// The key of a row of `group`.
std::string SectionKey(const std::string& group, const std::string& key);

}  // namespace summaries
