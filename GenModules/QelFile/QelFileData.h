// The company-data record of a connection: two integers and sixteen texts, parsed from the block
// the database client library hands out (head integer, payload length, scrambled payload).
#pragma once

#include <cstdint>
#include <string>

namespace QelFile {

class QelFileData {
public:
  QelFileData() = default;
  virtual ~QelFileData() = default;
  virtual void Dummy() {}

  // Parses a block; the block is only read. A null block raises 9, size 0 raises 11, a read
  // beyond the block or payload 12, a skip beyond the payload 10 (11 before its start); a
  // payload length below 0 or beyond the block raises 12 before anything of it is read. The
  // record keeps what was read before a failure.
  void Init(const char* block, uint32_t size);

  // The scrambler key of the payload: the installation's setting, never logged.
  static std::string RecordKey();

  int32_t head = 0;
  std::string text1, text2, text3, text4, text5;
  int32_t second = 0;
  std::string text6, text7, text8, text9, text10, text11, text12;
  std::string text13, text14, text15, text16;
};

}  // namespace QelFile
