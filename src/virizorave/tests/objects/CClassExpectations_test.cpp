// Class specs: expected indices, type codes, members and the per-pool binding.
#include "virizorave/objects/CClassExpectations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/callables/CKVBuiltinProperty.h"
#include "virizorave/callables/CKVMethodFromFunctionCall.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

KeltorPtr<CKeltorValue> GetSeven(CKeltorPool* pPool, CKeltorValue*) { return CKVInt::Create(pPool, 7); }
KeltorPtr<CKeltorValue> CallA(CKeltorPool* pPool, CKeltorValue*, const CKeltorArray&) {
  return CKVInt::Create(pPool, 1);
}
KeltorPtr<CKeltorValue> CallB(CKeltorPool* pPool, CKeltorValue*, const CKeltorArray&) {
  return CKVInt::Create(pPool, 2);
}

TEST(CClassSpecification, CompletenessReportsEveryUndeclaredIndex) {
  LogCapture capture;
  CClassSpecification empty(0, "CEmpty", "Empty");
  EXPECT_TRUE(empty.IsComplete());
  EXPECT_EQ(empty.GetExpectedProperty(0), nullptr);

  CClassSpecification spec(3, "CThing", "Thing");
  ASSERT_TRUE(spec.AddExpectedProperty(0, "name", PT_STRING));
  ASSERT_TRUE(spec.AddExpectedMethod(2, "Run"));
  capture.Clear();
  EXPECT_FALSE(spec.IsComplete());
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strSource, "Virizorave Info");
  EXPECT_EQ(records[0].nLevel, 7);
  EXPECT_EQ(records[0].strText,
            "Class specification CThing failed on property 1.  Last successful property before failure: name");

  // A gap at index 0 has nothing before it.
  CClassSpecification late(2, "CLate", "Late");
  ASSERT_TRUE(late.AddExpectedProperty(1, "b"));
  capture.Clear();
  EXPECT_FALSE(late.IsComplete());
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Class specification CLate failed on property 0.  Last successful property "
                                      "before failure: NONE"}));
  ASSERT_TRUE(late.AddExpectedProperty(0, "a"));
  EXPECT_TRUE(late.IsComplete());
}

TEST(CClassSpecification, TypeCodesSelectTypesAndChildStorage) {
  const CKeltorTypeData* pObject = CKeltorPool::FindBuiltinTypeRecord("Object");
  ASSERT_NE(pObject, nullptr);
  struct Case {
    int32_t nCode;
    int32_t nStorage;
    const CKeltorTypeData* pType;
    bool bVariable;
    bool bStoresChildren;
  };
  const Case arrCases[] = {
      {16, 0, pObject, false, true},
      {17, 1, pObject, true, true},
      {15, 0, pObject, false, false},
      {4, 2, CKVString::GetStaticTypeData(), false, false},  // any storage code but 1 is single
      {0, 1, CKVInt::GetStaticTypeData(), true, false},
      {20, 0, CKeltorPool::FindBuiltinTypeRecord("ObjectType"), false, false},
      {23, 0, CKeltorPool::FindBuiltinTypeRecord("Enum"), false, false},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.nCode);
    ASSERT_NE(c.pType, nullptr);
    CClassSpecification spec(1, "CThing", "Thing");
    ASSERT_TRUE(
        spec.AddExpectedProperty(0, "p", static_cast<EPropType>(c.nCode), static_cast<EPropStorage>(c.nStorage)));
    const CExpectedProperty* pEntry = spec.GetExpectedProperty(0);
    EXPECT_EQ(pEntry->m_nIndex, 0);
    EXPECT_EQ(pEntry->m_pTypeData, c.pType);
    EXPECT_EQ(pEntry->m_bIsVariable, c.bVariable);
    EXPECT_EQ(pEntry->m_bStoresChildren, c.bStoresChildren);
    EXPECT_FALSE(pEntry->m_bIsInstanceProperty);
  }

  for (int32_t nCode : {10, 11, 14, 18, 19, 21, 25, 26, 29, -1, 32}) {
    SCOPED_TRACE(nCode);
    CClassSpecification spec(1, "CThing", "Thing");
    LogCapture capture;
    EXPECT_FALSE(spec.AddExpectedProperty(0, "p", static_cast<EPropType>(nCode)));
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Invalid property type " + std::to_string(nCode) +
                                                         " for property p in CThing"}));
    EXPECT_EQ(spec.GetExpectedProperty(0)->m_nIndex, -1);
    EXPECT_FALSE(spec.IsComplete());
  }
}

