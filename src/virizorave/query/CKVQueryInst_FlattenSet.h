// CKVQueryInst_FlattenSet ("QueryInst_FlattenSet"): the live instance of the builtin query
// "flattenSet", one indexed set holding every leaf reachable from its arguments (indexed sets, or
// output proxies of other set-valued query functions), at any depth. It follows each change and
// turns it into the smallest change of its output: every value it receives takes one output
// index; a leaf fills it, a nested set or proxy keeps it as an empty placeholder while its own
// elements take indices of their own. Bridges of nested sets and proxies of nested functions
// write straight into the instance, which is itself an indexed set for that purpose.
//
//   pPool->AddBuiltinQuery("flattenSet", &CKVQueryInst_FlattenSet::CreateQuery);
//   flattenSet([1, [2, 3]])   // 1, 2, 3
//
// A set that contains itself, directly or through nested sets, is refused with an output error
// (with an error value in a one-shot call); the same set met at several places is bridged once
// per place.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/query/CKVQueryInst.h"

class CKVIndexedSetBridge;
class CKVIndexedSetProxy;

class CKVQueryInst_FlattenSet : public CTmplTypedValue<CKVQueryInst_FlattenSet, CKVQueryInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the IndexedContainer and IndexedSet interfaces.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKeltorValue> CreateQuery(CKeltorPool* pPool, CKVString* kvStrName);
  // REQUIRES of kvArgs: the QueryArgs interface and at least one argument.
  static KeltorPtr<CKVQueryInst_FlattenSet> Create(CKeltorPool* pPool, CKeltorValue* kvQueryTarget,
                                                   int32_t nTargetIndex, CKeltorValue* kvArgs);
  // The form CKVQueryFromCode calls: the argument source is the array's only element.
  static KeltorPtr<CKeltorValue> Create(CKeltorPool* pPool, CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                        const CKeltorArray& rArgs);
  // Evaluated once: a new CKVIndexedSet of the leaves; leaves given as arguments are kept.
  static KeltorPtr<CKeltorValue> CallAsMethod(CKeltorPool* pPool, CKeltorValue* kvSelf, const CKeltorArray& rArrArgs);

  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetArgValue(int32_t nArgIndex) override;
  // An argument must be an indexed set or a proxy.
  bool SetArgValue(int32_t nArgIndex, CKeltorValue* kvNewValue) override;
  bool ClearArgValue(int32_t nArgIndex) override;

  // IndexedContainer, reached by bridges, proxies and readers.
  int32_t GetIndexUpperBoundImpl();
  bool IsValidIndexImpl(int32_t nIndex);
  KeltorValuePtr GetIndexedValueImpl(int32_t nIndex);
  bool SetIndexedValueImpl(int32_t nIndex, CKeltorValue* kvValue);
  int32_t GetIndexImpl(CKeltorValue* kvValue, int32_t nStart, int32_t nEnd);
  // IndexedSet.
  int32_t AddIndexedValueImpl(CKeltorValue* kvValue);
  bool RemoveIndexedValueImpl(int32_t nIndex);
  int32_t ReserveIndexImpl();
  bool ReturnReservedIndexImpl(int32_t nIndex);
  bool FillReservedIndexImpl(int32_t nIndex, CKeltorValue* kvValue);
  bool UnfillReservedIndexImpl(int32_t nIndex);

  CKVIndexedSetProxy* GetOutputProxy() const { return m_kvOutputProxy.get(); }
  int32_t GetNumReserved() const { return static_cast<int32_t>(m_mapReserved.size()); }
  int32_t GetNumBridges() const;

  void DestroyValue() override;

 private:
  // A bridge per occurrence of a nested set: elements under their placeholder index, arguments
  // under -1 - the argument index. A null bridge marks an occurrence refused as self-containing.
  using BridgeMap =
      std::unordered_map<int32_t, KeltorPtr<CKVIndexedSetBridge>, std::hash<int32_t>, std::equal_to<int32_t>,
                         CKeltorPoolAllocator<std::pair<const int32_t, KeltorPtr<CKVIndexedSetBridge>>>>;
  using ReservedMap = std::unordered_map<int32_t, KeltorValuePtr, std::hash<int32_t>, std::equal_to<int32_t>,
                                         CKeltorPoolAllocator<std::pair<const int32_t, KeltorValuePtr>>>;
  using ValueVector = std::vector<KeltorValuePtr, CKeltorPoolAllocator<KeltorValuePtr>>;

  static int32_t ArgKey(int32_t nArgIndex) { return -1 - nArgIndex; }
  static bool ExtractValues(CKeltorValue* kvValue, CKeltorValue* kvOutput, std::vector<CKeltorValue*>& rvecPath,
                            CKeltorValue*& rkvCycle);
  // True when the sets reachable from kvValue through nested sets form a cycle: flattening it
  // would never end.
  static bool ContainsCycle(CKeltorValue* kvValue);

  bool CheckArgIndex(int32_t nArgIndex, const zt::LogSite& site = zt::LogSite());
  bool AddProxyValue(CKVIndexedSetProxy* kvContainerProxy, int32_t nIndex);
  bool AddIndexedSetValue(CKeltorValue* kvValue, int32_t nIndex);
  bool AddLeafValue(CKeltorValue* kvValue, int32_t nReservedIndex);
  // Bridges kvValue under nKey, recorded before its elements arrive.
  bool BridgeSet(CKeltorValue* kvValue, int32_t nKey);
  bool RemoveSetOrProxy(CKeltorValue* kvValue, int32_t nKey);

  KeltorValuePtr m_kvArgs;
  ValueVector m_arrArgValues;
  KeltorPtr<CKVIndexedSetProxy> m_kvOutputProxy;
  BridgeMap m_mapBridges;
  ReservedMap m_mapReserved;
};
