// Scripts are parsed whole before the library is loaded, so a fault never surfaces in the middle
// of a walk; every text is converted to Windows-1250 here, at the edge.
#include "HostScript.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "SeedWords.h"
#include "Win/CodePage.h"

namespace ormidexhost {

namespace {

// The UTF-8 byte-order mark, skipped at the start of a script.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Thrown by the parsing helpers with the line at fault; ParseScript catches it and turns it into a
// ScriptError.
struct Refusal {
  int line;
  std::string reason;
};

// The Windows-1250 form of a word; a character without one is the script's error.
std::string To1250(const std::string& word, int line) {
  try {
    return win1250::FromUtf8(word);
  } catch (const win1250::CodePageError&) {
    throw Refusal{line, "\"" + word + "\" has no Windows-1250 form"};
  }
}

// The whole word must be a decimal 32-bit number: "-5" passes, while "12x", "+5" and a value out
// of range are refused.
int32_t Number(const std::string& word, int line, const char* what) {
  int32_t value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (word.empty() || ec != std::errc() || ptr != end)
    throw Refusal{line, std::string(what) + " is no number: \"" + word + "\""};
  return value;
}

// The count includes the command word itself, so "set FIELD VALUE" is 3.
void Expect(const std::vector<std::string>& words, size_t count, int line, const char* usage) {
  if (words.size() != count) throw Refusal{line, std::string("expected: ") + usage};
}

// Takes the text line by line, counting blank lines too so that messages name the line as an
// editor shows it. A section header opens a section, and the lines after it add steps to that
// section or set its result.
void ParseLines(std::string_view text, HostScript& out) {
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  ScriptSection* section = nullptr;
  int lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    const size_t end = text.find('\n');
    // On a last line without a line feed, end is npos and substr takes all the rest.
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> words;
    std::string why;
    if (!qeldb::Words(line, words, why)) throw Refusal{lineNo, why};
    if (words.empty()) continue;
    const std::string& word = words[0];
    if (word.front() == '[') {
      // A lone "[" fails here because it does not end in "]", so the name below is cut from at
      // least two characters.
      if (words.size() != 1 || word.back() != ']')
        throw Refusal{lineNo, "a section is written [name] alone on its line"};
      const std::string name = word.substr(1, word.size() - 2);
      if (name != "measurement" && name != "save") throw Refusal{lineNo, "unknown section [" + name + "]"};
      out.sections.push_back(ScriptSection{name, lineNo, {}, 0});
      // Adding a section can move the vector's elements, so the pointer is taken anew after each
      // push_back. Nothing else adds sections while it is in use.
      section = &out.sections.back();
      continue;
    }
    if (word != "set" && word != "mark" && word != "dump" && word != "result" && word != "write")
      throw Refusal{lineNo, "unknown word \"" + word + "\""};
    if (section == nullptr) throw Refusal{lineNo, "\"" + word + "\" outside a section"};
    if (section->name == "save" && word != "result" && word != "write")
      throw Refusal{lineNo, "a [save] section holds only \"write\" and \"result N\""};
    if (section->name != "save" && word == "write") throw Refusal{lineNo, "\"write\" belongs to a [save] section"};
    ScriptStep step;
    step.line = lineNo;
    if (word == "set") {
      Expect(words, 3, lineNo, "set FIELD VALUE");
      step.kind = ScriptStep::Kind::Set;
      step.field = To1250(words[1], lineNo);
      step.value = To1250(words[2], lineNo);
    } else if (word == "mark") {
      Expect(words, 3, lineNo, "mark FIELD 0|1");
      step.kind = ScriptStep::Kind::Mark;
      step.field = To1250(words[1], lineNo);
      if (words[2] != "0" && words[2] != "1") throw Refusal{lineNo, "a mark is 0 or 1, not \"" + words[2] + "\""};
      step.mark = words[2] == "1" ? 1 : 0;
    } else if (word == "dump") {
      Expect(words, 2, lineNo, "dump NAME");
      step.kind = ScriptStep::Kind::Dump;
      if (!PlainFileName(words[1]))
        throw Refusal{lineNo, "a dump goes to a plain file name of the data folder, not \"" + words[1] + "\""};
      step.field = words[1];
    } else if (word == "write") {
      // The command, database and table make three words and each field adds two, so the count is
      // odd and at least 5: "write DB T F V" has 5, and a second field makes 7.
      if (words.size() < 5 || words.size() % 2 == 0)
        throw Refusal{lineNo, "expected: write DATABASE TABLE FIELD VALUE ..."};
      step.kind = ScriptStep::Kind::Write;
      step.value = To1250(words[1], lineNo);
      step.field = To1250(words[2], lineNo);
      for (size_t i = 3; i + 1 < words.size(); i += 2) {
        if (words[i].empty()) throw Refusal{lineNo, "an empty field name"};
        step.fields.emplace_back(To1250(words[i], lineNo), To1250(words[i + 1], lineNo));
      }
      if (step.value.empty()) throw Refusal{lineNo, "an empty database name"};
    } else {
      // The result belongs to the section, not to its list of steps: where the line stands among
      // them makes no difference, and a later one replaces an earlier one.
      Expect(words, 2, lineNo, "result N");
      section->result = Number(words[1], lineNo, "the result");
      continue;
    }
    if (step.field.empty()) throw Refusal{lineNo, "an empty field name"};
    section->steps.push_back(std::move(step));
  }
}

}  // namespace

// The pointers lead into this script's own sections, so they hold only while the script lives and
// its list is unchanged.
std::vector<const ScriptSection*> HostScript::Sections(std::string_view name) const {
  std::vector<const ScriptSection*> of;
  for (const ScriptSection& section : sections)
    if (section.name == name) of.push_back(&section);
  return of;
}

bool HostScript::Writes() const {
  for (const ScriptSection& section : sections)
    for (const ScriptStep& step : section.steps)
      if (step.kind == ScriptStep::Kind::Write) return true;
  return false;
}

std::string ScriptError::Text() const { return "line " + std::to_string(line) + ": " + reason; }

// Parsing goes into a local script, so out keeps its former content when a line is refused.
bool ParseScript(std::string_view text, HostScript& out, ScriptError& error) {
  HostScript parsed;
  try {
    ParseLines(text, parsed);
  } catch (const Refusal& refusal) {
    error = ScriptError{refusal.line, refusal.reason};
    return false;
  }
  out = std::move(parsed);
  return true;
}

// Read in binary, so line ends reach the parser as they stand in the file; ParseLines drops the CR
// itself.
bool LoadScript(const std::string& path, HostScript& out, ScriptError& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = ScriptError{0, "cannot read " + path};
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  return ParseScript(text, out, error);
}

// A NUL is refused as well, since a C-style file call would end the name there.
bool PlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace ormidexhost
