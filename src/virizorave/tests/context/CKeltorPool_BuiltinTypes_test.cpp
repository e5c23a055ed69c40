// A fresh pool's built-in types, cached values, universals and builtins, as InitPool leaves them.
#include <gtest/gtest.h>

#include <string>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/callables/CKVBuiltinsNameSpace.h"
#include "virizorave/values/CKVFile.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/query/CKVKeyedObjectTable.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CKVQueryExprInst_Variable.h"
#include "virizorave/callables/CKVQueryFromCode.h"
#include "virizorave/query/CKVQueryInst_FunctionCall.h"
#include "virizorave/query/CKVQueryInstIdempotent.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/values/CKVVec3D.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/core/CKeltorPropListInterface.h"

namespace zt::test {
namespace {

// A pool with nothing but what InitPool registers, checked for leftovers at clean-up.
class FreshPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureInterfaceKinds();
    m_pPool = new CKeltorPool();
    m_pPool->AddRef();
    ASSERT_TRUE(m_pPool->InitPool());
  }
  void TearDown() override {
    if (m_pPool->IsInitialized()) {
      ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
      LogCapture capture;
      const int32_t nIndex = m_pPool->GetPoolIndex();
      EXPECT_TRUE(m_pPool->CleanupPool());
      EXPECT_TRUE(capture.Contains(std::to_string(nIndex) + " => Pool is fully clean! Yay!!!"));
    }
    m_pPool->Release();
  }

  KeltorPtr<CKVString> Name(const char* sz) { return m_pPool->GetPropName(sz); }
  int32_t IdOf(const CKeltorTypeData* pTypeData) {
    CKVType* lvType = m_pPool->GetRegisteredType(pTypeData);
    return lvType ? lvType->GetNameSpaceTypeID() : -1;
  }

  CKeltorPool* m_pPool = nullptr;
};

TEST_F(FreshPoolTest, TypeIdsFollowTheTableWithLateSuperTypesInASecondPass) {
  struct Case {
    const CKeltorTypeData* pTypeData;
    const char* szName;
    int32_t nId;
  };
  const Case arrCases[] = {
      {CKVType::GetStaticTypeData(), "Type", 0},
      {CKVString::GetStaticTypeData(), "String", 1},
      {CKVBuiltinsNameSpace::GetStaticTypeData(), "BuiltinsNameSpace", 4},
      {CKVQueryFromCode::GetStaticTypeData(), "QueryFromCode", 9},
      {CBlueprintObject::GetStaticTypeData(), "BlueprintObject", 10},
      {CKVFile::GetStaticTypeData(), "File", 22},
      {CKVFormatString::GetStaticTypeData(), "FormatString", 26},
      {CKVIndexedSetForProperty::GetStaticTypeData(), "IndexedSetForProperty", 32},
      {CKVInt64::GetStaticTypeData(), "int64", 34},
      {CKVInt::GetStaticTypeData(), "int", 35},
      {CKVMap::GetStaticTypeData(), "Map", 68},
      {CKVQueryExprInst_Variable::GetStaticTypeData(), "QueryExprInst_Variable", 101},
      {CKVQueryInst_FunctionCall::GetStaticTypeData(), "QueryInst_FunctionCall", 131},
      {CKVVec3D::GetStaticTypeData(), "Vec3D", 162},
      {CZTObject::GetStaticTypeData(), "Object", 163},
      {CKVKOTIndex::GetStaticTypeData(), "KOTIndex", 164},
      {CKVKeyedObjectTable::GetStaticTypeData(), "KeyedObjectTable", 165},
      {CKVModule::GetStaticTypeData(), "Module", 166},
  };
  for (const Case& rCase : arrCases) {
    SCOPED_TRACE(rCase.szName);
    EXPECT_STREQ(rCase.pTypeData->GetName(), rCase.szName);
    EXPECT_EQ(IdOf(rCase.pTypeData), rCase.nId);
    EXPECT_EQ(m_pPool->GetType(Name(rCase.szName).get()), m_pPool->GetRegisteredType(rCase.pTypeData));
  }
  EXPECT_EQ(CKeltorPool::GetNumBuiltinTypeRecords(), 167);
  EXPECT_EQ(m_pPool->GetBuiltinTypes().GetSize(), 167);
  for (int32_t nId = 0; nId < 167; ++nId) EXPECT_TRUE(m_pPool->GetBuiltinTypes().IsValidIndex(nId)) << nId;
}

TEST_F(FreshPoolTest, SuperTypesComeFromTheParentRecords) {
  struct Case {
    const CKeltorTypeData* pTypeData;
    const CKeltorTypeData* pSuper;
  };
  const Case arrCases[] = {
      {CKVKOTIndex::GetStaticTypeData(), CKVMap::GetStaticTypeData()},
      {CKVModule::GetStaticTypeData(), CKVPropList::GetStaticTypeData()},
      {CKVIndexedSetForProperty::GetStaticTypeData(), CKVIndexedSet::GetStaticTypeData()},
      {CKVQueryInst_FunctionCall::GetStaticTypeData(), CKVQueryInstIdempotent::GetStaticTypeData()},
      {CKVQueryExprInst_Variable::GetStaticTypeData(), CKVQueryExprInst::GetStaticTypeData()},
      {CKVMap::GetStaticTypeData(), nullptr},
  };
  for (const Case& rCase : arrCases) {
    SCOPED_TRACE(rCase.pTypeData->GetName());
    CKVType* lvType = m_pPool->GetRegisteredType(rCase.pTypeData);
    ASSERT_NE(lvType, nullptr);
    EXPECT_EQ(lvType->GetSuperType(), rCase.pSuper ? m_pPool->GetRegisteredType(rCase.pSuper) : nullptr);
  }
}

