// Texts and severity of the client layer's result codes.
#include "QelCliStl/DbDescError.h"

#include <string>

#include "QelCliStl/FncLoader.h"
#include "Win/SysMessage.h"

namespace {

// The position is the code less kFirstLibraryCode, so 10002 finds the third text. An entry
// inserted or removed in the middle shifts the meaning of all later codes; a new code belongs at
// the end, together with a higher kLastLibraryCode. The last entry is two adjacent literals joined
// by the compiler, and a comma between them would make two entries.
const char* const kDatabaseTexts[] = {
    "Lockolási hiba!",                                                                      // 10000
    "Tranzakció nyitás sikertelen!",                                                        // 10001
    "Sikertelen keresés!",                                                                  // 10002
    "Nemlétező adatbázisnév!",                                                              // 10003
    "Adatbázis zárva!",                                                                     // 10004
    "Az egyedi azonosító már létezik!",                                                     // 10005
    "Fájl írási hiba!",                                                                     // 10006
    "Task nem hozható létre!",                                                              // 10007
    "Túl sok felhasználó!",                                                                 // 10008
    "Sikertelen mentés!",                                                                   // 10009
    "Listahiba!",                                                                           // 10010
    "Fájl olvasási hiba!",                                                                  // 10011
    "Hibás tábla-azonosító!",                                                               // 10012
    "Hibás kulcs-azonosító!",                                                               // 10013
    "Nemlétező felhasználó!",                                                               // 10014
    "Hibás kapcsolat!",                                                                     // 10015
    "Nincs elég memória!",                                                                  // 10016
    "Hibás adatbázis-azonosító!",                                                           // 10017
    "Sikertelen adattörlés!",                                                               // 10018
    "Az adatbázis már zárva van!",                                                          // 10019
    "Az adatbázis már nyitva van!",                                                         // 10020
    "Nincs megadva kulcs!",                                                                 // 10021
    "Hibás reláció!",                                                                       // 10022
    "Tranzakció aktív!",                                                                    // 10023
    "Lock aktív!",                                                                          // 10024
    "System rekord!",                                                                       // 10025
    "Lock hiányzik tranzakcióban!",                                                         // 10026
    "Hibás lekérdezés!",                                                                    // 10027
    "Nincs egyértelmű kulcs!",                                                              // 10028
    "Hibás irány!",                                                                         // 10029
    "Hibás mezőtípus!",                                                                     // 10030
    "Eltérő dbo rekordméret!",                                                              // 10031
    "Eltérő táblaszám!",                                                                    // 10032
    "Eltérő dbo verziószám!",                                                               // 10033
    "Dbo hiányzik!",                                                                        // 10034
    "Nemlétező task!",                                                                      // 10035
    "Hibás rekordméret!",                                                                   // 10036
    "Hibás nyitási mód!",                                                                   // 10037
    "A függvény nem használható!",                                                          // 10038
    "Nemlétező szolgáltatás!",                                                              // 10039
    "Lock típusa nem módosítható!",                                                         // 10040
    "A tábla már lockolva van!",                                                            // 10041
    "A szerver zárolt!",                                                                    // 10042
    "Eltérő verzió!",                                                                       // 10043
    "Ismeretlen hibakód!",                                                                  // 10044
    "Hibás dátumbeállítás (-)",                                                             // 10045
    "Hibás dátumbeállítás (+)",                                                             // 10046
    "Olvasási hiba a regisztrációs adatbázisban!",                                          // 10047
    "Hibás számítógépnév!",                                                                 // 10048
    "Túl hosszú megnevezés!",                                                               // 10049
    "Hibás mutató!",                                                                        // 10050
    "Több tranzakciótábla egy adatbázisban!",                                               // 10051
    "Tranzakciótábla-név ütközés!",                                                         // 10052
    "Felhasználónév ütközés!",                                                              // 10053
    "Időtúllépés történt!",                                                                 // 10054
    "Írási műveletehez tranzakció szükséges!",                                              // 10055
    "Szerver oldali figyelmeztetés!",                                                       // 10056
    "Szerver oldali hiba!",                                                                 // 10057
    "Könyvtár nem létezik, vagy írásvédett!",                                               // 10058
    "Kezdő paraméter hiányzik!",                                                            // 10059
    "Az objektum nincs inicializálva!",                                                     // 10060
    "Egyedi azonosító generálása sikertelen!",                                              // 10061
    "A kiválasztott rekord nem található!",                                                 // 10062
    "A rekordot már módosították, vagy törölték!",                                          // 10063
    "Kezeletlen kivétel történt a kiszolgálóban...",                                        // 10064
    "Az adatbázis megsérült, nem használható!",                                             // 10065
    "A műveletet végrehajtásához nincs joga!",                                              // 10066
    "A felhasználó tiltott!",                                                               // 10067
    "Nem megfelelő jelszó!",                                                                // 10068
    "A paraméter nem módosítható!",                                                         // 10069
    "Az adatbázis szerkezete megsérült, vagy részek hiányoznak!",                           // 10070
    "Adatbázis átalakítás hiba történt - szintaktikai hiba az utasításban!",                // 10071
    "Adatbázis átalakítási hiba történt - az adatok nem tölthetőek át az új szerkezetbe!",  // 10072
    ("Nem tudható, hogy a mentés megtörtént-e! "
     "Újabb mentés előtt keresse meg a mentett adatokat."),  // 10073, one text of two sentences
};
// Stops the build when the number of texts and the range of codes drift apart. It cannot notice
// two texts in the wrong order, so the codes noted beside the entries are what to check by.
static_assert(sizeof(kDatabaseTexts) / sizeof(kDatabaseTexts[0]) ==
                  dbcode::kLastLibraryCode - dbcode::kFirstLibraryCode + 1,
              "one text per library result code");

// Indexed by the code less 2000. Some texts hold a %1 for an argument of the error; GetText
// returns them with the %1 still in place, so filling it in is up to whoever uses the text.
const char* const kClientTexts[] = {
    "Táblatér nem elérhető!",                            // 2000
    "Adat fájl nem elérhető!",                           // 2001
    "Tábla nem elérhető!",                               // 2002
    "Mező nem elérhető!",                                // 2003
    "Hibás mezőérték!",                                  // 2004
    "Hibás mozgásirány!",                                // 2005
    "Hibás mezőművelet!",                                // 2006
    "Nincs összegezhető mező!",                          // 2007
    "Hiányzó elem!",                                     // 2008
    "A mező nem index!",                                 // 2009
    "Az objektum tartalma nem rögzíthető!",              // 2010
    "Az objektum nincs inicializálva!",                  // 2011
    "Ez a művelet itt nem megengedett!",                 // 2012
    "Mester tábla nincs megadva!",                       // 2013
    "Az írási gyorsítótár nem üres!",                    // 2014
    "Érvénytelen alias név!",                            // 2015
    "Érvénytelen nézet!",                                // 2016
    "Duplikált mezőnév!",                                // 2017
    "Hibás kulcsszó: %1!",                               // 2018
    "Nem megfelelő az objektum neve!",                   // 2019
    "Az utasítás nem megfelelően ért véget!",            // 2020
    "A megadott feltétel hibás: %1",                     // 2021
    "A feltételben adott érték hibás: %1",               // 2022
    "Hiányzik a feltétel!",                              // 2023
    "Ismeretlen operátor: %1",                           // 2024
    "A lekérdezés fő táblája nem azonosítható!",         // 2025
    "Hiányzik a FROM utasítás!",                         // 2026
    "Ismeretlen token: %1",                              // 2027
    "A mezők és a megadott értékek száma nem egyezik!",  // 2028
    "Nincsenek megadva a beszúrandó mezők értékei!",     // 2029
    "Az UPDATE-ben a SET utasítás hiányzik!",            // 2030
    "A mezőérték nem állítható be!",                     // 2031
    "Az IDENTIFIED BY hiányzik!",                        // 2032
    "Hibás SQL utasítás!",                               // 2033
    "A könyvjelző nem elérhető!",                        // 2034
    "Hibás könyvjelző művelet!",                         // 2035
    "A könyvjelző már létezik!",                         // 2036
    "A kurzor nem elérhető!",                            // 2037
    "A kurzor már létezik!",                             // 2038
    "Hiányzó mezőérték!",                                // 2039
    "Hibás mezőméret!",                                  // 2040
    "A csatlakozási paraméterek nem megfelelőek!",       // 2041
    "Nem egyértelmű táblanév!",                          // 2042
    "Nem egyértelmű mezőnév!",                           // 2043
    "Hibás tömörítési mód!",                             // 2044
    "Üres FROM utasítás!",                               // 2045
};

static_assert(sizeof kDatabaseTexts / sizeof kDatabaseTexts[0] == 74);
// The client codes have no named limits. This count is what ties the table to the bounds 2000 and
// 2045 written out in GetText: 2045 - 2000 + 1 = 46. A new client text means changing both places.
static_assert(sizeof kClientTexts / sizeof kClientTexts[0] == 46);

// The wording equals that of library code 10044, so the text alone does not tell an unknown code
// from that one.
const char* const kUnknownCode = "Ismeretlen hibakód!";

// The library reports a socket error n as -(n + 10000).
constexpr int kSocketErrorLimit = -20000;

}  // namespace

