// The built-in types every pool registers, in the order that fixes their type IDs: the bootstrap
// types first (IDs 0 to 9), then the queued types, whose IDs follow their order here except that a
// type whose super type is queued after it waits for a second pass (KOTIndex, KeyedObjectTable and
// Module take the last three IDs). Adding, removing or moving a line changes the type IDs of every pool.
#include "virizorave/CKeltorPool.h"

#include "virizorave/CBlueprintObject.h"
#include "virizorave/CKVBool.h"
#include "virizorave/CKVBoundMethod.h"
#include "virizorave/CKVBoundQuery.h"
#include "virizorave/CKVBuiltinProperty.h"
#include "virizorave/CKVBuiltinsNameSpace.h"
#include "virizorave/CKVColor.h"
#include "virizorave/CKVDate.h"
#include "virizorave/CKVDateDuration.h"
#include "virizorave/CKVDateTime.h"
#include "virizorave/CKVEndOfIter.h"
#include "virizorave/CKVEnumDef.h"
#include "virizorave/CKVEnumValue.h"
#include "virizorave/CKVError.h"
#include "virizorave/CKVFile.h"
#include "virizorave/CKVFilterInputData.h"
#include "virizorave/CKVFindInputData.h"
#include "virizorave/CKVFloat.h"
#include "virizorave/CKVFormatString.h"
#include "virizorave/CKVFrustum.h"
#include "virizorave/CKVGORef.h"
#include "virizorave/CKVIndexedList.h"
#include "virizorave/CKVIndexedSet.h"
#include "virizorave/CKVIndexedSetBridge.h"
#include "virizorave/CKVIndexedSetForProperty.h"
#include "virizorave/CKVIndexedSetProxy.h"
#include "virizorave/CKVInt.h"
#include "virizorave/CKVInt64.h"
#include "virizorave/CKVIterEmpty.h"
#include "virizorave/CKVIterEnum.h"
#include "virizorave/CKVIterEnumDefPropItems.h"
#include "virizorave/CKVIterEnumDefPropNames.h"
#include "virizorave/CKVIterEnumDefPropValues.h"
#include "virizorave/CKVIterIndexedContainer.h"
#include "virizorave/CKVIterKOTEntry.h"
#include "virizorave/CKVIterKOTEntryObjects.h"
#include "virizorave/CKVIterKOTEntryRef.h"
#include "virizorave/CKVIterKOTEntryRefItems.h"
#include "virizorave/CKVIterKOTEntryRefKeys.h"
#include "virizorave/CKVIterKOTEntryRefValues.h"
#include "virizorave/CKVIterPropList.h"
#include "virizorave/CKVIterPropListForDef.h"
#include "virizorave/CKVIterPropListForDefPropItems.h"
#include "virizorave/CKVIterPropListForDefPropNames.h"
#include "virizorave/CKVIterPropListPropItems.h"
#include "virizorave/CKVIterPropListPropNames.h"
#include "virizorave/CKVIterSingleValue.h"
#include "virizorave/CKVKOTEntry.h"
#include "virizorave/CKVKOTEntryData.h"
#include "virizorave/CKVKOTEntryRef.h"
#include "virizorave/CKVKOTIndex.h"
#include "virizorave/CKVKOTIndexDef.h"
#include "virizorave/CKVKeyedObjectTable.h"
#include "virizorave/CKVLinkedList.h"
#include "virizorave/CKVLinkedListItem.h"
#include "virizorave/CKVMap.h"
#include "virizorave/CKVMapChildData.h"
#include "virizorave/CKVMethodFromFunctionCall.h"
#include "virizorave/CKVMethodFromMemberFunction.h"
#include "virizorave/CKVModule.h"
#include "virizorave/CKVModuleRef.h"
#include "virizorave/CKVNotImplemented.h"
#include "virizorave/CKVNull.h"
#include "virizorave/CKVObjectDef.h"
#include "virizorave/CKVObjectDesc.h"
#include "virizorave/CKVObjectRef.h"
#include "virizorave/CKVObjectRefMap.h"
#include "virizorave/CKVPropDef.h"
#include "virizorave/CKVPropList.h"
#include "virizorave/CKVPropListForDef.h"
#include "virizorave/CKVQueryExpr.h"
#include "virizorave/CKVQueryExprCache.h"
#include "virizorave/CKVQueryExprInst_And.h"
#include "virizorave/CKVQueryExprInst_BinaryOp.h"
#include "virizorave/CKVQueryExprInst_Call.h"
#include "virizorave/CKVQueryExprInst_Filter.h"
#include "virizorave/CKVQueryExprInst_Find.h"
#include "virizorave/CKVQueryExprInst_IndexedSet.h"
#include "virizorave/CKVQueryExprInst_KOTFilter.h"
#include "virizorave/CKVQueryExprInst_KOTFind.h"
#include "virizorave/CKVQueryExprInst_Let.h"
#include "virizorave/CKVQueryExprInst_Map.h"
#include "virizorave/CKVQueryExprInst_ObjectDesc.h"
#include "virizorave/CKVQueryExprInst_Or.h"
#include "virizorave/CKVQueryExprInst_PropPath.h"
#include "virizorave/CKVQueryExprInst_PropRef.h"
#include "virizorave/CKVQueryExprInst_Sort.h"
#include "virizorave/CKVQueryExprInst_Subscript.h"
#include "virizorave/CKVQueryExprInst_Switch.h"
#include "virizorave/CKVQueryExprInst_UnaryOp.h"
#include "virizorave/CKVQueryExprInst_Variable.h"
#include "virizorave/CKVQueryExpr_And.h"
#include "virizorave/CKVQueryExpr_BinaryOp.h"
#include "virizorave/CKVQueryExpr_Call.h"
#include "virizorave/CKVQueryExpr_Filter.h"
#include "virizorave/CKVQueryExpr_Find.h"
#include "virizorave/CKVQueryExpr_IndexedSet.h"
#include "virizorave/CKVQueryExpr_KOTFilter.h"
#include "virizorave/CKVQueryExpr_KOTFind.h"
#include "virizorave/CKVQueryExpr_Let.h"
#include "virizorave/CKVQueryExpr_Literal.h"
#include "virizorave/CKVQueryExpr_Map.h"
#include "virizorave/CKVQueryExpr_ObjectDesc.h"
#include "virizorave/CKVQueryExpr_Or.h"
#include "virizorave/CKVQueryExpr_PropPath.h"
#include "virizorave/CKVQueryExpr_PropRef.h"
#include "virizorave/CKVQueryExpr_Self.h"
#include "virizorave/CKVQueryExpr_Sort.h"
#include "virizorave/CKVQueryExpr_Subscript.h"
#include "virizorave/CKVQueryExpr_Switch.h"
#include "virizorave/CKVQueryExpr_UnaryOp.h"
#include "virizorave/CKVQueryExpr_Variable.h"
#include "virizorave/CKVQueryFromCode.h"
#include "virizorave/CKVQueryFromExpr.h"
#include "virizorave/CKVQueryFromFunctionCall.h"
#include "virizorave/CKVQueryFromMemberFunction.h"
#include "virizorave/CKVQueryFromMethodCall.h"
#include "virizorave/CKVQueryInst.h"
#include "virizorave/CKVQueryInstIdempotent.h"
#include "virizorave/CKVQueryInst_Ctor_IndexedList.h"
#include "virizorave/CKVQueryInst_Ctor_LinkedList.h"
#include "virizorave/CKVQueryInst_ExprCache.h"
#include "virizorave/CKVQueryInst_FlattenSet.h"
#include "virizorave/CKVQueryInst_FunctionCall.h"
#include "virizorave/CKVQueryInst_GORefResolve.h"
#include "virizorave/CKVQueryInst_GetGOExtension.h"
#include "virizorave/CKVQueryInst_GroupBy.h"
#include "virizorave/CKVQueryInst_IndexedSetContains.h"
#include "virizorave/CKVQueryInst_IndexedSetContainsValueOfType.h"
#include "virizorave/CKVQueryInst_IndexedSetGetArbitraryValue.h"
#include "virizorave/CKVQueryInst_IndexedSetIndexOf.h"
#include "virizorave/CKVQueryInst_MemberFunction.h"
#include "virizorave/CKVQueryInst_MethodCall.h"
#include "virizorave/CKVQueryInst_Range.h"
#include "virizorave/CKVQueryInst_Sum.h"
#include "virizorave/CKVQueryInst_Union.h"
#include "virizorave/CKVQueryInst_UniqueSet.h"
#include "virizorave/CKVQueryTargetFan.h"
#include "virizorave/CKVQueryTargetForPropBase.h"
#include "virizorave/CKVQueryTargetForPropSingle.h"
#include "virizorave/CKVQueryTargetForPropVar.h"
#include "virizorave/CKVQueryTargetForReplicatedObject.h"
#include "virizorave/CKVRandomEngine.h"
#include "virizorave/CKVReplicatorMessageTarget.h"
#include "virizorave/CKVScriptSource.h"
#include "virizorave/CKVScript_KeltorQuery.h"
#include "virizorave/CKVSortInputData.h"
#include "virizorave/CKVString.h"
#include "virizorave/CKVStringTable.h"
#include "virizorave/CKVTemplateRef.h"
#include "virizorave/CKVTimeDuration.h"
#include "virizorave/CKVTuple.h"
#include "virizorave/CKVType.h"
#include "virizorave/CKVTypeProperty.h"
#include "virizorave/CKVTypeWrapper.h"
#include "virizorave/CKVUnparsedQuery.h"
#include "virizorave/CKVVec2D.h"
#include "virizorave/CKVVec3D.h"
#include "virizorave/CZTObject.h"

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
void ReportInitStepFailed(const char* szCall) {
  zt_ReportCheck(&zt_LogCallFailed, szCall, "bool CKeltorPool::InitPool()", "CKeltorPool.cpp", __LINE__);
}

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
