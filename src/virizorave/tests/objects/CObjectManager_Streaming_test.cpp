// Objects on replication streams: the record of owning module, definition and slots, its
// reading into a new object of the reading pool, and module numbers that cross through the
// replicator's module table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/tests/objects/ReplicationStreamSupport.h"

namespace zt::test {
namespace {

class ObjectStreamingTest : public ReplicationStreamFixture {
 protected:
  Bytes Write(CZTObject* lvObject) {
    CSimpleStream_Memory bytes;
    CKeltorStream_Write stream(Pool(), m_writer.GetReplicator(), &bytes);
    EXPECT_TRUE(m_pOM->WriteObjectToStream(&stream, lvObject));
    return bytes.GetBytes();
  }
  KeltorPtr<CZTObject> Read(const Bytes& vecBytes) {
    CSimpleStream_Memory bytes(vecBytes);
    CKeltorStream_Read stream(Pool(), m_reader.GetReplicator(), &bytes);
    return m_pOM->ReadObjectFromStream(&stream);
  }
  int32_t CountLiveObjects() const {
    int32_t nCount = 0;
    for (int32_t nID = 0; nID < 256; ++nID) nCount += m_pOM->IsValidObjectID(nID) ? 1 : 0;
    return nCount;
  }
};

TEST_F(ObjectStreamingTest, AnObjectReadBackIsANewObjectOfTheSameDefinitionModuleAndValues) {
  CKVObjectDef* lvDef = Def("Crate", {{"size", "int"}, {"nums", "int", true}});
  KeltorPtr<TThing> lvSource = Make(lvDef);
  ASSERT_TRUE(lvSource->GetPropData(0)->SetValue(Int(7).get()));
  ASSERT_TRUE(lvSource->GetPropData(1)->SetIndexedValue(3, Int(4).get()));
  const Bytes vecBytes = Write(lvSource.get());
  EXPECT_EQ(Bytes(vecBytes.begin(), vecBytes.begin() + 12), Cat({LE32(1), LE32(1), LE32(lvDef->GetTypeID())}));

  const int32_t nNumObjsFrom = m_pOM->GetNumObjectsFrom(1);
  KeltorPtr<CZTObject> lvCopy = Read(vecBytes);
  ASSERT_TRUE(lvCopy);
  EXPECT_NE(lvCopy->GetObjectID(), lvSource->GetObjectID());
  EXPECT_EQ(lvCopy->GetObjDef(), lvDef);
  EXPECT_EQ(lvCopy->GetFromModuleID(), ModuleID());
  EXPECT_TRUE(lvCopy->IsReplicant());
  EXPECT_EQ(ObjText(lvCopy->GetPropData(0)->GetValue()), "7");
  EXPECT_EQ(lvCopy->GetPropData(1)->GetSize(), 1);
  EXPECT_EQ(ObjText(lvCopy->GetPropData(1)->GetIndexedValue(3).get()), "4");
  EXPECT_EQ(m_pOM->GetNumObjectsFrom(1), nNumObjsFrom + 1);
}

TEST_F(ObjectStreamingTest, ADefinitionWithoutPropertiesIsItsModuleAndDefinitionOnly) {
  CKVObjectDef* lvDef = Def("Token", {});
  KeltorPtr<TThing> lvSource = Make(lvDef);
  const Bytes vecBytes = Write(lvSource.get());
  EXPECT_EQ(vecBytes, Cat({LE32(1), LE32(1), LE32(lvDef->GetTypeID())}));
  KeltorPtr<CZTObject> lvCopy = Read(vecBytes);
  ASSERT_TRUE(lvCopy);
  EXPECT_EQ(lvCopy->GetNumProperties(), 0);
}

TEST_F(ObjectStreamingTest, ModuleNumbersAreThePeersAndMapThroughTheModuleTable) {
  CKVObjectDef* lvDef = Def("Token", {});
  // A peer that numbers the fixture's module 7 and has no module 3.
  CReplicatorModules& rModules = m_reader.GetReplicator()->Modules();
  ASSERT_TRUE(rModules.RemoveRemoteModule(Pool()->GetString("testModule").get()));
  ASSERT_TRUE(rModules.AddRemoteModule(Pool()->GetString("testModule").get(), 7,
                                       Pool()->GetString(ModuleID().GetNameSpace()->GetVersionInfoCStr()).get()));
  KeltorPtr<CZTObject> lvCopy = Read(Cat({LE32(7), LE32(7), LE32(lvDef->GetTypeID())}));
  ASSERT_TRUE(lvCopy);
  EXPECT_EQ(lvCopy->GetFromModuleID(), ModuleID());
  EXPECT_EQ(lvCopy->GetObjDef(), lvDef);

  LogCapture capture;
  EXPECT_FALSE(Read(Cat({LE32(1), LE32(1), LE32(lvDef->GetTypeID())}))) << "the peer's 1 is not announced";
  EXPECT_TRUE(capture.Contains("itState != m_mapModuleStateByRemoteID.end() is false"));
  capture.Clear();
  EXPECT_FALSE(Read(Cat({LE32(7), LE32(7), LE32(lvDef->GetTypeID() + 1000)})));
  EXPECT_TRUE(capture.Contains("rlvObjDef is NULL"));
}

TEST_F(ObjectStreamingTest, OnlyAReadStreamIsRead) {
  CSimpleStream_Memory bytes(Cat({LE32(1), LE32(1), LE32(0)}));
  CKeltorStream_Write stream(Pool(), m_reader.GetReplicator(), &bytes);
  LogCapture capture;
  EXPECT_FALSE(m_pOM->ReadObjectFromStream(&stream));
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"pStream->GetStreamType() == CKeltorStream::STREAM_TYPE_READ is false"});
  EXPECT_EQ(bytes.GetPosition(), 0u);
}

