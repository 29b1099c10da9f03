// Our own reader of the RTF subset the station's attachments use (templates, limit tables): text
// runs with bold, italic, underline, size, font and colour; paragraphs with alignment and
// indents; line breaks and tabs; Windows-1250 and Unicode characters; simple tables. Pictures and
// every destination it does not know are skipped. Whatever the input, it gives a document and
// never fails.
#pragma once

#include <string>

class QTextDocument;

namespace vcl {

// Appends what `rtf` (system bytes) holds to the end of `doc`.
void ReadRtf(const std::string& rtf, QTextDocument& doc);

// `text` as RTF text: `\`, `{` and `}` escaped, every byte from 0x80 on written as \'hh, so a
// value put into a template shows literally and never changes the template's structure.
std::string RtfEscape(const std::string& text);

}  // namespace vcl