TEST(CClassSpecification, RefusedDeclarationsLeaveTheSlotsAsTheyWere) {
  CClassSpecification spec(3, "CThing", "Thing");
  ASSERT_TRUE(spec.AddExpectedProperty(2, "first", PT_INT));
  LogCapture capture;
  EXPECT_FALSE(spec.AddExpectedQuery(2, "second"));
  EXPECT_TRUE(
      capture.Contains("Expected property with ID 2 already exists while adding property \"second\" - "
                       "name=\"first\""));
  EXPECT_TRUE(
      capture.Contains("Call AddExpectedProperty(nExpProperty, szQueryName, 0, false, false, true) failed "
                       "in class CThing"));
  EXPECT_EQ(spec.GetExpectedProperty(2)->m_strName, "first");

  // Without type it must be an expected method or query.
  capture.Clear();
  EXPECT_FALSE(spec.AddExpectedProperty(0, "untyped", nullptr, false, false, false));
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"bIsInstanceProperty || pTypeData != 0 is false in class CThing",
                                      "Property 'untyped' must be either an instance property or supply a type in "
                                      "CThing"}));
  EXPECT_EQ(capture.Records()[0].strSource, "Keltor Verification");
  EXPECT_FALSE(spec.AddExpectedProperty(0, ""));
  EXPECT_TRUE(capture.Contains("szPropName != \"\" is false in class CThing"));

  // Indices past either end are refused, never written (the array has exactly three slots).
  for (int32_t nIndex : {3, -1, 1000}) {
    capture.Clear();
    EXPECT_FALSE(spec.AddExpectedProperty(nIndex, "out", PT_INT));
    EXPECT_FALSE(spec.AddExpectedMethod(nIndex, "out"));
    EXPECT_FALSE(spec.AddExpectedProperty(nIndex, "out"));
    EXPECT_EQ(capture.Count("nExpProperty >= 0 && nExpProperty < m_nNumExpectedProperties is false in class CThing"),
              3u);
  }
  // A class without expected properties has no slots at all.
  CClassSpecification empty(0, "CEmpty", "Empty");
  capture.Clear();
  EXPECT_FALSE(empty.AddExpectedMethod(0, "m"));
  EXPECT_TRUE(capture.Contains("m_arrExpectedProperties is NULL in class CEmpty"));
}

// Records what a specification adds to a definition, refusing names it already has.
class FakeDef : public CClassMemberTarget {
 public:
  explicit FakeDef(CKeltorPool* pPool) : m_pPool(pPool) {}
  CKeltorPool* GetPool() const override { return m_pPool; }
  bool AddBuiltinProperty(CKVString* lvName, CKeltorValue* lvValue) override {
    return m_mapBuiltin.try_emplace(CKVString::CStr(lvName), lvValue).second;
  }
  bool AddDefProperty(CKVString* lvName, CKeltorValue* lvValue) override {
    return m_mapDef.try_emplace(CKVString::CStr(lvName), lvValue).second;
  }
  CKeltorPool* m_pPool;
  std::map<std::string, KeltorPtr<CKeltorValue>> m_mapBuiltin;
  std::map<std::string, KeltorPtr<CKeltorValue>> m_mapDef;
};

TEST(CClassSpecification, MembersReplaceByNameAndReachTheDefinition) {
  PoolFixture pool;
  ASSERT_TRUE(pool.Start());
  CKeltorPool* pPool = pool.Get();
  CClassSpecification spec(0, "CThing", "Thing");
  ASSERT_TRUE(spec.AddBuiltinMethod("go", &CallA, true, false));
  ASSERT_TRUE(spec.AddBuiltinMethod("go", &CallB, false, true));
  ASSERT_TRUE(spec.AddBuiltinProperty("seven", &GetSeven));
  ASSERT_TRUE(spec.AddBuiltinQuery("clash", &CallA));
  ASSERT_TRUE(spec.AddDefQuery("clash", &CallB));  // a definition member replaces the builtin
  ASSERT_TRUE(spec.AddDefProperty("defSeven", &GetSeven));

  LogCapture capture;
  EXPECT_FALSE(spec.AddBuiltinMethod("bad", static_cast<PFKeltorCall>(nullptr), false, false));
  EXPECT_FALSE(spec.AddDefQuery("bad", std::shared_ptr<CKeltorMemberFunction>()));
  EXPECT_FALSE(spec.AddBuiltinQuery("bad", static_cast<PFKeltorCreateQuery>(nullptr)));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL pfCall to class CThing",
                                                       "Handed in NULL spObjMemberFunction to class CThing",
                                                       "Handed in NULL pfCreateQuery to class CThing"}));

  FakeDef def(pPool);
  ASSERT_TRUE(spec.AddPropertiesToDef(&def));
  ASSERT_EQ(def.m_mapBuiltin.size(), 2u);
  auto* lvGo = dynamic_cast<CKVMethodFromFunctionCall*>(def.m_mapBuiltin["go"].get());
  ASSERT_NE(lvGo, nullptr);
  EXPECT_TRUE(lvGo->CanCallToOptimizeQueryImpl());
  EXPECT_FALSE(lvGo->IsCallableOnReplicantImpl());
  EXPECT_NE(dynamic_cast<CKVBuiltinProperty*>(def.m_mapBuiltin["seven"].get()), nullptr);
  ASSERT_EQ(def.m_mapDef.size(), 2u);
  EXPECT_NE(dynamic_cast<CKVQueryFromFunctionCall*>(def.m_mapDef["clash"].get()), nullptr);
  EXPECT_NE(dynamic_cast<CKVBuiltinProperty*>(def.m_mapDef["defSeven"].get()), nullptr);

  // A definition that already has the name refuses it, and the walk stops there.
  capture.Clear();
  EXPECT_FALSE(spec.AddPropertiesToDef(&def));
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strFunction, "CClassSpecification::AddPropertiesToDef");
  EXPECT_NE(records[0].strText.find("lvObjDef->Add"), std::string::npos);
  EXPECT_NE(records[0].strText.find("failed in class CThing"), std::string::npos);

  capture.Clear();
  EXPECT_FALSE(spec.AddPropertiesToDef(nullptr));
  FakeDef noPool(nullptr);
  EXPECT_FALSE(spec.AddPropertiesToDef(&noPool));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL lvObjDef to class CThing", "pPool is NULL"}));
}

