// Module documents and saved objects hand script text to the lexer: whatever the bytes, lexing must
// end in exactly one END_OF_INPUT token, every token positioned no earlier than the one before it.
// A 0 byte splits the input into sources, so that the change from one source to the next is
// fuzzed too; a source of the single byte 1 is a number and of the single byte 2 an embedded
// object description, the two sources that are not text.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/query/CQueryLexer.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"

namespace {

// A value of the built-in object-description type, as documents embed among script text.
class TBlueprint : public CTmplTypedValue<TBlueprint, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TBlueprint> s_typeData("fuzzBlueprint",
                                                      CKeltorPool::FindBuiltinTypeRecord("BlueprintObject"));
    return &s_typeData;
  }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
};

KeltorValuePtr MakeSource(CKeltorPool* pPool, const uint8_t* pStart, std::size_t nSize) {
  if (nSize == 1 && pStart[0] == 1) return CKVInt::Create(pPool, 1);
  if (nSize == 1 && pStart[0] == 2) return pPool->CreateValue<TBlueprint>();
  return pPool->GetString(CKeltorStringKey(reinterpret_cast<const char*>(pStart), static_cast<int32_t>(nSize)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize > 4096) return 0;
  // One pool for every input: lexing leaves nothing in it but interned strings that go again with
  // their tokens, and starting a pool per input would cost most of the fuzzing time. It is cleaned
  // up at exit, before the leak check.
  static zt::test::PoolFixture s_pool(zt::test::PoolFixture::OnFailure::Abort);
  if (!s_pool.Get()) s_pool.Start<TBlueprint>();
  CKeltorPool* pPool = s_pool.Get();
  {
    KeltorPtr<CKVIndexedList> lvSources = CKVIndexedList::Create(pPool);
    if (!lvSources) __builtin_trap();
    std::size_t nStart = 0;
    for (std::size_t i = 0; i <= nSize; ++i) {
      if (i < nSize && pData[i] != 0) continue;
      KeltorValuePtr lvSource = MakeSource(pPool, pData + nStart, i - nStart);
      if (!lvSource || !lvSources->AppendListItemImpl(lvSource.get())) __builtin_trap();
      nStart = i + 1;
    }
    KeltorValuePtr lvIter = lvSources->GetIteratorImpl();

    std::vector<CQueryToken> listTokens;
    if (!CQueryLexer::Tokenize(lvIter.get(), CParseContext(pPool), listTokens)) __builtin_trap();
    if (listTokens.empty() || listTokens.back().GetType() != CQueryToken::TOKEN_TYPE_END_OF_INPUT) __builtin_trap();
    const CParseContext* pPrevious = nullptr;
    for (std::size_t i = 0; i < listTokens.size(); ++i) {
      const CQueryToken& rToken = listTokens[i];
      if (rToken.GetType() < 0 || rToken.GetType() >= CQueryToken::TOKEN_TYPE_COUNT) __builtin_trap();
      if (rToken.GetType() == CQueryToken::TOKEN_TYPE_END_OF_INPUT && i + 1 != listTokens.size()) __builtin_trap();
      // With a pool every error carries its message.
      if (rToken.GetType() == CQueryToken::TOKEN_TYPE_ERROR && !KeltorCast<CKVString>(rToken.GetValue().get()))
        __builtin_trap();
      const CParseContext& rAt = rToken.GetParseContext();
      if (pPrevious) {
        if (rAt.m_nCharOffset < pPrevious->m_nCharOffset || rAt.m_nLine < pPrevious->m_nLine) __builtin_trap();
        if (rAt.m_nLine == pPrevious->m_nLine && rAt.m_nColumn < pPrevious->m_nColumn) __builtin_trap();
      }
      pPrevious = &rAt;
    }
    (void)CKeltorValue::SafeToDebugString(listTokens.front().GetValue().get());
  }
  return 0;
}
