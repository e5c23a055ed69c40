// The entry points of the interface kinds: each finds its kind on the receiving value's type and
// calls the operation there, or answers the operation's failure value.
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedListInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorKOTIndexInterface.h"
#include "virizorave/core/CKeltorLinkedListInterface.h"
#include "virizorave/core/CKeltorListInterface.h"
#include "virizorave/core/CKeltorMapInterface.h"
#include "virizorave/core/CKeltorMessageTargetInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/core/CKeltorRandomInterface.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/values/CKVString.h"

namespace {

enum class EMissing { Log, Quiet };

// The kind's interface on lvValue's type; null after a logged message, except for a missing kind
// that the entry point answers quietly.
template <typename Kind>
Kind* FindKind(CKeltorValue* lvValue, EMissing eMissing) {
  if (!lvValue) [[unlikely]] {
    keltor::LogCalledOnInvalidValue(lvValue);
    return nullptr;
  }
  Kind* pKind = lvValue->GetInterface<Kind>();
  if (!pKind && eMissing == EMissing::Log) lvValue->LogInterfaceNotImplemented(Kind::GetStaticRegData().m_szName);
  return pKind;
}

}  // namespace

namespace keltor {

// ---- Script
const CParseContext& GetScriptParseContext(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorScriptInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetScriptParseContext(lvValue) : KeltorDefaultParseContext();
}
KeltorValuePtr GetScriptSourceList(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorScriptInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetScriptSourceList(lvValue) : nullptr;
}
KeltorValuePtr IterScriptPropNames(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorScriptInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->IterScriptPropNames(lvValue) : nullptr;
}
KeltorValuePtr IterScriptProperties(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorScriptInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->IterScriptProperties(lvValue) : nullptr;
}

// ---- Random
float GetRandomFloat(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorRandomInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetRandomFloat(lvValue) : 0.0f;
}
float GetRandomFloatInRange(CKeltorValue* lvValue, float fLow, float fHigh) {
  auto* pKind = FindKind<CKeltorRandomInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetRandomFloatInRange(lvValue, fLow, fHigh) : 0.0f;
}
int32_t GetRandomIntInRange(CKeltorValue* lvValue, int32_t nLow, int32_t nHigh) {
  auto* pKind = FindKind<CKeltorRandomInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetRandomIntInRange(lvValue, nLow, nHigh) : 0;
}
int64_t GetRandomInt64InRange(CKeltorValue* lvValue, int64_t nLow, int64_t nHigh) {
  auto* pKind = FindKind<CKeltorRandomInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetRandomInt64InRange(lvValue, nLow, nHigh) : 0;
}

// ---- ValueString
KeltorPtr<CKVString> ToValueString(CKeltorValue* lvValue, const CParseContext& rContext) {
  auto* pKind = FindKind<CKeltorValueStringInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->ToValueString(lvValue, rContext) : nullptr;
}

// ---- Restrictable
bool MeetsRestriction(CKeltorValue* lvValue, CKeltorValue* lvRestriction) {
  auto* pKind = FindKind<CKeltorRestrictableInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->MeetsRestriction(lvValue, lvRestriction) : false;
}

// ---- Iterator
KeltorValuePtr GetNext(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorIteratorInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetNext(lvValue) : nullptr;
}

// ---- Iterable
KeltorValuePtr GetIterator(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorIterableInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetIterator(lvValue) : nullptr;
}

// ---- Container
int32_t GetSize(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorContainerInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetSize(lvValue) : 0;
}
int32_t GetCount(CKeltorValue* lvValue, CKeltorValue* lvOther) {
  auto* pKind = FindKind<CKeltorContainerInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetCount(lvValue, lvOther) : 0;
}
bool Contains(CKeltorValue* lvValue, CKeltorValue* lvOther) {
  auto* pKind = FindKind<CKeltorContainerInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->Contains(lvValue, lvOther) : false;
}
bool ContainsValueOfType(CKeltorValue* lvValue, CKVType* lvType) {
  auto* pKind = FindKind<CKeltorContainerInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->ContainsValueOfType(lvValue, lvType) : false;
}
bool Clear(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorContainerInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->Clear(lvValue) : false;
}

// ---- List
KeltorValuePtr GetFirstListItem(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetFirstListItem(lvValue) : nullptr;
}
KeltorValuePtr GetLastListItem(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetLastListItem(lvValue) : nullptr;
}
bool AppendListItem(CKeltorValue* lvValue, CKeltorValue* lvItem) {
  auto* pKind = FindKind<CKeltorListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->AppendListItem(lvValue, lvItem) : false;
}
bool RemoveListItem(CKeltorValue* lvValue, CKeltorValue* lvItem) {
  auto* pKind = FindKind<CKeltorListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->RemoveListItem(lvValue, lvItem) : false;
}

// ---- LinkedList
KeltorValuePtr GetLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvSearched) {
  auto* pKind = FindKind<CKeltorLinkedListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetLinkedListItem(lvValue, lvSearched) : nullptr;
}
KeltorValuePtr GetFirstLinkedListItem(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorLinkedListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetFirstLinkedListItem(lvValue) : nullptr;
}
KeltorValuePtr GetLastLinkedListItem(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorLinkedListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetLastLinkedListItem(lvValue) : nullptr;
}
KeltorValuePtr InsertBeforeLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorLinkedListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->InsertBeforeLinkedListItem(lvValue, lvItem, lvNew) : nullptr;
}
KeltorValuePtr InsertAfterLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorLinkedListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->InsertAfterLinkedListItem(lvValue, lvItem, lvNew) : nullptr;
}
bool EraseLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem) {
  auto* pKind = FindKind<CKeltorLinkedListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->EraseLinkedListItem(lvValue, lvItem) : false;
}
bool SetLinkedListItemValue(CKeltorValue* lvValue, CKeltorValue* lvItem, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorLinkedListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->SetLinkedListItemValue(lvValue, lvItem, lvNew) : false;
}

