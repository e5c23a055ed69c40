// One expression of 100 characters turned into a tree: lexed and parsed by the query parser from
// its text, beside Lua compiling the same expression (with "return " before it) to byte code.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CQueryExprParser.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// Valid in both languages: arithmetic, comparison and grouping over four names.
constexpr const char* kExpression =
    "(a + b) * c - x / 2 + (a - b) * (c + x) % 7 - a * b * c + x < (b - c) * (a + x) + 12 * a - b / 3 + c";

void BM_QueryParse_100Chars(benchmark::State& state) {
  zt::test::PoolFixture pool(zt::test::PoolFixture::OnFailure::Abort);
  pool.Start<>();
  CKeltorPool* pPool = pool.Get();
  {
    KeltorPtr<CKVPropList> lvScope = CKVPropList::Create(pPool, nullptr);
    for (const char* szName : {"a", "b", "c", "x"}) {
      KeltorValuePtr lvOne = CKVInt::Create(pPool, 1);
      lvScope->AddPropValueImpl(pPool->GetString(szName).get(), lvOne.get());
    }
    KeltorPtr<CKVIndexedList> lvSources = CKVIndexedList::Create(pPool);
    lvSources->AppendListItemImpl(pPool->GetString(kExpression).get());
    CParseContext objContext(pPool);
    objContext.m_lvVariableNameSpace = lvScope;
    for (auto _ : state) {
      KeltorPtr<CKVQueryExpr> lvExpr = CQueryExprParser::ParseSingleExpr(lvSources.get(), objContext);
      if (!lvExpr) state.SkipWithError("the expression did not parse");
      benchmark::DoNotOptimize(lvExpr.get());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::strlen(kExpression)));
}
BENCHMARK(BM_QueryParse_100Chars);

void BM_LuaLoadString_100Chars(benchmark::State& state) {
  lua_State* pLua = luaL_newstate();
  const std::string strChunk = std::string("return ") + kExpression;
  for (auto _ : state) {
    if (luaL_loadstring(pLua, strChunk.c_str()) != LUA_OK) state.SkipWithError("the expression did not compile");
    lua_pop(pLua, 1);
  }
  lua_close(pLua);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::strlen(kExpression)));
}
BENCHMARK(BM_LuaLoadString_100Chars);

}  // namespace
