// Reading and writing the decimal cells of summary rows without the process locale.
#include "SummaryRows.h"

#include <charconv>
#include <limits>

namespace summaries {

// Converts cell texts to numbers and back, and merges gathered pieces into keyed rows. Cells stay
// texts, so an update reads them with IntValue, calculates and writes the result with IntText.
int64_t IntValue(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tested before multiplying, which could overflow. After 922337203685477580 a digit 7 still
    // fits and gives exactly kMax, while an 8 lowers the bound to 922337203685477579 and
    // saturates.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

std::string IntText(int64_t value) {
  // The longest value takes 20 characters. to_chars writes no terminator, so the text ends at
  // result.ptr.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The separator sorts below printable characters, so the rows of "A" come before those of "AB" and
// do not mix.
std::string SectionKey(const std::string& group, const std::string& key) { return group + "\x01" + key; }

void AddUsedPiece(SummaryRowMap& rows, const std::string& group, const std::string& item, const std::string& price,
                  int64_t& total) {
  const std::string key = SectionKey(group, item + "_" + price);
  const auto found = rows.find(key);
  if (found == rows.end()) {
    SummaryRow& row = rows[key];
    row["Tétel"] = item;
    row["Ár"] = price;
    row["Mennyiség"] = "1";
    row["Érték"] = price;
    row["GROUP"] = group;
    total += IntValue(price);
    return;
  }
  SummaryRow& row = found->second;
  const int64_t old = IntValue(row.Cell("Érték"));
  const int64_t count = IntValue(row.Cell("Mennyiség")) + 1;
  const int64_t value = count * IntValue(row.Cell("Ár"));
  row["Mennyiség"] = IntText(count);
  row["Érték"] = IntText(value);
  // Replaces the row's old share of the total: a third piece at 500 takes off 1000 and adds 1500.
  total = total - old + value;
}

void AddStockQuantity(SummaryRowMap& rows, const std::string& group, const std::string& name, const std::string& store,
                      int64_t quantity) {
  const std::string key = SectionKey(group, name + "_" + store);
  const auto found = rows.find(key);
  if (found != rows.end()) {
    // A negative quantity can bring the sum to 0; the row stays.
    found->second["Mennyiség"] = IntText(IntValue(found->second.Cell("Mennyiség")) + quantity);
    return;
  }
  SummaryRow& row = rows[key];
  row["Tétel"] = name;
  row["Állapot"] = store;
  row["Mennyiség"] = IntText(quantity);
  row["GROUP"] = group;
}

}  // namespace summaries