TEST_F(FreshPoolTest, TypesPlatformAndNotImplementedAreBuiltins) {
  EXPECT_EQ(m_pPool->GetBuiltin(Name("int").get()), m_pPool->GetRegisteredType<CKVInt>());
  EXPECT_EQ(m_pPool->GetBuiltin(Name("Map").get()), m_pPool->GetRegisteredType<CKVMap>());
  EXPECT_EQ(m_pPool->GetBuiltin(Name("notImplemented").get()), m_pPool->GetNotImplemented());
  CKeltorValue* lvPlatform = m_pPool->GetBuiltin(Name("strPlatform").get());
  EXPECT_EQ(lvPlatform, m_pPool->GetString("win32").get()) << "the interned string";
  // Scripts reach the same through the name space value.
  EXPECT_EQ(keltor::GetPropValue(m_pPool->GetBuiltinsNameSpace(), Name("strPlatform").get()).get(), lvPlatform);
}

TEST_F(FreshPoolTest, CachedValuesAreSharedAndReleasedAtCleanup) {
  EXPECT_NE(m_pPool->GetNull(), nullptr);
  EXPECT_NE(m_pPool->GetTrue(), m_pPool->GetFalse());
  EXPECT_EQ(CKVTuple::Create(m_pPool, 0).get(), m_pPool->GetEmptyTuple());
  EXPECT_EQ(m_pPool->GetEmptyString()->GetLength(), 0);
  EXPECT_EQ(m_pPool->GetPropNameDef(), m_pPool->GetString("def").get());
  EXPECT_NE(m_pPool->GetUnknownTypeWrapper(), nullptr);

  ASSERT_TRUE(m_pPool->CleanupPool());  // TearDown would not see the fully-clean line otherwise
  EXPECT_EQ(m_pPool->GetNull(), nullptr);
  EXPECT_EQ(m_pPool->GetEmptyTuple(), nullptr);
  EXPECT_EQ(m_pPool->GetBuiltinsNameSpace(), nullptr);
  EXPECT_EQ(m_pPool->GetBuiltinTypes().GetSize(), 0);
}

TEST_F(FreshPoolTest, ASecondInitIsRefusedAndChangesNothing) {
  CKeltorValue* lvNull = m_pPool->GetNull();
  LogCapture capture;
  EXPECT_FALSE(m_pPool->InitPool());
  EXPECT_TRUE(capture.Contains("!m_bIsInitialized is false"));
  EXPECT_EQ(m_pPool->GetNull(), lvNull);
  EXPECT_EQ(m_pPool->GetBuiltinTypes().GetSize(), 167);
}

TEST(BuiltinTypesInit, APoolCleanedUpCanBeInitialisedAgainWithTheSameIds) {
  EnsureInterfaceKinds();
  CKeltorPool* pPool = new CKeltorPool();
  pPool->AddRef();
  ASSERT_TRUE(pPool->InitPool());
  ASSERT_TRUE(pPool->CleanupPool());
  ASSERT_TRUE(pPool->InitPool()) << "the queue of the first run must not linger";
  EXPECT_EQ(pPool->GetRegisteredType<CKVModule>()->GetNameSpaceTypeID(), 166);
  EXPECT_TRUE(pPool->CleanupPool());
  pPool->Release();
}

// A type made in the test, after the pool already exists.
class TLate : public CKeltorValue {
 public:
  KELTOR_DECLARE_TYPE_DATA()
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
};
const CKeltorTypeData* TLate::GetStaticTypeData() {
  static CTmplKeltorTypeData<TLate> s_typeData("testLate", nullptr);
  return &s_typeData;
}

TEST_F(FreshPoolTest, AUniversalAddedLaterReachesOnlyTypesMadeAfterIt) {
  KeltorPtr<CKVString> lvName = Name("later");
  KeltorValuePtr lvValue = CKVInt::Create(m_pPool, 7);
  ASSERT_TRUE(m_pPool->AddUniversal(lvName, lvValue));
  ASSERT_TRUE(m_pPool->RegisterType(TLate::GetStaticTypeData(), nullptr));
  EXPECT_EQ(m_pPool->GetRegisteredType<TLate>()->GetBuiltinPropValue(lvName.get()).get(), lvValue.get());
  EXPECT_EQ(m_pPool->GetRegisteredType<CKVInt>()->GetBuiltinPropValue(lvName.get()), nullptr);
  // Every type made in InitPool holds the universals added before it.
  EXPECT_NE(m_pPool->GetRegisteredType<CKVInt>()->GetBuiltinPropValue(Name("equals").get()), nullptr);
  EXPECT_TRUE(m_pPool->UnregisterType(TLate::GetStaticTypeData(), nullptr));
}

}  // namespace
}  // namespace zt::test
