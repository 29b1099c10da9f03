// Frame types 10 and 9 driven as a host drives them: libormidex.so bound by the hosts' binder on
// a seeded station, the frames made, shown and hidden through the KVQ_ exports, observed through
// their widgets and the recorded boxes.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>

#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include "ExportsTest.h"
#include "OrmidexTestHost.h"
#include "RegisterStation.h"
#include "Vcl/Application.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

namespace {

class RegisterExports : public ormidextest::ExportsTest<registertest::RegisterStation> {
protected:
  int32_t Init(KvqFrameType type) { return InitFrame(type); }
  template <class W>
  W* Control(const char* frame, const char* name) {
    QWidget* f = host.parent->findChild<QWidget*>(frame);
    return f != nullptr ? f->findChild<W*>(name) : nullptr;
  }
};

TEST_F(RegisterExports, TheRegisterIsViewOnlyAndReadAgainAtEveryShow) {
  ASSERT_EQ(KVQ_OK, Init(KVQ_FRAME_MUSZEREK)) << lib->KVQ_GetErrorText();
  QWidget* frame = host.parent->findChild<QWidget*>("frmMuszerek");
  ASSERT_NE(nullptr, frame);
  auto* list = Control<vcl::TListView>("frmMuszerek", "lvItems");
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(3, list->ItemCount());
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_MUSZEREK));
  EXPECT_FALSE(frame->isHidden());
  vcl::Application::Instance().Idle();
  for (const char* button : {"tbNew", "tbModify", "tbSave", "tbCancel"})
    EXPECT_FALSE(Control<QToolButton>("frmMuszerek", button)->isVisibleTo(frame)) << button;
  EXPECT_TRUE(Control<QToolButton>("frmMuszerek", "tbNext")->isVisibleTo(frame));
  EXPECT_EQ("Alfa", Control<vcl::TEdit>("frmMuszerek", "ebMus_Gyart")->Text());

  // An instrument another workplace adds is there at the next show.
  {
    DbDescription naplo = static_cast<const DbDescMap&>(host.station.reader)["NOXKNAPLO"];
    RdmTable muszer(naplo, "MUSZER");
    muszer.ClearRecBuffer();
    muszer["MUS_ID"] = std::string("00000000000000000000019");
    muszer["MUS_GYART"] = std::string("Aaron");
    muszer.Append();
  }
  ASSERT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_MUSZEREK));
  EXPECT_TRUE(frame->isHidden());
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_MUSZEREK));
  EXPECT_EQ(4, list->ItemCount());
  EXPECT_EQ("Aaron", Control<vcl::TEdit>("frmMuszerek", "ebMus_Gyart")->Text());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

TEST_F(RegisterExports, TheCatalogueIsReadAtEveryShowAndKeepsAnUnsavedEntryWhenAsked) {
  ASSERT_EQ(KVQ_OK, Init(KVQ_FRAME_DATABASE)) << lib->KVQ_GetErrorText();
  auto* tree = Control<QTreeWidget>("frmDatabase", "tvDbData");
  ASSERT_NE(nullptr, tree);
  ASSERT_EQ(3, tree->topLevelItem(0)->childCount());
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_DATABASE));
  QTreeWidgetItem* printed = tree->topLevelItem(0)->child(1);
  tree->setCurrentItem(printed);
  Control<QToolButton>("frmDatabase", "tbNew")->click();
  registertest::Type(Control<vcl::TEdit>("frmDatabase", "leAdd"), "uj");
  ASSERT_EQ("uj", Control<vcl::TEdit>("frmDatabase", "leAdd")->Text());

  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_EQ(KVQ_KEPT_OPEN, lib->KVQ_HideFrame(KVQ_FRAME_DATABASE));
  EXPECT_FALSE(host.parent->findChild<QWidget*>("frmDatabase")->isHidden());
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_DATABASE));
  EXPECT_TRUE(host.parent->findChild<QWidget*>("frmDatabase")->isHidden());

  // The next show reads the tree again and leaves the entry.
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_DATABASE));
  EXPECT_EQ("", Control<vcl::TEdit>("frmDatabase", "leAdd")->Text());
  EXPECT_EQ(tree->topLevelItem(0), tree->currentItem());
  vcl::MessageBoxService::Instance().Reset();
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_DATABASE));
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

}  // namespace

