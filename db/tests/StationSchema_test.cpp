// The station's databases as the code relies on them: every record at its number with its name
// and size, the keys the code defines by number with their members, the spellings the code uses
// for tables, and the counters with their conventions.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "DbSchema/Counters.h"
#include "DbSchema/Databases.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "QelCliStl/DbStruct.h"

namespace {

// Parses the compiled dictionaries and compares them with hand-written tables of records, keys,
// spellings and counters. Dictionary is the way in: it finds a database by name and parses its
// embedded bytes into a DbStruct, which the tests then query by number or by name. Layouts
// supplies the expected records for the size test, while the other tests carry their own rows.
// Record numbers start at 10000, and a field number is (record number - 10000) * 1000 plus the
// field's position from zero. No test depends on another having run first.
DbStruct Dictionary(const std::string& db) {
  DbStruct dict;
  const dbs::DatabaseInfo* info = dbs::FindDatabase(db);
  if (info == nullptr || info->dictionary == nullptr) {
    // ADD_FAILURE records the failure and carries on, because the ASSERT macros can't be used in a
    // function that returns a value. The caller then gets a DbStruct that has parsed nothing, so
    // its own checks run against that and may add follow-up failures; this message names the
    // cause.
    ADD_FAILURE() << "no dictionary for " << db;
    return dict;
  }
  // The size goes along with the pointer because the dictionary is a block of bytes. Every call to
  // this function parses again, so a test that asks for one database many times does better to
  // keep the result.
  dict.Parse(reinterpret_cast<const char*>(info->dictionary), info->dictionarySize);
  return dict;
}

// Gives the bytes of column data in one record. The entry's length also counts what stands before
// the data, so dataOffset has to come off before the result can be compared with the sizes in
// Layouts.
int RecordSize(const DbStruct& dict, int recNo) {
  const RECORD_ENTRY_S rec = dict.GetRecEntry(recNo);
  return rec.length - rec.dataOffset;
}

// One real record as expected: its number, its exact table name in the dictionary's own spelling,
// and its data size as RecordSize computes it.
struct Rec {
  int recNo;
  const char* name;
  int size;
};

// A run of placeholder record numbers with both ends included. {10004, 10008} stands for five
// records, and a single one repeats its number, as in {10013, 10013}.
struct Holes {
  int first;
  int last;
};

// What one database must look like. The records and placeholders together must cover each number
// from 10000 to 10000 + recordCount - 1 exactly once. For NOXKRAKT, 12 records and 4 placeholders
// make 16, ending at 10015. A new record therefore needs both its own row and a higher
// recordCount.
struct DbLayout {
  const char* db;
  int recordCount;
  std::vector<Rec> records;
  std::vector<Holes> placeholders;
};

// The table is a function-local static, built on the first call and handed out by reference
// afterwards, so callers share one copy and must not expect to change it. A database left out of
// it is not checked by the record test.
const std::vector<DbLayout>& Layouts() {
  // clang-format off
  static const std::vector<DbLayout> layouts = {
      {"NOXKALAP",
       48,
       {{10000, "NOXKALAPSYS", 34},       {10001, "FELHASZNALO", 86},       {10002, "CIMEK", 198},
        {10003, "ELER_TIPUS", 55},        {10009, "OKA_MASTIP_MASMV", 275}, {10010, "IDO_MASTIP_MASMV", 279},
        {10011, "OKA_KIALL_MASMV", 275},  {10012, "IDO_KIALL_MASMV", 279},  {10014, "DOLGOZO_TIPUS", 55},
        {10015, "IDO_KIALL_MV1", 279},    {10016, "OKA_KIALL_MV1", 275},    {10017, "DOLGOZO_MV_TIPUS", 105},
        {10018, "OKA_MASTIP_MV1", 275},   {10019, "IDO_MASTIP_MV1", 279},   {10021, "OKLEV_ERV_KAT", 275},
        {10022, "ELERHETOSEG", 129},      {10023, "PARTNER", 336},          {10024, "DOLGOZO", 530},
        {10026, "DOLGOZO_MEGVONAS", 430}, {10029, "CEGAD_ELER", 48},        {10030, "DOLG_ELER", 48},
        {10031, "TELEPHELY_JOG_KAT", 105}, {10032, "DOLG_OKLEV", 73},       {10033, "TELEPHELY_JOG", 73},
        {10036, "CEGADATOK", 246},        {10040, "PRINTINFO", 31},         {10041, "INFORMATION", 105},
        {10042, "UGYFBEFIZTIP", 106},     {10043, "DBTYPE", 85},            {10044, "DBNEV", 17},
        {10045, "DBVERZIO", 12},          {10046, "IRANYITOSZAM", 89},      {10047, "MEGYE", 85}},
       {{10004, 10008}, {10013, 10013}, {10020, 10020}, {10025, 10025}, {10027, 10028}, {10034, 10035},
        {10037, 10039}}},
      {"NOXKNAPLO",
       73,
       {{10000, "NOXKNAPLOSYS", 34},      {10001, "MEGYEKOD", 192},          {10002, "HAJTOANYAG", 105},
        {10003, "MOTORKIV_KEVEREK", 278}, {10004, "PLAKETT_SZIN", 79},       {10005, "IGAZOLOLAP_TIPUS", 81},
        {10006, "OSZTALY", 279},          {10007, "MINOSITES", 105},         {10008, "PLA_POTLAS_OK", 105},
        {10010, "POTLAS_TANUS", 48},      {10011, "NAPLO_TIPUS", 107},       {10016, "GEPJ_FAJTAK", 105},
        {10017, "SZOLG_HASZ", 105},       {10021, "ERVENYESSEG", 28},        {10022, "ELETKOR", 28},
        {10024, "UGYFEL", 153},           {10025, "SZUBJ_VIZS_TIP", 129},    {10026, "BESOROLAS", 189},
        {10027, "TANUSITVANY", 1911},     {10028, "GEPJARMU", 548},          {10029, "NAPLO_ESEMENY", 153},
        {10030, "MERES_TIPUS", 153},      {10031, "NAPLO", 118},             {10035, "MERESI_EREDMENY", 203},
        {10036, "ERV_REL_KAPCS", 72},     {10037, "ERVENYES_KAPCS", 168},    {10038, "NAPLO_INC", 52},
        {10039, "SZUBJEKTIV", 76},        {10041, "GYARI_ADAT", 153},        {10043, "GEPJ_UGYFEL", 80},
        {10046, "MOTKEV_ERVKAP", 48},     {10047, "UGYF_ELER", 48},          {10048, "ERVRELKAP_ERVKAP", 48},
        {10051, "HAJT_IGLAP", 48},        {10053, "OSZT_BESOR", 72},         {10054, "MARKLOG", 156},
        {10055, "MUSZER_TANUSITVANY", 180}, {10062, "SZAMLA_FEJ", 1059},     {10063, "SZAMLA_TETEL", 306},
        {10066, "KESZLEI_SZAMLATET", 56}, {10067, "SZAMLAF_TAN", 48},        {10068, "MUSZERTAN_TAN_MEZO", 361},
        {10069, "MUSZERTAN_MEZOK", 84},   {10070, "MUSZER", 1168},           {10071, "MUSZER_FAJ", 105},
        {10072, "MESSAGESTORE", 294}},
       {{10009, 10009}, {10012, 10015}, {10018, 10020}, {10023, 10023}, {10032, 10034}, {10040, 10040},
        {10042, 10042}, {10044, 10045}, {10049, 10050}, {10052, 10052}, {10056, 10061}, {10064, 10065}}},
      {"NOXKRAKT",
       16,
       {{10000, "NOXKRAKTSYS", 34},     {10001, "MOZG_TIP", 61},        {10002, "AFA", 124},
        {10004, "TANUS_KESZLEI", 48},   {10008, "CIKKAR", 128},         {10009, "KESZLET_LEIRO", 161},
        {10010, "RAKTAR", 105},         {10011, "KESZLET", 88},         {10012, "MOZGAS_TETEL", 112},
        {10013, "MOZGTET_KESZLEI", 80}, {10014, "MOZGAS", 196},         {10015, "CIKK", 412}},
       {{10003, 10003}, {10005, 10007}}},
      {"KDB",
       9,
       {{10000, "KDBSYS", 34}, {10001, "KDBSSYS", 34}, {10002, "COMPANY", 107}, {10003, "S_COMPANY", 107},
        {10004, "MODEL", 846}, {10005, "S_MODEL", 846}, {10006, "NAMELING", 90}, {10007, "DATAS", 110},
        {10008, "S_DATAS", 135}},
       {}},
      {"NOXKMUSZER",
       26,
       {{10000, "NOXKMUSZERSYS", 34},        {10001, "TAN_FAJTA", 219},           {10002, "TAN_FAJTA_FELTETEL", 72},
        {10003, "TANF_MEREST", 76},          {10004, "MERES_TIPUS_CSOPORT", 105}, {10005, "MERES_MASZK", 268},
        {10006, "MUSZERTAN_CELLAK", 125},    {10007, "MUSZ_CELLA_MEZOK", 129},    {10008, "MUSZERTAN_OSZLOPOK", 105},
        {10009, "TANF_SVT", 52},             {10010, "SZUBJ_ADATOK", 105},        {10011, "SZUBJ_EREDMENY", 105},
        {10012, "SZUBJ_VEGEREDMENY", 105},   {10013, "TANF_ADATOK", 129},         {10014, "ADAT_NEVEK", 105},
        {10015, "TANF_NYOMTAT_ADATOK", 117}, {10016, "MUSZERTAN_MEZO_ERTEKELES", 162}, {10017, "ERTEKELES", 105},
        {10018, "VEGEREDMENY", 105},         {10019, "FUSTOLES_BESOROLAS", 136},  {10020, "SPEC_FORD", 136},
        {10021, "LAMBDA_MERESI_MOD", 136},   {10022, "ALAPELOGYUJTAS_ERTEK", 136}, {10023, "ALAPELOGYUJTAS_FHP", 136},
        {10024, "XML_BLOB_HEADER", 166},     {10025, "CSATOLMANY", 380}},
       {}},
      {"APPRIGHT",
       7,
       {{10000, "COMMANDS", 219}, {10001, "RIGHTS", 12}, {10002, "USERLINK", 12}, {10003, "COMMANDNAMES", 120},
        {10004, "MODULENAMES", 89}, {10005, "PARAMETERS", 344}, {10006, "ICONS", 4185}},
       {}},
      {"EXPIMP", 1, {{10000, "XMLTRAFFIC", 20}}, {}},
      {"SYSDB", 3, {{10000, "TABLESPACE", 51}, {10001, "DBUSER", 70}, {10002, "FILEBLOBS", 35}}, {}},
  };
  // clang-format on
  return layouts;
}

// Checks each layout in both directions: every expected record must be in the dictionary with its
// name and size, and the bookkeeping in covered shows that the layout itself leaves no number out.
TEST(StationSchema, EveryRecordStandsAtItsNumberWithItsSize) {
  for (const DbLayout& layout : Layouts()) {
    SCOPED_TRACE(layout.db);
    const DbStruct dict = Dictionary(layout.db);
    // The count is asserted first because the lookups below go by number and make sense only if
    // both sides have the same range. A mismatch ends the whole test, so the databases after this
    // one are not checked in that run.
    ASSERT_EQ(layout.recordCount, dict.GetRecCount());
    std::set<int> covered;
    for (const Rec& r : layout.records) {
      SCOPED_TRACE(r.recNo);
      // insert reports false for a number already present, which catches a row listed twice as
      // well as a record that is also inside a placeholder range.
      EXPECT_TRUE(covered.insert(r.recNo).second);
      EXPECT_EQ(r.name, dict.GetRecName(r.recNo));
      EXPECT_EQ(r.size, RecordSize(dict, r.recNo));
    }
    // A placeholder holds its place with one unique 24-byte identifier.
    for (const Holes& h : layout.placeholders)
      for (int recNo = h.first; recNo <= h.last; ++recNo) {
        SCOPED_TRACE(recNo);
        EXPECT_TRUE(covered.insert(recNo).second);
        EXPECT_EQ("PH" + std::to_string(recNo), dict.GetRecName(recNo));
        EXPECT_EQ(24, RecordSize(dict, recNo));
        // The placeholder's identifier is its first field, so its number is the record's base:
        // record 10027 gives 27 * 1000 = 27000. It must carry a unique key.
        EXPECT_EQ('u', dict.GetFldEntry((recNo - 10000) * 1000).keyKind);
      }
    // Every position up to the last record is accounted for, so nothing can shift unnoticed.
    EXPECT_EQ(static_cast<size_t>(layout.recordCount), covered.size());
    // The size check alone would accept a gap made up for by a number past the end. With distinct
    // numbers from 10000 upwards, the right count and the right maximum together rule out gaps.
    // Reading rbegin needs a non-empty set, which holds because each layout lists at least one
    // record.
    EXPECT_EQ(10000 + layout.recordCount - 1, *covered.rbegin());
  }
}

// Makes two separate checks: field 1 in every database listed, then the two-column shape of the
// counter tables. SYSDB, APPRIGHT and EXPIMP are missing from the second list because their first
// records are ordinary tables such as TABLESPACE and COMMANDS. KDB appears there twice, having two
// counter tables.
TEST(StationSchema, CounterTablesAreTheFirstRecordsAndNeverKeyFieldOne) {
  // Field number 1 means "no key" to the client, so the first table's field 1 carries none.
  for (const char* db : {"SYSDB", "NOXKALAP", "NOXKNAPLO", "NOXKRAKT", "KDB", "NOXKMUSZER", "APPRIGHT", "EXPIMP"}) {
    SCOPED_TRACE(db);
    EXPECT_EQ('n', Dictionary(db).GetFldEntry(1).keyKind);
  }
  struct Case {
    const char* db;
    int recNo;
  };
  const std::vector<Case> cases = {{"NOXKALAP", 10000},   {"NOXKNAPLO", 10000}, {"NOXKRAKT", 10000},
                                   {"NOXKMUSZER", 10000}, {"KDB", 10000},       {"KDB", 10001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.db) + " " + std::to_string(c.recNo));
    const DbStruct dict = Dictionary(c.db);
    // The number of the record's first field: 0 for record 10000 and 1000 for record 10001. In a
    // database's first record key + 1 is thus field 1, the NEXTID column, which is the one that
    // must stay without a key.
    const int key = (c.recNo - 10000) * 1000;
    std::string table;
    EXPECT_EQ("TABLE_NAME", dict.GetFldName(key, &table));
    EXPECT_EQ('u', dict.GetFldEntry(key).keyKind);
    EXPECT_EQ(30, dict.GetFldEntry(key).length);
    EXPECT_EQ("NEXTID", dict.GetFldName(key + 1));
    EXPECT_EQ('l', dict.GetFldEntry(key + 1).type);
    // With 30 bytes taken by TABLE_NAME, a record of 34 leaves four for NEXTID. A wider name or
    // counter would change the total and fail here.
    EXPECT_EQ(34, RecordSize(dict, c.recNo));
  }
}

