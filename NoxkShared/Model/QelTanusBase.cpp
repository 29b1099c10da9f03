// Setting and reading the model's fields by name, their types and hash marks, the line-break and
// trimming helpers, the refusal state of the instrument and the log level.
#include "QelTanusBase.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "EvaluationPlan_p.h"
#include "GridLookup_p.h"
#include "ModelVariant.h"
#include "QelMuszMap.h"
#include "RecordText_p.h"

namespace {

const char* const kSetBanner = "--- QelTanusBase::SetData --------------------------------------";
const char* const kSetDone = "--- QelTanusBase::SetData Sikeres ------------------------------";
const char* const kSetFailed = "--- QelTanusBase::SetData Sikertelen ---------------------------";
const char* const kGetBanner = "--- QelTanusBase::GetData --------------------------------------";
const char* const kGetDone = "--- QelTanusBase::GetData Sikeres ------------------------------";
const char* const kGetFailed = "--- QelTanusBase::GetData Sikertelen ---------------------------";

// Compared by length first: the walks ask this of every measurement type's key.
constexpr std::string_view kReserved[] = {
    "TANUSITVANY_TIPUSA",  "OSZLOPOK", "CSOPORT_OSZLOP", "SZUBJEKTIV", "ELLENORIZENDO", "ADATOK", "CELLAK",
    "NYOMTATASI_TABLAZAT", "SZOTARAK"};

// The ten data-source codes whose ADATBAZIS value needs no hash mark.
const char* const kDataSources[] = {"AUTODATAC", "AUTODATAP", "_EUROTAXC", "_EUROTAXP", "TESTWERTC",
                                    "TESTWERTP", "DIESESLDP", "JAVITASIP", "___EGYEBC", "___EGYEBP"};

// This byte does not occur in valid UTF-8, so it can mark a line end inside a stored value.
const char kLineEnd = '\xFF';

// Empty pieces are dropped, so "\r\n" acts as one break and blank lines vanish: "a\r\n\r\nb" gives
// "a" and "b".
std::vector<std::string> Pieces(const std::string& text, bool (*isBreak)(char)) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char c : text) {
    if (isBreak(c)) {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

}  // namespace

bool QelTanusBase::IsDataSourceCode(const std::string& value) {
  for (const char* code : kDataSources)
    if (value == code) return true;
  return false;
}

bool QelTanusBase::IsCategory(const std::string& name) {
  for (const std::string_view reserved : kReserved)
    if (name.size() == reserved.size() && std::string_view(name) == reserved) return true;
  return false;
}

// The last line gets the mark too: "a\r\nb" becomes a, mark, b, mark. A text made of nothing but
// line breaks becomes empty.
void QelTanusBase::EncodeLineBreaks(std::string* value) {
  if (value->empty()) return;
  std::string out;
  for (const std::string& p : Pieces(*value, [](char c) { return c == '\r' || c == '\n'; })) out += p + kLineEnd;
  *value = out;
}

// Ends the last line with "\r\n" as well, so "a\r\nb" comes back from a round trip as
// "a\r\nb\r\n". A non-empty text without a mark also gains a line break.
void QelTanusBase::DecodeLineBreaks(std::string* value) {
  if (value->empty()) return;
  std::string out;
  for (const std::string& p : Pieces(*value, [](char c) { return c == kLineEnd; })) out += p + "\r\n";
  *value = out;
}

// Cuts in place by overwriting trailing spaces with terminators, so the buffer must be writable
// and terminated. Tabs and line breaks stay.
char* QelTanusBase::TrimRight(char* text) {
  for (size_t n = std::strlen(text); n > 0 && text[n - 1] == ' '; --n) text[n - 1] = '\0';
  return text;
}

// Moves nothing: the result points into the caller's buffer, so a buffer that has to be released
// needs its original pointer.
char* QelTanusBase::TrimLeft(char* text) {
  while (*text == ' ') ++text;
  return text;
}

// Reports the outcome of the last attempt to set MUSZER_GYARISZAM, as recorded by
// ApplyVirtualField. The text is cleared when an instrument is accepted.
bool QelTanusBase::IsInstrumentUnregistered(std::string* text) const {
  *text = instrumentText;
  return instrumentFailed;
}

int QelTanusBase::SetLogLevel(int level) {
  logger.SetLevel(level);
  return level;
}

int QelTanusBase::GetLogLevel() const { return logger.GetLevel(); }

// On failure the type is left at -1. With the index at hand a field missing from it fails at once;
// the slower look-up in MEZOTIPUSOK runs only when there is no index.
bool QelTanusBase::GetFieldType(QelMuszMap& map, const std::string& name, int* type) {
  *type = -1;
  ModelMap::QuietScope quiet(map);
  if (const auto codes = grid::FieldTypeCodes(map, map)) {
    const auto found = codes->find(name);
    if (found == codes->end()) return false;
    *type = found->second;
    return true;
  }
  ModelSubkeys& types = map.CreateKey("ELLENORIZENDO", "MEZOTIPUSOK");
  const std::string* text = FindSubkey(types, name);
  if (text == nullptr) return false;
  *type = grid::FieldTypeCode(*text);
  return true;
}

// Changes an existing mark and does not create one. ApplyVirtualField ignores the result, so a
// field without a mark entry can still be set.
bool QelTanusBase::SetHashMark(QelMuszMap& map, std::string name, bool mark) {
  std::string* value = map.FindValue("ELLENORIZENDO", "HASHMARK", name);
  if (value == nullptr) return false;
  *value = mark ? "1" : "0";
  return true;
}

void QelTanusBase::LogFailure(const char* line, const std::string* err) {
  if (err != nullptr) logger.LogText(err->c_str());
  logger.LogText(line);
}

// Returns false so that a caller can store the message, log it and leave in one statement. The
// pointer must not be null; SetData and SetPlannedItem see to that with a spare string.
bool QelTanusBase::Fail(std::string* err, const char* text) {
  *err = text;
  LogFailure(kSetFailed, err);
  return false;
}

bool QelTanusBase::SetData(QelMuszMap& map, const char* name, std::string value, std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  const std::string field = name ? name : "";
  logger.LogText(kSetBanner);
  logger.LogParam(4, field.c_str(), value.c_str(), 8, 0, "");

  // A result of 0 means that a rule was applied, and the dictionary step is then skipped. A
  // negative one means that the field has no rule, and a positive one refuses the value before it
  // is placed.
  const int rule = ApplyVirtualField(map, field, value, err, true);
  // A special field's rule writes more of the map than the field.
  if (rule >= 0) map.ForgetFieldReads();
  if (rule > 0) {
    return false;
  } else if (rule < 0 && !SetDictionaryText(map, field, value, err)) {
    return false;
  }
  // The value goes in last, so a refused instrument or an unknown dictionary id leaves the field
  // itself as it was.
  if (!PlaceValue(map, field, value, err)) return false;
  logger.LogText(kSetDone);
  return true;
}

// True also means that there was nothing to do, because the field is no dictionary id. Otherwise
// the text belonging to the id is set through SetData, so rules of the text field apply too.
bool QelTanusBase::SetDictionaryText(QelMuszMap& map, const std::string& name, const std::string& value,
                                     std::string* err) {
  std::string textField;
  if (const auto texts = grid::DictionaryEidTexts(map, map)) {
    // The index answers both questions below in one look-up.
    const auto found = texts->find(name);
    if (found == texts->end()) return true;
    textField = found->second;
  } else if (!map.IsDictionaryEidField(name) || !map.GetDictionaryTextField(name, textField)) {
    return true;
  }
  std::string text;
  // Looked up before anything is written, so an unknown id changes neither the text field nor the
  // id field.
  if (!map.GetDictionaryValue(value, text)) return Fail(err, "Nem létező szótárazonosító");
  if (!SetData(map, textField.c_str(), text, err)) {
    LogFailure(kSetFailed, err);
    return false;
  }
  return true;
}

// The names tested here must agree with HasFieldRule. A rule field missing there could be planned
// by PlanItemWrite, and SetPlannedItem would then write it without its rule.
int QelTanusBase::ApplyVirtualField(QelMuszMap& map, const std::string& name, const std::string& value,
                                    std::string* err, bool markEmptyVersion) {
  const bool library = GetModelDeliverable() == ModelDeliverable::InstrumentLibrary;
  if (name == "LAMBDA_SZONDA_MERESI_MOD_ID") {
    ApplyVisibilityCodes(map, value);
  } else if (name == "HAJTOANYAG_ID") {
    ApplyColumnVisibility(map, value);
  } else if (name == "MUSZER_GYARISZAM") {
    if (const int rc = CheckInstrument(map, value, err); rc != 0) {
      // Kept for IsInstrumentUnregistered, which can be asked long after this call has returned.
      instrumentFailed = true;
      instrumentText = *err;
      LogFailure(kSetFailed, err);
      return rc;
    }
    instrumentFailed = false;
    instrumentText.clear();
  } else if (name == "ADATBAZIS") {
    // Outside the instrument library "AUTODATAC" clears the mark and an unlisted value sets it.
    // The instrument library clears it in both cases.
    SetHashMark(map, name, !library && !IsDataSourceCode(value));
  } else if (name == "VERZIOSZAM" || name == "GK_AZONOSITO_SZAM") {
    // With markEmptyVersion true, as SetData passes it, an empty value is marked and a filled one
    // is not; false turns this round.
    SetHashMark(map, name, !library && value.empty() == markEmptyVersion);
  } else {
    return -1;
  }
  return 0;
}

// Writes the value into every place that holds the field, so that what GetData reads is what was
// set: the subjective result, the cell field of every measurement type, the certificate data.
bool QelTanusBase::PlaceValue(ModelMap& m, const std::string& name, std::string value, std::string* err) {
  // The map passed in must really be a QelMuszMap, as the cast is not checked.
  QelMuszMap& map = static_cast<QelMuszMap&>(m);
  // Field values hold no part of the grid's layout.
  ModelMap::QuietScope quiet(m);
  static const std::string kSubjective = "SZUBJEKTIV", kNames = "MEZONEVEK", kData = "ADATOK", kValues = "ERTEKEK";
  const std::string* svtId = m.FindValue(kSubjective, kNames, name);
  // Held to the end of the call, because cells points into it.
  const auto holders = grid::CellFieldHolders(m);
  const std::vector<std::string*>* cells = nullptr;
  if (const auto found = holders->find(name); found != holders->end() && !found->second.empty()) cells = &found->second;
  // The certificate data are looked at by index only when no other place holds the field.
  ModelSubkeys* data = svtId == nullptr && cells == nullptr ? &m.CreateKey(kData, kValues) : m.FindKey(kData, kValues);
  std::string* dataPlace = data != nullptr ? FindSubkey(*data, name) : nullptr;
  const bool typed = cells != nullptr || dataPlace != nullptr;
  // This and the type check below come before the first write, so a failing call leaves no place
  // half updated.
  if (svtId == nullptr && !typed) return Fail(err, "Ismeretlen virtuális mezőnév!");

  std::string encoded;
  bool lines = false;
  // The type matters only for cell fields and certificate data. A field held by nothing but a
  // subjective check needs no entry among the types.
  if (typed) {
    int type = -1;
    if (!GetFieldType(map, name, &type)) return Fail(err, "Nem létező adattípus!");
    if (type == 8) {
      encoded = value;
      EncodeLineBreaks(&encoded);
      lines = true;
    }
  }
  // Cells and certificate data get the encoded text when the type is 8, while the subjective
  // result below gets the value as it was given.
  const std::string& placed = lines ? encoded : value;
  // Fields may share a subjective check's value; other fields hold their own.
  if (svtId != nullptr)
    map.ForgetFieldReads();
  else
    map.ForgetFieldRead(name);
  // The entry found under the field's name is itself the key of the result, which is created if it
  // does not exist yet.
  if (svtId != nullptr) m.CreateValue(kSubjective, kValues, *svtId) = value;
  if (cells != nullptr)
    for (std::string* place : *cells) *place = placed;
  if (dataPlace != nullptr) *dataPlace = placed;
  return true;
}

namespace {

// The fields whose setting applies a rule of its own besides the value.
bool HasFieldRule(const std::string& name) {
  for (const char* rule : {"LAMBDA_SZONDA_MERESI_MOD_ID", "HAJTOANYAG_ID", "MUSZER_GYARISZAM", "ADATBAZIS",
                           "VERZIOSZAM", "GK_AZONOSITO_SZAM"})
    if (name == rule) return true;
  return false;
}

}  // namespace

// The look-ups of PlaceValue, kept; false where it would fail or create the certificate data.
bool QelTanusBase::PlanPlace(QelMuszMap& map, const std::string& name, grid::PlannedWrite& plan) {
  ModelMap& m = map;
  ModelMap::QuietScope quiet(m);
  static const std::string kSubjective = "SZUBJEKTIV", kNames = "MEZONEVEK", kData = "ADATOK", kValues = "ERTEKEK";
  plan = grid::PlannedWrite();
  plan.name = name;
  plan.svtId = std::as_const(m).FindValue(kSubjective, kNames, name);
  // Only what this generation already found: planning creates nothing.
  const grid::FieldHolders* known = grid::KnownCellFieldHolders(m);
  const auto codes = grid::FieldTypeCodes(map, map);
  // Without both indexes the write cannot be planned, and the caller has to go through SetData.
  if (known == nullptr || !codes) return false;
  // The plan keeps the holders along with the pointer, since plan.cells points into them.
  plan.holders = grid::CellFieldHolders(m);
  if (const auto found = plan.holders->find(name); found != plan.holders->end() && !found->second.empty())
    plan.cells = &found->second;
  ModelSubkeys* data = m.FindKey(kData, kValues);
  // This is the case in which PlaceValue would create the certificate data, so it is left to the
  // full path.
  if (data == nullptr && plan.svtId == nullptr && plan.cells == nullptr) return false;
  plan.dataPlace = data != nullptr ? FindSubkey(*data, name) : nullptr;
  plan.typed = plan.cells != nullptr || plan.dataPlace != nullptr;
  if (plan.svtId == nullptr && !plan.typed) return false;
  if (plan.typed) {
    const auto type = codes->find(name);
    if (type == codes->end()) return false;
    plan.type = type->second;
  }
  return true;
}

// Checks nothing: the plan must come from a PlanPlace that returned true, and its pointers must
// still be valid. The encoding and the order of writes follow PlaceValue, and a change to one has
// to be made in the other.
void QelTanusBase::PlacePlanned(QelMuszMap& map, const grid::PlannedWrite& plan, const std::string& value) {
  ModelMap::QuietScope quiet(map);
  static const std::string kSubjective = "SZUBJEKTIV", kValues = "ERTEKEK";
  std::string encoded;
  const bool lines = plan.typed && plan.type == 8;
  if (lines) {
    encoded = value;
    EncodeLineBreaks(&encoded);
  }
  const std::string& placed = lines ? encoded : value;
  if (plan.svtId != nullptr)
    map.ForgetFieldReads();
  else
    map.ForgetFieldRead(plan.name);
  if (plan.svtId != nullptr) map.CreateValue(kSubjective, kValues, *plan.svtId) = value;
  if (plan.cells != nullptr)
    for (std::string* place : *plan.cells) *place = placed;
  if (plan.dataPlace != nullptr) *plan.dataPlace = placed;
}

// False means that the item has to be set through SetData. A plan covers the id field and at most
// one text field, and both must be plannable.
bool QelTanusBase::PlanItemWrite(QelMuszMap& map, const std::string& name, grid::PlannedItemWrite& plan) {
  if (HasFieldRule(name)) return false;
  ModelMap::QuietScope quiet(map);
  const auto texts = grid::DictionaryEidTexts(map, map);
  if (!texts) return false;
  // Reset here so that a plan object used before does not keep the text part of another field.
  plan.hasText = false;
  if (const auto found = texts->find(name); found != texts->end()) {
    // A text field that is an item field or has a rule itself takes the full path.
    const std::string& textField = found->second;
    if (HasFieldRule(textField) || texts->count(textField) != 0) return false;
    if (!PlanPlace(map, textField, plan.text)) return false;
    plan.hasText = true;
  }
  return PlanPlace(map, name, plan.eid);
}

// Takes the steps of SetData in the same order, text before id, and logs the nested call for the
// text in the same way, but without looking the places up again.
bool QelTanusBase::SetPlannedItem(QelMuszMap& map, const grid::PlannedItemWrite& plan, const std::string& itemId,
                                  std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  logger.LogText(kSetBanner);
  logger.LogParam(4, plan.eid.name.c_str(), itemId.c_str(), 8, 0, "");
  if (plan.hasText) {
    std::string text;
    const grid::PlannedItemWrite::KnownText* known = nullptr;
    for (const auto& t : plan.texts)
      if (t.itemId == itemId) known = &t;
    if (known == nullptr) {
      const bool found = map.GetDictionaryValue(itemId, text);
      // A failed look-up is remembered too, so an unknown id asks the dictionary once per plan.
      plan.texts.push_back({itemId, found, text});
      // Taken after the insertion, because growth of the list may move its elements.
      known = &plan.texts.back();
    }
    text = known->text;
    // Leaves before either place is written, as SetDictionaryText does.
    if (!known->found) return Fail(err, "Nem létező szótárazonosító");
    logger.LogText(kSetBanner);
    logger.LogParam(4, plan.text.name.c_str(), text.c_str(), 8, 0, "");
    PlacePlanned(map, plan.text, text);
    logger.LogText(kSetDone);
  }
  PlacePlanned(map, plan.eid, itemId);
  logger.LogText(kSetDone);
  return true;
}

bool QelTanusBase::PlanRead(QelMuszMap& map, const std::string& name, grid::PlannedRead& plan) {
  plan = grid::PlannedRead();
  const ModelMap& m = map;
  static const std::string kSubjective = "SZUBJEKTIV", kNames = "MEZONEVEK", kData = "ADATOK", kValues = "ERTEKEK";
  const grid::FieldHolders* holders = grid::KnownCellFieldHolders(map);
  const auto codes = grid::FieldTypeCodes(map, map);
  if (holders == nullptr || !codes) return false;
  const auto type = codes->find(name);
  if (type == codes->end()) return false;
  // A field without a known type is not planned, since ReadData would fail on it and log the
  // reason.
  plan.type = type->second;
  if (const auto cells = holders->find(name); cells != holders->end() && !cells->second.empty()) {
    // The last holder, the same one ReadData picks when several types hold the field.
    plan.place = cells->second.back();
  } else {
    // A subjective check's value is read through creating access, so it is not planned.
    if (m.FindValue(kSubjective, kNames, name) != nullptr) return false;
    plan.place = m.FindValue(kData, kValues, name);
    if (plan.place == nullptr) return false;
    // Tells the reader that a lone "-" stands for an empty value, which applies to certificate
    // data but not to cell fields.
    plan.data = true;
  }
  // Set last, so a plan given up halfway stays unplanned and GetPlannedData falls back to GetData.
  plan.planned = true;
  return true;
}

bool QelTanusBase::GetPlannedData(QelMuszMap& map, const std::string& name, const grid::PlannedRead& plan,
                                  std::string* out) {
  // While field reads are being kept, the full path is taken, so that this read is answered from
  // the kept ones or added to them.
  if (!plan.planned || map.KeptFieldReads() != nullptr) return GetData(map, name, out);
  logger.LogText(kGetBanner);
  logger.LogParam(2, name.c_str(), "", 8, 0, "");
  *out = *plan.place;
  // The order follows ReadData: line breaks are decoded first, then "-" is cleared for certificate
  // data, and the blanks are trimmed at the end.
  if (plan.type == 8) DecodeLineBreaks(out);
  if (plan.data && *out == "-") out->clear();
  *out = records::TrimBlanks(*out);
  logger.LogText("Visszatérés:");
  logger.LogText(out->c_str());
  logger.LogText(kGetDone);
  return true;
}

bool QelTanusBase::GetData(QelMuszMap& map, const std::string& name, std::string* out) {
  logger.LogText(kGetBanner);
  logger.LogParam(2, name.c_str(), "", 8, 0, "");
  auto* kept = map.KeptFieldReads();
  if (kept != nullptr) {
    // A kept read repeats the log lines of the first one: outcome 0 is a value, 1 an unknown field
    // and 2 a field without a type. Failures are kept as well.
    if (const auto read = kept->find(name); read != kept->end()) {
      *out = read->second.value;
      if (read->second.outcome == 2) {
        logger.LogText("A mező típusa nem meghatározható!");
        logger.LogText(kGetFailed);
        return false;
      }
      if (read->second.outcome == 1) {
        logger.LogText(kGetFailed);
        return false;
      }
      logger.LogText("Visszatérés:");
      logger.LogText(out->c_str());
      logger.LogText(kGetDone);
      return true;
    }
  }
  const int outcome = ReadData(map, name, out);
  // Kept only now: the read itself may have moved the generation on.
  if (kept != nullptr && (kept = map.KeptFieldReads()) != nullptr)
    kept->emplace(name, QelMuszMap::FieldRead{outcome, *out});
  return outcome == 0;
}

// Asks the cell fields first, then the subjective checks, then the certificate data, and stops at
// the first that holds the field. The result codes are those GetData keeps and replays.
int QelTanusBase::ReadData(QelMuszMap& map, const std::string& name, std::string* out) {
  out->clear();
  ModelMap& m = map;
  ModelMap::QuietScope quiet(m);
  static const std::string kSubjective = "SZUBJEKTIV", kNames = "MEZONEVEK", kData = "ADATOK", kValues = "ERTEKEK";
  bool found = false;
  int type = -1;
  // Logs the failure itself and empties the output, so a caller that gets false just returns 2.
  auto typeOrFail = [&]() {
    if (GetFieldType(map, name, &type)) return true;
    logger.LogText("A mező típusa nem meghatározható!");
    logger.LogText(kGetFailed);
    out->clear();
    return false;
  };
  // The last type in map order that holds the field gives it.
  const auto holders = grid::CellFieldHolders(m);
  if (const auto cells = holders->find(name); cells != holders->end() && !cells->second.empty()) {
    if (!typeOrFail()) return 2;
    *out = *cells->second.back();
    if (type == 8) DecodeLineBreaks(out);
    found = true;
  }
  if (!found) {
    if (const std::string* svtId = m.FindValue(kSubjective, kNames, name)) {
      // Creates an empty result if the check has none yet, so even a read can add an entry to the
      // map. PlanRead refuses such fields for this reason.
      if (!typeOrFail()) return 2;
      *out = m.CreateValue(kSubjective, kValues, *svtId);
      if (type == 8) DecodeLineBreaks(out);
      found = true;
    }
  }
  if (!found) {
    if (const std::string* v = FindSubkey(m.CreateKey(kData, kValues), name)) {
      if (!typeOrFail()) return 2;
      *out = *v;
      if (type == 8) DecodeLineBreaks(out);
      // A stored "-" in the certificate data reads as empty, whereas the same text in a cell field
      // is returned as it stands.
      if (*out == "-") out->clear();
      found = true;
    }
  }
  *out = records::TrimBlanks(*out);
  if (!found) {
    logger.LogText(kGetFailed);
    return 1;
  }
  logger.LogText("Visszatérés:");
  logger.LogText(out->c_str());
  logger.LogText(kGetDone);
  return 0;
}
