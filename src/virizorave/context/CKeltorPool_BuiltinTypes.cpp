// The built-in types every pool registers, in the order that fixes their type IDs: the bootstrap
// types first (IDs 0 to 9), then the queued types, whose IDs follow their order here except that a
// type whose super type is queued after it waits for a second pass (KOTIndex, KeyedObjectTable and
// Module take the last three IDs). Adding, removing or moving a line changes the type IDs of every pool.
#include "virizorave/context/CKeltorPool.h"

#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/values/CKVBool.h"
#include "virizorave/callables/CKVBoundMethod.h"
#include "virizorave/callables/CKVBoundQuery.h"
#include "virizorave/callables/CKVBuiltinProperty.h"
#include "virizorave/callables/CKVBuiltinsNameSpace.h"
#include "virizorave/values/CKVColor.h"
#include "virizorave/values/CKVDate.h"
#include "virizorave/values/CKVDateDuration.h"
#include "virizorave/values/CKVDateTime.h"
#include "virizorave/core/CKVEndOfIter.h"
#include "virizorave/objects/CKVEnumDef.h"
#include "virizorave/objects/CKVEnumValue.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVFile.h"
#include "virizorave/query/CKVFilterInputData.h"
#include "virizorave/query/CKVFindInputData.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/values/CKVFrustum.h"
#include "virizorave/objects/CKVGORef.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetBridge.h"
#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/containers/CKVIterEmpty.h"
#include "virizorave/objects/CKVIterEnum.h"
#include "virizorave/objects/CKVIterEnumDefPropItems.h"
#include "virizorave/objects/CKVIterEnumDefPropNames.h"
#include "virizorave/objects/CKVIterEnumDefPropValues.h"
#include "virizorave/containers/CKVIterIndexedContainer.h"
#include "virizorave/query/CKVIterKOTEntry.h"
#include "virizorave/query/CKVIterKOTEntryObjects.h"
#include "virizorave/query/CKVIterKOTEntryRef.h"
#include "virizorave/query/CKVIterKOTEntryRefItems.h"
#include "virizorave/query/CKVIterKOTEntryRefKeys.h"
#include "virizorave/query/CKVIterKOTEntryRefValues.h"
#include "virizorave/objects/CKVIterPropList.h"
#include "virizorave/objects/CKVIterPropListForDef.h"
#include "virizorave/objects/CKVIterPropListForDefPropItems.h"
#include "virizorave/objects/CKVIterPropListForDefPropNames.h"
#include "virizorave/objects/CKVIterPropListPropItems.h"
#include "virizorave/objects/CKVIterPropListPropNames.h"
#include "virizorave/containers/CKVIterSingleValue.h"
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/query/CKVKOTEntryData.h"
#include "virizorave/query/CKVKOTEntryRef.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/query/CKVKOTIndexDef.h"
#include "virizorave/query/CKVKeyedObjectTable.h"
#include "virizorave/containers/CKVLinkedList.h"
#include "virizorave/containers/CKVLinkedListItem.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/containers/CKVMapChildData.h"
#include "virizorave/callables/CKVMethodFromFunctionCall.h"
#include "virizorave/callables/CKVMethodFromMemberFunction.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CKVModuleRef.h"
#include "virizorave/core/CKVNotImplemented.h"
#include "virizorave/core/CKVNull.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVObjectRef.h"
#include "virizorave/objects/CKVObjectRefMap.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/CKVPropListForDef.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CKVQueryExprCache.h"
#include "virizorave/query/CKVQueryExprInst_And.h"
#include "virizorave/query/CKVQueryExprInst_BinaryOp.h"
#include "virizorave/query/CKVQueryExprInst_Call.h"
#include "virizorave/query/CKVQueryExprInst_Filter.h"
#include "virizorave/query/CKVQueryExprInst_Find.h"
#include "virizorave/query/CKVQueryExprInst_IndexedSet.h"
#include "virizorave/query/CKVQueryExprInst_KOTFilter.h"
#include "virizorave/query/CKVQueryExprInst_KOTFind.h"
#include "virizorave/query/CKVQueryExprInst_Let.h"
#include "virizorave/query/CKVQueryExprInst_Map.h"
#include "virizorave/query/CKVQueryExprInst_ObjectDesc.h"
#include "virizorave/query/CKVQueryExprInst_Or.h"
#include "virizorave/query/CKVQueryExprInst_PropPath.h"
#include "virizorave/query/CKVQueryExprInst_PropRef.h"
#include "virizorave/query/CKVQueryExprInst_Sort.h"
#include "virizorave/query/CKVQueryExprInst_Subscript.h"
#include "virizorave/query/CKVQueryExprInst_Switch.h"
#include "virizorave/query/CKVQueryExprInst_UnaryOp.h"
#include "virizorave/query/CKVQueryExprInst_Variable.h"
#include "virizorave/query/CKVQueryExpr_And.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CKVQueryExpr_Call.h"
#include "virizorave/query/CKVQueryExpr_Filter.h"
#include "virizorave/query/CKVQueryExpr_Find.h"
#include "virizorave/query/CKVQueryExpr_IndexedSet.h"
#include "virizorave/query/CKVQueryExpr_KOTFilter.h"
#include "virizorave/query/CKVQueryExpr_KOTFind.h"
#include "virizorave/query/CKVQueryExpr_Let.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_Map.h"
#include "virizorave/query/CKVQueryExpr_ObjectDesc.h"
#include "virizorave/query/CKVQueryExpr_Or.h"
#include "virizorave/query/CKVQueryExpr_PropPath.h"
#include "virizorave/query/CKVQueryExpr_PropRef.h"
#include "virizorave/query/CKVQueryExpr_Self.h"
#include "virizorave/query/CKVQueryExpr_Sort.h"
#include "virizorave/query/CKVQueryExpr_Subscript.h"
#include "virizorave/query/CKVQueryExpr_Switch.h"
#include "virizorave/query/CKVQueryExpr_UnaryOp.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/callables/CKVQueryFromCode.h"
#include "virizorave/callables/CKVQueryFromExpr.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/callables/CKVQueryFromMemberFunction.h"
#include "virizorave/callables/CKVQueryFromMethodCall.h"
#include "virizorave/query/CKVQueryInst.h"
#include "virizorave/query/CKVQueryInstIdempotent.h"
#include "virizorave/query/CKVQueryInst_Ctor_IndexedList.h"
#include "virizorave/query/CKVQueryInst_Ctor_LinkedList.h"
#include "virizorave/query/CKVQueryInst_ExprCache.h"
#include "virizorave/query/CKVQueryInst_FlattenSet.h"
#include "virizorave/query/CKVQueryInst_FunctionCall.h"
#include "virizorave/query/CKVQueryInst_GORefResolve.h"
#include "virizorave/query/CKVQueryInst_GetGOExtension.h"
#include "virizorave/query/CKVQueryInst_GroupBy.h"
#include "virizorave/query/CKVQueryInst_IndexedSetContains.h"
#include "virizorave/query/CKVQueryInst_IndexedSetContainsValueOfType.h"
#include "virizorave/query/CKVQueryInst_IndexedSetGetArbitraryValue.h"
#include "virizorave/query/CKVQueryInst_IndexedSetIndexOf.h"
#include "virizorave/query/CKVQueryInst_MemberFunction.h"
#include "virizorave/query/CKVQueryInst_MethodCall.h"
#include "virizorave/query/CKVQueryInst_Range.h"
#include "virizorave/query/CKVQueryInst_Sum.h"
#include "virizorave/query/CKVQueryInst_Union.h"
#include "virizorave/query/CKVQueryInst_UniqueSet.h"
#include "virizorave/query/CKVQueryTargetFan.h"
#include "virizorave/query/CKVQueryTargetForPropBase.h"
#include "virizorave/query/CKVQueryTargetForPropSingle.h"
#include "virizorave/query/CKVQueryTargetForPropVar.h"
#include "virizorave/query/CKVQueryTargetForReplicatedObject.h"
#include "virizorave/values/CKVRandomEngine.h"
#include "virizorave/io/CKVReplicatorMessageTarget.h"
#include "virizorave/query/CKVScriptSource.h"
#include "virizorave/query/CKVScript_KeltorQuery.h"
#include "virizorave/query/CKVSortInputData.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVStringTable.h"
#include "virizorave/objects/CKVTemplateRef.h"
#include "virizorave/values/CKVTimeDuration.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeProperty.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/query/CKVUnparsedQuery.h"
#include "virizorave/values/CKVVec2D.h"
#include "virizorave/values/CKVVec3D.h"
#include "virizorave/objects/CZTObject.h"