// One expected key. A key on a single column has that column's number and name, while a compound
// key has a number and name of its own in the table's numbering. So 24003 is the column DOL_NEV
// itself, and 24016 is a key built from three columns.
struct KeyCase {
  const char* db;
  int keyNo;
  const char* table;
  const char* name;
  char kind;                         // 'u' or 'd'
  // The order counts, since the lists are compared element by element: the same columns in another
  // order would be a different key.
  std::vector<std::string> members;  // empty: a key on the field itself
};

// Pins the keys by number, because inserting or removing a field ahead of one moves every later
// number in that table. Code holding the old number would then address another field without any
// error at compile time.
TEST(StationSchema, KeysTheCodeDefinesByNumberResolve) {
  const std::vector<KeyCase> cases = {
      {"NOXKALAP", 2000, "CIMEK", "CIM_ID", 'u', {}},
      {"NOXKALAP", 22000, "ELERHETOSEG", "ELE_ID", 'u', {}},
      {"NOXKALAP", 23000, "PARTNER", "PAR_ID", 'u', {}},
      {"NOXKALAP", 23003, "PARTNER", "PAT_ID", 'd', {}},
      {"NOXKALAP", 24000, "DOLGOZO", "DOL_ID", 'u', {}},
      {"NOXKALAP", 24003, "DOLGOZO", "DOL_NEV", 'd', {}},
      {"NOXKALAP", 24016, "DOLGOZO", "DGT_TOROLT_NEV", 'd', {"DGT_ID", "DOL_TOROLT", "DOL_NEV"}},
      {"NOXKALAP", 24017, "DOLGOZO", "DGT_TOROLT_AZON", 'd', {"DGT_ID", "DOL_TOROLT", "DOL_AZONOSITO"}},
      {"NOXKALAP", 26000, "DOLGOZO_MEGVONAS", "DMV_ID", 'u', {}},
      {"NOXKALAP", 26006, "DOLGOZO_MEGVONAS", "DOL_ID", 'd', {}},
      {"NOXKALAP", 27000, "PH10027", "PH_ID", 'u', {}},
      {"NOXKALAP", 29001, "CEGAD_ELER", "CEG_ID", 'd', {}},
      {"NOXKALAP", 30000, "DOLG_ELER", "ELE_ID", 'd', {}},
      {"NOXKALAP", 30001, "DOLG_ELER", "DOL_ID", 'd', {}},
      {"NOXKALAP", 32004, "DOLG_OKLEV", "OEK_DOL", 'd', {"OEK_ID", "DOL_ID"}},
      {"NOXKALAP", 33004, "TELEPHELY_JOG", "TJK_PAR", 'd', {"TJK_ID", "PAR_ID"}},
      {"NOXKALAP", 36000, "CEGADATOK", "CEG_ID", 'u', {}},
      {"NOXKALAP", 40000, "PRINTINFO", "PRI_ID", 'u', {}},
      {"NOXKNAPLO", 1000, "MEGYEKOD", "MEK_ID", 'u', {}},
      {"NOXKNAPLO", 2000, "HAJTOANYAG", "HA_ID", 'u', {}},
      {"NOXKNAPLO", 10001, "POTLAS_TANUS", "TAN_ID", 'd', {}},
      {"NOXKNAPLO", 11000, "NAPLO_TIPUS", "NAT_ID", 'u', {}},
      {"NOXKNAPLO", 24000, "UGYFEL", "UF_ID", 'u', {}},
      {"NOXKNAPLO", 24002, "UGYFEL", "UF_NEV", 'd', {}},
      {"NOXKNAPLO", 27000, "TANUSITVANY", "TAN_ID", 'u', {}},
      {"NOXKNAPLO", 27002, "TANUSITVANY", "NAP_ID", 'd', {}},
      {"NOXKNAPLO", 27011, "TANUSITVANY", "TAN_RENDSZAM", 'd', {}},
      {"NOXKNAPLO", 27017, "TANUSITVANY", "TAN_ALVAZSZAM", 'd', {}},
      {"NOXKNAPLO", 27030, "TANUSITVANY", "TAN_LETREHOZAS", 'd', {}},
      {"NOXKNAPLO", 28000, "GEPJARMU", "GJ_ID", 'u', {}},
      {"NOXKNAPLO", 28007, "GEPJARMU", "GJ_RENDSZAM", 'd', {}},
      {"NOXKNAPLO", 28014, "GEPJARMU", "GJ_ALVAZSZAM", 'd', {}},
      {"NOXKNAPLO", 29006, "NAPLO_ESEMENY", "NAP_ID", 'd', {}},
      {"NOXKNAPLO", 30000, "MERES_TIPUS", "MTIP_ID", 'u', {}},
      {"NOXKNAPLO", 31003, "NAPLO", "NAP_SZAM", 'd', {}},
      {"NOXKNAPLO", 31005, "NAPLO", "NAT_NAA", 'd', {"NAT_ID", "NAA_ID"}},
      {"NOXKNAPLO", 35003, "MERESI_EREDMENY", "TAN_ID", 'd', {}},
      {"NOXKNAPLO", 36000, "ERV_REL_KAPCS", "EREK_ID", 'u', {}},
      {"NOXKNAPLO", 38001, "NAPLO_INC", "NAT_ID", 'u', {}},
      {"NOXKNAPLO", 39001, "SZUBJEKTIV", "TAN_ID", 'd', {}},
      {"NOXKNAPLO", 41002, "GYARI_ADAT", "MEE_ID", 'd', {}},
      {"NOXKNAPLO", 43002, "GEPJ_UGYFEL", "UF_ID", 'd', {}},
      {"NOXKNAPLO", 43005, "GEPJ_UGYFEL", "GJ_AKTIV", 'd', {"GJ_ID", "GJUF_VEGE"}},
      {"NOXKNAPLO", 43006, "GEPJ_UGYFEL", "UF_AKTIV", 'd', {"UF_ID", "GJUF_VEGE"}},
      {"NOXKNAPLO", 46001, "MOTKEV_ERVKAP", "ERK_ID", 'd', {}},
      {"NOXKNAPLO", 46002, "MOTKEV_ERVKAP", "MKK_ERK", 'd', {"MKK_ID", "ERK_ID"}},
      {"NOXKNAPLO", 47001, "UGYF_ELER", "UF_ID", 'd', {}},
      {"NOXKNAPLO", 47002, "UGYF_ELER", "ELE_UF", 'u', {"ELE_ID", "UF_ID"}},
      {"NOXKNAPLO", 48001, "ERVRELKAP_ERVKAP", "ERK_ID", 'd', {}},
      {"NOXKNAPLO", 51000, "HAJT_IGLAP", "HA_ID", 'd', {}},
      {"NOXKNAPLO", 53003, "OSZT_BESOR", "KVO_BES_HA", 'd', {"KVO_ID", "BES_ID", "HA_ID"}},
      {"NOXKNAPLO", 53005, "OSZT_BESOR", "KVO_HA", 'd', {"KVO_ID", "HA_ID"}},
      {"NOXKNAPLO", 55000, "MUSZER_TANUSITVANY", "MTT_ID", 'u', {}},
      {"NOXKNAPLO", 55019, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS", 'd', {"GJ_ID", "MTT_STATUS"}},
      {"NOXKNAPLO", 62000, "SZAMLA_FEJ", "SZF_ID", 'u', {}},
      {"NOXKNAPLO", 62007, "SZAMLA_FEJ", "SZF_SZAMLASZAM", 'd', {}},
      {"NOXKNAPLO", 63001, "SZAMLA_TETEL", "SZF_ID", 'd', {}},
      {"NOXKNAPLO", 66001, "KESZLEI_SZAMLATET", "SZE_ID", 'd', {}},
      {"NOXKNAPLO", 67000, "SZAMLAF_TAN", "SZF_ID", 'd', {}},
      {"NOXKNAPLO", 67001, "SZAMLAF_TAN", "TAN_ID", 'd', {}},
      {"NOXKRAKT", 1000, "MOZG_TIP", "MTI_ID", 'u', {}},
      {"NOXKRAKT", 2000, "AFA", "AFA_ID", 'u', {}},
      {"NOXKRAKT", 4001, "TANUS_KESZLEI", "TAN_ID", 'd', {}},
      {"NOXKRAKT", 8006, "CIKKAR", "CIK_CAT_CET", 'u', {"CIK_ID", "CAT_ID", "CET_ID"}},
      {"NOXKRAKT", 9000, "KESZLET_LEIRO", "KEL_ID", 'u', {}},
      {"NOXKRAKT", 9003, "KESZLET_LEIRO", "KEL_EGYAZON", 'd', {}},
      {"NOXKRAKT", 9006, "KESZLET_LEIRO", "CIK_RAK_EGYAZON", 'd', {"CIK_ID", "RAK_ID", "KEL_EGYAZON"}},
      {"NOXKRAKT",
       9008,
       "KESZLET_LEIRO",
       "CIK_RAK_EGYAZON_MENNYI",
       'd',
       {"CIK_ID", "RAK_ID", "KEL_EGYAZON", "KEL_MENNYI"}},
      {"NOXKRAKT", 10000, "RAKTAR", "RAK_ID", 'u', {}},
      {"NOXKRAKT", 11000, "KESZLET", "KESZ_ID", 'u', {}},
      {"NOXKRAKT", 11005, "KESZLET", "CIK_RAK", 'u', {"CIK_ID", "RAK_ID"}},
      {"NOXKRAKT", 12003, "MOZGAS_TETEL", "RAK_ID", 'd', {}},
      {"NOXKRAKT", 13001, "MOZGTET_KESZLEI", "MZT_ID", 'd', {}},
      {"NOXKRAKT", 14000, "MOZGAS", "MOZ_ID", 'u', {}},
      {"NOXKRAKT", 15000, "CIKK", "CIK_ID", 'u', {}},
  };
  // Keeps each parsed dictionary for the whole loop, as dozens of rows share one database.
  std::map<std::string, DbStruct> dicts;
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.db) + " " + std::to_string(c.keyNo));
    // The count check comes first because emplace would evaluate Dictionary for every row, and so
    // parse again, even when the key is already there.
    if (dicts.count(c.db) == 0) dicts.emplace(c.db, Dictionary(c.db));
    const DbStruct& dict = dicts.at(c.db);
    std::string table;
    // One call yields both halves of the answer: the field's name as the result and its table
    // through the pointer. The table matters because names repeat: TAN_ID is a key in several
    // tables, for instance at 27000, 35003 and 39001.
    EXPECT_EQ(c.name, dict.GetFldName(c.keyNo, &table));
    EXPECT_EQ(c.table, table);
    const FIELD_ENTRY_S f = dict.GetFldEntry(c.keyNo);
    EXPECT_EQ(c.kind, f.keyKind);
    StrVector members;
    dict.GetCompoundKeyFldNames(c.keyNo, members);
    EXPECT_EQ(c.members, std::vector<std::string>(members.begin(), members.end()));
    // Only 'k' marks a compound key in the entry's type; every other type is folded into 'c' so
    // that the two sides can be compared. Row 24016 has members and expects 'k', while row 24000
    // has none and accepts any type but 'k'. This catches a plain column that has taken a compound
    // key's number.
    EXPECT_EQ(c.members.empty() ? 'c' : 'k', f.type == 'k' ? 'k' : 'c');
  }
}

