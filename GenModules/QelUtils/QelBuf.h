// The library's owned block of bytes (cached blobs, pictures, packed records) with one read
// cursor. Bytes are allocated and released as arrays (new[]/delete[]), so a block handed over
// through Attach or taken out through Release must use the same allocator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class QelBuf {
public:
  // A read position inside the buffer it was made for; it never changes its buffer.
  class Cursor {
  public:
    explicit Cursor(const QelBuf& owner) : owner_(&owner) {}
    Cursor(const Cursor&) = default;
    Cursor& operator=(const Cursor&) = delete;

    const QelBuf* GetBuffer() const { return owner_; }
    uint32_t GetPosition() const { return pos_; }

    // Absolute move; beyond the size raises code 10 and the cursor stays where it was.
    void StepTo(uint32_t position);
    // Relative move. With `raise` a move before the start raises code 11 and one past the end
    // code 10; without it the cursor stops at 0 or at the size. Answers the new position.
    uint32_t Step(int32_t step, bool raise);

  private:
    friend class QelBuf;
    const QelBuf* const owner_;
    uint32_t pos_ = 0;
  };

  QelBuf();
  // The text up to its first zero character, then one zero byte.
  explicit QelBuf(const std::string& text);
  QelBuf(const QelBuf& other);
  QelBuf& operator=(const QelBuf& other);
  virtual ~QelBuf();

  uint32_t GetSize() const { return block_.size; }
  char* GetData() { return block_.data; }
  const char* GetData() const { return block_.data; }
  bool IsEmpty() const { return block_.size == 0; }

  Cursor& GetCursor() { return cursor_; }
  const Cursor& GetCursor() const { return cursor_; }

  void SetData(const std::string& text);
  void SetData(const char* data, size_t n);
  // Releases the bytes; the buffer is empty and its cursor at 0.
  void ClearData();
  void Free() { ClearData(); }

  // Each Append builds one new block of the old bytes followed by the new ones; when there were
  // old bytes the cursor goes back to 0. The text forms append the terminating zero byte too.
  QelBuf& Append(const char* data, size_t n);
  QelBuf& Append(const char* text);
  QelBuf& Append(const std::string& text);

  // Takes over an array allocated with new[]; the buffer releases it later.
  void Attach(char* data, size_t n);
  // Forgets the bytes without releasing them: read GetData and GetSize first.
  void Release();

  bool operator==(const QelBuf& other) const;

protected:
  struct Block {
    char* data = nullptr;
    uint32_t size = 0;
  };

  bool Alloc(Block& block, size_t n);
  void Free(Block& block);
  void Attach(const Block& block);
  void Reset() { cursor_.pos_ = 0; }

private:
  Block block_;
  Cursor cursor_;
};
