// Literal and self nodes: no live instance, their value written straight into the target.
#include "virizorave/query/CKVQueryExpr_Literal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/query/CKVQueryExpr_Self.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class LiteralSelfTest : public QueryExprTest {};

TEST_F(LiteralSelfTest, ALiteralPrintsItsValueOrWhatItWasFoldedFrom) {
  KeltorPtr<CKVQueryExpr_Literal> lvSix = CKVQueryExpr_Literal::Create(m_context, Int(6).get(), nullptr);
  EXPECT_EQ(Text(lvSix.get(), EXPR_STRING_PLAIN), "6");
  KeltorPtr<TShapeNode> lvRef = TShapeNode::PropRef(m_pPool, "a", "b");
  KeltorPtr<CKVQueryExpr_Literal> lvFolded = CKVQueryExpr_Literal::Create(m_context, Int(6).get(), lvRef.get());
  for (int32_t eType : {EXPR_STRING_XML_SAFE, EXPR_STRING_PLAIN, EXPR_STRING_DEBUG})
    EXPECT_EQ(Text(lvFolded.get(), eType), "a.b") << eType;
  // Nothing to count and no children: a literal is a leaf whatever it was folded from.
  CKVQueryExpr::CountMap mapCounts;
  EXPECT_TRUE(lvFolded->CountSubExprs(mapCounts));
  EXPECT_TRUE(mapCounts.empty());
  std::vector<KeltorPtr<CKVQueryExpr>> vecChildren;
  EXPECT_TRUE(lvFolded->GetChildExprs(vecChildren));
  EXPECT_TRUE(vecChildren.empty());

  LogCapture capture;
  EXPECT_EQ(CKVQueryExpr_Literal::Create(m_context, nullptr, nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL kvValue"));
}

TEST_F(LiteralSelfTest, StartWritesTheValueAndStopClearsItWithoutAnInstance) {
  KeltorPtr<CKVQueryExpr_Literal> lvSix = CKVQueryExpr_Literal::Create(m_context, Int(6).get(), nullptr);
  KeltorPtr<CKVQueryExpr_Self> lvSelfExpr = CKVQueryExpr_Self::Create(m_context);
  struct Row {
    const char* szCase;
    CKVQueryExpr* lvExpr;
    std::string strValue;
  };
  const Row arrRows[] = {{"literal", lvSix.get(), "6"}, {"self", lvSelfExpr.get(), "100"}};
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szCase);
    m_lvTarget->m_vecEvents.clear();
    ASSERT_TRUE(row.lvExpr->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 2, m_lvSelf.get(), nullptr));
    ASSERT_TRUE(row.lvExpr->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 2, m_lvSelf.get(), nullptr));
    ASSERT_TRUE(row.lvExpr->StopUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 2));
    const std::vector<std::string> vecExpected = {"set 2 " + row.strValue, "set 2 " + row.strValue, "clear 2"};
    EXPECT_EQ(m_lvTarget->m_vecEvents, vecExpected);
    EXPECT_EQ(m_lvInst, nullptr);
    EXPECT_EQ(row.lvExpr->GetNumLiveInstances(), 0);

    // The target's refusal is the start's failure.
    m_lvTarget->m_bRefuse = true;
    LogCapture capture;
    EXPECT_FALSE(row.lvExpr->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 2, m_lvSelf.get(), nullptr));
    EXPECT_EQ(capture.Records().size(), 1u);
    m_lvTarget->m_bRefuse = false;

    // The base start is never used for these kinds.
    capture.Clear();
    EXPECT_EQ(row.lvExpr->CreateInstance(m_lvTarget.get(), 0, m_lvSelf.get(), nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("Start and stop updating query are overridden, so this shouldn't have been called in " +
                                 std::string(row.lvExpr->ToSafeDebugCStr())));
  }
}

TEST_F(LiteralSelfTest, SelfFoldsToALiteralOnlyForAValue) {
  KeltorPtr<CKVQueryExpr_Self> lvSelfExpr = CKVQueryExpr_Self::Create(m_context);
  KeltorPtr<CKVTypeWrapper> lvTypeOnly = CKVTypeWrapper::CreateForType(m_pPool, m_pPool->GetRegisteredType<CKVInt>());
  EXPECT_EQ(lvSelfExpr->OptimizeExpression(nullptr, lvTypeOnly.get(), m_lvNames.get()).get(), lvSelfExpr.get());
  KeltorPtr<CKVQueryExpr> lvFolded = lvSelfExpr->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
  auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvFolded);
  ASSERT_NE(lvLiteral, nullptr);
  EXPECT_EQ(lvLiteral->GetValue(), m_lvSelf.get());
  EXPECT_EQ(Text(lvLiteral, EXPR_STRING_XML_SAFE), "self");

  LogCapture capture;
  EXPECT_EQ(lvSelfExpr->Evaluate(nullptr, m_lvNames.get()), nullptr);
  ASSERT_EQ(capture.Texts().size(), 1u);
  EXPECT_EQ(capture.Texts()[0], "Handed in NULL kvSelf to " + std::string(lvSelfExpr->ToSafeDebugCStr()));
}

}  // namespace
}  // namespace zt::test