// Signed, a 32-bit count of seconds ends at 2147483647; unsigned, the same four bytes reach
// 4294967295. The listed columns must therefore carry the flag, or later times would be read as
// negative numbers.
TEST(StationSchema, EpochSecondsAreUnsigned) {
  struct Case {
    const char* db;
    int fieldNo;
  };
  const std::vector<Case> cases = {{"NOXKALAP", 24004},  {"NOXKNAPLO", 27030}, {"NOXKNAPLO", 29003},
                                   {"NOXKNAPLO", 43003}, {"NOXKNAPLO", 43004}, {"NOXKNAPLO", 54006},
                                   {"NOXKRAKT", 14006}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.db) + " " + std::to_string(c.fieldNo));
    const FIELD_ENTRY_S f = Dictionary(c.db).GetFldEntry(c.fieldNo);
    EXPECT_EQ('l', f.type);
    // Compares the whole flags value, so any further flag on one of these columns fails as well.
    EXPECT_EQ(kFldUnsigned, f.flags);
  }
  // Checks the generated struct at compile time, where the rows above check the dictionary at run
  // time. This member is field 27030 in that list, so both views of the column have to agree on
  // unsigned.
  static_assert(std::is_same_v<uint32_t, decltype(dbs::noxknaplo::TANUSITVANY::TAN_LETREHOZAS)>);
}