TEST_F(ObjectStreamingTest, AReadThatFailsInALaterSlotLeavesNoObjectBehind) {
  CKVObjectDef* lvDef = Def("Triple", {{"a", "int"}, {"b", "int"}, {"c", "int"}});
  KeltorPtr<TThing> lvSource = Make(lvDef);
  Bytes vecBytes = Write(lvSource.get());
  vecBytes.resize(vecBytes.size() - 2);
  const int32_t nLive = CountLiveObjects();
  LogCapture capture;
  EXPECT_FALSE(Read(vecBytes));
  EXPECT_TRUE(capture.Contains("Call pStream->ApplyStream(*pPropData) failed"));
  EXPECT_EQ(CountLiveObjects(), nLive);
}

}  // namespace
}  // namespace zt::test

namespace zt::test {
namespace {

TEST_F(ObjectStreamingTest, ObjectsNestedInsideValuesAreReadUpToABoundedDepth) {
  CKVObjectDef* lvDef = Def("Box", {{"inner", std::nullopt}});
  const Bytes vecHeader = Cat({LE32(1), LE32(1), LE32(lvDef->GetTypeID())});
  // A box whose slot holds a box, nLevels deep, the innermost slot empty.
  auto Nested = [&](int32_t nLevels) {
    Bytes vecBytes = vecHeader;
    for (int32_t i = 0; i < nLevels; ++i) vecBytes = Cat({vecBytes, LE32(2), LE32(i), vecHeader});
    return Cat({vecBytes, LE32(0)});
  };
  KeltorPtr<CZTObject> lvOuter = Read(Nested(2));
  ASSERT_TRUE(lvOuter);
  auto* lvMiddle = KeltorCast<CZTObject>(lvOuter->GetPropData(0)->GetValue());
  ASSERT_NE(lvMiddle, nullptr);
  EXPECT_NE(KeltorCast<CZTObject>(lvMiddle->GetPropData(0)->GetValue()), nullptr);

  EXPECT_TRUE(Read(Nested(CReplicatorObjects::MAX_OBJECT_READ_DEPTH)));
  LogCapture capture;
  EXPECT_FALSE(Read(Nested(CReplicatorObjects::MAX_OBJECT_READ_DEPTH + 1)));
  EXPECT_TRUE(capture.Contains("m_nObjectReadDepth < MAX_OBJECT_READ_DEPTH is false"));
  capture.Clear();
  EXPECT_TRUE(Read(Nested(1))) << "the depth is counted down again after a refusal";
}

}  // namespace
}  // namespace zt::test
