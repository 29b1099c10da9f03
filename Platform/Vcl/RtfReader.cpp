// A single pass over the bytes with a stack of group states. Paragraph properties apply to the
// paragraph they end (as RTF means them); character properties to the text that follows. Table
// rows are built as they are read: the first \cell of a row opens it, \row closes it, and a
// paragraph outside \intbl ends the table.
#include "RtfReader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

#include "Win/CodePage.h"

namespace vcl {

namespace {

// Deeper groups are read as text of the deepest state kept; their braces still balance.
constexpr size_t kMaxRtfDepth = 256;
// Bounds both the \cellx entries kept and the columns a table can grow to; content of further
// cells goes into the last column.
constexpr int kMaxRtfColumns = 63;
// In half points, so 12 points; \plain and an \fs without a number return to it.
constexpr int kDefaultHalfPoints = 24;

struct RtfCharState {
  bool bold = false, italic = false, underline = false;
  int halfPoints = kDefaultHalfPoints;
  int font = -1;
  int colour = 0;
};

struct RtfParaState {
  Qt::Alignment align = Qt::AlignLeft;
  int leftTwips = 0, firstTwips = 0;
  bool inTable = false;
};

// Where the bytes of a group go: into the document, nowhere, or into fonts_ or colours_.
enum class RtfDest { Text, Skip, FontTable, ColourTable };

// An opening brace pushes a copy of the current state and the closing one pops it, so whatever a
// group changes here ends with the group.
struct RtfGroup {
  RtfCharState chr;
  RtfParaState para;
  RtfDest dest = RtfDest::Text;
  int unicodeSkip = 1;
};

class RtfParser {
public:
  RtfParser(const std::string& rtf, QTextDocument& doc) : in_(rtf), cursor_(&doc) {
    cursor_.movePosition(QTextCursor::End);
    // This bottom state is never popped, which keeps Top() valid however the braces are balanced.
    stack_.push_back(RtfGroup{});
  }

  void Run() {
    while (at_ < in_.size()) {
      const char c = in_[at_++];
      if (c == '{') {
        pendingSkip_ = 0;
        if (stack_.size() < kMaxRtfDepth)
          stack_.push_back(stack_.back());
        else
          ++overflow_;
      } else if (c == '}') {
        pendingSkip_ = 0;
        if (overflow_ > 0) {
          --overflow_;
        } else if (stack_.size() > 1) {
          EndGroup();
        }  // an unbalanced closing brace is dropped
      } else if (c == '\\') {
        ControlSymbol();
      } else if (c == '\r' || c == '\n' || c == '\0') {
        // Line ends of the file are no text.
      } else {
        Byte(static_cast<unsigned char>(c));
      }
    }
    Flush();
    if (table_ != nullptr) LeaveTable();
    // The open paragraph keeps the properties set for it.
    cursor_.setBlockFormat(BlockFormat());
  }

private:
  RtfGroup& Top() { return stack_.back(); }

  void EndGroup() {
    const RtfDest dest = Top().dest;
    // The last font name of a group may lack its closing semicolon.
    if (dest == RtfDest::FontTable && !fontName_.empty()) {
      StoreFont();
    }
    // Must come before the pop: Flush takes the character and paragraph properties from the top
    // state, and this text belongs to the group being closed.
    Flush();
    stack_.pop_back();
  }

  // Trailing semicolons and spaces are cut, and a name with nothing left is not stored. A font
  // number seen again replaces the earlier name.
  void StoreFont() {
    std::string name = fontName_;
    while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
    if (!name.empty()) fonts_[fontNumber_] = QString::fromStdString(win1250::ToUtf8(name));
    fontName_.clear();
  }