TEST(CClassSpecification, EachPoolBindsItsOwnTypeID) {
  PoolFixture server;
  PoolFixture client;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(client.Start());
  ASSERT_NE(server.Get()->GetPoolIndex(), client.Get()->GetPoolIndex());
  CClassSpecification spec(0, "CThing", "Thing");
  EXPECT_EQ(spec.GetTypeID(server.Get()), -1);

  LogCapture capture;
  EXPECT_EQ(spec.GetObjectDef(server.Get()), nullptr);
  EXPECT_TRUE(capture.Contains("Invalid type ID -1 for class CThing"));
  EXPECT_TRUE(capture.Contains("pOM->IsValidTypeID(nTypeID) is false in class CThing"));

  ASSERT_TRUE(spec.SetTypeID(server.Get(), 12));
  ASSERT_TRUE(spec.SetTypeID(client.Get(), 30));
  EXPECT_EQ(spec.GetTypeID(server.Get()), 12);
  EXPECT_EQ(spec.GetTypeID(client.Get()), 30);

  capture.Clear();
  ASSERT_TRUE(spec.SetTypeID(server.Get(), 13));
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].nLevel, 4);
  EXPECT_EQ(records[0].strText, "Already had type ID 12 when setting to 13 in CThing");
  EXPECT_EQ(spec.GetTypeID(server.Get()), 13);
  EXPECT_EQ(spec.GetTypeID(client.Get()), 30);

  capture.Clear();
  EXPECT_FALSE(spec.SetTypeID(server.Get(), -2));
  EXPECT_FALSE(spec.SetTypeID(nullptr, 1));
  EXPECT_EQ(spec.GetObjectDef(nullptr), nullptr);
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"nTypeID >= 0 is false in class CThing", "Handed in NULL pPool to class CThing",
                                      "Handed in NULL pPool to class CThing"}));
  EXPECT_EQ(spec.GetTypeID(server.Get()), 13);
}

// Server and client pools process their definitions on their own threads, binding the same
// shared specification at the same time.
TEST(CClassSpecification, PoolsOnTwoThreadsBindAtOnce) {
  PoolFixture server;
  PoolFixture client;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(client.Start());
  CClassSpecification spec(0, "CThing", "Thing");
  ScopedLogLevel quiet(g_LogSrc_Virizorave, 0);  // every rebind warns
  auto bind = [&spec](CKeltorPool* pPool, int32_t nBase, bool* pbKept) {
    for (int32_t n = 0; n < 2000; ++n) {
      spec.SetTypeID(pPool, nBase + n);
      if (spec.GetTypeID(pPool) != nBase + n) *pbKept = false;
    }
  };
  bool bServerKept = true;
  bool bClientKept = true;
  std::thread serverThread(bind, server.Get(), 0, &bServerKept);
  std::thread clientThread(bind, client.Get(), 100000, &bClientKept);
  serverThread.join();
  clientThread.join();
  EXPECT_TRUE(bServerKept);
  EXPECT_TRUE(bClientKept);
  EXPECT_EQ(spec.GetTypeID(server.Get()), 1999);
  EXPECT_EQ(spec.GetTypeID(client.Get()), 101999);
}

}  // namespace
}  // namespace zt::test
