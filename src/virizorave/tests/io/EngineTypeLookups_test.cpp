// The engine context's read-only type lookups: a value class's type in a given pool, and a
// built-in type by its ID as stream readers ask for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"
#include "virizorave/values/CKVInt.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

TEST(EngineTypeLookupsTest, AClassAnswersEachPoolsOwnTypeAndNothingWhereItIsNotRegistered) {
  PoolFixture plain;
  PoolFixture withRecorder;
  ASSERT_TRUE(plain.Start());
  ASSERT_TRUE(withRecorder.Start<TRecorder>());
  const CKeltorTypeData* pIntData = CKVInt::GetStaticTypeData();
  const CKeltorTypeData* pRecorderData = TRecorder::GetStaticTypeData();

  LogCapture capture;
  EXPECT_EQ(pIntData->GetPoolTypeID(plain.Get()), plain.Type("int"));
  EXPECT_EQ(pIntData->GetPoolTypeID(withRecorder.Get()), withRecorder.Type("int"));
  EXPECT_NE(pIntData->GetPoolTypeID(plain.Get()), pIntData->GetPoolTypeID(withRecorder.Get()));
  EXPECT_EQ(pRecorderData->GetPoolTypeID(plain.Get()), nullptr);
  EXPECT_NE(pRecorderData->GetPoolTypeID(withRecorder.Get()), nullptr);
  EXPECT_EQ(pIntData->GetPoolTypeID(nullptr), nullptr);
  EXPECT_TRUE(capture.Texts().empty());
}

TEST(EngineTypeLookupsTest, ABuiltinTypeByIDIsCountedForTheCallerOrRefusedOnce) {
  PoolFixture pool;
  ASSERT_TRUE(pool.Start());
  CKeltorPool* pPool = pool.Get();
  CKVType* lvInt = pool.Type("int");
  const int32_t nIntID = lvInt->GetNameSpaceTypeID();
  const int32_t nCountBefore = lvInt->DataGetRefCount();
  {
    KeltorPtr<CKVType> lvFound = pPool->GetBuiltinType(nIntID);
    EXPECT_EQ(lvFound.get(), lvInt);
    EXPECT_EQ(lvInt->DataGetRefCount(), nCountBefore + 1);
  }
  EXPECT_EQ(lvInt->DataGetRefCount(), nCountBefore);

  for (int32_t nID : {-1, pPool->GetBuiltinTypes().GetSize()}) {
    SCOPED_TRACE(nID);
    LogCapture capture;
    EXPECT_FALSE(pPool->GetBuiltinType(nID));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"m_objBuiltinTypes.IsValid(nBuiltinTypeID) is false"});
    ScopedLogLevel quiet(g_LogSrc_Verification, 0);
    capture.Clear();
    EXPECT_FALSE(pPool->GetBuiltinType(nID));
    EXPECT_TRUE(capture.Texts().empty());
  }
}

}  // namespace
}  // namespace zt::test
