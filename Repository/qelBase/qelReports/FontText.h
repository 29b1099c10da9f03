// Font descriptions as table reports write them: "name,size,styles,colour", for example
// "Courier New,9,fsBold:fsItalic,clRed".
#pragma once

#include <string>

#include "Report/Font.h"

// Up to four comma-separated pieces, empty ones counted; a missing or empty piece leaves that
// property of the font as it is, pieces after the fourth are ignored. Name: the whole piece.
// Size: the piece's leading whole number of points (none, or not above 0, leaves the size).
// Styles: ':'-separated; the style set becomes exactly the tokens among "fsBold", "fsItalic",
// "fsUnderline" and "fsStrikeOut" (compared exactly; others are ignored). Colour: a VCL colour
// name ("clRed") or a number (decimal, "$" or "0x" hexadecimal, as 0x00BBGGRR); anything else
// raises vcl::EConvertError, the font's other properties already set.
void FontFromText(const std::string& description, report::Font& font);