// Structs of records that are read and written whole, with offsets other Parts of the code take
// by hand; the generated static_asserts pin every other offset.
TEST(StationSchema, RecordStructsKeepTheOffsetsTheCodeUses) {
  // Each offset is the sum of everything before the member, so widening or inserting a column
  // ahead of it shows up here. MTI_NEXTBIZ, for example, starts at 57 in a record that Layouts
  // gives as 61 bytes, which leaves four bytes from there to the end.
  EXPECT_EQ(327u, offsetof(dbs::noxkalap::PARTNER, PAR_SZAMLASZAM));
  EXPECT_EQ(506u, offsetof(dbs::noxkalap::DOLGOZO, FEL_ID));
  EXPECT_EQ(144u, offsetof(dbs::noxkalap::DOLGOZO_MEGVONAS, DOL_ID));
  EXPECT_EQ(1557u, offsetof(dbs::noxknaplo::TANUSITVANY, TAN_ELSOFORG));
  EXPECT_EQ(179u, offsetof(dbs::noxknaplo::MERESI_EREDMENY, MO_ID));
  EXPECT_EQ(57u, offsetof(dbs::noxkrakt::MOZG_TIP, MTI_NEXTBIZ));
  EXPECT_EQ(116u, offsetof(dbs::noxkrakt::AFA, AFA_ERTEK));
  EXPECT_EQ(372u, offsetof(dbs::noxkrakt::CIKK, CIK_MENNYEGYSEG));
}

