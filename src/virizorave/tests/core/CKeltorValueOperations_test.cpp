#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "virizorave/tests/ValueTestSupport.h"

namespace zt::test {
namespace {

class GenericOperationsTest : public PoolTest {
 protected:
  // "int:5", "float:2.5", "bool:true", "str:n=", "plain"
  KeltorPtr<CKeltorValue> Make(const std::string& strSpec) {
    const std::string strKind = strSpec.substr(0, strSpec.find(':'));
    const std::string strArg = strSpec.find(':') == std::string::npos ? "" : strSpec.substr(strSpec.find(':') + 1);
    if (strKind == "int") return TInt::Make(m_pPool, std::stoi(strArg));
    if (strKind == "float") return TFloat::Make(m_pPool, std::stof(strArg));
    if (strKind == "bool") return KeltorPtr<CKeltorValue>(m_pPool->GetBool(strArg == "true"));
    if (strKind == "str") return TStr::Make(m_pPool, strArg);
    return m_pPool->CreateValue<TPlain>();
  }
  // The answer as text: a value's debug text, or "null" for no value.
  static std::string Describe(CKeltorValue* lvValue) {
    if (!lvValue) return "null";
    const char* sz = lvValue->ToSafeDebugCStr();
    return sz ? sz : "";
  }
};

struct Case {
  const char* szLeft;
  const char* szOp;
  const char* szRight;
  const char* szExpected;
};

TEST_F(GenericOperationsTest, OperandPairsDispatchWithReflectedFallbacks) {
  const Case arrCases[] = {
      {"int:2", "+", "int:3", "5"},
      {"int:2", "+", "float:0.5", "2.5f"},  // the float's reflected Plus
      {"float:0.5", "+", "int:2", "2.5f"},
      {"int:2", "-", "float:0.5", "1.5f"},  // reflected Minus keeps the operand order
      {"float:0.5", "-", "int:2", "-1.5f"},
      {"str:n=", "+", "int:5", "'n=5'"},
      {"int:5", "+", "str:px", "'5px'"},
      {"str:a", "+", "str:b", "'ab'"},
      {"bool:true", "+", "int:1", "[NotImplemented]"},  // neither side computes
      {"str:a", "-", "int:1", "[NotImplemented]"},
      {"int:1", "-", "bool:true", "[NotImplemented]"},
      {"int:6", "/", "int:0", "Division by zero."},  // an error value passes through
      {"int:2", "<", "int:3", "[bool true]"},
      {"int:3", "<", "int:3", "[bool false]"},
      {"int:2", "<", "float:2.5", "[bool true]"},  // reflected: 2.5 > 2
      {"float:2.5", "<", "int:2", "[bool false]"},
      {"int:4", ">", "int:3", "[bool true]"},  // the negation of <=
      {"int:3", ">", "int:3", "[bool false]"},
      {"str:a", "<", "str:b", "[NotImplemented]"},  // equality-only type
      {"bool:true", "<", "bool:false", "[NotImplemented]"},
      {"int:3", "==", "int:3", "true"},
      {"int:3", "==", "float:3", "true"},  // the int defers, the float answers
      {"float:3", "==", "int:3", "true"},
      {"int:3", "==", "str:3", "false"},  // neither compares: identity
      {"str:x", "==", "str:x", "true"},
      {"bool:true", "==", "bool:true", "true"},  // the same shared value
      {"bool:true", "==", "bool:false", "false"},
      {"int:3", "!=", "int:4", "true"},
      {"plain", "==", "plain", "false"},  // two distinct values without the kind
  };
  for (const Case& c : arrCases) {
    KeltorPtr<CKeltorValue> lvLeft = Make(c.szLeft);
    KeltorPtr<CKeltorValue> lvRight = Make(c.szRight);
    const std::string strOp = c.szOp;
    std::string strActual;
    if (strOp == "+") strActual = Describe(lvLeft->Plus(lvRight.get()).get());
    if (strOp == "-") strActual = Describe(lvLeft->Minus(lvRight.get()).get());
    if (strOp == "/") strActual = Describe(lvLeft->Divide(lvRight.get()).get());
    if (strOp == "<") strActual = Describe(lvLeft->LessThan(lvRight.get()));
    if (strOp == ">") strActual = Describe(lvLeft->GreaterThan(lvRight.get()));
    if (strOp == "==") strActual = lvLeft->Equals(lvRight.get()) ? "true" : "false";
    if (strOp == "!=") strActual = lvLeft->NotEquals(lvRight.get()) ? "true" : "false";
    EXPECT_EQ(strActual, c.szExpected) << c.szLeft << " " << c.szOp << " " << c.szRight;
  }
}

TEST_F(GenericOperationsTest, AValueEqualsItselfWithoutAComparableKind) {
  KeltorPtr<CKeltorValue> lvPlain = Make("plain");
  EXPECT_TRUE(lvPlain->Equals(lvPlain.get()));
  EXPECT_FALSE(lvPlain->NotEquals(lvPlain.get()));
}

TEST_F(GenericOperationsTest, NullOperandsAreRefusedWithNull) {
  KeltorPtr<CKeltorValue> lvInt = Make("int:1");
  LogCapture capture;
  EXPECT_FALSE(lvInt->Plus(nullptr));
  EXPECT_EQ(lvInt->LessThan(nullptr), nullptr);
  EXPECT_FALSE(lvInt->Equals(nullptr));
  EXPECT_EQ(capture.Count("Handed in NULL lvOther to 1"), 3u);
}

TEST_F(GenericOperationsTest, TruthFormsLogFailuresAsErrors) {
  KeltorPtr<CKeltorValue> lvA = Make("str:a");
  KeltorPtr<CKeltorValue> lvB = Make("str:b");
  LogCapture capture;
  EXPECT_FALSE(lvA->IsLessThan(lvB.get()));
  EXPECT_TRUE(capture.Contains("ERROR IN 'a' (lvResult): [NotImplemented]"));
  EXPECT_TRUE(Make("int:2")->IsLessThan(Make("float:3").get()));
}

TEST_F(GenericOperationsTest, LogicalOperationsGoThroughBooleanConversion) {
  CKeltorValue* lvTrue = m_pPool->GetTrue();
  CKeltorValue* lvFalse = m_pPool->GetFalse();
  EXPECT_EQ(lvTrue->LogicalNot(), lvFalse);
  EXPECT_EQ(lvTrue->LogicalAnd(lvFalse), lvFalse);
  EXPECT_EQ(lvTrue->LogicalOr(lvFalse), lvTrue);
  // An integer has no conversion to bool here.
  EXPECT_EQ(Make("int:1")->LogicalNot(), m_pPool->GetNotImplemented());
  EXPECT_EQ(lvTrue->LogicalAnd(Make("int:1").get()), m_pPool->GetNotImplemented());
}

}  // namespace
}  // namespace zt::test
