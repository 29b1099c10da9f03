// Read access to the EDI library's message store (MESSAGESTORE of the log database): the stored
// messages of one process state and direction, one message by its identifier, and a stored
// message file written back byte for byte so that it can be sent again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/IniHandler.h"
#include "QelUtils/QelBuf.h"
#include "QelUtils/QelDateTime.h"

struct MsgStoreType {
  int32_t Id = -1;
  std::string FileName;
  char MsgType = '\0';
  char MsgState = '\0';
  qelDate::QelDateTime Create;
  int32_t Num = -1;
  char Direction = '\0';
  int32_t VerNum = 0;

  // An empty column reads as the zero character.
  bool IsValid() const { return MsgType != '\0' && MsgState != '\0' && Direction != '\0'; }
};

class EdiFiles {
public:
  EdiFiles();
  ~EdiFiles();
  EdiFiles(const EdiFiles&) = delete;
  EdiFiles& operator=(const EdiFiles&) = delete;

  // Copies the open "NoxkNaplo" description of the map and binds MESSAGESTORE; unknown names
  // raise DbDescError. May be called again.
  void Open(IniHandler* settings, DbDescMap& map);
  // Appends the rows of that state and direction ordered by message number; false when none.
  bool ListMessages(char state, char direction, std::vector<MsgStoreType>& messages);
  // The row of the identifier (and its file into `buffer` when given); false when none.
  bool ReadMessage(int32_t id, MsgStoreType& message, QelBuf* buffer);
  // The file of the current row, exactly MS_SIZE bytes.
  bool ReadMessageBlob(QelBuf& buffer);
  // Writes the stored file under its stored name into the folder. False when there is no such
  // message, its file is empty, or its name is no plain base name (a separator, empty, "." or "..").
  bool SaveMessageFile(int32_t id, const std::string& folder);
  // Writes the bytes through a temporary file of the same folder renamed over the path: a
  // read-only namesake is replaced, a link is not followed. An empty buffer gives false.
  bool WriteBufferToFile(const QelBuf& buffer, const std::string& path);
  void ToMsgStore(RdmTable& table, std::vector<MsgStoreType>& messages);
  void ToMsgStore(RdmTable& table, MsgStoreType& message);

private:
  IniHandler* settings_ = nullptr;
  DbDescription naplo_;
  RdmTable table_;
};
