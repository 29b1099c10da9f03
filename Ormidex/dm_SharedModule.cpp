// TdmSharedModule: binding to the host's connection, identifiers and counters, the server clock,
// the rights of the connection's user and the small services of the library's frames.
#include "dm_SharedModule.h"

#include <cstdio>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "QelCliStl/DbDescError.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmDateTimeFld.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"

TdmSharedModule* dmSharedModule = nullptr;

DbDescMap& SharedModuleMap(const char* database, const char* unit, const char* function, int line) {
  if (dmSharedModule == nullptr)
    throw DbDescError(dbcode::kNoTablespace, QelErrPos(unit, function, line), StrVector(database));
  return *dmSharedModule->GetDbDescMap();
}

namespace {

constexpr const char* kUnit = "dm_SharedModule";
// The application the rights of the library's actions belong to (the station's own rows).
constexpr long kRightsApplication = 0;
constexpr int kDeleteRight = -1;

TdmSharedModule::ServerClock g_serverClock = nullptr;

[[noreturn]] void RaiseDb(int code, const char* function, int line) {
  throw DbDescError(code, QelErrPos(kUnit, function, line), StrVector());
}

// The connection's logged-in account through the client library's own call.
int32_t LoggedInUser(int32_t connection) {
  const auto fn = FncLoader::Instance().pfGetLoginUser;
  if (fn == nullptr)
    throw DbDescError(dbcode::kMissingFunction, QelErrPos(kUnit, "LoggedInUser", __LINE__),
                      StrVector("pfGetLoginUser"));
  int32_t userId = 0;
  char name[32] = {};
  if (const int32_t rc = fn(connection, &userId, name); rc != 0) RaiseDb(rc, "LoggedInUser", __LINE__);
  return userId;
}

// Runs a counter's read-modify-write in a write transaction: its own when none is open (committed,
// or rolled back when the work fails), else the caller's, whose owner decides.
template <class Work>
void InCounterTransaction(DbDescMap& map, const char* name, Work&& work) {
  const bool began = map.BeginTrans(name, false);
  try {
    work();
    if (began) map.EndTrans(true);
  } catch (...) {
    if (began) {
      try {
        map.EndTrans(false);
      } catch (...) {
        // The failure that ended the draw is the one to report.
      }
    }
    throw;
  }
}

// A 16x16 picture of our own: a rounded tile in one of a few colours with a simple mark.
QIcon ToolbarPicture(int index) {
  static const QColor kTiles[] = {QColor(0x4a, 0x6f, 0xa5), QColor(0x5a, 0x8f, 0x5a), QColor(0xb0, 0x7a, 0x30),
                                  QColor(0x8a, 0x4f, 0x7d)};
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kTiles[index % 4]);
  p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  p.setPen(QPen(Qt::white, 1.5));
  // Marks in rows of six: bars, dots, crosses, frames; the count tells the pictures apart.
  const int marks = index % 6 + 1;
  for (int i = 0; i < marks; ++i) {
    const qreal x = 3.5 + (i % 3) * 4.0, y = i < 3 ? 5.0 : 10.5;
    switch (index / 6) {
      case 0: p.drawLine(QPointF(x, y - 1.5), QPointF(x, y + 1.5)); break;
      case 1: p.drawPoint(QPointF(x, y)); break;
      case 2:
        p.drawLine(QPointF(x - 1, y - 1), QPointF(x + 1, y + 1));
        p.drawLine(QPointF(x - 1, y + 1), QPointF(x + 1, y - 1));
        break;
      default: p.drawRect(QRectF(x - 1, y - 1, 2, 2)); break;
    }
  }
  p.end();
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

void TdmSharedModule::SetServerClock(ServerClock clock) { g_serverClock = clock; }

TdmSharedModule::TdmSharedModule(QObject* owner) : QObject(owner) {
  setObjectName("dmSharedModule");
  ilSharedToolbar = new vcl::TImageList(this, 16, 16);
  ilSharedToolbar->setObjectName("ilSharedToolbar");
  BuildToolbarImages();
}

TdmSharedModule::~TdmSharedModule() = default;

void TdmSharedModule::BuildToolbarImages() {
  // Pictures need the host's GUI application; without one the list stays empty.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  for (int i = 0; i < kToolbarImages; ++i) ilSharedToolbar->Add(ToolbarPicture(i));
}

void TdmSharedModule::SetDbHandler(int& connection) {
  map_.SetConnection(connection);
  if (!map_.OpenAllTablespaces())
    throw QelExceptBaseArg("Adatbázis megnyitási hiba!", QelErrPos(kUnit, "TdmSharedModule::SetDbHandler", __LINE__),
                           StrVector());
  DbDescription alap = static_cast<const DbDescMap&>(map_)["noxkalap"];
  postcodes_.Load(alap);
  LoadRights();
}

void TdmSharedModule::LoadRights() {
  rightsLoaded_ = false;
  try {
    const int32_t userId = LoggedInUser(map_.GetConnection());
    rightsLoaded_ = rights_.Load(map_, userId, false, kRightsApplication);
  } catch (const QelExceptBase&) {
    // A user whose rights cannot be read is allowed nothing.
    rightsLoaded_ = false;
  }
}

bool TdmSharedModule::AllowAction(int& right, int editRight) const {
  if (!rightsLoaded_) return false;
  return rights_.HasRight(right == kDeleteRight ? editRight : right);
}

std::string TdmSharedModule::GenerateUniqueId(RdmTable& table, std::string counterTable) {
  return GenerateUniqueId(table.GetDescription(), table.GetName(), std::move(counterTable));
}

std::string TdmSharedModule::GenerateUniqueId(DbDescription* description, std::string tableName,
                                              std::string counterTable) {
  const char* function = "TdmSharedModule::GenerateUniqueId";
  if (description == nullptr) RaiseDb(dbcode::kMissing, function, __LINE__);
  const std::string name = qelutils::ToUpper(tableName);
  if (counterTable.empty()) counterTable = std::string(description->GetDbName()) + "Sys";
  RdmTable counter(description, counterTable);
  counter.SetIndex("Table_Name");
  counter["Table_Name"] = name;

  long value = 0;
  InCounterTransaction(map_, "Generate NextId", [&] {
    if (!counter.Find("Table_Name")) {
      counter.ClearRecBuffer();
      counter["Table_Name"] = name;
      counter["NextId"] = "1";
      counter.Append();
      counter["Table_Name"] = name;
      if (!counter.Find("Table_Name")) RaiseDb(dbcode::kNotFound, function, __LINE__);
    }
    value = counter["NextId"];
    if (value < 1 || value > kMaxCounter) RaiseDb(dbcode::kIdExhausted, function, __LINE__);
    counter["NextId"] = value + 1;
    counter.Update(false);
  });

  // The counter is spent before the clock is read: a failing clock leaves it incremented.
  qelDate::QelDateTime stamp;
  stamp.FromUnixTime(static_cast<time_t>(ServerSeconds(description->GetConnection())), false, true);
  short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  stamp.Get(year, month, day, hour, minute, second, false);
  std::string id = "ZZZVUD";
  for (int part : {year / 100, year % 100, int(month), int(day), int(hour), int(minute), int(second)})
    id += static_cast<char>(part + 32);
  id += ' ';
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.9ld", value);
  return id + digits;
}

int TdmSharedModule::GetNextId(const std::string& database, const std::string& tableName) {
  const char* function = "TdmSharedModule::GetNextId";
  DbDescription desc = static_cast<const DbDescMap&>(map_)[database];
  RdmTable counter(desc, qelutils::ToUpper(database) + "SYS");
  const std::string name = qelutils::ToUpper(tableName);
  counter.SetIndex("TABLE_NAME");
  counter["TABLE_NAME"] = name;

  long result = 10000;
  InCounterTransaction(map_, "GetNextId", [&] {
    if (counter.Find("TABLE_NAME")) {
      const long last = counter["NEXTID"];
      if (last < 0 || last >= kMaxCounter) RaiseDb(dbcode::kIdExhausted, function, __LINE__);
      result = last + 1;
      counter["NEXTID"] = result;
      counter.Update(true);
    } else {
      counter.ClearRecBuffer();
      counter["TABLE_NAME"] = name;
      counter["NEXTID"] = result;
      counter.Append();
    }
  });
  return static_cast<int>(result);
}

uint32_t TdmSharedModule::ServerSeconds(int32_t connection) {
  if (g_serverClock != nullptr) {
    uint32_t seconds = 0;
    if (const int32_t rc = g_serverClock(connection, &seconds); rc != 0) RaiseDb(rc, "ServerSeconds", __LINE__);
    return seconds;
  }
  RdmDateTimeFld now;
  now.Now(connection);
  return static_cast<uint32_t>(now.ToUnixTime());
}

double TdmSharedModule::GetServerDateTime() {
  qelDate::QelDateTime now;
  now.FromUnixTime(static_cast<time_t>(ServerSeconds(map_.GetConnection())), false, true);
  return now.ToNumber(false);
}

TDateTime TdmSharedModule::SetDayTime(double& number, int& mode) {
  if (number == 0) return TDateTime(0);
  qelDate::QelDateTime value;
  value.FromNumber(number);
  short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  value.Get(year, month, day, hour, minute, second, true);
  if (mode == 1) hour = 0, minute = 0, second = 0;
  if (mode == 2) hour = 23, minute = 59, second = 59;
  TDateTime result(0);
  TryEncodeDateTime(year, month, day, hour, minute, second, 0, result);
  return result;
}

TDateTime TdmSharedModule::GetServerNow() {
  qelDate::QelDateTime now;
  now.FromUnixTime(static_cast<time_t>(ServerSeconds(map_.GetConnection())), false, true);
  return ToTDateTime(now, true);
}

// Compares epoch seconds directly (no local-time round trip); database errors reach the caller.
bool TdmSharedModule::IsServerTimeValid() {
  DbDescription naplo = static_cast<const DbDescMap&>(map_)["NOXKNAPLO"];
  RdmTable certificates(naplo, "Tanusitvany");
  certificates.SetPrimaryIndex();
  if (!certificates.Go(3)) return true;
  const uint32_t created = static_cast<uint32_t>(static_cast<long>(certificates["TAN_LETREHOZAS"]));
  return created <= ServerSeconds(map_.GetConnection());
}

int TdmSharedModule::ConfirmClose(const std::string& text) {
  return vcl::Application::Instance().MessageBox(text, "Ablak bezárás",
                                                 vcl::MB_YESNO | vcl::MB_ICONWARNING | vcl::MB_DEFBUTTON2);
}

bool TdmSharedModule::GetComboText(const vcl::TComboBox* combo, std::string& text) const {
  if (combo == nullptr || combo->ItemIndex() < 0) return false;
  text = combo->ItemText(combo->ItemIndex());
  return true;
}

void TdmSharedModule::GetContactTypes(std::vector<Eler_tipus>& types) {
  types.clear();
  DbDescription alap = static_cast<const DbDescMap&>(map_)["NOXKALAP"];
  RdmTable table(alap, "ELER_TIPUS");
  table.Select("");
  while (table.Fetch()) types.push_back(Eler_tipus{std::string(table["ELT_ID"]), std::string(table["ELT_NEV"])});
}

int TdmSharedModule::KdbGenerateId(int database, const char* table, std::string& id) {
  try {
    // The catalogue's counters live in its own database (its table KDBSSYS), opened here under its
    // number when needed.
    if (!map_.HasTablespace("kdb")) map_.OpenTablespace("kdb", database);
    id = GenerateUniqueId(map_.GetDescriptor("kdb"), table, "KDBSSYS");
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode() != 0 ? e.GetCode() : 1;
  }
}
