// The one crossing between the system's Windows-1250 texts and Qt's QString. Every widget of the
// kit takes and gives system texts through these two functions, never through UTF-8.
#pragma once

#include <optional>
#include <string>

#include <QChar>
#include <QString>

namespace vcl {

// System bytes to a QString; a byte the code page leaves undefined shows as U+FFFD.
QString ToQt(const std::string& text);
QString ToQt(const char* text);
// A QString to system bytes; a character without a Windows-1250 form becomes '?'.
std::string FromQt(const QString& text);

// One character: the byte of a Unicode character, none when the code page has no form for it.
std::optional<char> CharFromQt(QChar ch);
QChar CharToQt(char byte);

// Whether a QString can be kept as system bytes without loss.
bool IsRepresentable(const QString& text);

// Case of one system byte through its Unicode letter (accented letters included); bytes whose
// other case has no Windows-1250 form stay as they are.
char UpperChar(char byte);
char LowerChar(char byte);
bool IsLetter(char byte);

}  // namespace vcl
