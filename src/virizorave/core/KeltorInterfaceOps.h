// The value-level operations of the interface kinds that dispatch plainly, as one table per kind:
// the kind's class, the result type, the operation, the failure result and (for operations with
// arguments) the parameter and argument lists. The kinds, their templates and the generic entry
// points of CKeltorValue are all generated from these tables so that they cannot drift apart.
//
//   X0(Kind, Result, Name, Failure)
//   XN(Kind, Result, Name, Failure, (parameters), (arguments))
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"

class CKeltorValue;
class CKVString;
class CKVType;
class CKeltorArray;
class CKeltorStream;
class CDispatcher;
class CKeltorMessage;
class CQueryOptimizer;
class CParseContext;

using KeltorValuePtr = KeltorPtr<CKeltorValue>;

#define KELTOR_SCRIPT_OPS(X0, XN)                                                  \
  X0(CKeltorScriptInterface, KeltorValuePtr, GetScriptSourceList, nullptr)         \
  X0(CKeltorScriptInterface, KeltorValuePtr, IterScriptPropNames, nullptr)         \
  X0(CKeltorScriptInterface, KeltorValuePtr, IterScriptProperties, nullptr)

#define KELTOR_RANDOM_OPS(X0, XN)                                                                       \
  X0(CKeltorRandomInterface, float, GetRandomFloat, 0.0f)                                               \
  XN(CKeltorRandomInterface, float, GetRandomFloatInRange, 0.0f, (float fLow, float fHigh), (fLow, fHigh)) \
  XN(CKeltorRandomInterface, int32_t, GetRandomIntInRange, 0, (int32_t nLow, int32_t nHigh), (nLow, nHigh)) \
  XN(CKeltorRandomInterface, int64_t, GetRandomInt64InRange, 0, (int64_t nLow, int64_t nHigh), (nLow, nHigh))

#define KELTOR_VALUESTRING_OPS(X0, XN) \
  XN(CKeltorValueStringInterface, KeltorPtr<CKVString>, ToValueString, nullptr, (const CParseContext& rContext), (rContext))

#define KELTOR_RESTRICTABLE_OPS(X0, XN) \
  XN(CKeltorRestrictableInterface, bool, MeetsRestriction, false, (CKeltorValue* lvRestriction), (lvRestriction))

#define KELTOR_ITERATOR_OPS(X0, XN) X0(CKeltorIteratorInterface, KeltorValuePtr, GetNext, nullptr)

#define KELTOR_ITERABLE_OPS(X0, XN) X0(CKeltorIterableInterface, KeltorValuePtr, GetIterator, nullptr)

#define KELTOR_CONTAINER_OPS(X0, XN)                                                                        \
  X0(CKeltorContainerInterface, int32_t, GetSize, 0)                                                        \
  XN(CKeltorContainerInterface, int32_t, GetCount, 0, (CKeltorValue* lvOther), (lvOther))                   \
  XN(CKeltorContainerInterface, bool, Contains, false, (CKeltorValue* lvOther), (lvOther))                  \
  XN(CKeltorContainerInterface, bool, ContainsValueOfType, false, (CKVType* lvType), (lvType))              \
  X0(CKeltorContainerInterface, bool, Clear, false)

#define KELTOR_LIST_OPS(X0, XN)                                                                  \
  X0(CKeltorListInterface, KeltorValuePtr, GetFirstListItem, nullptr)                            \
  X0(CKeltorListInterface, KeltorValuePtr, GetLastListItem, nullptr)                             \
  XN(CKeltorListInterface, bool, AppendListItem, false, (CKeltorValue* lvItem), (lvItem))        \
  XN(CKeltorListInterface, bool, RemoveListItem, false, (CKeltorValue* lvItem), (lvItem))

#define KELTOR_LINKEDLIST_OPS(X0, XN)                                                                          \
  XN(CKeltorLinkedListInterface, KeltorValuePtr, GetLinkedListItem, nullptr, (CKeltorValue* lvSearched), (lvSearched)) \
  X0(CKeltorLinkedListInterface, KeltorValuePtr, GetFirstLinkedListItem, nullptr)                              \
  X0(CKeltorLinkedListInterface, KeltorValuePtr, GetLastLinkedListItem, nullptr)                               \
  XN(CKeltorLinkedListInterface, KeltorValuePtr, InsertBeforeLinkedListItem, nullptr,                          \
     (CKeltorValue* lvItem, CKeltorValue* lvNew), (lvItem, lvNew))                                             \
  XN(CKeltorLinkedListInterface, KeltorValuePtr, InsertAfterLinkedListItem, nullptr,                           \
     (CKeltorValue* lvItem, CKeltorValue* lvNew), (lvItem, lvNew))                                             \
  XN(CKeltorLinkedListInterface, bool, EraseLinkedListItem, false, (CKeltorValue* lvItem), (lvItem))           \
  XN(CKeltorLinkedListInterface, bool, SetLinkedListItemValue, false, (CKeltorValue* lvItem, CKeltorValue* lvNew), \
     (lvItem, lvNew))