  // A control word, a control symbol, \'hh or \uN.
  void ControlSymbol() {
    // A lone backslash at the end of the input is dropped.
    if (at_ >= in_.size()) return;
    const char c = in_[at_];
    if (!IsAlpha(c)) {
      ++at_;
      switch (c) {
        case '\\':
        case '{':
        case '}': Byte(static_cast<unsigned char>(c)); return;
        case '~': Char(QChar(0x00A0)); return;
        case '_': Char(QChar(0x2011)); return;
        case '-': return;
        // Marks the group as skippable; the word that follows can still select the font or colour
        // table, because Word tests the destinations before it tests Skip.
        case '*': Top().dest = RtfDest::Skip; return;
        // Up to two hex digits give one byte: \'e9 is 14 * 16 + 9 = 233, which then passes through
        // the code page like a plain byte. Without any digit nothing is added.
        case '\'': {
          int value = 0, digits = 0;
          while (digits < 2 && at_ < in_.size() && HexValue(in_[at_]) >= 0)
            value = value * 16 + HexValue(in_[at_++]), ++digits;
          if (digits > 0) Byte(static_cast<unsigned char>(value));
          return;
        }
        case '\r':
        // A backslash before a line end means \par. For CR LF the CR makes the paragraph and Run
        // ignores the LF, so only one results.
        case '\n': Word("par", false, 0); return;
        case '\t': Word("tab", false, 0); return;
        default: return;
      }
    }
    // At most 32 letters are kept; the rest are still consumed, as they would otherwise show up as
    // text.
    std::string word;
    while (at_ < in_.size() && IsAlpha(in_[at_]) && word.size() < 32) word += in_[at_++];
    while (at_ < in_.size() && IsAlpha(in_[at_])) ++at_;
    bool hasParam = false, negative = false;
    int64_t param = 0;
    // The minus belongs to the parameter only when a digit follows; otherwise it is left in the
    // input as text.
    if (at_ < in_.size() && in_[at_] == '-' && at_ + 1 < in_.size() && IsDigit(in_[at_ + 1])) {
      negative = true;
      ++at_;
    }
    int digits = 0;
    while (at_ < in_.size() && IsDigit(in_[at_])) {
      // Digits after the tenth are consumed but not counted, so the 64-bit value cannot overflow.
      // The clamp below then makes it fit an int: 99999999999 is read as 9999999999 and becomes
      // 2000000000.
      if (digits++ < 10) param = param * 10 + (in_[at_] - '0');
      ++at_;
      hasParam = true;
    }
    param = std::clamp<int64_t>(negative ? -param : param, -2000000000, 2000000000);
    // One space ends the control word and is not text; a second one is.
    if (at_ < in_.size() && in_[at_] == ' ') ++at_;
    Word(word, hasParam, static_cast<int>(param));
  }