// Looks tables up by the spellings in the rows and expects the same record whatever the case:
// "Cimek" and "cimek" both give 10002. Database names vary in the same way, as with "NoxKRakt".
TEST(StationSchema, EverySpellingFindsItsOneTable) {
  struct Case {
    const char* db;
    const char* spelling;
    int recNo;
  };
  const std::vector<Case> cases = {
      {"NoxKAlap", "noxkalapsys", 10000},
      {"noxkalap", "Cimek", 10002},
      {"NOXKALAP", "cimek", 10002},
      {"NOXKALAP", "Eler_tipus", 10003},
      {"NOXKALAP", "Elerhetoseg", 10022},
      {"NOXKALAP", "Partner", 10023},
      {"NOXKALAP", "Dolgozo", 10024},
      {"NOXKALAP", "dolgozo", 10024},
      {"NOXKALAP", "Dolgozo_megvonas", 10026},
      {"NOXKALAP", "Cegad_Eler", 10029},
      {"NOXKALAP", "Cegadatok", 10036},
      {"NOXKALAP", "PrintInfo", 10040},
      {"NOXKALAP", "Information", 10041},
      {"NOXKALAP", "information", 10041},
      {"NOXKALAP", "ugyfbefiztip", 10042},
      {"NOXKALAP", "iranyitoszam", 10046},
      {"NoxKNaplo", "NoxKNaploSys", 10000},
      {"NoxkNaplo", "noxknaplosys", 10000},
      {"noxknaplo", "Megyekod", 10001},
      {"NOXKNAPLO", "Hajtoanyag", 10002},
      {"NOXKNAPLO", "Motorkiv_keverek", 10003},
      {"NOXKNAPLO", "Plakett_szin", 10004},
      {"NOXKNAPLO", "Plakett_Szin", 10004},
      {"NOXKNAPLO", "Osztaly", 10006},
      {"NOXKNAPLO", "Potlas_Tanus", 10010},
      {"NOXKNAPLO", "Gepj_fajtak", 10016},
      {"NOXKNAPLO", "Szolg_hasz", 10017},
      {"NOXKNAPLO", "Ugyfel", 10024},
      {"NOXKNAPLO", "ugyfel", 10024},
      {"NOXKNAPLO", "Szubj_vizs_tip", 10025},
      {"NOXKNAPLO", "Besorolas", 10026},
      {"NOXKNAPLO", "Tanusitvany", 10027},
      {"NOXKNAPLO", "tanusitvany", 10027},
      {"NOXKNAPLO", "Gepjarmu", 10028},
      {"NOXKNAPLO", "gepjarmu", 10028},
      {"NOXKNAPLO", "Naplo_Esemeny", 10029},
      {"NOXKNAPLO", "Naplo_esemeny", 10029},
      {"NOXKNAPLO", "Meres_tipus", 10030},
      {"NOXKNAPLO", "Naplo", 10031},
      {"NOXKNAPLO", "Meresi_eredmeny", 10035},
      {"NOXKNAPLO", "Ervenyes_kapcs", 10037},
      {"NOXKNAPLO", "Szubjektiv", 10039},
      {"NOXKNAPLO", "Gyari_adat", 10041},
      {"NOXKNAPLO", "Gepj_ugyfel", 10043},
      {"NOXKNAPLO", "gepj_ugyfel", 10043},
      {"NOXKNAPLO", "Motkev_ervkap", 10046},
      {"NOXKNAPLO", "Ugyf_eler", 10047},
      {"NOXKNAPLO", "ErvRelKap_ErvKap", 10048},
      {"NOXKNAPLO", "Hajt_Iglap", 10051},
      {"NOXKNAPLO", "Oszt_Besor", 10053},
      {"NOXKNAPLO", "oszt_besor", 10053},
      {"NOXKNAPLO", "Muszer_Tanusitvany", 10055},
      {"NOXKNAPLO", "Szamla_Fej", 10062},
      {"NOXKNAPLO", "szamla_fej", 10062},
      {"NOXKNAPLO", "Szamla_Tetel", 10063},
      {"NOXKNAPLO", "Keszlei_Szamlatet", 10066},
      {"NOXKNAPLO", "Szamlaf_Tan", 10067},
      {"NOXKNAPLO", "muszer", 10070},
      {"NOXKNAPLO", "MessageStore", 10072},
      {"NoxKRakt", "noxkraktsys", 10000},
      {"NoxKRakt", "Afa", 10002},
      {"NoxKRakt", "Tanus_Keszlei", 10004},
      {"NoxKRakt", "Cikkar", 10008},
      {"NoxKRakt", "Keszlet_Leiro", 10009},
      {"NoxKRakt", "Raktar", 10010},
      {"NoxKRakt", "Keszlet", 10011},
      {"NoxKRakt", "Mozgas_Tetel", 10012},
      {"NoxKRakt", "Mozgtet_Keszlei", 10013},
      {"NoxKRakt", "Mozgas", 10014},
      {"NoxKRakt", "Cikk", 10015},
      {"kdb", "kdbssys", 10001},
      {"KDB", "KDBSSYS", 10001},
      {"kdb", "company", 10002},
      {"kdb", "s_company", 10003},
      {"kdb", "S_company", 10003},
      {"kdb", "model", 10004},
      {"kdb", "s_model", 10005},
      {"kdb", "Nameling", 10006},
      {"kdb", "datas", 10007},
      {"kdb", "S_Datas", 10008},
      {"kdb", "s_datas", 10008},
      {"NOXKMuszer", "NoxKMuszerSys", 10000},
      {"NoxKMuszer", "tan_fajta", 10001},
      {"NOXKMUSZER", "Xml_Blob_Header", 10024},
      {"AppRight", "rights", 10001},
      {"appright", "UserLink", 10002},
      {"APPRIGHT", "commands", 10000},
      {"expimp", "xmltraffic", 10000},
      {"SysDb", "tablespace", 10000},
      {"sysdb", "DbUser", 10001},
      {"SYSDB", "dbuser", 10001},
      {"SYSDB", "fileblobs", 10002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.db) + "/" + c.spelling);
    const dbs::DatabaseInfo* info = dbs::FindDatabase(c.db);
    // Asserted because info is dereferenced on the next line; an unknown database name ends the
    // test instead of crashing it.
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(c.recNo, Dictionary(info->name).GetRecNo(c.spelling));
  }
  // The stock module's record type MOZG_TETEL reaches 10012 by number; the table's name is the
  // one the modules that bind by name use.
  EXPECT_EQ(-1, Dictionary("NOXKRAKT").GetRecNo("MOZG_TETEL"));

  // Column spellings of the counter tables and a few mixed-case look-ups.
  const DbStruct kdb = Dictionary("KDB");
  // The lookup by names returns the database-wide number and not the position within the table:
  // kdbssys is record 10001, so its two columns are 1000 and 1001.
  EXPECT_EQ(1000, kdb.GetFldNo("kdbssys", "table_name"));
  EXPECT_EQ(1001, kdb.GetFldNo("kdbssys", "nextid"));
  const DbStruct naplo = Dictionary("NOXKNAPLO");
  // The first column of the first record really is number 0, so a caller must not take 0 for "not
  // found".
  EXPECT_EQ(0, naplo.GetFldNo("NoxKNaploSys", "Table_Name"));
  EXPECT_EQ(1, naplo.GetFldNo("NoxKNaploSys", "NextId"));
  EXPECT_EQ(43000, naplo.GetFldNo("Gepj_ugyfel", "gjuf_id"));
  EXPECT_EQ(70002, naplo.GetFldNo("muszer", "mus_gyarisz"));
  EXPECT_EQ(70019, naplo.GetFldNo("muszer", "mus_web_login_psw"));
}

