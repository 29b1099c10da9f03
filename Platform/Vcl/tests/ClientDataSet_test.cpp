// The client dataset's XML data packet read back by Xerces: field names, types and widths, one
// row per posted row, null fields absent, escaped and accented texts intact; the folder chooser's
// start folder and result.
#include "Vcl/ClientDataSet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataPacket.h"
#include "QelTest.h"
#include "Vcl/SelectDirectory.h"
#include "Vcl/Exceptions.h"
#include "Win/CodePage.h"

namespace clientdataset_test {

using Packet = qeltest::DataPacket;

// Reads a saved packet back, so the tests compare fields and rows and not the layout of the XML. A
// wrong root is reported but does not stop the test, and the packet is returned all the same.
Packet Parse(const std::string& text) {
  Packet packet = qeltest::ReadDataPacketText(text);
  EXPECT_EQ("DATAPACKET", packet.root);
  return packet;
}

TEST(ClientDataSet, APacketHoldsTheFieldDefinitionsAndOneRowWithNullsLeftOutAndTextsIntact) {
  vcl::TClientDataSet cds("cdsTest");
  cds.AddFieldDef("NAME", vcl::FieldType::String, 10);
  cds.AddFieldDef("COUNT", vcl::FieldType::Integer);
  cds.AddFieldDef("SENT", vcl::FieldType::Date);
  cds.AddFieldDef("ARRIVED", vcl::FieldType::Date);
  cds.CreateDataSet();
  cds.Append();
  // The field is 10 wide, so the text is cut after its tenth character: six signs, a space and
  // "hos". The & also ends the hex escape before it.
  cds.SetField("NAME", std::string("<\xE1&\"'> hosszabb"));
  cds.SetField("COUNT", 7);
  cds.SetField("SENT", vcl::FieldDate{2024, 1, 31});
  // An empty string makes the date null: ARRIVED keeps its field definition but is missing from
  // the row.
  cds.SetField("ARRIVED", std::string());
  cds.Post();
  const std::string text = cds.SaveToString();
  // The packet is UTF-8 while the expected row holds the single byte \xE1, so the accented letter
  // is converted on the way out and back.
  EXPECT_NE(std::string::npos, text.find("encoding=\"UTF-8\"")) << text;
  const Packet packet = Parse(text);
  ASSERT_EQ(4u, packet.fields.size());
  const std::vector<std::map<std::string, std::string>> fields = {
      {{"attrname", "NAME"}, {"fieldtype", "string"}, {"WIDTH", "10"}},
      {{"attrname", "COUNT"}, {"fieldtype", "i4"}},
      {{"attrname", "SENT"}, {"fieldtype", "date"}},
      {{"attrname", "ARRIVED"}, {"fieldtype", "date"}},
  };
  EXPECT_EQ(fields, packet.fields);
  ASSERT_EQ(1u, packet.rows.size());
  const std::map<std::string, std::string> row = {{"NAME", "<\xE1&\"'> hos"}, {"COUNT", "7"}, {"SENT", "20240131"}};
  EXPECT_EQ(row, packet.rows[0]);

  // A new data set starts without the rows of the last one.
  cds.Close();
  // The field definitions survive Close(), so none are added again; the three fields left unset
  // are absent from the row.
  cds.CreateDataSet();
  cds.Append();
  cds.SetField("COUNT", 1);
  cds.Post();
  const Packet second = Parse(cds.SaveToString());
  ASSERT_EQ(1u, second.rows.size());
  EXPECT_EQ((std::map<std::string, std::string>{{"COUNT", "1"}}), second.rows[0]);
  cds.Close();
  // A closed data set has no packet to give and throws instead of returning an empty one.
  EXPECT_THROW(cds.SaveToString(), vcl::Exception);
}

TEST(SelectDirectory, AStartFolderThatIsNoFolderIsEmptiedAndOnlyAPickReplacesTheFolder) {
  qeltest::TempDir dir("selectdir");
  std::string seenCaption, seenStart;
  std::string answer;
  bool pick = false;
  // Stands in for the dialog: it notes what it was given and writes the folder only when a pick is
  // wanted.
  vcl::SetDirectoryChooser([&](const std::string& caption, std::string& folder) {
    seenCaption = caption;
    seenStart = folder;
    if (pick) folder = answer;
    return pick;
  });
  struct Case {
    const char* name;
    std::string start;
    bool pick;
    std::string expectedStart;
    std::string result;
  };
  // The folder "nincs" is never created, so the chooser must be given an empty start. If the user
  // then cancels, the caller still keeps the missing path it passed in: the emptied start must not
  // leak back.
  const std::vector<Case> cases = {
      {"an existing folder, cancelled", dir.Dir(), false, dir.Dir(), dir.Dir()},
      {"a missing folder, cancelled", dir.Path("nincs"), false, "", dir.Path("nincs")},
      {"a missing folder, picked", dir.Path("nincs"), true, "", dir.Path("valasztott")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pick = c.pick;
    answer = dir.Path("valasztott");
    std::string folder = c.start;
    EXPECT_EQ(c.pick, vcl::SelectDirectory("Felirat", folder));
    EXPECT_EQ("Felirat", seenCaption);
    EXPECT_EQ(c.expectedStart, seenStart);
    EXPECT_EQ(c.result, folder);
  }
  // The chooser refers to locals of this test and would otherwise stay installed after they are
  // gone.
  vcl::SetDirectoryChooser({});
}

}  // namespace clientdataset_test
