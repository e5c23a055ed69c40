// Property slots on replication streams: a single slot as one property value record, a variable
// slot as a count and then index and record of each valid entry; and what a read refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/objects/PropData.h"
#include "virizorave/tests/objects/ReplicationStreamSupport.h"

namespace zt::test {
namespace {

class PropDataStreamTest : public ReplicationStreamFixture {
 protected:
  void SetUp() override {
    ReplicationStreamFixture::SetUp();
    m_lvDef = Def("Bag", {{"count", "int"}, {"nums", "int", true}});
  }
  PropData* Slot(CZTObject* lvObject, int32_t nPropID) { return lvObject->GetPropData(nPropID); }
  Bytes Write(PropData* pPropData) {
    CSimpleStream_Memory bytes;
    CKeltorStream_Write stream(Pool(), m_writer.GetReplicator(), &bytes);
    EXPECT_TRUE(stream.ApplyStream(*pPropData));
    return bytes.GetBytes();
  }
  // Reads into the slot; answers the bytes consumed, or -1 when the read failed.
  int Read(PropData* pPropData, const Bytes& vecBytes) {
    CSimpleStream_Memory bytes(vecBytes);
    CKeltorStream_Read stream(Pool(), m_reader.GetReplicator(), &bytes);
    return stream.ApplyStream(*pPropData) ? static_cast<int>(bytes.GetPosition()) : -1;
  }

  CKVObjectDef* m_lvDef = nullptr;
};

TEST_F(PropDataStreamTest, AVariableSlotStreamsItsValidIndicesInOrderAndReadsThemBack) {
  KeltorPtr<TThing> lvSource = Make(m_lvDef);
  PropData* pNums = Slot(lvSource.get(), 1);
  ASSERT_TRUE(pNums->SetIndexedValue(0, Int(10).get()));
  ASSERT_TRUE(pNums->SetIndexedValue(2, Int(20).get()));
  ASSERT_TRUE(pNums->SetIndexedValue(5, Int(50).get()));
  const Bytes vecBytes = Write(pNums);
  EXPECT_EQ(vecBytes, Cat({LE32(3),                                    //
                           LE32(0), LE32(1), ValueBytes(Int(10)),      //
                           LE32(2), LE32(1), ValueBytes(Int(20)),      //
                           LE32(5), LE32(1), ValueBytes(Int(50))}));

  KeltorPtr<TThing> lvCopy = Make(m_lvDef);
  PropData* pCopy = Slot(lvCopy.get(), 1);
  EXPECT_EQ(Read(pCopy, vecBytes), static_cast<int>(vecBytes.size()));
  EXPECT_EQ(pCopy->GetSize(), 3);
  EXPECT_EQ(pCopy->GetIndexUpperBound(), 6);
  for (auto [nIndex, nValue] : {std::pair{0, 10}, {2, 20}, {5, 50}})
    EXPECT_EQ(ObjText(pCopy->GetIndexedValue(nIndex).get()), std::to_string(nValue)) << nIndex;
  EXPECT_FALSE(pCopy->IsValidIndex(1));
}

TEST_F(PropDataStreamTest, ACountOfZeroReadsNothingMore) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  EXPECT_EQ(Write(Slot(lvThing.get(), 1)), LE32(0));
  EXPECT_EQ(Read(Slot(lvThing.get(), 1), Cat({LE32(0), LE32(7), LE32(1)})), 4);
  EXPECT_EQ(Slot(lvThing.get(), 1)->GetSize(), 0);
}

TEST_F(PropDataStreamTest, AReadRefusesCountsAndIndicesTheBytesCannotMean) {
  struct Case {
    const char* szWhat;
    Bytes vecBytes;
    const char* szLine;
  };
  const Case arrCases[] = {
      {"negative count", Cat({LE32(-1), LE32(0), LE32(0)}), "nCount >= 0 is false"},
      {"count beyond the bytes left", Cat({LE32(2), LE32(0), LE32(0)}),
       "static_cast<std::size_t>(nCount) <= nBytesLeft / kMinEntryBytes is false"},
      {"huge count", Cat({LE32(0x7FFFFFFF), LE32(0), LE32(0)}),
       "static_cast<std::size_t>(nCount) <= nBytesLeft / kMinEntryBytes is false"},
      {"negative index", Cat({LE32(1), LE32(-3), LE32(0)}), "nIndex >= 0 is false"},
  };
  for (const Case& rCase : arrCases) {
    SCOPED_TRACE(rCase.szWhat);
    KeltorPtr<TThing> lvThing = Make(m_lvDef);
    LogCapture capture;
    EXPECT_EQ(Read(Slot(lvThing.get(), 1), rCase.vecBytes), -1);
    EXPECT_TRUE(capture.Contains(rCase.szLine)) << ::testing::PrintToString(capture.Texts());
    EXPECT_EQ(Slot(lvThing.get(), 1)->GetSize(), 0);
  }
}

TEST_F(PropDataStreamTest, ASingleSlotIsOneRecord) {
  KeltorPtr<TThing> lvSource = Make(m_lvDef);
  ASSERT_TRUE(Slot(lvSource.get(), 0)->SetValue(Int(42).get()));
  const Bytes vecBytes = Write(Slot(lvSource.get(), 0));
  EXPECT_EQ(vecBytes, Cat({LE32(1), ValueBytes(Int(42))}));

  KeltorPtr<TThing> lvCopy = Make(m_lvDef);
  EXPECT_EQ(Read(Slot(lvCopy.get(), 0), vecBytes), static_cast<int>(vecBytes.size()));
  EXPECT_EQ(ObjText(Slot(lvCopy.get(), 0)->GetValue()), "42");
  // Record type 0 carries nothing and leaves the slot as it is.
  EXPECT_EQ(Read(Slot(lvCopy.get(), 0), LE32(0)), 4);
  EXPECT_EQ(ObjText(Slot(lvCopy.get(), 0)->GetValue()), "42");
}

TEST_F(PropDataStreamTest, ARecordOfAnUnknownTypeOrAStreamWithoutReplicatorIsRefused) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  LogCapture capture;
  EXPECT_EQ(Read(Slot(lvThing.get(), 0), LE32(9)), -1);
  const std::vector<std::string> vecTexts = capture.Texts();
  ASSERT_FALSE(vecTexts.empty());
  EXPECT_EQ(vecTexts[0].rfind("Unexpected property value stream type 9 in [PropData for ", 0), 0u) << vecTexts[0];

  capture.Clear();
  CKeltorStream_Write stream(Pool());
  EXPECT_FALSE(stream.ApplyStream(*Slot(lvThing.get(), 0)));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"pReplicator is NULL"});
}

}  // namespace
}  // namespace zt::test