// The reason stays unset here; RaiseCall fills it in afterwards.
DbDescError::DbDescError(int code, const QelErrPos& position, const StrVector& arguments)
    : QelExceptBaseArg(code, position, arguments) {}

DbDescError::~DbDescError() = default;

// Chooses by range: socket codes first, then the library's, then the client layer's, and a fixed
// text for the rest, so the result is never null. Table texts live as long as the program. A
// socket text lives in a buffer of the calling thread and holds only until that thread asks for
// another one, so a caller that keeps it should copy it.
const char* DbDescError::GetText() const {
  // The comparison is strict: -20000 itself is not a socket code and ends at the unknown text.
  if (code_ < kSocketErrorLimit) {
    // Per thread rather than per process, so two threads never overwrite each other's text.
    thread_local std::string socketText;
    // Reverses the library's formula: -20061 gives 20061 - 10000 = 10061. The code is widened
    // before the sign changes, because the negative of the smallest int does not fit an int.
    const long long n = -static_cast<long long>(code_) - 10000;
    std::string system;
    // Without a system text for the number the string stays empty, and the message consists of the
    // code line alone.
    if (n <= 0x7fffffff) system = win::SystemMessage(static_cast<int>(n)).value_or("");
    // Puts the code on a line of its own, without a blank line when the system's text already ends
    // in a line break and without a leading one when there is no text.
    if (!system.empty() && system.back() != '\n') system += '\n';
    socketText = system + "Hibakód: WSA-" + std::to_string(n) + ".";
    return socketText.c_str();
  }
  // DatabaseText doubles as the range test: null means the code is not the library's, and the
  // search goes on.
  if (const char* text = DatabaseText(code_)) return text;
  // These bounds keep the index inside kClientTexts and must change together with it.
  if (code_ >= 2000 && code_ <= 2045) return kClientTexts[code_ - 2000];
  return kUnknownCode;
}

