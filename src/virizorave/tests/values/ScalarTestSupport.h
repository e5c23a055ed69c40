// Test support for the scalar values: a value from a short description such as "i:7" and the
// answer of an operation as text, so that cases read as rows of a table.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"

namespace zt::test {

// "i:5" int, "L:5" int64, "f:2.5" float, "f:nan", "s:abc" string, "b:true" bool.
inline KeltorPtr<CKeltorValue> MakeScalar(CKeltorPool* pPool, const std::string& strSpec) {
  const std::string strArg = strSpec.substr(2);
  switch (strSpec[0]) {
    case 'i': return CKVInt::Create(pPool, static_cast<int32_t>(std::stoll(strArg)));
    case 'L': return CKVInt64::Create(pPool, std::stoll(strArg));
    case 'f': return CKVFloat::Create(pPool, strArg == "nan" ? std::nanf("") : std::stof(strArg));
    case 's': return pPool->GetString(strArg.c_str());
    case 'b': return KeltorPtr<CKeltorValue>(pPool->GetBool(strArg == "true"));
  }
  return nullptr;
}

// The debug text of a result, "notImplemented" for the pool's not-implemented value, "null" for none.
inline std::string DescribeResult(CKeltorValue* lvValue) {
  if (!lvValue) return "null";
  if (lvValue->IsNotImplemented()) return "notImplemented";
  return CKeltorValue::SafeToDebugString(lvValue).c_str();
}
inline std::string DescribeResult(const KeltorPtr<CKeltorValue>& lvValue) { return DescribeResult(lvValue.get()); }

// The result of "a op b" through the generic operations: + - * / % == != < <= > >=.
inline std::string Apply(CKeltorValue* lvA, const std::string& strOp, CKeltorValue* lvB) {
  if (strOp == "+") return DescribeResult(lvA->Plus(lvB));
  if (strOp == "-") return DescribeResult(lvA->Minus(lvB));
  if (strOp == "*") return DescribeResult(lvA->Multiply(lvB));
  if (strOp == "/") return DescribeResult(lvA->Divide(lvB));
  if (strOp == "%") return DescribeResult(lvA->Modulus(lvB));
  if (strOp == "==") return lvA->Equals(lvB) ? "true" : "false";
  if (strOp == "!=") return lvA->NotEquals(lvB) ? "true" : "false";
  if (strOp == "<") return DescribeResult(lvA->LessThan(lvB));
  if (strOp == "<=") return DescribeResult(lvA->LessThanOrEqual(lvB));
  if (strOp == ">") return DescribeResult(lvA->GreaterThan(lvB));
  if (strOp == ">=") return DescribeResult(lvA->GreaterThanOrEqual(lvB));
  return "unknown op";
}

// Whether a captured line starts with the text (for lines that end in an address or a long text).
inline bool HasLineStartingWith(const LogCapture& rCapture, const std::string& strStart) {
  for (const std::string& str : rCapture.Texts())
    if (str.compare(0, strStart.size(), strStart) == 0) return true;
  return false;
}

inline std::vector<uint8_t> WriteBytes(CKeltorValue* lvValue) {
  CKeltorStream_Write objStream(nullptr);
  if (auto* pAsym = lvValue->GetInterface<CKeltorAsymmetricStreamingInterface>()) {
    EXPECT_TRUE(pAsym->WriteToStream(lvValue, objStream));
  } else if (auto* pSym = lvValue->GetInterface<CKeltorStreamingInterface>()) {
    EXPECT_TRUE(pSym->ApplyStream(lvValue, objStream));
  } else {
    ADD_FAILURE() << "no streaming interface";
  }
  return objStream.GetBytes();
}

}  // namespace zt::test
