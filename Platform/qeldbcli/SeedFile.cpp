// Seed files are UTF-8 and the records Windows-1250: every text is converted here, refusing a
// character the code page lacks rather than putting '?' in its place. Numbers are read with
// std::from_chars, never through the process locale.
#include "SeedFile.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Passwords.h"
#include "SeedWords.h"
#include "Win/CodePage.h"

namespace qeldb {

namespace {

// "U+0416" for the character that starts at `offset`, or nothing when the bytes there are no
// UTF-8 sequence.
std::string CharacterAt(std::string_view text, size_t offset) {
  if (offset >= text.size()) return {};
  const auto b = static_cast<unsigned char>(text[offset]);
  // The lead byte tells the length: 0xD0 >> 5 is 6, so two bytes. A continuation byte matches no
  // pattern and gives 0.
  const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || offset + n > text.size()) return {};
  // Keeps the payload bits of the lead byte; each following byte adds six. D0 96 gives 0x10, then
  // 0x10 << 6 | 0x16 = 0x416.
  char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[offset + k]);
    if ((c >> 6) != 2) return {};
    cp = (cp << 6) | (c & 0x3F);
  }
  char hex[16];
  const auto [end, ec] = std::to_chars(hex, hex + sizeof hex, static_cast<uint32_t>(cp), 16);
  // to_chars writes lower case without padding, so E9 arrives as `e9` and leaves as `00E9`.
  std::string digits(hex, ec == std::errc() ? end : hex);
  for (char& c : digits)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  return "U+" + digits;
}

template <class T>
void SeedStore(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// Writes one value into its field of the image; false with the reason.
bool Fill(const FieldDesc& f, const std::string& value, uint8_t* image, std::string& why) {
  // The image arrives zeroed, and each branch writes only after its checks have passed, so a
  // refused value leaves the image as it was.
  uint8_t* p = image + f.offset;
  const char* end = value.data() + value.size();
  switch (f.type) {
    case 'c': {
      std::string bytes;
      try {
        bytes = win1250::FromUtf8(value, win1250::OnUnmapped::Refuse);
      } catch (const win1250::CodePageError& e) {
        const std::string ch = CharacterAt(value, e.Offset());
        // The comma expression stores the reason and then returns false; the same form is used for
        // the other refusals. An empty `ch` means that the bytes at the offset form no character.
        return why = ch.empty() ? "the text is not UTF-8" : ch + " has no Windows-1250 form", false;
      }
      // A text keeps room for its terminator; raw bytes and one-character fields do not.
      const bool raw = f.isUnsigned;
      // A text field of length 10 takes 9 bytes, a raw field of length 10 takes all 10, and a
      // field of length 1 takes 1.
      const size_t room = static_cast<size_t>(raw || f.length == 1 ? f.length : f.length - 1);
      if (bytes.size() > room)
        return why = std::to_string(bytes.size()) + " bytes in Windows-1250, the field holds " + std::to_string(room),
               false;
      // Reading a text stops at its first zero byte, so whatever followed would be lost. Raw
      // fields may hold zeros.
      if (!raw && bytes.find('\0') != std::string::npos) return why = "a text holds no zero byte", false;
      std::memcpy(p, bytes.data(), bytes.size());
      return true;
    }
    case 's':
    case 'i':
    case 'l':
    case 'd': {
      int64_t v = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), end, v);
      // The end pointer catches trailing characters, as in `12x`. A number too large for 64 bits
      // is still a whole number and passes on to the range message below.
      if (value.empty() || ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return why = "'" + value + "' is not a whole number", false;
      // Type `d` counts as unsigned here because EncodeField reads it so.
      const bool unsignedValue = f.isUnsigned || f.type == 'd';
      const int64_t lo = unsignedValue ? 0 : f.type == 's' ? INT16_MIN : INT32_MIN;
      const int64_t hi =
          f.type == 's' ? (unsignedValue ? UINT16_MAX : INT16_MAX) : (unsignedValue ? UINT32_MAX : INT32_MAX);
      // `ec` has to be tested as well as the bounds: on overflow from_chars leaves `v` at 0, which
      // would pass them.
      if (ec != std::errc() || v < lo || v > hi)
        return why = value + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi), false;
      if (f.type == 's')
        SeedStore(p, static_cast<uint16_t>(v));
      else
        SeedStore(p, static_cast<uint32_t>(v));
      return true;
    }
    case 'f':
    case 'F': {
      double v = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), end, v);
      if (value.empty() || ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return why = "'" + value + "' is not a number", false;
      // from_chars accepts `inf` and `nan`, which are refused here. The FLT_MAX test comes before
      // the cast to float below: 1e39 is refused for `f` but fits `F`.
      if (ec != std::errc() || !std::isfinite(v) || (f.type == 'f' && std::fabs(v) > FLT_MAX))
        return why = value + " is out of range of " + (f.type == 'f' ? "a 4" : "an 8") + "-byte float", false;
      if (f.type == 'f')
        SeedStore(p, static_cast<float>(v));
      else
        SeedStore(p, v);
      return true;
    }
    default: return why = "not a field of its own", false;
  }
}

