// The message store read through the client layer; the files written back in one step.
#include "EdiFiles.h"

#include <charconv>
#include <cstring>

#include "QelCliStl/RdmFileBlobFld.h"
#include "QelUtils/Files.h"
#include "QelUtils/QelExcept.h"

namespace {

constexpr const char* kUnit = "EdiFiles";
constexpr const char* kTable = "MESSAGESTORE";

// The zero character for an empty column is what MsgStoreType::IsValid tests for.
char CharOf(const RdmFld& field) {
  const std::string text = field;
  return text.empty() ? '\0' : text[0];
}

// The stored UTC time yyyymmddhhmmss; anything else leaves the date-time empty.
qelDate::QelDateTime TimeOf(const std::string& text) {
  // The widths below add up to 14, so this check also keeps every pointer of the loop inside the
  // text.
  if (text.size() != 14) return {};
  int v[6] = {};
  const int widths[6] = {4, 2, 2, 2, 2, 2};
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + widths[i], v[i]);
    // from_chars stops at the first character that is no digit without reporting an error, so "1x"
    // would pass as 1; comparing the end pointer rejects it.
    if (ec != std::errc() || end != text.data() + at + widths[i]) return {};
    at += widths[i];
  }
  // Six readable numbers may still be no real time, such as month 13; an exception from the date
  // class then gives the empty value too.
  try {
    return qelDate::QelDateTime(short(v[0]), short(v[1]), short(v[2]), short(v[3]), short(v[4]), short(v[5]));
  } catch (const QelExceptBase&) {
    return {};
  }
}

// Both kinds of slash are refused, so the name joined to the folder in SaveMessageFile cannot lead
// into another folder.
bool IsBaseName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

EdiFiles::EdiFiles() = default;
EdiFiles::~EdiFiles() = default;

void EdiFiles::Open(IniHandler* settings, DbDescMap& map) {
  settings_ = settings;
  DbDescription* naplo = map.GetDescriptor("NoxkNaplo");
  // Thrown before naplo_ and table_ are assigned, so an earlier binding of the table stays as it
  // was.
  if (naplo == nullptr) throw DbDescError(2001, QelErrPos(kUnit, "EdiFiles::Open", __LINE__), StrVector("NoxkNaplo"));
  naplo_ = *naplo;
  // Bound to the member copy, not to the map's own description, so naplo_ must be assigned first.
  table_ = RdmTable(naplo_, kTable);
}

bool EdiFiles::ListMessages(char state, char direction, std::vector<MsgStoreType>& messages) {
  // The buffer may still hold the row of an earlier call; clearing it leaves only the fields set
  // below as search values.
  table_.ClearRecBuffer();
  table_["MS_PROCESS"] = state;
  table_["MS_DIRECTION"] = direction;
  if (!table_.Select("DIR_PROC")) return false;
  ToMsgStore(table_, messages);
  return true;
}

bool EdiFiles::ReadMessage(int32_t id, MsgStoreType& message, QelBuf* buffer) {
  table_.ClearRecBuffer();
  table_["MS_ID"] = static_cast<long>(id);
  if (!table_.Find("MS_ID")) return false;
  // The found row stays the current one of table_, and ReadMessageBlob takes the file's address
  // and size from it.
  ToMsgStore(table_, message);
  if (buffer != nullptr) ReadMessageBlob(*buffer);
  return true;
}

bool EdiFiles::ReadMessageBlob(QelBuf& buffer) {
  // An empty stored file has no block to read.
  if (static_cast<long>(table_["MS_SIZE"]) <= 0) {
    // Drops what a reused buffer held, so the caller sees zero bytes and not an earlier message.
    buffer.ClearData();
    return true;
  }
  RdmFileBlobFld blob(table_, "EDIQXMSG", "MS_ADDR", "MS_SIZE");
  return blob.Read(buffer);
}

bool EdiFiles::SaveMessageFile(int32_t id, const std::string& folder) {
  MsgStoreType message;
  QelBuf buffer;
  if (!ReadMessage(id, message, &buffer)) return false;
  if (!IsBaseName(message.FileName)) return false;
  // Trailing separators are cut so that the join adds just one: "out//" becomes "out". A folder
  // that is a single "/" is kept.
  std::string dir = folder;
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return WriteBufferToFile(buffer, dir + "/" + message.FileName);
}

bool EdiFiles::WriteBufferToFile(const QelBuf& buffer, const std::string& path) {
  if (buffer.GetSize() == 0) return false;
  // The medium's folder may be one others write: a link or another account's file there is refused.
  const int error = Files::WriteReplacing(path, path + ".tmp", buffer.GetData(), buffer.GetSize(), true);
  // A failed write is raised as an exception, so false from this method means only that the buffer
  // was empty.
  if (error != 0) {
    const std::string message = "Fájl létrehozása sikertelen : " + path;
    throw QelExceptBase(message.c_str(), QelErrPos(kUnit, "EdiFiles::WriteBufferToFile", __LINE__));
  }
  return true;
}

void EdiFiles::ToMsgStore(RdmTable& table, std::vector<MsgStoreType>& messages) {
  // The order has to be set before the first Fetch.
  table.OrderBy("MS_NUM");
  while (table.Fetch()) {
    // A new object for each row, so nothing carries over from the row before.
    MsgStoreType message;
    ToMsgStore(table, message);
    messages.push_back(message);
  }
}

// Rows with an empty type, state or direction are listed too, their characters zero; the
// caller tells them apart by IsValid.
void EdiFiles::ToMsgStore(RdmTable& table, MsgStoreType& message) {
  message.Id = static_cast<int32_t>(static_cast<long>(table["MS_ID"]));
  message.FileName = static_cast<std::string>(table["MS_FILENAME"]);
  message.MsgType = CharOf(table["MS_MSGTYPE"]);
  message.MsgState = CharOf(table["MS_PROCESS"]);
  message.Create = TimeOf(table["MS_CREATE"]);
  message.Num = static_cast<int32_t>(static_cast<long>(table["MS_NUM"]));
  message.Direction = CharOf(table["MS_DIRECTION"]);
  message.VerNum = static_cast<int32_t>(static_cast<long>(table["MS_VERNUM"]));
}
