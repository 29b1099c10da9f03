// Named positions of a table: a handle of an object kept on the server whose identifier is shared,
// with a reference count, by every copy of the handle (the last copy drops it), the server
// bookmark of a table, and the client-side cursor that steps a table along a key of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class DbDescription;

class RdmSrvObject {
public:
  struct _SrvData {
    int id = -1;
    int16_t refCount = 0;
  };

  RdmSrvObject() = default;
  RdmSrvObject(const RdmSrvObject& other) { Share(other); }
  RdmSrvObject& operator=(const RdmSrvObject& other) {
    Share(other);
    return *this;
  }
  // Derived classes release in their own destructors, while their server calls still exist.
  virtual ~RdmSrvObject() = default;

  virtual int ServerCreate(int* id) = 0;
  virtual int ServerDrop(int id) = 0;

  // Creates a new server object for the description, releasing the one held before.
  int Create(DbDescription* description);
  // Lets go of the shared object; the last handle drops it on the server and answers that result.
  int Release();
  void Share(const RdmSrvObject& other);
  DbDescription* Validator() const;
  int GetServerId() const { return srvData ? srvData->id : -1; }

protected:
  // Release for destructors: whatever the server answers, nothing escapes.
  void ReleaseQuietly() noexcept;

  DbDescription* description = nullptr;
  std::shared_ptr<_SrvData> srvData;
};

class RdmBookmark : public RdmSrvObject {
public:
  RdmBookmark() = default;
  RdmBookmark(const RdmBookmark& other) : RdmSrvObject(other), tableName(other.tableName) {}
  RdmBookmark& operator=(const RdmBookmark& other);
  ~RdmBookmark() override;

  int ServerCreate(int* id) override;
  int ServerDrop(int id) override;

  // 2034 without a server identifier, else the library's answer to the operation.
  int Get();
  int Set();

  void SetTableName(const std::string& table) { tableName = table; }
  const std::string& GetTableName() const { return tableName; }

private:
  std::string tableName;
};

class RdmCursor : public RdmSrvObject {
public:
  RdmCursor() = default;
  RdmCursor(const RdmCursor& other) : RdmSrvObject(other), keyName(other.keyName), tableName(other.tableName) {}
  RdmCursor& operator=(const RdmCursor& other);
  ~RdmCursor() override;

  // A cursor lives on the client only.
  int ServerCreate(int*) override { return 0; }
  int ServerDrop(int) override { return 0; }

  // Steps the table by the cursor's key (0 first, 1 previous, 2 next, 3 last, 4 current) and puts
  // the table's own key back; 0 when a record was reached, 10002 when not.
  int Go(char direction);

  void SetKeyName(const std::string& key) { keyName = key; }
  void SetTableName(const std::string& table) { tableName = table; }
  const std::string& GetKeyName() const { return keyName; }
  const std::string& GetTableName() const { return tableName; }

private:
  std::string keyName;
  std::string tableName;
};