// The moment of a relative date's day, counted from the local day of `created`, at the local
// time `hour`:`minute`; false when the word is not one.
bool RelativeMoment(std::string_view word, std::time_t created, std::tm& local) {
  const char sign = word.empty() ? 0 : word[0];
  if (sign != '-' && sign != '+') return false;
  word.remove_prefix(1);
  int days = 0;
  const auto [dayEnd, dayEc] = std::from_chars(word.data(), word.data() + word.size(), days);
  if (dayEc != std::errc() || dayEnd == word.data() || days > 100000) return false;
  // Noon stands in when no time is given, so a clock change around midnight cannot move the
  // calendar day.
  int hour = 12, minute = 0;
  std::string_view rest(dayEnd, static_cast<size_t>(word.data() + word.size() - dayEnd));
  if (!rest.empty()) {
    // The time must be exactly a comma, two digits, a colon and two digits: `,08:30` passes, while
    // `,8:30` is one character short.
    if (rest.size() != 6 || rest[0] != ',' || rest[3] != ':') return false;
    for (size_t k : {1, 2, 4, 5})
      if (rest[k] < '0' || rest[k] > '9') return false;
    hour = (rest[1] - '0') * 10 + (rest[2] - '0');
    minute = (rest[4] - '0') * 10 + (rest[5] - '0');
    if (hour > 23 || minute > 59) return false;
  }
  if (localtime_r(&created, &local) == nullptr) return false;
  // The day may leave its month; mktime in ResolveDate puts that right. 3 March less 5 days is day
  // -2 of March, which becomes 26 February in a common year.
  local.tm_mday += sign == '-' ? -days : days;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = 0;
  // Lets mktime work out whether daylight saving applies on the target day, rather than carry over
  // the setting of the day of `created`.
  local.tm_isdst = -1;
  return true;
}

// Expects fields already normalised by mktime or gmtime_r, since it prints them as they stand. 5
// March 2024 at 08:30 gives 20240305, or 20240305083000 with the time.
std::string Digits(const std::tm& t, bool withTime) {
  char text[32];
  if (withTime)
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
  else
    std::snprintf(text, sizeof text, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return text;
}

// The stored form of one relative date, or nothing when the word is none of the forms.
std::string ResolveDate(const std::string& value, std::time_t created) {
  const std::string_view word(value);
  // No form is a prefix of another, so the order of the list does not matter.
  for (const std::string_view form : {"@day", "@utc", "@epoch"}) {
    if (word.substr(0, form.size()) != form) continue;
    const std::string_view rest = word.substr(form.size());
    const bool day = form == "@day";
    // A day alone is a calendar day; the others name their time of day.
    if (day == (rest.find(',') != std::string_view::npos)) return {};
    std::tm local{};
    if (!RelativeMoment(rest, created, local)) return {};
    // Besides the moment, this call rewrites `local` as a real calendar date, which the `@day`
    // result below depends on.
    const std::time_t moment = std::mktime(&local);
    if (moment == static_cast<std::time_t>(-1)) return {};
    if (day) return Digits(local, false);
    if (form == "@epoch") return std::to_string(static_cast<long long>(moment));
    // The UTC date can differ from the local one: 00:30 at one hour ahead of UTC is 23:30 of the
    // day before.
    std::tm utc{};
    if (gmtime_r(&moment, &utc) == nullptr) return {};
    return Digits(utc, true);
  }
  return {};
}

}  // namespace

// Replaces the words in place and must run before SeedRecords, where a text field would store the
// word itself. On failure the values before the refused one stay resolved.
bool ResolveSeedDates(Seed& seed, std::time_t created, SeedError& error) {
  for (SeedTable& table : seed.tables)
    for (SeedRow& row : table.rows)
      for (size_t c = 0; c < row.values.size(); ++c) {
        std::string& value = row.values[c];
        // Every value that starts with `@` is taken as a date word; one that does not resolve
        // stops the seed instead of passing as text.
        if (value.empty() || value[0] != '@') continue;
        const std::string resolved = ResolveDate(value, created);
        if (resolved.empty()) {
          // `fields[c]` is in range because ParseSeed accepts a row only with as many values as
          // its table has fields.
          error = SeedError{seed.file, row.line, table.fields[c],
                            "'" + value + "' is no relative date (@day-N, @utc-N,HH:MM, @epoch-N,HH:MM)"};
          return false;
        }
        value = resolved;
      }
  return true;
}

std::string SeedError::Text() const {
  return file + ":" + std::to_string(line) + ": " + (field.empty() ? "" : field + ": ") + reason;
}