// Pins what FindCounter returns for each spelling: where the counter is stored, its rule, its
// start value and the tables it numbers. Changing the rule or start for existing data could hand
// out ids that are already in use, so both are compared exactly.
TEST(StationSchema, CountersKeepTheirConventionAndStore) {
  struct Case {
    const char* db;
    const char* spelling;
    // Null for a counter that has no counter table behind it, such as SYSDB_DBUSER.
    const char* store;
    dbs::CounterRule rule;
    int start;
    // A comma-separated list of DATABASE.TABLE entries without spaces. The table needn't be in the
    // counter's own database: XML_BLOB_HEADER is looked up under NOXKNAPLO but numbers a table of
    // NOXKMUSZER.
    const char* numbers;
  };
  using R = dbs::CounterRule;
  // A spelling may also be a record number in text form: "10035" finds the counter that numbers
  // MERESI_EREDMENY. Two counters may name the same table, as both Mozgas and MOZG_TETEL do with
  // MOZGAS_TETEL.
  const std::vector<Case> cases = {
      {"NoxKAlap", "cimek", "NOXKALAPSYS", R::kNextFrom, 1, "NOXKALAP.CIMEK"},
      {"NOXKALAP", "DBNEV", "NOXKALAPSYS", R::kLastFrom, 10000, "NOXKALAP.DBNEV"},
      {"NOXKALAP", "DbVerzio", "NOXKALAPSYS", R::kLastFrom, 10000, "NOXKALAP.DBVERZIO"},
      {"NOXKNAPLO", "Tanusitvany", "NOXKNAPLOSYS", R::kNextFrom, 1, "NOXKNAPLO.TANUSITVANY"},
      {"NOXKNAPLO", "Naplo", "NOXKNAPLOSYS", R::kNextFrom, 1, "NOXKNAPLO.NAPLO"},
      {"NOXKNAPLO", "Naplo_inc", "NOXKNAPLOSYS", R::kNextFrom, 1, "NOXKNAPLO.NAPLO_INC"},
      {"NOXKNAPLO", "10035", "NOXKNAPLOSYS", R::kNextFrom, 1, "NOXKNAPLO.MERESI_EREDMENY"},
      {"NOXKNAPLO", "Muszer_Tanusitvany", "NOXKNAPLOSYS", R::kNextFrom, 1, "NOXKNAPLO.MUSZER_TANUSITVANY"},
      {"NOXKNAPLO", "XML_BLOB_HEADER", "NOXKNAPLOSYS", R::kLastFrom, 1, "NOXKMUSZER.XML_BLOB_HEADER"},
      {"NOXKRAKT", "Mozgas", "NOXKRAKTSYS", R::kNextFrom, 1, "NOXKRAKT.MOZGAS,NOXKRAKT.MOZGAS_TETEL"},
      {"NOXKRAKT", "MOZG_TETEL", "NOXKRAKTSYS", R::kNextFrom, 1, "NOXKRAKT.MOZGAS_TETEL"},
      {"kdb", "S_DATAS", "KDBSSYS", R::kNextFrom, 1, "KDB.S_DATAS"},
      {"kdb", "S_Company", "KDBSSYS", R::kNextFrom, 1, "KDB.S_COMPANY"},
      {"SYSDB", "SYSDB_DBUSER", nullptr, R::kNextFrom, 1, "SYSDB.DBUSER"},
      {"NOXKNAPLO", "MUSZERES_MERES_NEXTID", nullptr, R::kNextFrom, 1, "NOXKNAPLO.MUSZER_TANUSITVANY"},
      {"EXPIMP", "EXPIMP_XMLTRAFFIC", nullptr, R::kNextFrom, 1, "EXPIMP.XMLTRAFFIC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.db) + "/" + c.spelling);
    const dbs::CounterInfo* info = dbs::FindCounter(c.db, c.spelling);
    ASSERT_NE(nullptr, info);
    // A null store becomes "-" on both sides, so two absent stores match, while an absent one
    // against a named one fails with a readable message.
    EXPECT_STREQ(c.store ? c.store : "-", info->store ? info->store : "-");
    EXPECT_EQ(c.rule, info->rule);
    EXPECT_EQ(c.start, info->start);
    EXPECT_STREQ(c.numbers, info->numbers);
  }
  // The database is part of the lookup: the same name is found under NOXKNAPLO but gives null
  // under NOXKALAP.
  EXPECT_EQ(nullptr, dbs::FindCounter("NOXKALAP", "TANUSITVANY"));
  EXPECT_STREQ("TANUSITVANY", dbs::counter::kTANUSITVANY);

  // Every counter table is where the dictionary has it; "S_" catalogue counters live apart.
  for (const dbs::CounterInfo& c : dbs::kCounters) {
    SCOPED_TRACE(c.name);
    // Without a store there is no table whose number could be compared.
    if (c.store == nullptr) continue;
    // The counter list holds the store both by name and by number. Looking the name up in the
    // parsed dictionary keeps the two from drifting apart when records are renumbered.
    EXPECT_EQ(c.storeRecNo, Dictionary(c.database).GetRecNo(c.store));
    if (std::string(c.database) == "KDB") {
      // rfind with start position 0 can match only at the very beginning, which makes it a prefix
      // test. S_COMPANY must therefore be stored in 10001 (KDBSSYS) and COMPANY in 10000 (KDBSYS).
      EXPECT_EQ(std::string(c.name).rfind("S_", 0) == 0 ? 10001 : 10000, c.storeRecNo);
    }
  }
}

// Collects the name of each counter whose list includes the certificate table and expects exactly
// one. A second counter on that table could give out an id that the first has already used.
TEST(StationSchema, CertificateIdsComeFromOneCounter) {
  // Both generators draw certificate ids from "TANUSITVANY", so lock numbers stay unique there.
  std::vector<std::string> numbering;
  for (const dbs::CounterInfo& c : dbs::kCounters) {
    // Commas at both ends let every entry, including the first and last, be found as ",NAME,".
    // Without them a search could stop at a longer name: NOXKRAKT.MOZGAS is also the beginning of
    // NOXKRAKT.MOZGAS_TETEL.
    std::string tables = std::string(",") + c.numbers + ",";
    if (tables.find(",NOXKNAPLO.TANUSITVANY,") != std::string::npos) numbering.push_back(c.name);
  }
  // Comparing whole lists covers both ways to fail: an empty list means that no counter numbers
  // the table, and a longer one shows the names of the competing counters in the message.
  EXPECT_EQ(std::vector<std::string>{"TANUSITVANY"}, numbering);
}

}  // namespace
