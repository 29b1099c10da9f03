// PellixException and the result code texts.
#include "PellixException.h"

#include <cstdio>

#include "PellixApi/PellixApi.h"
#include "Win/CodePage.h"

namespace {

// Byte for byte as the callers know them, the numbering slips of 11-14 included.
const char* const kCodeTexts[PELLIX_CODE_COUNT] = {
    "Rendben",
    "Ismeretlen hibakód.",
    "Hiba történt az XML alrendszer inicializálása közben!",
    "Használat előtt meg kell hívni az Pellix_Initialize függvényt!",
    "Szinkronizációs objektum létrehozása nem sikerült!",
    "Időtúllépés miatt a műveletet nem sikerült elvégezni!",
    "A felhasználó nem jelentkezett be az adatbázisba!",
    "Hibás lekérdezési paraméter típus!",
    "Hibás lekérdezési érték!",
    "Ismeretlen dokumentumtípus!",
    "Nincs a feltételnek megfelelő adat",
    "Értéke 10 XML dokumentum nem készíthető el!",
    "Értéke 11 Kezeletlen kivétel történt",
    "Értéke 12 Nem támogatott DOM implementáció!",
    "Értéke 13 Nincs elég szabad memória!",
    "XML feldolgozási hiba történt!",
    "DOM feldolgozási hiba történt!",
    "Adatfeldolgozási hiba történt!",
};

}  // namespace

const char* PellixCodeText(int code) {
  // Both ends are checked before indexing: -1 and PELLIX_CODE_COUNT itself fall back to the
  // unknown-code text, so the index stays inside the table.
  return code >= 0 && code < PELLIX_CODE_COUNT ? kCodeTexts[code] : kCodeTexts[PELLIX_UNKNOWN_CODE];
}

PellixException::PellixException(const std::string& text, const QelErrPos& position)
    : file(position.file), function(position.function), line(position.line) {
  // The buffer bounds just the position part, which snprintf cuts at 1023 characters. The caller's
  // text is joined on afterwards at its full length.
  char where[1024];
  std::snprintf(where, sizeof where, "\nfile: %s, function: %s, line: %d", file.c_str(), function.c_str(), line);
  message = text + where;
}

std::string PellixNarrowValue(const char16_t* text, const std::string& what, const QelErrPos& where) {
  // A null pointer counts as an empty value and raises nothing.
  if (text == nullptr) return {};
  try {
    // Refuse makes the conversion raise at the first character without a Windows-1250 form, where
    // PellixNarrow would put a question mark.
    return win1250::FromUtf16(std::u16string_view(text), win1250::OnUnmapped::Refuse);
  } catch (const win1250::CodePageError&) {
    // The exception carries the position the caller passed in, so the message points to the
    // importer and not to this helper.
    throw PellixException("A(z) '" + what + "' értéke Windows-1250 kódlapon nem ábrázolható karaktert tartalmaz!",
                          where);
  }
}
