// A fresh pool's built-in types, cached values, universals and builtins, as InitPool leaves them.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/callables/CKVBuiltinsNameSpace.h"
#include "virizorave/values/CKVFile.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/callables/CKVQueryFromCode.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/values/CKVVec3D.h"
#include "virizorave/core/CKeltorPropListInterface.h"

namespace zt::test {
namespace {

// A built-in type's record by script name: reserved rows have no class to name them by.
const CKeltorTypeData* Record(const char* szScriptName) {
  const CKeltorTypeData* pTypeData = CKeltorPool::FindBuiltinTypeRecord(szScriptName);
  EXPECT_NE(pTypeData, nullptr) << szScriptName;
  return pTypeData;
}

// A pool with nothing but what InitPool registers, checked for leftovers at clean-up.
class FreshPoolTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }

  KeltorPtr<CKVString> Name(const char* sz) { return m_pPool->GetPropName(sz); }
  int32_t IdOf(const CKeltorTypeData* pTypeData) {
    CKVType* lvType = m_pPool->GetRegisteredType(pTypeData);
    return lvType ? lvType->GetNameSpaceTypeID() : -1;
  }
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
      {Record("BlueprintObject"), "BlueprintObject", 10},
      {CKVFile::GetStaticTypeData(), "File", 22},
      {CKVFormatString::GetStaticTypeData(), "FormatString", 26},
      {Record("IndexedSetForProperty"), "IndexedSetForProperty", 32},
      {CKVInt64::GetStaticTypeData(), "int64", 34},
      {CKVInt::GetStaticTypeData(), "int", 35},
      {CKVMap::GetStaticTypeData(), "Map", 68},
      {Record("QueryExprInst_Variable"), "QueryExprInst_Variable", 101},
      {Record("QueryInst_FunctionCall"), "QueryInst_FunctionCall", 131},
      {CKVVec3D::GetStaticTypeData(), "Vec3D", 162},
      {Record("Object"), "Object", 163},
      {CKVKOTIndex::GetStaticTypeData(), "KOTIndex", 164},
      {Record("KeyedObjectTable"), "KeyedObjectTable", 165},
      {Record("Module"), "Module", 166},
  };
  for (const Case& rCase : arrCases) {
    SCOPED_TRACE(rCase.szName);
    ASSERT_NE(rCase.pTypeData, nullptr);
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
      {Record("Module"), Record("PropList")},
      {Record("IndexedSetForProperty"), CKVIndexedSet::GetStaticTypeData()},
      {Record("QueryInst_FunctionCall"), Record("QueryInstIdempotent")},
      {Record("QueryExprInst_Variable"), CKVQueryExprInst::GetStaticTypeData()},
      {CKVMap::GetStaticTypeData(), nullptr},
  };
  for (const Case& rCase : arrCases) {
    ASSERT_NE(rCase.pTypeData, nullptr);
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
  EXPECT_FALSE(InitPoolForTest(m_pPool));
  EXPECT_TRUE(capture.Contains("!m_bIsInitialized is false"));
  EXPECT_EQ(m_pPool->GetNull(), lvNull);
  EXPECT_EQ(m_pPool->GetBuiltinTypes().GetSize(), 167);
}

TEST(BuiltinTypesInit, APoolCleanedUpCanBeInitialisedAgainWithTheSameIds) {
  EnsureInterfaceKinds();
  CKeltorPool* pPool = new CKeltorPool();
  pPool->AddRef();
  ASSERT_TRUE(InitPoolForTest(pPool));
  ASSERT_TRUE(pPool->CleanupPool());
  ASSERT_TRUE(InitPoolForTest(pPool)) << "the queue of the first run must not linger";
  EXPECT_EQ(pPool->GetRegisteredType(Record("Module"))->GetNameSpaceTypeID(), 166);
  EXPECT_TRUE(pPool->CleanupPool());
  pPool->Release();
}