  void Word(const std::string& w, bool hasParam, int param) {
    RtfGroup& g = Top();
    if (w == "u") {
      // RTF writes codes above 32767 as negative 16-bit numbers: -3913 stands for 65536 - 3913 =
      // 61623.
      const int code = param < 0 ? param + 65536 : param;
      if (g.dest == RtfDest::Text && code > 0 && code < 0x110000 && !(code >= 0xD800 && code < 0xE000)) {
        const auto u = static_cast<char32_t>(code);
        Text(QString::fromUcs4(&u, 1));
      }
      pendingSkip_ = g.unicodeSkip;
      return;
    }
    if (pendingSkip_ > 0) {
      // A control word counts as one fallback item, just as a byte does in Byte.
      --pendingSkip_;
      return;
    }
    if (w == "uc") {
      g.unicodeSkip = std::clamp(param, 0, 10);
      return;
    }
    // Destinations.
    if (w == "fonttbl") {
      g.dest = RtfDest::FontTable;
      return;
    }
    if (w == "colortbl") {
      g.dest = RtfDest::ColourTable;
      colours_.clear();
      red_ = green_ = blue_ = 0;
      return;
    }
    if (w == "pict" || w == "stylesheet" || w == "info" || w == "header" || w == "footer" || w == "headerl" ||
        w == "headerr" || w == "headerf" || w == "footerl" || w == "footerr" || w == "footerf" || w == "object" ||
        w == "fldinst" || w == "themedata" || w == "colorschememapping" || w == "latentstyles" || w == "datastore" ||
        w == "xmlnstbl" || w == "listtable" || w == "listoverridetable" || w == "rsidtbl" || w == "generator" ||
        w == "bkmkstart" || w == "bkmkend" || w == "footnote" || w == "filetbl") {
      // Groups opened inside copy this destination, so their text is dropped as well.
      g.dest = RtfDest::Skip;
      return;
    }
    if (g.dest == RtfDest::Skip) return;
    if (g.dest == RtfDest::FontTable) {
      if (w == "f" && hasParam) {
        // A new \f also ends a font name that had no semicolon.
        if (!fontName_.empty()) StoreFont();
        fontNumber_ = param;
      }
      return;
    }
    if (g.dest == RtfDest::ColourTable) {
      const int v = std::clamp(param, 0, 255);
      if (w == "red")
        red_ = v;
      else if (w == "green")
        green_ = v;
      else if (w == "blue")
        blue_ = v;
      return;
    }
    // For the switches: \b and \b1 turn bold on, \b0 turns it off.
    const bool on = !hasParam || param != 0;
    if (w == "par") {
      Paragraph();
    } else if (w == "line") {
      Char(QChar(QChar::LineSeparator));
    } else if (w == "tab") {
      Char(QChar('\t'));
    } else if (w == "pard") {
      // Flush before the reset: it reads inTable to choose the place, so text of a cell would
      // otherwise land outside the table.
      Flush();
      g.para = RtfParaState{};
    } else if (w == "plain") {
      Flush();
      g.chr = RtfCharState{};
    } else if (w == "b") {
      SetChar([on](RtfCharState& s) { s.bold = on; });
    } else if (w == "i") {
      SetChar([on](RtfCharState& s) { s.italic = on; });
    } else if (w == "ul") {
      SetChar([on](RtfCharState& s) { s.underline = on; });
    } else if (w == "ulnone") {
      SetChar([](RtfCharState& s) { s.underline = false; });
    } else if (w == "fs") {
      // Limits the size to 1 to 1638 points.
      const int size = hasParam ? std::clamp(param, 2, 3276) : kDefaultHalfPoints;
      SetChar([size](RtfCharState& s) { s.halfPoints = size; });
    } else if (w == "f") {
      SetChar([param](RtfCharState& s) { s.font = param; });
    } else if (w == "cf") {
      SetChar([param](RtfCharState& s) { s.colour = std::max(param, 0); });
    } else if (w == "ql" || w == "qc" || w == "qr" || w == "qj") {
      g.para.align = w == "qc"   ? Qt::AlignHCenter
                     : w == "qr" ? Qt::AlignRight
                     : w == "qj" ? Qt::AlignJustify
                                 : Qt::AlignLeft;
    } else if (w == "li") {
      g.para.leftTwips = std::clamp(param, -32000, 32000);
    } else if (w == "fi") {
      g.para.firstTwips = std::clamp(param, -32000, 32000);
    } else if (w == "trowd") {
      Flush();
      // Only the number of edges is used later, not their positions: three \cellx open a table of
      // three columns.
      cellx_.clear();
    } else if (w == "cellx") {
      if (static_cast<int>(cellx_.size()) < kMaxRtfColumns) cellx_.push_back(param);
    } else if (w == "intbl") {
      g.para.inTable = true;
    } else if (w == "cell") {
      Flush();
      // Flush does nothing for a cell without text, so the cell is opened here; empty cells thus
      // keep their place in the row.
      EnsureCell();
      cursor_.setBlockFormat(BlockFormat());
      ++column_;
    } else if (w == "row") {
      Flush();
      // The next row is appended only when something is put into it, so the last \row leaves no
      // empty row behind.
      if (table_ != nullptr) rowOpen_ = false;
    }
  }

  template <typename F>
  void SetChar(F change) {
    // Text gathered so far must be written with the old properties before they change.
    Flush();
    change(Top().chr);
  }

  void Byte(unsigned char b) {
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    RtfGroup& g = Top();
    if (g.dest == RtfDest::FontTable) {
      if (b == ';')
        StoreFont();
      else
        fontName_ += static_cast<char>(b);
      return;
    }
    if (g.dest == RtfDest::ColourTable) {
      if (b == ';') {
        // Each semicolon closes an entry, so a table that starts with one has the automatic colour
        // at index 0 and its first real colour at index 1, as \cf counts them.
        colours_.push_back(QColor(red_, green_, blue_));
        red_ = green_ = blue_ = 0;
      }
      return;
    }
    if (g.dest != RtfDest::Text) return;
    if (const std::optional<char32_t> ch = win1250::ToUnicode(b)) {
      const char32_t u = *ch;
      pending_ += QString::fromUcs4(&u, 1);
    } else {
      // A byte without a character in the code page shows as the replacement character instead of
      // vanishing.
      pending_ += QChar(0xFFFD);
    }
  }

  void Char(QChar c) {
    if (Top().dest != RtfDest::Text) return;
    pending_ += c;
  }
  void Text(const QString& text) { pending_ += text; }

  QTextCharFormat CharFormat() const {
    const RtfCharState& s = stack_.back().chr;
    QTextCharFormat f;
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    // Half points can be odd: \fs25 gives 12.5 points.
    f.setFontPointSize(s.halfPoints / 2.0);
    if (const auto it = fonts_.find(s.font); it != fonts_.end()) f.setFontFamilies({it->second});
    // Colour 0 of the table, or none, is the automatic colour.
    if (s.colour > 0 && s.colour < static_cast<int>(colours_.size())) f.setForeground(colours_[s.colour]);
    return f;
  }

