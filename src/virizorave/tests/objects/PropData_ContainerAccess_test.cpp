// Property slots read as containers: a single slot counts one value and has no indices; a
// variable slot answers exactly as its storage does.
#include <gtest/gtest.h>

#include "virizorave/objects/PropData.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

class PropDataContainerAccessTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    m_lvThing = Make(Def("Thing", {{"any", std::nullopt}, {"nums", "int", true}}));
  }
  PropData* Slot(const char* szName) const { return m_lvThing->GetProperty(Name(szName).get()); }

  KeltorPtr<TThing> m_lvThing;
};

TEST_F(PropDataContainerAccessTest, ASingleSlotCountsOneValueAndRefusesIndices) {
  PropData* pSlot = Slot("any");
  ASSERT_TRUE(pSlot->IsValueNull());
  EXPECT_EQ(pSlot->GetSize(), 1);
  LogCapture capture;
  EXPECT_EQ(pSlot->GetIndexUpperBound(), 0);
  EXPECT_FALSE(pSlot->IsValidIndex(0));
  EXPECT_EQ(pSlot->GetIndexedValue(0), nullptr);
  const std::vector<LogRecord> vecRecords = capture.Records();
  ASSERT_EQ(vecRecords.size(), 3u);
  const char* arrFunctions[] = {"PropData::GetIndexUpperBound", "PropData::IsValidIndex", "PropData::GetIndexedValue"};
  for (std::size_t i = 0; i < 3; ++i) {
    const LogRecord& rRecord = vecRecords[i];
    EXPECT_EQ(rRecord.strText, "IsVariable() is false");
    EXPECT_EQ(rRecord.strSource, "Verification");
    EXPECT_EQ(rRecord.nLevel, 1);
    EXPECT_EQ(rRecord.strFunction, arrFunctions[i]);
  }
}

TEST_F(PropDataContainerAccessTest, AVariableSlotAnswersAsItsStorage) {
  PropData* pSlot = Slot("nums");
  for (int32_t n : {10, 11, 12}) ASSERT_GE(pSlot->AddIndexedValue(Int(n).get()), 0);
  ASSERT_TRUE(pSlot->RemoveIndexedValue(1));
  LogCapture capture;
  EXPECT_EQ(pSlot->GetSize(), 2);
  EXPECT_EQ(pSlot->GetIndexUpperBound(), 3);
  EXPECT_FALSE(pSlot->IsValidIndex(1));
  EXPECT_EQ(ObjText(pSlot->GetIndexedValue(2).get()), "12");
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
}

TEST_F(PropDataContainerAccessTest, ASlotWithoutValueSaysSo) {
  PropData* pSlot = Slot("nums");
  ASSERT_TRUE(pSlot->DetachFromOwner());
  LogCapture capture;
  EXPECT_EQ(pSlot->GetSize(), 0);
  EXPECT_EQ(pSlot->GetIndexUpperBound(), 0);
  EXPECT_EQ(pSlot->GetIndexedValue(0), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"m_lvValue is NULL", "m_lvValue is NULL", "m_lvValue is NULL"}));
}

}  // namespace
}  // namespace zt::test