// ---- IndexedContainer
int32_t GetIndexUpperBound(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorIndexedContainerInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetIndexUpperBound(lvValue) : 0;
}
bool IsValidIndex(CKeltorValue* lvValue, int32_t nIndex) {
  auto* pKind = FindKind<CKeltorIndexedContainerInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->IsValidIndex(lvValue, nIndex) : false;
}
KeltorValuePtr GetIndexedValue(CKeltorValue* lvValue, int32_t nIndex) {
  auto* pKind = FindKind<CKeltorIndexedContainerInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetIndexedValue(lvValue, nIndex) : nullptr;
}
bool SetIndexedValue(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorIndexedContainerInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->SetIndexedValue(lvValue, nIndex, lvNew) : false;
}
int32_t GetIndex(CKeltorValue* lvValue, CKeltorValue* lvItem, int32_t nStart, int32_t nEnd) {
  auto* pKind = FindKind<CKeltorIndexedContainerInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetIndex(lvValue, lvItem, nStart, nEnd) : -1;
}

// ---- IndexedSet
int32_t AddIndexedValue(CKeltorValue* lvValue, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorIndexedSetInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->AddIndexedValue(lvValue, lvNew) : -1;
}
bool RemoveIndexedValue(CKeltorValue* lvValue, int32_t nIndex) {
  auto* pKind = FindKind<CKeltorIndexedSetInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->RemoveIndexedValue(lvValue, nIndex) : false;
}
int32_t ReserveIndex(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorIndexedSetInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->ReserveIndex(lvValue) : -1;
}
bool ReturnReservedIndex(CKeltorValue* lvValue, int32_t nIndex) {
  auto* pKind = FindKind<CKeltorIndexedSetInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->ReturnReservedIndex(lvValue, nIndex) : false;
}
bool FillReservedIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorIndexedSetInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->FillReservedIndex(lvValue, nIndex, lvNew) : false;
}
bool UnfillReservedIndex(CKeltorValue* lvValue, int32_t nIndex) {
  auto* pKind = FindKind<CKeltorIndexedSetInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->UnfillReservedIndex(lvValue, nIndex) : false;
}