// Returns null for a code outside the library's range, so a caller can tell "no such text" from a
// real one, which GetText does not allow.
const char* DbDescError::DatabaseText(int code) {
  return code >= dbcode::kFirstLibraryCode && code <= dbcode::kLastLibraryCode
             ? kDatabaseTexts[code - dbcode::kFirstLibraryCode]
             : nullptr;
}

bool DbDescError::IsFatal() const { return IsFatalCode(code_); }

// Outside the library's range every code except 0 is fatal, the client layer's 2000 to 2045 and
// socket codes included. Inside it the list names the exceptions, such as 10005 for an identifier
// that already exists; 10016, lack of memory, is not listed and so is fatal.
bool DbDescError::IsFatalCode(int code) {
  if (code == 0) return false;
  if (code < dbcode::kFirstLibraryCode || code > dbcode::kLastLibraryCode) return true;
  switch (code) {
    case 10000:
    case 10002:
    case 10005:
    case 10019:
    case 10020:
    case 10038:
    case 10040:
    case 10041:
    case 10054:
    case 10056:
    case 10058:
    case 10059:
    case 10060:
    case 10061:
    case 10062:
    case 10063:
    case 10064:
    case 10066:
    case 10067:
    case 10068:
    case 10069:
    case 10071:
    case 10072: return false;
    // A library code added later counts as fatal until it is listed above.
    default: return true;
  }
}

// Works the other way round from IsFatalCode: inside the library's range only the listed codes
// count, so a new one does not mean a lost connection until it is added. Outside the range any
// code but 0 does. The two lists share no code, so whatever counts as a lost connection is fatal
// as well, while 10001, for one, is fatal without meaning a loss. Keep them apart when extending
// either.
bool DbDescError::MeansConnectionLost(int code) {
  if (code < dbcode::kFirstLibraryCode || code > dbcode::kLastLibraryCode) return code != 0;
  switch (code) {
    case 10004:
    case 10007:
    case 10008:
    case 10014:
    case 10015:
    case 10016:
    case 10035:
    case 10042:
    case 10057:
    case 10065:
    case 10070:
    case 10073: return true;
    default: return false;
  }
}

// True for codes that come from the library itself or from a socket. The client layer's own codes,
// 0 and -20000 give false.
bool DbDescError::IsLibraryOrSocketCode(int code) {
  return (code >= dbcode::kFirstLibraryCode && code <= dbcode::kLastLibraryCode) || code < kSocketErrorLimit;
}

// Never returns normally. The reason is fetched before the throw, while the failed call is still
// the latest one made here for the connection, and it travels inside the error, so handlers need
// not ask for it again.
void DbDescError::RaiseCall(int32_t connection, int code, const QelErrPos& position, const StrVector& arguments) {
  DbDescError error(code, position, arguments);
  error.reason_ = ReasonOf(connection, code);
  throw error;
}

// Returns an empty text whenever there is nothing to tell: the code does not mean a lost
// connection, the library offers no such function, or the call fails. The library is not called at
// all for other codes, such as 10005.
std::string DbDescError::ReasonOf(int32_t connection, int code) {
  if (!MeansConnectionLost(code)) return {};
  // The pointer comes from the loader and may be null, which is tested below before the call.
  const auto ask = FncLoader::Instance().pfGetErrorReason;
  char reason[1024];
  // The order of the tests matters: the pointer is checked before it is called, and the buffer,
  // which starts uninitialised, is read only after a result of 0. It is then taken as a text
  // ending in a zero within the size passed.
  return ask != nullptr && ask(connection, reason, sizeof reason) == 0 ? std::string(reason) : std::string();
}
