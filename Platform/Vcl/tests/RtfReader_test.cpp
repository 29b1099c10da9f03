// The RTF reader on a fixture per construct, asserted on the document's text, formats and cells;
// malformed input; the escape of values put into templates; the rich-text view.
#include <gtest/gtest.h>

#include <memory>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

#include "Vcl/RichView.h"
#include "Vcl/RtfReader.h"
#include "Vcl/Text.h"
#include "Win/CodePage.h"

namespace {

// Back to system bytes, so a result can be compared with a std::string literal.
std::string Plain(const QTextDocument& doc) { return vcl::FromQt(doc.toPlainText()); }

// The fragment holding `text` (UTF-8) in the document; its format.
QTextCharFormat FormatOf(const QTextDocument& doc, const QString& text) {
  // A fragment is a run of one format, so `text` must lie inside a single run: a search text
  // crossing a format change is not found. The first match in document order wins, which is why
  // the fixtures use a different word per run.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().text().contains(text)) return it.fragment().charFormat();
  // The failure is not fatal: the test goes on with a default format.
  ADD_FAILURE() << "no fragment " << text.toStdString();
  return {};
}

// Searches the whole paragraph, so the text may span several formats here, unlike in FormatOf.
QTextBlock BlockOf(const QTextDocument& doc, const QString& text) {
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (b.text().contains(text)) return b;
  ADD_FAILURE() << "no block " << text.toStdString();
  return {};
}

// The fixtures' literals are system bytes, as the reader takes them.
QTextDocument* Read(const std::string& rtf) {
  // The caller owns the document; the tests put it into a unique_ptr at once.
  auto* doc = new QTextDocument();
  vcl::ReadRtf(rtf, *doc);
  return doc;
}

TEST(RtfReader, TextParagraphsLineBreaksTabsAndSkippedDestinations) {
  std::unique_ptr<QTextDocument> doc(
      Read("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
           "{\\*\\generator nem látszik}{\\info{\\title rejtett}}{\\stylesheet{\\s0 Normal;}}"
           "Első\\par\r\nmásodik\\line sor\\tab vége{\\pict\\pngblip 89504e47}\\par\\~x\\-y\\\\z}"));
  // toRawText keeps these three characters apart, where toPlainText would turn both separators
  // into a newline and the nbsp into a blank. Only so does the test tell \par from \line and see
  // \~. The CR LF after \par and the optional hyphen \- add no text.
  const QChar paragraph(QChar::ParagraphSeparator), line(QChar::LineSeparator), nbsp(QChar::Nbsp);
  EXPECT_EQ(
      vcl::ToQt("Első") + paragraph + vcl::ToQt("második") + line + vcl::ToQt("sor\tvége") + paragraph + nbsp + "xy\\z",
      doc->toRawText());
}

TEST(RtfReader, RunsCarryBoldItalicUnderlineSizeFontAndColour) {
  std::unique_ptr<QTextDocument> doc(Read(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "sima {\\b vastag} {\\i dőlt} {\\ul aláhúzott\\ulnone  nem} \\f1\\fs32\\cf2 kék nagy\\plain  alap}"));
  const QTextCharFormat plain = FormatOf(*doc, "sima");
  EXPECT_NE(QFont::Bold, plain.fontWeight());
  // No \fs stands before this run, so it has the default of 24 half-points, 12 points.
  EXPECT_DOUBLE_EQ(12.0, plain.fontPointSize());
  EXPECT_EQ(QFont::Bold, FormatOf(*doc, "vastag").fontWeight());
  EXPECT_TRUE(FormatOf(*doc, vcl::ToQt("dőlt")).fontItalic());
  EXPECT_TRUE(FormatOf(*doc, vcl::ToQt("aláhúzott")).fontUnderline());
  EXPECT_FALSE(FormatOf(*doc, " nem").fontUnderline());
  const QTextCharFormat big = FormatOf(*doc, vcl::ToQt("kék"));
  // \fs counts half-points: 32 / 2 = 16.
  EXPECT_DOUBLE_EQ(16.0, big.fontPointSize());
  EXPECT_EQ(QStringList{"Courier New"}, big.fontFamilies().toStringList());
  // The colour table opens with an empty entry, index 0, so \cf2 is the blue one after red.
  EXPECT_EQ(QColor(0, 0, 255), big.foreground().color());
  const QTextCharFormat reset = FormatOf(*doc, "alap");
  EXPECT_DOUBLE_EQ(12.0, reset.fontPointSize());
  // \plain takes the colour off altogether; it does not set black.
  EXPECT_EQ(Qt::NoBrush, reset.foreground().style());
}

TEST(RtfReader, ParagraphsTakeTheirAlignmentAndIndentsAndPardResetsThem) {
  std::unique_ptr<QTextDocument> doc(
      Read("{\\rtf1\\qc közép\\par\\qr jobb\\par\\qj sorkizárt\\par\\pard\\li720\\fi-360 behúzott\\par\\pard bal}"));
  // The mask leaves the horizontal bits, as alignment() may also carry vertical ones.
  EXPECT_EQ(Qt::AlignHCenter, BlockOf(*doc, vcl::ToQt("közép")).blockFormat().alignment() & Qt::AlignHorizontal_Mask);
  EXPECT_EQ(Qt::AlignRight, BlockOf(*doc, "jobb").blockFormat().alignment() & Qt::AlignHorizontal_Mask);
  EXPECT_EQ(Qt::AlignJustify,
            BlockOf(*doc, vcl::ToQt("sorkizárt")).blockFormat().alignment() & Qt::AlignHorizontal_Mask);
  const QTextBlockFormat indented = BlockOf(*doc, vcl::ToQt("behúzott")).blockFormat();
  // Indents come in twips, 1440 to the inch, and go out at 96 to the inch, so 15 twips make one
  // unit: 720 / 15 = 48, and -360 / 15 = -24 for the first line.
  EXPECT_DOUBLE_EQ(48.0, indented.leftMargin());
  EXPECT_DOUBLE_EQ(-24.0, indented.textIndent());
  const QTextBlockFormat left = BlockOf(*doc, "bal").blockFormat();
  EXPECT_EQ(Qt::AlignLeft, left.alignment() & Qt::AlignHorizontal_Mask);
  EXPECT_DOUBLE_EQ(0.0, left.leftMargin());
}

TEST(RtfReader, CharactersComeThroughTheCodePageAndUnicodeWithItsFallbackSkipped) {
  struct Case {
    const char* rtf;
    const char* text;
  } cases[] = {
      {"{\\rtf1 \\'f5\\'fb}", "őű"},              // Windows-1250 bytes
      {"{\\rtf1 \\u337?x}", "őx"},                // one fallback character skipped
      {"{\\rtf1\\uc2 \\u337\\'3f\\'3fx}", "őx"},  // two fallbacks as \'hh
      {"{\\rtf1\\uc0 \\u369 x}", "űx"},           // none to skip
      {"{\\rtf1 {\\u337}?}", "ő?"},               // the skip ends with its group
      {"{\\rtf1 a\\'zzb\\'4}", "azzb\x04"},       // a broken \\' takes what hex it has
  };
  for (const Case& c : cases) {
    std::unique_ptr<QTextDocument> doc(Read(c.rtf));
    EXPECT_EQ(vcl::ToQt(c.text), doc->toPlainText()) << c.rtf;
  }
  // A negative value is the 16-bit unit.
  std::unique_ptr<QTextDocument> negative(Read("{\\rtf1 \\u-3937?x}"));
  // -3937 + 65536 = 61599 = 0xF09F; the "?" is the one fallback character skipped by default.
  EXPECT_EQ(QString(QChar(0xF09F)) + "x", negative->toPlainText());
}

TEST(RtfReader, ASimpleTableBecomesATableWithItsCells) {
  // Two rows, each with its own \trowd, must join into one table of 2 by 3.
  std::unique_ptr<QTextDocument> doc(
      Read("{\\rtf1 előtte\\par"
           "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl A1\\cell \\b A2\\b0\\cell A3\\cell\\row"
           "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl B1\\cell B2\\cell B3\\cell\\row"
           "\\pard utána\\par}"));
  QTextTable* table = nullptr;
  // The root frame's children need not be tables; the cast gives null for the others, so `table`
  // stays null when none is found.
  for (QTextFrame* f : doc->rootFrame()->childFrames())
    if ((table = qobject_cast<QTextTable*>(f)) != nullptr) break;
  ASSERT_NE(nullptr, table);
  ASSERT_EQ(2, table->rows());
  ASSERT_EQ(3, table->columns());
  const char* expected[2][3] = {{"A1", "A2", "A3"}, {"B1", "B2", "B3"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      QTextCursor cursor = cell.firstCursorPosition();
      // Selects from the cell's first to its last position, so an extra paragraph in the cell
      // would show in the text as a separator and fail the comparison.
      cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      EXPECT_EQ(QString(expected[r][c]), cursor.selectedText()) << r << "," << c;
    }
  EXPECT_EQ(QFont::Bold, FormatOf(*doc, "A2").fontWeight());
  const QString text = doc->toPlainText();
  EXPECT_LT(text.indexOf(vcl::ToQt("előtte")), text.indexOf("A1"));
  EXPECT_GT(text.indexOf(vcl::ToQt("utána")), text.indexOf("B3"));
}

TEST(RtfReader, MalformedInputGivesADocument) {
  // Among these: unopened and unclosed groups, input ending inside an escape, rows and cells
  // without \trowd, numbers too large for an int, colour indexes outside the table, and three
  // cells against one \cellx.
  const char* inputs[] = {
      "",
      "}",
      "}}}{",
      "{\\rtf1 {{{ nyitva",
      "{\\rtf1 \\",
      "{\\rtf1 \\'",
      "\\u",
      "{\\rtf1\\cell\\cell\\row\\row}",
      "{\\rtf1\\intbl x\\par y}",
      "{\\rtf1\\fs99999999999999 x\\li-99999999999 y}",
      "{\\fonttbl{\\f1 nincs vége",
      "{\\colortbl\\red300;}\\cf5 x\\cf-2 y",
      "{\\rtf1\\trowd\\cellx1\\intbl a\\cell b\\cell c\\cell\\row}",
  };
  for (const char* input : inputs) {
    // The point is that the reader returns; what text it makes of these is left open.
    std::unique_ptr<QTextDocument> doc(Read(input));
    EXPECT_NE(nullptr, doc.get());
  }
  // The first two braces close nothing, and of the three after x the last is surplus; the text
  // after them must still be read.
  std::unique_ptr<QTextDocument> doc(Read("}}eleje{\\b {x}}}vége{{"));
  EXPECT_EQ(vcl::ToQt("elejexvége"), doc->toPlainText());
  // Groups nested beyond any template still read as text, their braces balanced.
  std::string deep = std::string(5000, '{') + "mély" + std::string(5000, '}') + "után";
  QTextDocument deepDoc;
  vcl::ReadRtf(deep, deepDoc);
  EXPECT_EQ(vcl::ToQt("mélyután"), deepDoc.toPlainText());
}

TEST(RtfReader, EscapedValuesShowLiterally) {
  const std::string value = "AB{1}\\C ő";
  // Braces and the backslash get a backslash; ő becomes its Windows-1250 byte in hex.
  EXPECT_EQ("AB\\{1\\}\\\\C \\'f5", vcl::RtfEscape(value));
  QTextDocument doc;
  // The space after \rtf1 ends that word, so a value starting with a digit would not run into its
  // number.
  vcl::ReadRtf("{\\rtf1 " + vcl::RtfEscape(value) + "}", doc);
  EXPECT_EQ(value, Plain(doc));
}

TEST(RichView, IsReadOnlyAndShowsWhatWasLoadedUntilCleared) {
  vcl::TRichView view(nullptr, "rv");
  EXPECT_TRUE(view.isReadOnly());
  view.LoadRTFFromText("{\\rtf1 egy\\par}");
  view.Format();
  // The closing \par starts a second, empty paragraph, hence the newline.
  EXPECT_EQ("egy\n", view.Text());
  view.Clear();
  // Loaded after a Clear, so the text expected below holds nothing of "egy".
  view.LoadRTFFromText("{\\rtf1 kettő}");
  view.Format();
  EXPECT_EQ("kettő", view.Text());
  view.Clear();
  EXPECT_EQ("", view.Text());
}

}  // namespace
