// Property values, rules and scripts hand outside text to the expression parser: whatever the
// bytes, a parse gives a whole tree or null, never crashes or recurses without bound, and a
// tree's stored (XML-safe) text parses again into a tree with the same text.
#include <cstddef>
#include <cstdint>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CQueryExprParser.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"

namespace {

KeltorPtr<CKVQueryExpr> ParseText(CKeltorPool* pPool, CKeltorValue* lvScope, const char* szText, std::size_t nSize) {
  KeltorPtr<CKVIndexedList> lvSources = CKVIndexedList::Create(pPool);
  if (!lvSources) __builtin_trap();
  KeltorValuePtr lvText = pPool->GetString(CKeltorStringKey(szText, static_cast<int32_t>(nSize)));
  if (!lvText || !lvSources->AppendListItemImpl(lvText.get())) __builtin_trap();
  CParseContext objContext(pPool);
  objContext.m_lvVariableNameSpace = lvScope;
  return CQueryExprParser::ParseSingleExpr(lvSources.get(), objContext);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize > 4096) return 0;
  static zt::test::PoolFixture s_pool(zt::test::PoolFixture::OnFailure::Abort);
  if (!s_pool.Get()) s_pool.Start<>();
  CKeltorPool* pPool = s_pool.Get();
  {
    KeltorPtr<CKVPropList> lvScope = CKVPropList::Create(pPool, nullptr);
    if (!lvScope) __builtin_trap();
    for (const char* szName : {"a", "b", "c", "x"}) {
      KeltorValuePtr lvOne = CKVInt::Create(pPool, 1);
      if (!lvScope->AddPropValueImpl(pPool->GetString(szName).get(), lvOne.get())) __builtin_trap();
    }
    KeltorPtr<CKVQueryExpr> lvExpr = ParseText(pPool, lvScope.get(), reinterpret_cast<const char*>(pData), nSize);
    if (lvExpr) {
      CZTString strStored;
      if (!lvExpr->ToExprStringXMLSafe(strStored)) __builtin_trap();
      KeltorPtr<CKVQueryExpr> lvAgain = ParseText(pPool, lvScope.get(), strStored.data(), strStored.size());
      if (!lvAgain) __builtin_trap();
      CZTString strAgain;
      if (!lvAgain->ToExprStringXMLSafe(strAgain) || strAgain != strStored) __builtin_trap();
    }
  }
  return 0;
}