namespace {

struct CBuiltinTypeEntry {
  const CKeltorTypeData* (*pfGetTypeData)();
  const char* szCall;
};

#define KELTOR_BOOTSTRAP_TYPE(T) {&T::GetStaticTypeData, "RegisterBootstrapType<" #T ">()"}
#define KELTOR_BUILTIN_TYPE(T) {&T::GetStaticTypeData, "InitBuiltinType<" #T ">()"}

constexpr CBuiltinTypeEntry s_arrBootstrapTypes[] = {
    KELTOR_BOOTSTRAP_TYPE(CKVType),
    KELTOR_BOOTSTRAP_TYPE(CKVString),
    KELTOR_BOOTSTRAP_TYPE(CKVBuiltinProperty),
    KELTOR_BOOTSTRAP_TYPE(CKVTypeProperty),
    KELTOR_BOOTSTRAP_TYPE(CKVBuiltinsNameSpace),
    KELTOR_BOOTSTRAP_TYPE(CKVMethodFromFunctionCall),
    KELTOR_BOOTSTRAP_TYPE(CKVMethodFromMemberFunction),
    KELTOR_BOOTSTRAP_TYPE(CKVQueryFromFunctionCall),
    KELTOR_BOOTSTRAP_TYPE(CKVQueryFromMemberFunction),
    KELTOR_BOOTSTRAP_TYPE(CKVQueryFromCode),
};

// Alphabetical by class name, except that int64 precedes int.
constexpr CBuiltinTypeEntry s_arrQueuedTypes[] = {
    KELTOR_BUILTIN_TYPE(CBlueprintObject),
    KELTOR_BUILTIN_TYPE(CKVBool),
    KELTOR_BUILTIN_TYPE(CKVBoundMethod),
    KELTOR_BUILTIN_TYPE(CKVBoundQuery),
    KELTOR_BUILTIN_TYPE(CKVColor),
    KELTOR_BUILTIN_TYPE(CKVDate),
    KELTOR_BUILTIN_TYPE(CKVDateDuration),
    KELTOR_BUILTIN_TYPE(CKVDateTime),
    KELTOR_BUILTIN_TYPE(CKVEndOfIter),
    KELTOR_BUILTIN_TYPE(CKVEnumDef),
    KELTOR_BUILTIN_TYPE(CKVEnumValue),
    KELTOR_BUILTIN_TYPE(CKVError),
    KELTOR_BUILTIN_TYPE(CKVFile),
    KELTOR_BUILTIN_TYPE(CKVFilterInputData),
    KELTOR_BUILTIN_TYPE(CKVFindInputData),
    KELTOR_BUILTIN_TYPE(CKVFloat),
    KELTOR_BUILTIN_TYPE(CKVFormatString),
    KELTOR_BUILTIN_TYPE(CKVFrustum),
    KELTOR_BUILTIN_TYPE(CKVGORef),
    KELTOR_BUILTIN_TYPE(CKVIndexedList),
    KELTOR_BUILTIN_TYPE(CKVIndexedSet),
    KELTOR_BUILTIN_TYPE(CKVIndexedSetBridge),
    KELTOR_BUILTIN_TYPE(CKVIndexedSetForProperty),
    KELTOR_BUILTIN_TYPE(CKVIndexedSetProxy),
    KELTOR_BUILTIN_TYPE(CKVInt64),
    KELTOR_BUILTIN_TYPE(CKVInt),
    KELTOR_BUILTIN_TYPE(CKVIterBuiltinsNameSpace),
    KELTOR_BUILTIN_TYPE(CKVIterBuiltinsNameSpacePropNames),
    KELTOR_BUILTIN_TYPE(CKVIterEmpty),
    KELTOR_BUILTIN_TYPE(CKVIterEnum),
    KELTOR_BUILTIN_TYPE(CKVIterEnumDefPropItems),
    KELTOR_BUILTIN_TYPE(CKVIterEnumDefPropNames),
    KELTOR_BUILTIN_TYPE(CKVIterEnumDefPropValues),
    KELTOR_BUILTIN_TYPE(CKVIterIndexedContainer),
    KELTOR_BUILTIN_TYPE(CKVIterKOTEntry),
    KELTOR_BUILTIN_TYPE(CKVIterKOTEntryObjects),
    KELTOR_BUILTIN_TYPE(CKVIterKOTEntryRef),
    KELTOR_BUILTIN_TYPE(CKVIterKOTEntryRefItems),
    KELTOR_BUILTIN_TYPE(CKVIterKOTEntryRefKeys),
    KELTOR_BUILTIN_TYPE(CKVIterKOTEntryRefValues),
    KELTOR_BUILTIN_TYPE(CKVIterLinkedList),
    KELTOR_BUILTIN_TYPE(CKVIterMap),
    KELTOR_BUILTIN_TYPE(CKVIterMapItems),
    KELTOR_BUILTIN_TYPE(CKVIterMapKeys),
    KELTOR_BUILTIN_TYPE(CKVIterMapValues),
    KELTOR_BUILTIN_TYPE(CKVIterPropList),
    KELTOR_BUILTIN_TYPE(CKVIterPropListForDef),
    KELTOR_BUILTIN_TYPE(CKVIterPropListForDefPropItems),
    KELTOR_BUILTIN_TYPE(CKVIterPropListForDefPropNames),
    KELTOR_BUILTIN_TYPE(CKVIterPropListPropItems),
    KELTOR_BUILTIN_TYPE(CKVIterPropListPropNames),
    KELTOR_BUILTIN_TYPE(CKVIterSingleValue),
    KELTOR_BUILTIN_TYPE(CKVKOTEntry),
    KELTOR_BUILTIN_TYPE(CKVKOTEntryData),
    KELTOR_BUILTIN_TYPE(CKVKOTEntryRef),
    KELTOR_BUILTIN_TYPE(CKVKOTIndex),
    KELTOR_BUILTIN_TYPE(CKVKOTIndexDef),
    KELTOR_BUILTIN_TYPE(CKVKeyedObjectTable),
    KELTOR_BUILTIN_TYPE(CKVLinkedList),
    KELTOR_BUILTIN_TYPE(CKVLinkedListItem),
    KELTOR_BUILTIN_TYPE(CKVMap),
    KELTOR_BUILTIN_TYPE(CKVMapChildData),
    KELTOR_BUILTIN_TYPE(CKVModule),
    KELTOR_BUILTIN_TYPE(CKVModuleRef),
    KELTOR_BUILTIN_TYPE(CKVNotImplemented),
    KELTOR_BUILTIN_TYPE(CKVNull),
    KELTOR_BUILTIN_TYPE(CKVObjectDef),
    KELTOR_BUILTIN_TYPE(CKVObjectDesc),
    KELTOR_BUILTIN_TYPE(CKVObjectRef),
    KELTOR_BUILTIN_TYPE(CKVObjectRefMap),
    KELTOR_BUILTIN_TYPE(CKVPropDef),
    KELTOR_BUILTIN_TYPE(CKVPropList),
    KELTOR_BUILTIN_TYPE(CKVPropListForDef),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr),
    KELTOR_BUILTIN_TYPE(CKVQueryExprCache),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_And),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_BinaryOp),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_Call),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_Filter),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_Find),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_IndexedSet),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_KOTFilter),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_KOTFind),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_Let),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_Map),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_ObjectDesc),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_Or),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_PropPath),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_PropRef),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_Sort),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_Subscript),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_Switch),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_UnaryOp),
    KELTOR_BUILTIN_TYPE(CKVQueryExprInst_Variable),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_And),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_BinaryOp),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Call),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Filter),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Find),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_IndexedSet),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_KOTFilter),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_KOTFind),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Let),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Literal),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Map),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_ObjectDesc),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Or),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_PropPath),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_PropRef),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Self),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Sort),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Subscript),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Switch),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_UnaryOp),
    KELTOR_BUILTIN_TYPE(CKVQueryExpr_Variable),
    KELTOR_BUILTIN_TYPE(CKVQueryFromExpr),
    KELTOR_BUILTIN_TYPE(CKVQueryFromMethodCall),
    KELTOR_BUILTIN_TYPE(CKVQueryInst),
    KELTOR_BUILTIN_TYPE(CKVQueryInstIdempotent),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_Ctor_IndexedList),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_Ctor_LinkedList),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_ExprCache),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_FlattenSet),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_FunctionCall),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_GORefResolve),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_GetGOExtension),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_GroupBy),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_IndexedSetContains),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_IndexedSetContainsValueOfType),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_IndexedSetGetArbitraryValue),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_IndexedSetIndexOf),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_MemberFunction),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_MethodCall),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_Range),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_Sum),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_Union),
    KELTOR_BUILTIN_TYPE(CKVQueryInst_UniqueSet),
    KELTOR_BUILTIN_TYPE(CKVQueryTargetFan),
    KELTOR_BUILTIN_TYPE(CKVQueryTargetForPropBase),
    KELTOR_BUILTIN_TYPE(CKVQueryTargetForPropSingle),
    KELTOR_BUILTIN_TYPE(CKVQueryTargetForPropVar),
    KELTOR_BUILTIN_TYPE(CKVQueryTargetForReplicatedObject),
    KELTOR_BUILTIN_TYPE(CKVRandomEngine),
    KELTOR_BUILTIN_TYPE(CKVReplicatorMessageTarget),
    KELTOR_BUILTIN_TYPE(CKVScriptSource),
    KELTOR_BUILTIN_TYPE(CKVScript_KeltorQuery),
    KELTOR_BUILTIN_TYPE(CKVSortInputData),
    KELTOR_BUILTIN_TYPE(CKVStringTable),
    KELTOR_BUILTIN_TYPE(CKVTemplateRef),
    KELTOR_BUILTIN_TYPE(CKVTimeDuration),
    KELTOR_BUILTIN_TYPE(CKVTuple),
    KELTOR_BUILTIN_TYPE(CKVTypeWrapper),
    KELTOR_BUILTIN_TYPE(CKVUnparsedQuery),
    KELTOR_BUILTIN_TYPE(CKVVec2D),
    KELTOR_BUILTIN_TYPE(CKVVec3D),
    KELTOR_BUILTIN_TYPE(CZTObject),
};