#define KELTOR_INDEXEDCONTAINER_OPS(X0, XN)                                                                      \
  X0(CKeltorIndexedContainerInterface, int32_t, GetIndexUpperBound, 0)                                           \
  XN(CKeltorIndexedContainerInterface, bool, IsValidIndex, false, (int32_t nIndex), (nIndex))                    \
  XN(CKeltorIndexedContainerInterface, KeltorValuePtr, GetIndexedValue, nullptr, (int32_t nIndex), (nIndex))     \
  XN(CKeltorIndexedContainerInterface, bool, SetIndexedValue, false, (int32_t nIndex, CKeltorValue* lvNew),      \
     (nIndex, lvNew))                                                                                            \
  XN(CKeltorIndexedContainerInterface, int32_t, GetIndex, -1, (CKeltorValue* lvItem, int32_t nStart, int32_t nEnd), \
     (lvItem, nStart, nEnd))

#define KELTOR_INDEXEDSET_OPS(X0, XN)                                                                             \
  XN(CKeltorIndexedSetInterface, int32_t, AddIndexedValue, -1, (CKeltorValue* lvNew), (lvNew))                    \
  XN(CKeltorIndexedSetInterface, bool, RemoveIndexedValue, false, (int32_t nIndex), (nIndex))                     \
  X0(CKeltorIndexedSetInterface, int32_t, ReserveIndex, -1)                                                       \
  XN(CKeltorIndexedSetInterface, bool, ReturnReservedIndex, false, (int32_t nIndex), (nIndex))                    \
  XN(CKeltorIndexedSetInterface, bool, FillReservedIndex, false, (int32_t nIndex, CKeltorValue* lvNew), (nIndex, lvNew)) \
  XN(CKeltorIndexedSetInterface, bool, UnfillReservedIndex, false, (int32_t nIndex), (nIndex))

#define KELTOR_INDEXEDLIST_OPS(X0, XN)                                                                            \
  XN(CKeltorIndexedListInterface, bool, InsertIndexedListItem, false, (int32_t nIndex, CKeltorValue* lvNew),      \
     (nIndex, lvNew))                                                                                             \
  XN(CKeltorIndexedListInterface, bool, EraseIndexedListItem, false, (int32_t nIndex), (nIndex))

#define KELTOR_MAP_OPS(X0, XN)                                                                              \
  XN(CKeltorMapInterface, bool, HasKeyedItem, false, (CKeltorValue* lvKey), (lvKey))                        \
  XN(CKeltorMapInterface, KeltorValuePtr, GetKeyedItem, nullptr, (CKeltorValue* lvKey), (lvKey))            \
  XN(CKeltorMapInterface, bool, SetKeyedItem, false, (CKeltorValue* lvKey, CKeltorValue* lvNew), (lvKey, lvNew)) \
  XN(CKeltorMapInterface, bool, RemoveKeyedItem, false, (CKeltorValue* lvKey), (lvKey))                     \
  X0(CKeltorMapInterface, KeltorValuePtr, IterKeys, nullptr)                                                \
  X0(CKeltorMapInterface, KeltorValuePtr, IterKeyedValues, nullptr)                                         \
  X0(CKeltorMapInterface, KeltorValuePtr, IterKeyedItems, nullptr)

#define KELTOR_PROPLIST_OPS(X0, XN)                                                                           \
  XN(CKeltorPropListInterface, bool, HasPropValue, false, (CKVString* lvPropName), (lvPropName))              \
  XN(CKeltorPropListInterface, KeltorValuePtr, GetPropValue, nullptr, (CKVString* lvPropName), (lvPropName))  \
  XN(CKeltorPropListInterface, bool, SetPropValue, false, (CKVString* lvPropName, CKeltorValue* lvNew),       \
     (lvPropName, lvNew))                                                                                     \
  XN(CKeltorPropListInterface, bool, AddPropValue, false, (CKVString* lvPropName, CKeltorValue* lvNew),       \
     (lvPropName, lvNew))                                                                                     \
  XN(CKeltorPropListInterface, bool, RemovePropValue, false, (CKVString* lvPropName), (lvPropName))           \
  X0(CKeltorPropListInterface, KeltorValuePtr, IterPropNames, nullptr)                                        \
  X0(CKeltorPropListInterface, KeltorValuePtr, IterPropValues, nullptr)                                       \
  X0(CKeltorPropListInterface, KeltorValuePtr, IterPropItems, nullptr)

#define KELTOR_MESSAGETARGET_OPS(X0, XN)                                                                       \
  XN(CKeltorMessageTargetInterface, bool, HandleMessage, false,                                               \
     (CDispatcher * pDispatcher, const CKeltorMessage* pMsg), (pDispatcher, pMsg))

#define KELTOR_METHOD_OPS(X0, XN)                                                                             \
  XN(CKeltorMethodInterface, KeltorValuePtr, Call, nullptr,                                                   \
     (CKeltorValue * lvSelf, CKeltorValue * lvVarNameSpace, const CKeltorArray& rArgs), (lvSelf, lvVarNameSpace, rArgs)) \
  X0(CKeltorMethodInterface, bool, CanCallToOptimizeQuery, false)                                             \
  X0(CKeltorMethodInterface, bool, IsCallableOnReplicant, false)