  QTextBlockFormat BlockFormat() const {
    const RtfParaState& p = stack_.back().para;
    QTextBlockFormat f;
    f.setAlignment(p.align);
    // Twips to pixels at 96 dpi.
    f.setLeftMargin(p.leftTwips / 15.0);
    // 720 twips are 48 pixels; a negative value makes the first line hang to the left.
    f.setTextIndent(p.firstTwips / 15.0);
    return f;
  }

  // Writes the text gathered so far with the current character properties.
  void Flush() {
    // Returning early means that property changes without text neither open a table nor leave one.
    if (pending_.isEmpty()) return;
    const QString text = pending_;
    pending_.clear();
    if (stack_.back().para.inTable)
      EnsureCell();
    else if (table_ != nullptr)
      LeaveTable();
    cursor_.insertText(text, CharFormat());
  }

  void Paragraph() {
    Flush();
    const bool inTable = Top().para.inTable;
    if (!inTable && table_ != nullptr) LeaveTable();
    if (inTable) EnsureCell();
    // The format goes to the paragraph that ends here and also to the new one, since RTF keeps
    // paragraph properties until \pard or a change.
    cursor_.setBlockFormat(BlockFormat());
    cursor_.insertBlock(BlockFormat(), CharFormat());
  }

  // Puts the cursor into the cell the reader stands at: opens the table or a row as needed.
  void EnsureCell() {
    // At least one column, for cell text that comes without any \cellx.
    const int columns = std::max<int>(1, static_cast<int>(cellx_.size()));
    if (table_ == nullptr) {
      QTextTableFormat f;
      f.setBorder(1);
      f.setCellPadding(2);
      f.setCellSpacing(0);
      table_ = cursor_.insertTable(1, columns, f);
      row_ = 0;
      column_ = 0;
      rowOpen_ = true;
    } else if (!rowOpen_) {
      table_->appendRows(1);
      row_ = table_->rows() - 1;
      column_ = 0;
      rowOpen_ = true;
    }
    // A row with more cells than the table has widens it: with 2 columns and column_ at 3, 3 - 2 +
    // 1 = 2 are appended, which makes column 3 the last.
    if (column_ >= table_->columns()) {
      if (table_->columns() >= kMaxRtfColumns)
        column_ = table_->columns() - 1;
      else
        table_->appendColumns(column_ - table_->columns() + 1);
    }
    const QTextTableCell cell = table_->cellAt(row_, column_);
    // A cursor already inside the cell stays where it is, so further runs follow the text written
    // before.
    if (cursor_.position() < cell.firstPosition() || cursor_.position() > cell.lastPosition())
      cursor_ = cell.lastCursorPosition();
  }

  void LeaveTable() {
    // Goes to the position just after the table, but never past the last valid one of the
    // document.
    cursor_.setPosition(std::min(table_->lastPosition() + 1, cursor_.document()->characterCount() - 1));
    table_ = nullptr;
    rowOpen_ = false;
    column_ = row_ = 0;
  }

  static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // A reference, not a copy: the text must outlive the parser.
  const std::string& in_;
  size_t at_ = 0;
  QTextCursor cursor_;
  std::vector<RtfGroup> stack_;
  // Groups opened beyond the depth limit; closing braces use these up before any state is popped.
  size_t overflow_ = 0;
  int pendingSkip_ = 0;
  // Text waiting to be written. Code that changes character properties has to call Flush first, or
  // this text takes on the new ones.
  QString pending_;
  std::map<int, QString> fonts_;
  int fontNumber_ = 0;
  std::string fontName_;
  std::vector<QColor> colours_;
  int red_ = 0, green_ = 0, blue_ = 0;
  std::vector<int> cellx_;
  QTextTable* table_ = nullptr;
  // After \cell, column_ may stand one past the last column until EnsureCell widens the table or
  // limits it.
  int row_ = 0, column_ = 0;
  bool rowOpen_ = false;
};

}  // namespace

void ReadRtf(const std::string& rtf, QTextDocument& doc) {
  RtfParser parser(rtf, doc);
  parser.Run();
}

std::string RtfEscape(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (b >= 0x80) {
      out += "\\'";
      // High digit first: byte 0xE9 becomes \'e9, the form ControlSymbol reads back.
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace vcl