#undef KELTOR_BUILTIN_TYPE
#undef KELTOR_BOOTSTRAP_TYPE

// The failures are InitPool's: they name it, as its other steps do.
constexpr zt::LogSiteName kInitPoolSite{"CKeltorPool::InitPool", "CKeltorPool"};

void ReportInitStepFailed(const char* szCall) { zt_LogCallFailed(szCall, kInitPoolSite); }

}  // namespace

bool CKeltorPool::QueueBuiltinTypes() {
  for (const CBuiltinTypeEntry& rEntry : s_arrQueuedTypes) {
    if (!InitBuiltinType(rEntry.pfGetTypeData())) {
      ReportInitStepFailed(rEntry.szCall);
      return false;
    }
  }
  return true;
}

bool CKeltorPool::RegisterBootstrapTypes() {
  for (const CBuiltinTypeEntry& rEntry : s_arrBootstrapTypes) {
    const CKeltorTypeData* pTypeData = rEntry.pfGetTypeData();
    if (!RegisterType(pTypeData, nullptr)) {
      ReportInitStepFailed(rEntry.szCall);
      return false;
    }
    m_vecBootstrapTypes.push_back(pTypeData);
  }
  return true;
}

int32_t CKeltorPool::GetNumBuiltinTypeRecords() {
  return static_cast<int32_t>(std::size(s_arrBootstrapTypes) + std::size(s_arrQueuedTypes));
}