// Reads line by line and stops at the first fault; `out` then holds what was read up to there and
// is not to be used.
bool ParseSeed(std::string_view text, const std::string& file, Seed& out, SeedError& error) {
  out = Seed{};
  out.file = file;
  error = SeedError{file, 0, {}, {}};
  // Returns false so that each refusal is a single return statement. The file name was set above
  // and stays.
  auto refuse = [&](int line, std::string field, std::string reason) {
    error.line = line;
    error.field = std::move(field);
    error.reason = std::move(reason);
    return false;
  };
  // Skips a UTF-8 byte order mark, which would otherwise stick to the first word.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNo = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    // Without a further newline `nl` is npos and substr takes the whole rest, so a last line needs
    // no line end.
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> words;
    std::string why;
    if (!Words(line, words, why)) return refuse(lineNo, {}, why);
    // Blank lines are skipped only after they were counted, which keeps the reported line numbers
    // true.
    if (words.empty()) continue;
    const std::string& verb = words[0];
    if (verb == "database") {
      if (!out.database.empty()) return refuse(lineNo, {}, "a file seeds one database only");
      if (words.size() != 2) return refuse(lineNo, {}, "a database statement names one database");
      // Names are brought to one case here because SeedRecords compares them exactly.
      out.database = UpperAz(words[1]);
      out.line = lineNo;
      if (!IsPlainName(out.database)) return refuse(lineNo, words[1], "not a database name");
    } else if (verb == "table") {
      if (out.database.empty()) return refuse(lineNo, {}, "a table before the database statement");
      if (words.size() < 3) return refuse(lineNo, {}, "a table statement names the table and its fields");
      SeedTable table;
      table.line = lineNo;
      table.name = UpperAz(words[1]);
      for (size_t w = 2; w < words.size(); ++w) {
        // Converted before the comparison, so two spellings that differ only in case count as the
        // same field.
        const std::string name = UpperAz(words[w]);
        for (const std::string& earlier : table.fields)
          if (earlier == name) return refuse(lineNo, name, "named twice");
        table.fields.push_back(name);
      }
      out.tables.push_back(std::move(table));
    } else if (verb == "row") {
      if (out.tables.empty()) return refuse(lineNo, {}, "a row before any table statement");
      // A row belongs to the latest table statement. The reference is taken anew for each row
      // because a later push_back may move the tables.
      SeedTable& table = out.tables.back();
      if (words.size() - 1 != table.fields.size())
        return refuse(
            lineNo, {},
            std::to_string(words.size() - 1) + " values for " + std::to_string(table.fields.size()) + " fields");
      table.rows.push_back(SeedRow{lineNo, std::vector<std::string>(words.begin() + 1, words.end())});
    } else {
      return refuse(lineNo, {}, "unknown statement '" + verb + "'");
    }
  }
  if (out.database.empty()) return refuse(1, {}, "no database statement");
  return true;
}

// Looks up the table and its fields once, then builds one image per row. `*desc` is set only on
// success, while `out` may hold the rows before a refused one. The descriptor points into `dict`,
// which must outlive its use.
bool SeedRecords(const Seed& seed, const SeedTable& table, const Dictionary& dict, const TableDesc** desc,
                 std::vector<SeedRecord>& out, SeedError& error) {
  out.clear();
  error = SeedError{seed.file, table.line, {}, {}};
  const TableDesc* t = dict.TableByName(table.name);
  if (t == nullptr) {
    error.field = table.name;
    error.reason = "no such table in " + seed.database;
    return false;
  }
  std::vector<const FieldDesc*> fields;
  for (const std::string& name : table.fields) {
    const FieldDesc* found = nullptr;
    for (const FieldDesc& f : t->fields)
      if (f.name == name) found = &f;
    // Set before both checks so that either refusal names the field; the error is cleared at the
    // end on success.
    error.field = name;
    if (found == nullptr) return error.reason = "no such field in " + t->name, false;
    if (!found->IsData()) return error.reason = "a group or compound key; name its members", false;
    // Keeps the order of the table statement, so `fields[c]` goes with `row.values[c]`.
    fields.push_back(found);
  }
  for (const SeedRow& row : table.rows) {
    // Starts from zeros, so a field the seed does not name reads as 0 or as an empty text.
    SeedRecord record{row.line, std::vector<uint8_t>(static_cast<size_t>(t->dataSize), 0)};
    for (size_t c = 0; c < fields.size(); ++c) {
      std::string why;
      if (!Fill(*fields[c], row.values[c], record.image.data(), why)) {
        error.line = row.line;
        error.field = fields[c]->name;
        error.reason = why;
        return false;
      }
    }
    out.push_back(std::move(record));
  }
  *desc = t;
  error = SeedError{};
  return true;
}

}  // namespace qeldb