// ---- IndexedList
bool InsertIndexedListItem(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorIndexedListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->InsertIndexedListItem(lvValue, nIndex, lvNew) : false;
}
bool EraseIndexedListItem(CKeltorValue* lvValue, int32_t nIndex) {
  auto* pKind = FindKind<CKeltorIndexedListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->EraseIndexedListItem(lvValue, nIndex) : false;
}

// ---- Map
bool HasKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey) {
  auto* pKind = FindKind<CKeltorMapInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->HasKeyedItem(lvValue, lvKey) : false;
}
KeltorValuePtr GetKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey) {
  auto* pKind = FindKind<CKeltorMapInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetKeyedItem(lvValue, lvKey) : nullptr;
}
bool SetKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorMapInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->SetKeyedItem(lvValue, lvKey, lvNew) : false;
}
bool RemoveKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey) {
  auto* pKind = FindKind<CKeltorMapInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->RemoveKeyedItem(lvValue, lvKey) : false;
}
KeltorValuePtr IterKeys(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorMapInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->IterKeys(lvValue) : nullptr;
}
KeltorValuePtr IterKeyedValues(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorMapInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->IterKeyedValues(lvValue) : nullptr;
}
KeltorValuePtr IterKeyedItems(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorMapInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->IterKeyedItems(lvValue) : nullptr;
}

// ---- PropList
bool MayPropDispatch(CKeltorValue* lvValue, CKVString* lvPropName) {
  auto* pKind = FindKind<CKeltorPropListInterface>(lvValue, EMissing::Quiet);
  return pKind ? pKind->MayPropDispatch(lvValue, lvPropName) : false;
}
CDispatcher* GetPropDispatcher(CKeltorValue* lvValue, CKVString* lvPropName, void* pvArg) {
  auto* pKind = FindKind<CKeltorPropListInterface>(lvValue, EMissing::Quiet);
  return pKind ? pKind->GetPropDispatcher(lvValue, lvPropName, pvArg) : nullptr;
}
bool HasPropValue(CKeltorValue* lvValue, CKVString* lvPropName) {
  auto* pKind = FindKind<CKeltorPropListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->HasPropValue(lvValue, lvPropName) : false;
}
KeltorValuePtr GetPropValue(CKeltorValue* lvValue, CKVString* lvPropName) {
  auto* pKind = FindKind<CKeltorPropListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetPropValue(lvValue, lvPropName) : nullptr;
}
bool SetPropValue(CKeltorValue* lvValue, CKVString* lvPropName, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorPropListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->SetPropValue(lvValue, lvPropName, lvNew) : false;
}
bool AddPropValue(CKeltorValue* lvValue, CKVString* lvPropName, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorPropListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->AddPropValue(lvValue, lvPropName, lvNew) : false;
}
bool RemovePropValue(CKeltorValue* lvValue, CKVString* lvPropName) {
  auto* pKind = FindKind<CKeltorPropListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->RemovePropValue(lvValue, lvPropName) : false;
}
KeltorValuePtr IterPropNames(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorPropListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->IterPropNames(lvValue) : nullptr;
}
KeltorValuePtr IterPropValues(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorPropListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->IterPropValues(lvValue) : nullptr;
}
KeltorValuePtr IterPropItems(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorPropListInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->IterPropItems(lvValue) : nullptr;
}

// ---- MessageTarget
bool HandleMessage(CKeltorValue* lvValue, CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  auto* pKind = FindKind<CKeltorMessageTargetInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->HandleMessage(lvValue, pDispatcher, pMsg) : false;
}

