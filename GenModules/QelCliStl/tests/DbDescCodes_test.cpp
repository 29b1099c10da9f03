// Every result code of the client layer: its text and whether it counts as fatal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelCliStl/DbDescError.h"

namespace {

// Holds one row for each result code and checks it against a DbDescError built from that code
// alone, with no database or station involved. The table is the expected side: the test walks it
// once, builds the error and compares its text and its severity. The rows form two unbroken runs,
// 10000 to 10073 and 2000 to 2045, and the row count is checked before the walk.
struct CodeCase {
  int code;
  // Compared in full, so punctuation, accents and the bytes of this source's encoding all count.
  // Saving the file in another encoding changes the expected bytes.
  const char* text;
  // Severity belongs to the code, not to the wording: 10060 and 2011 carry the same text, yet the
  // first is not fatal and the second is.
  bool fatal;
};

// A new code needs its row here and a higher count below. A changed text or severity in the client
// layer has to be changed in its row too, or the test fails for that code.
TEST(DbDescCodes, EveryCodeHasItsTextAndSeverity) {
  // The 2000 run is fatal throughout, while the 10000 run mixes both, so the flag there has to be
  // looked up row by row. Some texts hold the placeholder %1, as 2018 does; it is written here as
  // it stands, because the errors below are built without arguments.
  const std::vector<CodeCase> cases = {
      {10000, "Lockolási hiba!", false},
      {10001, "Tranzakció nyitás sikertelen!", true},
      {10002, "Sikertelen keresés!", false},
      {10003, "Nemlétező adatbázisnév!", true},
      {10004, "Adatbázis zárva!", true},
      {10005, "Az egyedi azonosító már létezik!", false},
      {10006, "Fájl írási hiba!", true},
      {10007, "Task nem hozható létre!", true},
      {10008, "Túl sok felhasználó!", true},
      {10009, "Sikertelen mentés!", true},
      {10010, "Listahiba!", true},
      {10011, "Fájl olvasási hiba!", true},
      {10012, "Hibás tábla-azonosító!", true},
      {10013, "Hibás kulcs-azonosító!", true},
      {10014, "Nemlétező felhasználó!", true},
      {10015, "Hibás kapcsolat!", true},
      {10016, "Nincs elég memória!", true},
      {10017, "Hibás adatbázis-azonosító!", true},
      {10018, "Sikertelen adattörlés!", true},
      {10019, "Az adatbázis már zárva van!", false},
      {10020, "Az adatbázis már nyitva van!", false},
      {10021, "Nincs megadva kulcs!", true},
      {10022, "Hibás reláció!", true},
      {10023, "Tranzakció aktív!", true},
      {10024, "Lock aktív!", true},
      {10025, "System rekord!", true},
      {10026, "Lock hiányzik tranzakcióban!", true},
      {10027, "Hibás lekérdezés!", true},
      {10028, "Nincs egyértelmű kulcs!", true},
      {10029, "Hibás irány!", true},
      {10030, "Hibás mezőtípus!", true},
      {10031, "Eltérő dbo rekordméret!", true},
      {10032, "Eltérő táblaszám!", true},
      {10033, "Eltérő dbo verziószám!", true},
      {10034, "Dbo hiányzik!", true},
      {10035, "Nemlétező task!", true},
      {10036, "Hibás rekordméret!", true},
      {10037, "Hibás nyitási mód!", true},
      {10038, "A függvény nem használható!", false},
      {10039, "Nemlétező szolgáltatás!", true},
      {10040, "Lock típusa nem módosítható!", false},
      {10041, "A tábla már lockolva van!", false},
      {10042, "A szerver zárolt!", true},
      {10043, "Eltérő verzió!", true},
      {10044, "Ismeretlen hibakód!", true},
      {10045, "Hibás dátumbeállítás (-)", true},
      {10046, "Hibás dátumbeállítás (+)", true},
      {10047, "Olvasási hiba a regisztrációs adatbázisban!", true},
      {10048, "Hibás számítógépnév!", true},
      {10049, "Túl hosszú megnevezés!", true},
      {10050, "Hibás mutató!", true},
      {10051, "Több tranzakciótábla egy adatbázisban!", true},
      {10052, "Tranzakciótábla-név ütközés!", true},
      {10053, "Felhasználónév ütközés!", true},
      {10054, "Időtúllépés történt!", false},
      {10055, "Írási műveletehez tranzakció szükséges!", true},
      {10056, "Szerver oldali figyelmeztetés!", false},
      {10057, "Szerver oldali hiba!", true},
      {10058, "Könyvtár nem létezik, vagy írásvédett!", false},
      {10059, "Kezdő paraméter hiányzik!", false},
      {10060, "Az objektum nincs inicializálva!", false},
      {10061, "Egyedi azonosító generálása sikertelen!", false},
      {10062, "A kiválasztott rekord nem található!", false},
      {10063, "A rekordot már módosították, vagy törölték!", false},
      {10064, "Kezeletlen kivétel történt a kiszolgálóban...", false},
      {10065, "Az adatbázis megsérült, nem használható!", true},
      {10066, "A műveletet végrehajtásához nincs joga!", false},
      {10067, "A felhasználó tiltott!", false},
      {10068, "Nem megfelelő jelszó!", false},
      {10069, "A paraméter nem módosítható!", false},
      {10070, "Az adatbázis szerkezete megsérült, vagy részek hiányoznak!", true},
      {10071, "Adatbázis átalakítás hiba történt - szintaktikai hiba az utasításban!", false},
      {10072, "Adatbázis átalakítási hiba történt - az adatok nem tölthetőek át az új szerkezetbe!", false},
      {10073, "Nem tudható, hogy a mentés megtörtént-e! Újabb mentés előtt keresse meg a mentett adatokat.", true},
      {2000, "Táblatér nem elérhető!", true},
      {2001, "Adat fájl nem elérhető!", true},
      {2002, "Tábla nem elérhető!", true},
      {2003, "Mező nem elérhető!", true},
      {2004, "Hibás mezőérték!", true},
      {2005, "Hibás mozgásirány!", true},
      {2006, "Hibás mezőművelet!", true},
      {2007, "Nincs összegezhető mező!", true},
      {2008, "Hiányzó elem!", true},
      {2009, "A mező nem index!", true},
      {2010, "Az objektum tartalma nem rögzíthető!", true},
      {2011, "Az objektum nincs inicializálva!", true},
      {2012, "Ez a művelet itt nem megengedett!", true},
      {2013, "Mester tábla nincs megadva!", true},
      {2014, "Az írási gyorsítótár nem üres!", true},
      {2015, "Érvénytelen alias név!", true},
      {2016, "Érvénytelen nézet!", true},
      {2017, "Duplikált mezőnév!", true},
      {2018, "Hibás kulcsszó: %1!", true},
      {2019, "Nem megfelelő az objektum neve!", true},
      {2020, "Az utasítás nem megfelelően ért véget!", true},
      {2021, "A megadott feltétel hibás: %1", true},
      {2022, "A feltételben adott érték hibás: %1", true},
      {2023, "Hiányzik a feltétel!", true},
      {2024, "Ismeretlen operátor: %1", true},
      {2025, "A lekérdezés fő táblája nem azonosítható!", true},
      {2026, "Hiányzik a FROM utasítás!", true},
      {2027, "Ismeretlen token: %1", true},
      {2028, "A mezők és a megadott értékek száma nem egyezik!", true},
      {2029, "Nincsenek megadva a beszúrandó mezők értékei!", true},
      {2030, "Az UPDATE-ben a SET utasítás hiányzik!", true},
      {2031, "A mezőérték nem állítható be!", true},
      {2032, "Az IDENTIFIED BY hiányzik!", true},
      {2033, "Hibás SQL utasítás!", true},
      {2034, "A könyvjelző nem elérhető!", true},
      {2035, "Hibás könyvjelző művelet!", true},
      {2036, "A könyvjelző már létezik!", true},
      {2037, "A kurzor nem elérhető!", true},
      {2038, "A kurzor már létezik!", true},
      {2039, "Hiányzó mezőérték!", true},
      {2040, "Hibás mezőméret!", true},
      {2041, "A csatlakozási paraméterek nem megfelelőek!", true},
      {2042, "Nem egyértelmű táblanév!", true},
      {2043, "Nem egyértelmű mezőnév!", true},
      {2044, "Hibás tömörítési mód!", true},
      {2045, "Üres FROM utasítás!", true},
  };
  // 10000 to 10073 makes 74 codes and 2000 to 2045 makes 46, so 120 rows are expected. The two
  // addends are kept apart so that a growing run changes only its own number. ASSERT ends the test
  // here, before the walk, when a row was dropped or added without the count.
  ASSERT_EQ(74u + 46u, cases.size());
  for (const CodeCase& c : cases) {
    // Puts the code into each failure message; without it a wrong severity would show only true
    // against false.
    SCOPED_TRACE(c.code);
    // The position is a fixed sample, the same for all rows, and plays no part in the checks. The
    // empty StrVector means there is nothing to put in place of %1, so 2021 must give its text
    // with the %1 still in it.
    const DbDescError e(c.code, QelErrPos("GenModules/QelCliStl/DbDesc", "DbDescription::Go", 1), StrVector());
    // Both sides are made strings so that the characters are compared; two plain character
    // pointers would be compared by address. EXPECT rather than ASSERT lets the walk go on, so one
    // run reports every row that differs.
    EXPECT_EQ(std::string(c.text), std::string(e.GetText()));
    EXPECT_EQ(c.fatal, e.IsFatal());
  }
}

}  // namespace