#define KELTOR_QUERY_OPS(X0, XN)                                                                              \
  XN(CKeltorQueryInterface, KeltorValuePtr, CreateQueryInstance, nullptr,                                     \
     (CKeltorValue * lvTarget, int32_t nTargetIndex, const CKeltorArray& rArgs), (lvTarget, nTargetIndex, rArgs)) \
  XN(CKeltorQueryInterface, bool, OptimizeQuery, false,                                                       \
     (CQueryOptimizer * pOptimizer, CKVType * lvSelfType, CKeltorValue * lvVarNameSpace),                     \
     (pOptimizer, lvSelfType, lvVarNameSpace))                                                                \
  XN(CKeltorQueryInterface, KeltorValuePtr, AnalyzeQueryResult, nullptr,                                      \
     (CKeltorValue * lvArg0, CKeltorValue * lvArg1, CKeltorValue * lvArg2), (lvArg0, lvArg1, lvArg2))

#define KELTOR_QUERYARGS_OPS(X0, XN)                                                                          \
  X0(CKeltorQueryArgsInterface, int32_t, GetNumQueryArgs, -1)                                                 \
  XN(CKeltorQueryArgsInterface, bool, StartUpdatingQueryArg, false, (int32_t nArg, CKeltorValue * lvQueryInst), \
     (nArg, lvQueryInst))                                                                                     \
  XN(CKeltorQueryArgsInterface, bool, StopUpdatingQueryArg, false, (int32_t nArg, CKeltorValue * lvQueryInst),  \
     (nArg, lvQueryInst))

#define KELTOR_QUERYTARGET_OPS(X0, XN)                                                                        \
  XN(CKeltorQueryTargetInterface, CKeltorValue*, GetQueryTargetValue, nullptr, (int32_t nIndex), (nIndex))    \
  XN(CKeltorQueryTargetInterface, bool, SetQueryTargetValue, false, (int32_t nIndex, CKeltorValue * lvNew),   \
     (nIndex, lvNew))                                                                                         \
  XN(CKeltorQueryTargetInterface, bool, ClearQueryTargetValue, false, (int32_t nIndex), (nIndex))

#define KELTOR_KOTINDEX_OPS(X0, XN)                                                                           \
  XN(CKeltorKOTIndexInterface, bool, AddObjectToKOTIndex, false, (int32_t nIndex, CKeltorValue * lvObject),   \
     (nIndex, lvObject))                                                                                      \
  XN(CKeltorKOTIndexInterface, bool, RemoveObjectFromKOTIndex, false, (int32_t nIndex, CKeltorValue * lvObject), \
     (nIndex, lvObject))

#define KELTOR_STREAMING_OPS(X0, XN) \
  XN(CKeltorStreamingInterface, bool, ApplyStream, false, (CKeltorStream & rStream), (rStream))

#define KELTOR_ASYMMETRICSTREAMING_OPS(X0, XN) \
  XN(CKeltorAsymmetricStreamingInterface, bool, WriteToStream, false, (CKeltorStream & rStream), (rStream))

// Every table whose operations dispatch plainly through the generic entry points.
#define KELTOR_ALL_PLAIN_OPS(X0, XN)   \
  KELTOR_SCRIPT_OPS(X0, XN)            \
  KELTOR_RANDOM_OPS(X0, XN)            \
  KELTOR_VALUESTRING_OPS(X0, XN)       \
  KELTOR_RESTRICTABLE_OPS(X0, XN)      \
  KELTOR_ITERATOR_OPS(X0, XN)          \
  KELTOR_ITERABLE_OPS(X0, XN)          \
  KELTOR_CONTAINER_OPS(X0, XN)         \
  KELTOR_LIST_OPS(X0, XN)              \
  KELTOR_LINKEDLIST_OPS(X0, XN)        \
  KELTOR_INDEXEDCONTAINER_OPS(X0, XN)  \
  KELTOR_INDEXEDSET_OPS(X0, XN)        \
  KELTOR_INDEXEDLIST_OPS(X0, XN)       \
  KELTOR_MAP_OPS(X0, XN)               \
  KELTOR_PROPLIST_OPS(X0, XN)          \
  KELTOR_MESSAGETARGET_OPS(X0, XN)     \
  KELTOR_METHOD_OPS(X0, XN)            \
  KELTOR_QUERY_OPS(X0, XN)             \
  KELTOR_QUERYARGS_OPS(X0, XN)         \
  KELTOR_QUERYTARGET_OPS(X0, XN)       \
  KELTOR_KOTINDEX_OPS(X0, XN)          \
  KELTOR_STREAMING_OPS(X0, XN)         \
  KELTOR_ASYMMETRICSTREAMING_OPS(X0, XN)

#define KELTOR_UNPACK(...) __VA_ARGS__