// ---- Method
KeltorValuePtr Call(CKeltorValue* lvValue, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                    const CKeltorArray& rArgs) {
  auto* pKind = FindKind<CKeltorMethodInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->Call(lvValue, lvSelf, lvVarNameSpace, rArgs) : nullptr;
}
bool CanCallToOptimizeQuery(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorMethodInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->CanCallToOptimizeQuery(lvValue) : false;
}
bool IsCallableOnReplicant(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorMethodInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->IsCallableOnReplicant(lvValue) : false;
}

// ---- Query
KeltorValuePtr CreateQueryInstance(CKeltorValue* lvValue, CKeltorValue* lvTarget, int32_t nTargetIndex,
                                   const CKeltorArray& rArgs) {
  auto* pKind = FindKind<CKeltorQueryInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->CreateQueryInstance(lvValue, lvTarget, nTargetIndex, rArgs) : nullptr;
}
bool OptimizeQuery(CKeltorValue* lvValue, CQueryOptimizer* pOptimizer, CKVType* lvSelfType,
                   CKeltorValue* lvVarNameSpace) {
  auto* pKind = FindKind<CKeltorQueryInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->OptimizeQuery(lvValue, pOptimizer, lvSelfType, lvVarNameSpace) : false;
}
KeltorValuePtr AnalyzeQueryResult(CKeltorValue* lvValue, CKeltorValue* lvArg0, CKeltorValue* lvArg1,
                                  CKeltorValue* lvArg2) {
  auto* pKind = FindKind<CKeltorQueryInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->AnalyzeQueryResult(lvValue, lvArg0, lvArg1, lvArg2) : nullptr;
}

// ---- QueryArgs
int32_t GetNumQueryArgs(CKeltorValue* lvValue) {
  auto* pKind = FindKind<CKeltorQueryArgsInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetNumQueryArgs(lvValue) : -1;
}
bool StartUpdatingQueryArg(CKeltorValue* lvValue, int32_t nArg, CKeltorValue* lvQueryInst) {
  auto* pKind = FindKind<CKeltorQueryArgsInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->StartUpdatingQueryArg(lvValue, nArg, lvQueryInst) : false;
}
bool StopUpdatingQueryArg(CKeltorValue* lvValue, int32_t nArg, CKeltorValue* lvQueryInst) {
  auto* pKind = FindKind<CKeltorQueryArgsInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->StopUpdatingQueryArg(lvValue, nArg, lvQueryInst) : false;
}

// ---- QueryTarget
CKeltorValue* GetQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex) {
  auto* pKind = FindKind<CKeltorQueryTargetInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->GetQueryTargetValue(lvValue, nIndex) : nullptr;
}
bool SetQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) {
  auto* pKind = FindKind<CKeltorQueryTargetInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->SetQueryTargetValue(lvValue, nIndex, lvNew) : false;
}
bool ClearQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex) {
  auto* pKind = FindKind<CKeltorQueryTargetInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->ClearQueryTargetValue(lvValue, nIndex) : false;
}

// ---- KOTIndex
bool AddObjectToKOTIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvObject) {
  auto* pKind = FindKind<CKeltorKOTIndexInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->AddObjectToKOTIndex(lvValue, nIndex, lvObject) : false;
}
bool RemoveObjectFromKOTIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvObject) {
  auto* pKind = FindKind<CKeltorKOTIndexInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->RemoveObjectFromKOTIndex(lvValue, nIndex, lvObject) : false;
}

// ---- Streaming
bool ApplyStream(CKeltorValue* lvValue, CKeltorStream& rStream) {
  auto* pKind = FindKind<CKeltorStreamingInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->ApplyStream(lvValue, rStream) : false;
}

// ---- AsymmetricStreaming
bool WriteToStream(CKeltorValue* lvValue, CKeltorStream& rStream) {
  auto* pKind = FindKind<CKeltorAsymmetricStreamingInterface>(lvValue, EMissing::Log);
  return pKind ? pKind->WriteToStream(lvValue, rStream) : false;
}

}  // namespace keltor
