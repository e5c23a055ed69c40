// Object descriptions inside queries: every evaluation and every start makes a new object through
// the object manager, a sub-type expression chooses its definition live, a definition's child
// gets "def" bound to the query's self, and the text form holds only type and sub-type.
#include "virizorave/query/CKVQueryExpr_ObjectDesc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/CKVPropListForDef.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class ObjectDescExprTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE((m_pool.Start<TRecorder, TRanged, TQueryTarget, TQueryRecorder, TSource, TSourceInst>()));
    m_pOM = m_pool.Get()->GetObjectManager();
    ASSERT_NE(m_pOM, nullptr);
    m_spFactory = zt::IntrusivePtr<CObjectFactory>(new TThingFactory());
    m_nClassID = m_pOM->AddClass(m_spFactory.get());
    ASSERT_GE(m_nClassID, 0);
    ModuleID();
    m_lvUnit = Def("Unit", {{"hp"}});
    // A sub-type is a definition derived from the description's.
    DefSpec tank;
    tank.szType = "Tank";
    tank.vecProps = {{"armor"}};
    tank.szSuper = "Unit";
    m_lvTank = DefFrom(tank);
    m_lvDesc = CKVObjectDesc::Create(Pool(), m_lvUnit, ModuleID(), CKVObjectDesc::ORIGIN_DESCRIPTION, 0);
    m_lvTarget = Pool()->CreateValue<TQueryRecorder>();
    m_lvSelf = Int(100);
    m_lvNames = CKVPropList::Create(Pool(), nullptr);
    m_lvNames->AddPropValueImpl(Name("outer").get(), Int(5).get());
    m_context = CParseContext(Pool());
  }
  void TearDown() override {
    if (m_lvInst) EXPECT_TRUE(m_lvExpr->StopUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0));
    m_lvInst = nullptr;
    m_lvExpr = nullptr;
    m_lvSubType = nullptr;
    m_lvTarget = nullptr;
    m_lvDesc = nullptr;
    m_lvSelf = nullptr;
    m_lvNames = nullptr;
    m_context = CParseContext();
    CKVQueryExpr_ObjectDesc::SetOptimizeDescQueriesHook(nullptr);
    ObjectFixture::TearDown();
  }

  void Make(bool bSubType, bool bForDefChild = false) {
    m_lvSubType = bSubType ? TSource::Make(Pool(), "s") : nullptr;
    m_lvExpr = bForDefChild ? CKVQueryExpr_ObjectDesc::CreateForDefChild(m_context, m_lvDesc.get(), m_lvSubType.get())
                            : CKVQueryExpr_ObjectDesc::Create(m_context, m_lvDesc.get(), m_lvSubType.get());
    ASSERT_NE(m_lvExpr, nullptr);
  }
  bool Start() {
    return m_lvExpr->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0, m_lvSelf.get(), m_lvNames.get());
  }
  CZTObject* Output() { return KeltorCast<CZTObject>(m_lvTarget->GetQueryTargetValueImpl(0)); }
  KeltorValuePtr Evaluate() { return m_lvExpr->Evaluate(m_lvSelf.get(), m_lvNames.get()); }

  CKVObjectDef* m_lvUnit = nullptr;
  CKVObjectDef* m_lvTank = nullptr;
  KeltorPtr<CKVObjectDesc> m_lvDesc;
  KeltorPtr<TSource> m_lvSubType;
  KeltorPtr<CKVQueryExpr_ObjectDesc> m_lvExpr;
  KeltorPtr<TQueryRecorder> m_lvTarget;
  KeltorPtr<CKVQueryExprInst> m_lvInst;
  KeltorValuePtr m_lvSelf;
  KeltorPtr<CKVPropList> m_lvNames;
  CParseContext m_context;
};

TEST_F(ObjectDescExprTest, EvaluatingTwiceMakesTwoObjectsOfTheDescribedDefinition) {
  Make(false);
  KeltorValuePtr lvFirst = Evaluate();
  KeltorValuePtr lvSecond = Evaluate();
  auto* lvA = KeltorPtrCast<CZTObject>(lvFirst);
  auto* lvB = KeltorPtrCast<CZTObject>(lvSecond);
  ASSERT_NE(lvA, nullptr);
  ASSERT_NE(lvB, nullptr);
  EXPECT_NE(lvA, lvB);
  EXPECT_EQ(lvA->GetObjDef(), m_lvUnit);
  EXPECT_EQ(lvB->GetObjDef(), m_lvUnit);
}

TEST_F(ObjectDescExprTest, EvaluationWithASubTypeMakesThatDefinitionOrGivesAnError) {
  Make(true);
  m_lvSubType->m_lvValue = KeltorValuePtr(m_lvTank);
  KeltorValuePtr lvValue = Evaluate();
  auto* lvObject = KeltorPtrCast<CZTObject>(lvValue);
  ASSERT_NE(lvObject, nullptr);
  EXPECT_EQ(lvObject->GetObjDef(), m_lvTank);

  m_lvSubType->m_lvValue = Int(3);
  KeltorValuePtr lvResult = Evaluate();
  auto* lvError = KeltorPtrCast<CKVError>(lvResult);
  ASSERT_NE(lvError, nullptr);
  EXPECT_EQ(std::string(lvError->GetMessage()->GetChars()),
            std::string(CKeltorValue::ToSafeDebugCStr(m_lvSubType->m_lvValue.get())) + " is not a object definition");
}

