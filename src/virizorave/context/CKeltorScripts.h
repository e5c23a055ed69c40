// CKeltorScripts: an engine context's object scripts, its unresolved queries and the parsing of
// script sources by script type.
//
//   scripts.AddObjectScript(lvObject, lvScript);       // kept per object, in order
//   scripts.AddUnresolvedQuery(pExprInst, lvMessage);  // while a module loads
//   scripts.HandleUnresolvedQueries();                 // reports and forgets what is left
//
// Objects are keys only: no reference is held to them. Owned by its pool and used on the pool's
// thread.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "virizorave/core/KeltorPtr.h"

class CKeltorPool;
class CKeltorValue;
class CKVQueryExprInst;
class CKVString;
class CKVType;
class CParseContext;

class CKeltorScripts {
 public:
  using ObjectScripts = std::vector<KeltorPtr<CKeltorValue>>;
  using ObjectScriptMap = std::unordered_map<const CKeltorValue*, ObjectScripts>;
  // The pool's script-type table: script-type name to the type that parses it.
  using ScriptTypeMap = std::unordered_map<KeltorPtr<CKVString>, KeltorPtr<CKVType>, KeltorPtrIdentityHash>;

  explicit CKeltorScripts(CKeltorPool* pPool);
  ~CKeltorScripts();
  CKeltorScripts(const CKeltorScripts&) = delete;
  CKeltorScripts& operator=(const CKeltorScripts&) = delete;

  // The map is made on first use.
  ObjectScriptMap* GetOrCreateObjectScriptMap();
  bool AddObjectScript(CKeltorValue* lvObject, CKeltorValue* lvScript);
  bool RemoveObjectScripts(CKeltorValue* lvObject);
  const ObjectScripts* GetObjectScripts(CKeltorValue* lvObject) const;
  // Releases every object's scripts and the map itself.
  void DestroyObjectScriptMap();

  // The first message of a query stays.
  bool AddUnresolvedQuery(CKVQueryExprInst* pExprInst, CKVString* lvStrMessage);
  bool RemoveUnresolvedQuery(CKVQueryExprInst* pExprInst);
  bool HandleUnresolvedQueries();
  // Forgets the unresolved queries without reporting them.
  void ForgetUnresolvedQueries();
  bool IsCollectingUnresolvedQueries() const { return m_bCollectUnresolvedQueries; }
  void SetCollectUnresolvedQueries(bool bCollect) { m_bCollectUnresolvedQueries = bCollect; }
  std::size_t GetNumUnresolvedQueries() const { return m_mapUnresolvedQueries.size(); }

  // The script of lvSourceList parsed by the type registered for lvTypeName in rScriptTypes; null,
  // and fail code 11 on the pool, when it cannot be parsed.
  KeltorPtr<CKeltorValue> ParseScript(const ScriptTypeMap& rScriptTypes, CKVString* lvTypeName,
                                      const CParseContext& rContext, CKeltorValue* lvSourceList);

  // This configuration has no query profiler: making one is refused, and there is never one to
  // destroy.
  bool CreateQueryProfiler();
  bool DestroyQueryProfiler() { return true; }

 private:
  CKeltorPool* m_pPool;
  std::unique_ptr<ObjectScriptMap> m_pObjectScriptMap;
  bool m_bCollectUnresolvedQueries = false;
  std::unordered_map<const CKVQueryExprInst*, KeltorPtr<CKVString>> m_mapUnresolvedQueries;
};