TEST(BuiltinTypeRecords, AreFoundByScriptNameWhetherReservedOrAClass) {
  EXPECT_EQ(CKeltorPool::FindBuiltinTypeRecord("Type"), CKVType::GetStaticTypeData());
  EXPECT_EQ(CKeltorPool::FindBuiltinTypeRecord("int"), CKVInt::GetStaticTypeData());
  const CKeltorTypeData* pReserved = Record("IterEnumDefPropItems");
  ASSERT_NE(pReserved, nullptr);
  EXPECT_STREQ(pReserved->GetName(), "IterEnumDefPropItems");
  EXPECT_EQ(pReserved->GetParent(), Record("IterEnum")) << "a reserved super type is the same record";
  EXPECT_FALSE(pReserved->IsBootstrap());
  EXPECT_EQ(CKeltorPool::FindBuiltinTypeRecord("NoSuchType"), nullptr);
  EXPECT_EQ(CKeltorPool::FindBuiltinTypeRecord(""), nullptr);
}

// A reserved type reports a failed type creation from the site its class's own CreateType has, so
// the line is the same before and after the class is written.
TEST(BuiltinTypeRecords, AReservedTypeReportsAFailedCreationAsItsClass) {
  struct Case {
    const char* szScriptName;
    const char* szClassName;
  };
  const Case arrCases[] = {
      {"QueryTargetForReplicatedObject", "CKVQueryTargetForReplicatedObject"},
      {"GORef", "CKVGORef"},
      {"ObjectDesc", "CKVObjectDesc"},
      {"Object", "CZTObject"},
  };
  for (const Case& rCase : arrCases) {
    SCOPED_TRACE(rCase.szScriptName);
    const CKeltorTypeData* pTypeData = Record(rCase.szScriptName);
    ASSERT_NE(pTypeData, nullptr);
    LogCapture capture;
    EXPECT_EQ(pTypeData->CreateType(nullptr), nullptr);
    const std::vector<LogRecord> vecRecords = capture.Records();
    ASSERT_FALSE(vecRecords.empty());
    const LogRecord& rLast = vecRecords.back();
    EXPECT_EQ(rLast.strSource, "Verification");
    EXPECT_EQ(rLast.nLevel, 1);
    EXPECT_EQ(rLast.strText, "Creation of lvType failed");
    EXPECT_EQ(rLast.strFunction, std::string(rCase.szClassName) + "::CreateType");
    EXPECT_EQ(rLast.strFile, rCase.szClassName);
    EXPECT_EQ(rLast.nLine, 6);
  }
}

// A type made in the test, after the pool already exists.
class TLate : public CTmplTypedValue<TLate, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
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

TEST_F(FreshPoolTest, UnregisterTypesWalksItsRangeAndAlwaysAnswersTrue) {
  EXPECT_TRUE(m_pPool->UnregisterTypes(nullptr, nullptr));
  ASSERT_TRUE(m_pPool->RegisterType(TLate::GetStaticTypeData(), nullptr));
  const int32_t nId = m_pPool->GetRegisteredType<TLate>()->GetNameSpaceTypeID();
  const CKeltorTypeData* arrTypes[] = {TLate::GetStaticTypeData()};
  EXPECT_TRUE(m_pPool->UnregisterTypes(std::begin(arrTypes), std::end(arrTypes)));
  EXPECT_FALSE(m_pPool->IsTypeRegistered<TLate>());
  EXPECT_FALSE(m_pPool->GetBuiltinTypes().IsValidIndex(nId)) << "its ID slot is free again";
  // A type no longer registered is reported by UnregisterType; the range still answers true.
  LogCapture capture;
  EXPECT_TRUE(m_pPool->UnregisterTypes(std::begin(arrTypes), std::end(arrTypes)));
  EXPECT_EQ(capture.Texts().size(), 1u);
  EXPECT_NE(capture.Texts()[0].find("testLate wasn't registered."), std::string::npos);
}

}  // namespace
}  // namespace zt::test