TEST_F(ObjectDescExprTest, WithoutASubTypeOneObjectPerStartWithdrawnAtStop) {
  Make(false);
  ASSERT_TRUE(Start());
  ASSERT_NE(Output(), nullptr);
  EXPECT_EQ(Output()->GetObjDef(), m_lvUnit);
  EXPECT_TRUE(m_lvInst->IsMarkedInstance()) << "drawn without children";
  ASSERT_TRUE(m_lvExpr->StopUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0));
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), 2u);
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
}

TEST_F(ObjectDescExprTest, ASubTypeMakesANewObjectOnlyWhenItChangesToAnotherDefinition) {
  Make(true);
  ASSERT_TRUE(Start());
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), 0u) << "the object waits for the sub-type";
  m_lvSubType->Deliver(KeltorValuePtr(m_lvUnit));
  KeltorValuePtr lvFirst(Output());
  ASSERT_NE(lvFirst, nullptr);
  m_lvSubType->Deliver(KeltorValuePtr(m_lvUnit));
  EXPECT_EQ(Output(), lvFirst.get()) << "the same definition keeps the object";
  m_lvSubType->Deliver(KeltorValuePtr(m_lvTank));
  ASSERT_NE(Output(), nullptr);
  EXPECT_EQ(Output()->GetObjDef(), m_lvTank);
  m_lvSubType->Deliver(Int(3));
  EXPECT_EQ(Output(), nullptr) << "a value that is no definition clears the output";
  m_lvSubType->Deliver(KeltorValuePtr(m_lvUnit));
  ASSERT_NE(Output(), nullptr);
  EXPECT_NE(Output(), lvFirst.get());
  m_lvSubType->Withdraw();
  EXPECT_EQ(Output(), nullptr);
  EXPECT_EQ(m_lvInst->GetChildValue(0), nullptr);
}

TEST_F(ObjectDescExprTest, ADefinitionsChildSeesDefAsTheSelfOverTheQuerysNames) {
  for (bool bLive : {false, true}) {
    Make(false, true);
    KeltorValuePtr lvObject = bLive ? (Start(), KeltorValuePtr(Output())) : Evaluate();
    auto* lvZTObject = KeltorPtrCast<CZTObject>(lvObject);
    ASSERT_NE(lvZTObject, nullptr) << bLive;
    CKeltorValue* lvScope = lvZTObject->GetVarNameSpace();
    ASSERT_NE(KeltorCast<CKVPropListForDef>(lvScope), nullptr) << bLive;
    EXPECT_EQ(lvScope->GetInstancePropValue(Pool()->GetPropNameDef()).get(), m_lvSelf.get()) << bLive;
    EXPECT_EQ(ValueText(lvScope->GetInstancePropValue(Name("outer").get()).get()), "5") << bLive;
    if (bLive) ASSERT_TRUE(m_lvExpr->StopUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0));
  }
  // An ordinary description's object reads the query's names as they are.
  Make(false);
  KeltorValuePtr lvPlainValue = Evaluate();
  auto* lvPlain = KeltorPtrCast<CZTObject>(lvPlainValue);
  ASSERT_NE(lvPlain, nullptr);
  EXPECT_EQ(lvPlain->GetVarNameSpace(), m_lvNames.get());
}

TEST_F(ObjectDescExprTest, TheTextHoldsTypeAndSubTypeAndOnlyTheDumpFormIsQuiet) {
  Make(true);
  for (int32_t eType : {EXPR_STRING_XML_SAFE, EXPR_STRING_DEBUG}) {
    LogCapture capture;
    CZTString str;
    ASSERT_TRUE(m_lvExpr->ToExprString(str, eType));
    EXPECT_EQ(std::string(str.c_str()), "<object type=\"Unit\" subTypeFrom=\"s\"/>");
    EXPECT_EQ(capture.Count("Not yet writing out all of an object description XML"),
              eType == EXPR_STRING_DEBUG ? 0u : 1u);
  }
  Make(false);
  CZTString str;
  ASSERT_TRUE(m_lvExpr->ToExprString(str, EXPR_STRING_DEBUG));
  EXPECT_EQ(std::string(str.c_str()), "<object type=\"Unit\"/>");
}

bool g_bRefuseDescQueries = false;
CKVObjectDesc* g_lvOptimizedDesc = nullptr;
bool RecordDescQueries(CKVObjectDesc* lvDesc, CQueryOptimizer*, CKeltorValue*) {
  g_lvOptimizedDesc = lvDesc;
  return !g_bRefuseDescQueries;
}

TEST_F(ObjectDescExprTest, OptimisingKeepsTheNodeAndOptimisesTheDescriptionsQueries) {
  Make(false);
  CKVQueryExpr_ObjectDesc::SetOptimizeDescQueriesHook(&RecordDescQueries);
  g_bRefuseDescQueries = false;
  EXPECT_EQ(m_lvExpr->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), m_lvExpr.get());
  EXPECT_EQ(g_lvOptimizedDesc, m_lvDesc.get());
  g_bRefuseDescQueries = true;
  LogCapture capture;
  EXPECT_EQ(m_lvExpr->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()), nullptr);
  EXPECT_EQ(capture.Count("Call m_kvObjectDesc->OptimizeQueries(pOptimizer, kvVarNameSpace) failed in " +
                          std::string(m_lvExpr->ToSafeDebugCStr())),
            1u)
      << ::testing::PrintToString(capture.Texts());
}

}  // namespace
}  // namespace zt::test
