// Binding the certificate model to a connection on the real library: the four databases and the
// stored field values, a database or table the connection lacks, a kind of file blob SYSDB does
// not register, and two models on one connection.
#include <gtest/gtest.h>

#include "KindStation.h"
#include "QelCliStl/DbDescMap.h"
#include "TestStation.h"

namespace {

using kindtest::KindStation;

// Changes SYSDB's list of databases or file-blob kinds before the model is bound.
class SystemRows {
public:
  explicit SystemRows(int32_t connection) {
    map.SetConnection(connection);
    if (!map.OpenTablespace("SYSDB", 19)) throw std::runtime_error("SYSDB");
  }
  DbDescription& Sys() { return *map.GetDescriptor("SYSDB"); }

private:
  DbDescMap map;
};

TEST(QelTanusBaseInit, BindsTheFourDatabasesTheFieldValuesAndTheTransactions) {
  KindStation station(false);
  QelTanusBase model;
  std::string err = "elozo";
  ASSERT_EQ(0, model.Init(station.connection, &err));
  EXPECT_EQ("elozo", err);
  EXPECT_EQ(21, model.dbAlap.GetDbNumber());
  EXPECT_EQ(22, model.dbNaplo.GetDbNumber());
  EXPECT_EQ(42, model.dbMuszer.GetDbNumber());
  EXPECT_EQ(23, model.dbRakt.GetDbNumber());
  EXPECT_EQ(station.connection, model.dbMap.GetConnection());
  EXPECT_TRUE(model.dbMap.HasTablespace("KDB"));
  EXPECT_STREQ("MUSZERTAN_TAN_MEZO", model.fieldValueTable.GetName());
  EXPECT_EQ(1, model.fieldValueBlob.GetKindId());
  std::string id;
  EXPECT_EQ(0, model.GenerateId("NOXKNAPLO", "PROBA", &id));
  EXPECT_EQ(23u, id.size());
}

TEST(QelTanusBaseInit, AMissingDatabaseAnswers10015WithTheTextAndKeepsTheLaterMembers) {
  KindStation station(false);
  SystemRows sys(station.connection);
  ASSERT_EQ(1, kindtest::Remove(sys.Sys(), "TABLESPACE", "NAME", {{"NAME", "NOXKRAKT"}}));
  QelTanusBase model;
  std::string err;
  EXPECT_EQ(10015, model.Init(station.connection, &err));
  EXPECT_NE(std::string::npos, err.find("NOXKRAKT")) << err;
  EXPECT_EQ(21, model.dbAlap.GetDbNumber());
  EXPECT_EQ(42, model.dbMuszer.GetDbNumber());
  EXPECT_NE(23, model.dbRakt.GetDbNumber());
  EXPECT_TRUE(std::string(model.fieldValueTable.GetName()).empty());
}

TEST(QelTanusBaseInit, ARefusedConnectionAnswers10015AndNeverRaises) {
  QelTanusBase model;
  std::string err;
  EXPECT_EQ(10015, model.Init(987654, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(10015, QelTanusBase().Init(987654));
}

TEST(QelTanusBaseInit, WithoutAFileBlobKindTheBindingSucceedsAndTheFirstWriteAnswers2003) {
  KindStation station(false);
  SystemRows sys(station.connection);
  ASSERT_EQ(1, kindtest::Remove(sys.Sys(), "FILEBLOBS", "FB_ALIAS", {{"FB_ALIAS", "NOXMUSZER"}}));
  QelTanusBase model;
  ASSERT_EQ(0, model.Init(station.connection));
  EXPECT_EQ(-1, model.fieldValueBlob.GetKindId());
  const clitest::Raised raised = clitest::Catch([&] {
    int length = 4;
    model.fieldValueBlob.Write("adat", length);
  });
  EXPECT_EQ(2003, raised.code);
}

TEST(QelTanusBaseInit, TwoModelsOnOneConnectionShareNoRecordBuffer) {
  KindStation station;
  QelMuszMap first, second;
  ASSERT_EQ(0, first.Init(station.connection));
  ASSERT_EQ(0, second.Init(station.connection));
  RdmTable a(first.dbNaplo, "MEGYEKOD");
  RdmTable b(second.dbNaplo, "MEGYEKOD");
  a["MEK_ID"] = kindtest::Id(1);
  ASSERT_TRUE(a.Find("MEK_ID"));
  EXPECT_EQ("", b["MEK_ID"].operator std::string());
  first.fieldValueTable["MTM_NAME"] = "ELSO";
  EXPECT_EQ("", second.fieldValueTable["MTM_NAME"].operator std::string());
  // A kind loads into each, one after the other, the same way.
  std::string err;
  ASSERT_EQ(0, first.LoadCertificateKind(kindtest::Id(1), &err)) << err;
  ASSERT_EQ(0, second.LoadCertificateKind(kindtest::Id(1), &err)) << err;
  EXPECT_TRUE(static_cast<ModelMap&>(first) == static_cast<ModelMap&>(second));
}

}  // namespace
