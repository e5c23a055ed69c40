// Module documents hand query scripts to the script parser: whatever the bytes, it gives the list
// of entries or null, each entry a name and an unparsed query whose tokens end with END_OF_INPUT,
// and parsing an entry's body gives a query or null.
#include <cstddef>
#include <cstdint>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVUnparsedQuery.h"
#include "virizorave/query/CQueryScriptParser.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize > 4096) return 0;
  static zt::test::PoolFixture s_pool(zt::test::PoolFixture::OnFailure::Abort);
  if (!s_pool.Get()) s_pool.Start<>();
  CKeltorPool* pPool = s_pool.Get();
  {
    KeltorPtr<CKVIndexedList> lvSources = CKVIndexedList::Create(pPool);
    KeltorValuePtr lvText =
        pPool->GetString(CKeltorStringKey(reinterpret_cast<const char*>(pData), static_cast<int32_t>(nSize)));
    if (!lvSources || !lvText || !lvSources->AppendListItemImpl(lvText.get())) __builtin_trap();
    KeltorPtr<CKVPropList> lvScope = CKVPropList::Create(pPool, nullptr);
    if (!lvScope) __builtin_trap();
    CParseContext objContext(pPool);
    objContext.m_lvVariableNameSpace = lvScope;
    KeltorPtr<CKVIndexedList> lvEntries = CQueryScriptParser::ParseScript(lvSources.get(), objContext);
    if (!lvEntries) return 0;
    if (lvEntries->GetSizeImpl() < 1) __builtin_trap();
    for (int32_t n = 0; n < lvEntries->GetSizeImpl(); ++n) {
      KeltorValuePtr lvItem = lvEntries->GetIndexedValueImpl(n);
      auto* lvPair = KeltorCast<CKVTuple>(lvItem.get());
      if (!lvPair || !KeltorCast<CKVString>(lvPair->GetIndexedValueImpl(0).get())) __builtin_trap();
      KeltorValuePtr lvQueryValue = lvPair->GetIndexedValueImpl(1);
      auto* lvQuery = KeltorCast<CKVUnparsedQuery>(lvQueryValue.get());
      if (!lvQuery || lvQuery->GetTokens().empty() ||
          lvQuery->GetTokens().back().GetType() != CQueryToken::TOKEN_TYPE_END_OF_INPUT)
        __builtin_trap();
      (void)lvQuery->Parse();
    }
  }
  return 0;
}