// --- The register and the certificate-field exports without frame 0 ---

namespace {

long Day(int daysFromToday) {
  std::time_t t = std::time(nullptr) + daysFromToday * 86400L;
  std::tm local{};
  localtime_r(&t, &local);
  return (local.tm_year + 1900) * 10000L + (local.tm_mon + 1) * 100L + local.tm_mday;
}

std::string DayText(long yyyymmdd) {
  char text[48];
  std::snprintf(text, sizeof text, "%04ld.%02ld.%02ld.", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
  return text;
}

class RegisterList : public RegisterExports {
protected:
  void Add(const char* id, const char* serial, const char* active, long verified, long calibrated) {
    DbDescription naplo = static_cast<const DbDescMap&>(host.station.reader)["NOXKNAPLO"];
    RdmTable muszer(naplo, "MUSZER");
    muszer.ClearRecBuffer();
    muszer["MUS_ID"] = std::string(id);
    muszer["MUS_GYARISZ"] = std::string(serial);
    muszer["MUS_AKTIV"] = std::string(active);
    muszer["MUS_HITELERV"] = verified;
    muszer["MUS_KALIB_VEG"] = calibrated;
    muszer.Append();
  }
  // The list as the host gets it, given back afterwards; the code when refused.
  int32_t List(std::string& text, int32_t& size) {
    char* list = reinterpret_cast<char*>(this);
    size = -1;
    const int32_t rc = lib->KVQ_GetMuszerek(&list, &size);
    if (rc != KVQ_OK) {
      EXPECT_EQ(nullptr, list);
      return rc;
    }
    EXPECT_NE(nullptr, list);
    if (list == nullptr) return -1;
    text = list;
    EXPECT_EQ(KVQ_OK, lib->KVQ_NoxFree(list));
    return rc;
  }
};

TEST_F(RegisterList, ListsTheActiveInstrumentsValidAfterTodayInByteOrder) {
  const long tomorrow = Day(1);
  Add("00000000000000000000031", "T-TODAY", "1", Day(0), tomorrow);
  Add("00000000000000000000032", "T-CALTODAY", "1", tomorrow, Day(0));
  Add("00000000000000000000033", "T-NODATE", "1", tomorrow, 0);
  Add("00000000000000000000034", "A9", "1", tomorrow, tomorrow);
  Add("00000000000000000000035", "A10", "1", tomorrow, tomorrow);
  Add("00000000000000000000036", "T-INACTIVE", " ", tomorrow, tomorrow);
  std::string text;
  int32_t size = 0;
  ASSERT_EQ(KVQ_OK, List(text, size)) << lib->KVQ_GetErrorText();
  const std::string day = DayText(tomorrow);
  // The seeded register: "1111111" and Z-100 active and valid, A-200 inactive.
  EXPECT_EQ(
      "1111111\t2030.12.31.\t2030.12.31.\r\n"
      "A10\t" +
          day + "\t" + day +
          "\r\n"
          "A9\t" +
          day + "\t" + day +
          "\r\n"
          "Z-100\t2029.12.31.\t2030.01.15.\r\n",
      text);
  EXPECT_EQ(static_cast<int32_t>(text.size() + 1), size);
}

TEST_F(RegisterList, AnswersAnEmptyListNoConnectionAndAFailedReadByTheirCodes) {
  std::string text = "x";
  int32_t size = 0;
  ASSERT_EQ(KVQ_OK, List(text, size));
  const std::string whole = text;
  // Whichever read of the call fails: either the failure did not touch the register (the whole
  // list), or its code and why; never a list cut short. The register is read last.
  int32_t lastFailure = KVQ_OK;
  for (int n = 1; n < 200; ++n) {
    registertest::FailNthRead(host.connection, n, 10011);
    text.clear();
    const int32_t rc = List(text, size);
    registertest::FailNthRead(host.connection, 0, 0);
    const std::string why = lib->KVQ_GetErrorText();
    if (rc == KVQ_OK) {
      EXPECT_EQ(whole, text) << n;
      if (lastFailure == 10011) break;
      continue;
    }
    lastFailure = rc;
    if (rc == 10011) {
      EXPECT_EQ("A műszerek adatainak betöltése nem sikerült!", why) << n;
    }
  }
  EXPECT_EQ(10011, lastFailure);
  EXPECT_EQ(KVQ_MISSING_VALUE, lib->KVQ_GetMuszerek(nullptr, &size));

  {
    DbDescription naplo = static_cast<const DbDescMap&>(host.station.reader)["NOXKNAPLO"];
    RdmTable muszer(naplo, "MUSZER");
    muszer.Select("", 5);
    std::vector<std::string> ids;
    while (muszer.Fetch()) ids.push_back(muszer["MUS_ID"].operator std::string());
    for (const std::string& id : ids) {
      muszer["MUS_ID"] = id;
      if (muszer.Find("MUS_ID")) muszer.Delete();
    }
  }
  ASSERT_EQ(KVQ_OK, List(text, size));
  EXPECT_EQ("", text);
  EXPECT_EQ(1, size);
  // Inside a handed-out text, and the text itself twice: refused, freed once.
  char* list = nullptr;
  ASSERT_EQ(KVQ_OK, lib->KVQ_GetMuszerek(&list, &size));
  EXPECT_EQ(4, lib->KVQ_NoxFree(list + 1));
  EXPECT_EQ(KVQ_OK, lib->KVQ_NoxFree(list));
  EXPECT_EQ(4, lib->KVQ_NoxFree(list));

  EXPECT_EQ(KVQ_MISSING_VALUE, lib->KVQ_GetMuszerek(nullptr, &size));

  lib->KVQ_CloseConnection();
  EXPECT_EQ(KVQ_NO_CONNECTION, List(text, size));
}

TEST_F(RegisterList, TheFieldExportsWithoutFrameZeroOrConnectionAnswerBeforeAnyWork) {
  char sentinel = 'x';
  char* text = &sentinel;
  int32_t id = -1;
  struct Case {
    const char* name;
    std::function<int32_t(const OrmidexFunctions*, char**, int32_t*)> call;
    int32_t noFrame;
    int32_t noConnection;
  } const cases[] = {
      {"get field",
       [](const OrmidexFunctions* l, char** t, int32_t*) { return l->KVQ_GetTanusitvanyField(0, "RENDSZAM", t); },
       KVQ_FIELD_FAILED, KVQ_NO_CONNECTION},
      {"set field",
       [](const OrmidexFunctions* l, char**, int32_t*) {
         return l->KVQ_SetTanusitvanyField("00000000000000000000001", "RENDSZAM", "X");
       },
       KVQ_FIELD_FAILED, KVQ_NO_CONNECTION},
      {"next id", [](const OrmidexFunctions* l, char**, int32_t* i) { return l->KVQ_GetNextMeresId(i); },
       KVQ_NO_CERTIFICATE_FRAME, KVQ_NO_CONNECTION},
      {"dump", [](const OrmidexFunctions* l, char** t, int32_t*) { return l->KVQ_Dump(t); }, KVQ_FIELD_FAILED,
       KVQ_NO_CONNECTION},
      {"hash mark", [](const OrmidexFunctions* l, char**, int32_t*) { return l->KVQ_SetHashMark("RENDSZAM", 1); },
       KVQ_FIELD_FAILED, KVQ_NO_CONNECTION},
  };
  ASSERT_EQ(KVQ_OK, Init(KVQ_FRAME_MUSZEREK));
  // The last-error text belongs to the process and only reading it empties it: what an earlier
  // failure of this process left goes before the calls whose silence is checked.
  lib->KVQ_GetErrorText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.noFrame, c.call(lib, &text, &id));
  }
  lib->KVQ_CloseConnection();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " without connection");
    EXPECT_EQ(c.noConnection, c.call(lib, &text, &id));
  }
  EXPECT_EQ(&sentinel, text);
  EXPECT_EQ(-1, id);
  EXPECT_EQ("", std::string(lib->KVQ_GetErrorText()));

  // Only what the library handed out is given back.
  EXPECT_EQ(KVQ_OK, lib->KVQ_NoxFree(nullptr));
  char foreign[4] = "abc";
  EXPECT_EQ(4, lib->KVQ_NoxFree(foreign));
  EXPECT_STREQ("abc", foreign);
}

}  // namespace
