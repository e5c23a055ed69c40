// A pool whose start failed part of the way: what it made is given back when it dies, without
// reaching into values already freed, and the process can start other pools afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "virizorave/tests/ValueTestSupport.h"

namespace zt::test {
namespace {

// A value class whose type cannot be made: queued after the built-in types, it fails InitPool
// once every one of them is registered.
class TNoType : public TPlain {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TNoType> s_typeData("testNoType", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool*, const CKeltorTypeData*) { return nullptr; }
};

// Each case takes a name one of InitPool's steps needs before the step runs (or queues a type that
// cannot be made), so that step fails after those before it have built their values.
struct FailCase {
  const char* szStep;
  std::function<void(CKeltorPool*)> fnSpoil;
  const char* szExpectedLine;
};

void TakeBuiltin(CKeltorPool* pPool, const char* szName) {
  KeltorPtr<CKVString> lvName = pPool->GetPropName(szName);
  ASSERT_TRUE(pPool->AddBuiltin(lvName, lvName));
}

const FailCase s_arrCases[] = {
    {"universals",
     [](CKeltorPool* pPool) {
       KeltorPtr<CKVString> lvName = pPool->GetPropName("add");
       ASSERT_TRUE(pPool->AddUniversal(lvName, lvName));
     },
     "Call keltor::universals::RegisterUniversals(this) failed"},
    {"bootstrap types", [](CKeltorPool* pPool) { TakeBuiltin(pPool, "QueryFromCode"); },
     "Call RegisterBootstrapType<CKVQueryFromCode>() failed"},
    {"queued types, half of them registered", [](CKeltorPool* pPool) { TakeBuiltin(pPool, "int"); },
     "Call RegisterTypes(m_listBuiltinTypes.begin(), m_listBuiltinTypes.end()) failed"},
    {"a class whose type cannot be made",
     [](CKeltorPool* pPool) { ASSERT_TRUE(pPool->InitBuiltinType<TNoType>()); },
     "Call RegisterTypes(m_listBuiltinTypes.begin(), m_listBuiltinTypes.end()) failed"},
    {"builtins", [](CKeltorPool* pPool) { TakeBuiltin(pPool, "strPlatform"); },
     "Call AddBuiltin(GetPropName(\"strPlatform\"), m_lvPlatformString) failed"},
};

TEST(FailedInitPool, EachFailedStepIsRefusedCleanupAndTheDeadPoolGivesEverythingBack) {
  ASSERT_TRUE(RegisterInterfaceKindsOnce());
  for (const FailCase& rCase : s_arrCases) {
    SCOPED_TRACE(rCase.szStep);
    auto* pPool = new CKeltorPool();
    pPool->AddRef();
    const int32_t nIndex = pPool->GetPoolIndex();
    rCase.fnSpoil(pPool);
    {
      LogCapture capture;
      EXPECT_FALSE(InitPoolForTest(pPool));
      ASSERT_FALSE(capture.Texts().empty());
      EXPECT_EQ(capture.Texts().back(), rCase.szExpectedLine);
    }
    EXPECT_FALSE(pPool->IsInitialized());
    {
      LogCapture capture;
      EXPECT_FALSE(pPool->CleanupPool()) << "nothing to clean up for a pool that never started";
      EXPECT_TRUE(capture.Contains("m_bIsInitialized is false"));
    }
    // A second start would build on the leftovers of the first.
    EXPECT_FALSE(InitPoolForTest(pPool));
    {
      LogCapture capture;
      EXPECT_EQ(pPool->Release(), 0);
      EXPECT_EQ(capture.Texts(), std::vector<std::string>()) << "the dead pool lets go of its values quietly";
    }
    EXPECT_EQ(CKeltorPool::GetPool(nIndex), nullptr);
  }

  // The failed pools left nothing behind in the type records they shared with the next pool.
  PoolFixture fixture;
  ASSERT_TRUE(fixture.Start<>());
  EXPECT_NE(fixture.Type("int"), nullptr);
  EXPECT_EQ(fixture.Get()->GetRegisteredType<TNoType>(), nullptr);
  EXPECT_TRUE(fixture.Finish());
}

}  // namespace
}  // namespace zt::test
