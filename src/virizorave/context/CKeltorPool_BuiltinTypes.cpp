// The built-in types every pool registers, in the order that fixes their type IDs: the bootstrap
// types first (IDs 0 to 9), then the queued types, whose IDs follow their order here except that a
// type whose super type is queued after it waits for a second pass (KOTIndex, KeyedObjectTable and
// Module take the last three IDs). Adding, removing or moving a row changes the type IDs of every pool.
//
// A queued row is either a class's record or a reserved row: a type with no behaviour yet, which
// keeps its name, its super type and its place among the IDs until its class is written. The
// reserved row names the class it will have; its super type is a class's record or, as a script
// name, another reserved row. To give a reserved row its class, write the class with the row's
// script name and super type, put KELTOR_CLASS_ROW(TheClass) in the row's place, and make rows that
// named it as their super type name &TheClass::GetStaticTypeData instead (the compiler points
// them out).
#include "virizorave/context/CKeltorPool.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVFile.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/values/CKVFrustum.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetBridge.h"
#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/containers/CKVIterEmpty.h"
#include "virizorave/containers/CKVIterIndexedContainer.h"
#include "virizorave/containers/CKVIterSingleValue.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/query/CKVKOTIndexDef.h"
// Keyed object tables: entries, entry references and tables.
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/query/CKVKOTEntryRef.h"
#include "virizorave/query/CKVKeyedObjectTable.h"
// Keyed-table forms of filter and find.
#include "virizorave/query/CKVQueryExpr_KOTFilter.h"
#include "virizorave/query/CKVQueryExpr_KOTFind.h"
#include "virizorave/containers/CKVLinkedList.h"
#include "virizorave/containers/CKVLinkedListItem.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/callables/CKVMethodFromFunctionCall.h"
#include "virizorave/callables/CKVMethodFromMemberFunction.h"
#include "virizorave/core/CKVNotImplemented.h"
#include "virizorave/core/CKVNull.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CKVQueryExpr_And.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CKVQueryExpr_Filter.h"
#include "virizorave/query/CKVQueryExpr_Find.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_Or.h"
#include "virizorave/query/CKVQueryExpr_Self.h"
#include "virizorave/query/CKVQueryExpr_UnaryOp.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/query/CKVScript_KeltorQuery.h"
#include "virizorave/query/CKVUnparsedQuery.h"
#include "virizorave/callables/CKVQueryFromCode.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/callables/CKVQueryFromMemberFunction.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVObjectRef.h"
#include "virizorave/objects/CKVObjectRefMap.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/CKVPropListForDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/query/CKVQueryInst.h"
// query functions and calls
#include "virizorave/query/CKVQueryExpr_Call.h"
#include "virizorave/query/CKVQueryExpr_IndexedSet.h"
#include "virizorave/query/CKVQueryInstIdempotent.h"
#include "virizorave/query/CKVQueryInst_FlattenSet.h"
#include "virizorave/query/CKVQueryInst_FunctionCall.h"
#include "virizorave/query/CKVQueryInst_MemberFunction.h"
#include "virizorave/query/CKVQueryInst_MethodCall.h"
// sort, the expression cache and its fans
#include "virizorave/callables/CKVQueryFromExpr.h"
#include "virizorave/callables/CKVQueryFromMethodCall.h"
#include "virizorave/query/CKVQueryExprCache.h"
#include "virizorave/query/CKVQueryExpr_Sort.h"
#include "virizorave/query/CKVQueryInst_ExprCache.h"
#include "virizorave/query/CKVQueryTargetFan.h"
#include "virizorave/values/CKVRandomEngine.h"
#include "virizorave/io/CKVReplicatorMessageTarget.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTimeDuration.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeProperty.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/values/CKVVec2D.h"
#include "virizorave/values/CKVVec3D.h"
// Property references and the query targets that feed property slots.
#include "virizorave/query/CKVQueryExpr_PropRef.h"
// Subscript, object description and map nodes.
#include "virizorave/query/CKVQueryExpr_Map.h"
#include "virizorave/query/CKVQueryExpr_ObjectDesc.h"
#include "virizorave/query/CKVQueryExpr_Subscript.h"
#include "virizorave/query/CKVQueryTargetForPropBase.h"
#include "virizorave/query/CKVQueryTargetForPropSingle.h"
#include "virizorave/query/CKVQueryTargetForPropVar.h"
// Property paths, let and switch expressions.
#include "virizorave/query/CKVQueryExpr_Let.h"
#include "virizorave/query/CKVQueryExpr_PropPath.h"
#include "virizorave/query/CKVQueryExpr_Switch.h"
// Module values and the string tables of their dotted paths.
#include "virizorave/modules/CKVModule.h"
#include "virizorave/values/CKVStringTable.h"
// Script sources and enumerations.
#include "virizorave/values/CKVEnumDef.h"
#include "virizorave/values/CKVEnumValue.h"
#include "virizorave/values/CKVScriptSource.h"
// Template references.
#include "virizorave/values/CKVTemplateRef.h"

namespace {

using PFGetTypeData = const CKeltorTypeData* (*)();

struct CBuiltinTypeRow {
  // Named in InitPool's report when the row fails.
  const char* szClassName;
  // The class's record; null on a reserved row.
  PFGetTypeData pfGetClassTypeData;
  // The rest only on a reserved row.
  const char* szScriptName = nullptr;
  PFGetTypeData pfGetParentTypeData = nullptr;
  const char* szReservedParent = nullptr;

  constexpr bool IsReserved() const { return szScriptName != nullptr; }
};

#define KELTOR_CLASS_ROW(T) CBuiltinTypeRow{#T, &T::GetStaticTypeData}

constexpr CBuiltinTypeRow Reserved(const char* szClassName, const char* szScriptName,
                                   PFGetTypeData pfGetParentTypeData = nullptr) {
  return {szClassName, nullptr, szScriptName, pfGetParentTypeData, nullptr};
}
// No row names a reserved parent at the moment; kept for the next one that does.
[[maybe_unused]] constexpr CBuiltinTypeRow Reserved(const char* szClassName, const char* szScriptName,
                                                    const char* szReservedParent) {
  return {szClassName, nullptr, szScriptName, nullptr, szReservedParent};
}

// Registered one by one before the queue: registering any type makes values of these classes (the
// type object, its name, its built-in properties, methods and queries).
constexpr CBuiltinTypeRow s_arrBootstrapTypes[] = {
    KELTOR_CLASS_ROW(CKVType),
    KELTOR_CLASS_ROW(CKVString),
    KELTOR_CLASS_ROW(CKVBuiltinProperty),
    KELTOR_CLASS_ROW(CKVTypeProperty),
    KELTOR_CLASS_ROW(CKVBuiltinsNameSpace),
    KELTOR_CLASS_ROW(CKVMethodFromFunctionCall),
    KELTOR_CLASS_ROW(CKVMethodFromMemberFunction),
    KELTOR_CLASS_ROW(CKVQueryFromFunctionCall),
    KELTOR_CLASS_ROW(CKVQueryFromMemberFunction),
    KELTOR_CLASS_ROW(CKVQueryFromCode),
};

// Alphabetical by class name (byte order), except that int64 precedes int.
constexpr CBuiltinTypeRow s_arrQueuedTypes[] = {
    KELTOR_CLASS_ROW(CBlueprintObject),
    KELTOR_CLASS_ROW(CKVBool),
    KELTOR_CLASS_ROW(CKVBoundMethod),
    KELTOR_CLASS_ROW(CKVBoundQuery),
    KELTOR_CLASS_ROW(CKVColor),
    KELTOR_CLASS_ROW(CKVDate),
    KELTOR_CLASS_ROW(CKVDateDuration),
    KELTOR_CLASS_ROW(CKVDateTime),
    KELTOR_CLASS_ROW(CKVEndOfIter),
    KELTOR_CLASS_ROW(CKVEnumDef),
    KELTOR_CLASS_ROW(CKVEnumValue),
    KELTOR_CLASS_ROW(CKVError),
    KELTOR_CLASS_ROW(CKVFile),
    KELTOR_CLASS_ROW(CKVFilterInputData),
    KELTOR_CLASS_ROW(CKVFindInputData),
    KELTOR_CLASS_ROW(CKVFloat),
    KELTOR_CLASS_ROW(CKVFormatString),
    KELTOR_CLASS_ROW(CKVFrustum),
    Reserved("CKVGORef", "GORef"),
    KELTOR_CLASS_ROW(CKVIndexedList),
    KELTOR_CLASS_ROW(CKVIndexedSet),
    KELTOR_CLASS_ROW(CKVIndexedSetBridge),
    KELTOR_CLASS_ROW(CKVIndexedSetForProperty),
    KELTOR_CLASS_ROW(CKVIndexedSetProxy),
    KELTOR_CLASS_ROW(CKVInt64),
    KELTOR_CLASS_ROW(CKVInt),
    KELTOR_CLASS_ROW(CKVIterBuiltinsNameSpace),
    KELTOR_CLASS_ROW(CKVIterBuiltinsNameSpacePropNames),
    KELTOR_CLASS_ROW(CKVIterEmpty),
    KELTOR_CLASS_ROW(CKVIterEnum),
    KELTOR_CLASS_ROW(CKVIterEnumDefPropItems),
    KELTOR_CLASS_ROW(CKVIterEnumDefPropNames),
    KELTOR_CLASS_ROW(CKVIterEnumDefPropValues),
    KELTOR_CLASS_ROW(CKVIterIndexedContainer),
    KELTOR_CLASS_ROW(CKVIterKOTEntry),
    KELTOR_CLASS_ROW(CKVIterKOTEntryObjects),
    KELTOR_CLASS_ROW(CKVIterKOTEntryRef),
    KELTOR_CLASS_ROW(CKVIterKOTEntryRefItems),
    KELTOR_CLASS_ROW(CKVIterKOTEntryRefKeys),
    KELTOR_CLASS_ROW(CKVIterKOTEntryRefValues),
    KELTOR_CLASS_ROW(CKVIterLinkedList),
    KELTOR_CLASS_ROW(CKVIterMap),
    KELTOR_CLASS_ROW(CKVIterMapItems),
    KELTOR_CLASS_ROW(CKVIterMapKeys),
    KELTOR_CLASS_ROW(CKVIterMapValues),
    KELTOR_CLASS_ROW(CKVIterPropList),
    KELTOR_CLASS_ROW(CKVIterPropListForDef),
    KELTOR_CLASS_ROW(CKVIterPropListForDefPropItems),
    KELTOR_CLASS_ROW(CKVIterPropListForDefPropNames),
    KELTOR_CLASS_ROW(CKVIterPropListPropItems),
    KELTOR_CLASS_ROW(CKVIterPropListPropNames),
    KELTOR_CLASS_ROW(CKVIterSingleValue),
    KELTOR_CLASS_ROW(CKVKOTEntry),
    KELTOR_CLASS_ROW(CKVKOTEntryData),
    KELTOR_CLASS_ROW(CKVKOTEntryRef),
    KELTOR_CLASS_ROW(CKVKOTIndex),
    KELTOR_CLASS_ROW(CKVKOTIndexDef),
    KELTOR_CLASS_ROW(CKVKeyedObjectTable),
    KELTOR_CLASS_ROW(CKVLinkedList),
    KELTOR_CLASS_ROW(CKVLinkedListItem),
    KELTOR_CLASS_ROW(CKVMap),
    KELTOR_CLASS_ROW(CKVMapChildData),
    KELTOR_CLASS_ROW(CKVModule),
    Reserved("CKVModuleRef", "ModuleRef"),
    KELTOR_CLASS_ROW(CKVNotImplemented),
    KELTOR_CLASS_ROW(CKVNull),
    KELTOR_CLASS_ROW(CKVObjectDef),
    KELTOR_CLASS_ROW(CKVObjectDesc),
    KELTOR_CLASS_ROW(CKVObjectRef),
    KELTOR_CLASS_ROW(CKVObjectRefMap),
    KELTOR_CLASS_ROW(CKVPropDef),
    KELTOR_CLASS_ROW(CKVPropList),
    KELTOR_CLASS_ROW(CKVPropListForDef),
    KELTOR_CLASS_ROW(CKVQueryExpr),
    KELTOR_CLASS_ROW(CKVQueryExprCache),
    KELTOR_CLASS_ROW(CKVQueryExprInst),
    KELTOR_CLASS_ROW(CKVQueryExprInst_And),
    KELTOR_CLASS_ROW(CKVQueryExprInst_BinaryOp),
    KELTOR_CLASS_ROW(CKVQueryExprInst_Call),
    KELTOR_CLASS_ROW(CKVQueryExprInst_Filter),
    KELTOR_CLASS_ROW(CKVQueryExprInst_Find),
    KELTOR_CLASS_ROW(CKVQueryExprInst_IndexedSet),
    KELTOR_CLASS_ROW(CKVQueryExprInst_KOTFilter),
    KELTOR_CLASS_ROW(CKVQueryExprInst_KOTFind),
    KELTOR_CLASS_ROW(CKVQueryExprInst_Let),
    KELTOR_CLASS_ROW(CKVQueryExprInst_Map),
    KELTOR_CLASS_ROW(CKVQueryExprInst_ObjectDesc),
    KELTOR_CLASS_ROW(CKVQueryExprInst_Or),
    KELTOR_CLASS_ROW(CKVQueryExprInst_PropPath),
    KELTOR_CLASS_ROW(CKVQueryExprInst_PropRef),
    KELTOR_CLASS_ROW(CKVQueryExprInst_Sort),
    KELTOR_CLASS_ROW(CKVQueryExprInst_Subscript),
    KELTOR_CLASS_ROW(CKVQueryExprInst_Switch),
    KELTOR_CLASS_ROW(CKVQueryExprInst_UnaryOp),
    KELTOR_CLASS_ROW(CKVQueryExprInst_Variable),
    KELTOR_CLASS_ROW(CKVQueryExpr_And),
    KELTOR_CLASS_ROW(CKVQueryExpr_BinaryOp),
    KELTOR_CLASS_ROW(CKVQueryExpr_Call),
    KELTOR_CLASS_ROW(CKVQueryExpr_Filter),
    KELTOR_CLASS_ROW(CKVQueryExpr_Find),
    KELTOR_CLASS_ROW(CKVQueryExpr_IndexedSet),
    KELTOR_CLASS_ROW(CKVQueryExpr_KOTFilter),
    KELTOR_CLASS_ROW(CKVQueryExpr_KOTFind),
    KELTOR_CLASS_ROW(CKVQueryExpr_Let),
    KELTOR_CLASS_ROW(CKVQueryExpr_Literal),
    KELTOR_CLASS_ROW(CKVQueryExpr_Map),
    KELTOR_CLASS_ROW(CKVQueryExpr_ObjectDesc),
    KELTOR_CLASS_ROW(CKVQueryExpr_Or),
    KELTOR_CLASS_ROW(CKVQueryExpr_PropPath),
    KELTOR_CLASS_ROW(CKVQueryExpr_PropRef),
    KELTOR_CLASS_ROW(CKVQueryExpr_Self),
    KELTOR_CLASS_ROW(CKVQueryExpr_Sort),
    KELTOR_CLASS_ROW(CKVQueryExpr_Subscript),
    KELTOR_CLASS_ROW(CKVQueryExpr_Switch),
    KELTOR_CLASS_ROW(CKVQueryExpr_UnaryOp),
    KELTOR_CLASS_ROW(CKVQueryExpr_Variable),
    KELTOR_CLASS_ROW(CKVQueryFromExpr),
    KELTOR_CLASS_ROW(CKVQueryFromMethodCall),
    KELTOR_CLASS_ROW(CKVQueryInst),
    KELTOR_CLASS_ROW(CKVQueryInstIdempotent),
    Reserved("CKVQueryInst_Ctor_IndexedList", "QueryInst_Ctor_IndexedList", &CKVQueryInst::GetStaticTypeData),
    Reserved("CKVQueryInst_Ctor_LinkedList", "QueryInst_Ctor_LinkedList", &CKVQueryInst::GetStaticTypeData),
    KELTOR_CLASS_ROW(CKVQueryInst_ExprCache),
    KELTOR_CLASS_ROW(CKVQueryInst_FlattenSet),
    KELTOR_CLASS_ROW(CKVQueryInst_FunctionCall),
    Reserved("CKVQueryInst_GORefResolve", "QueryInst_GORefResolve", &CKVQueryInst::GetStaticTypeData),
    Reserved("CKVQueryInst_GetGOExtension", "QueryInst_GetGOExtension", &CKVQueryInst::GetStaticTypeData),
    Reserved("CKVQueryInst_GroupBy", "QueryInst_GroupBy", &CKVQueryInst::GetStaticTypeData),
    Reserved("CKVQueryInst_IndexedSetContains", "QueryInst_IndexedSetContains", &CKVQueryInst::GetStaticTypeData),
    Reserved("CKVQueryInst_IndexedSetContainsValueOfType", "QueryInst_IndexedSetContainsValueOfType",
             &CKVQueryInst::GetStaticTypeData),
    Reserved("CKVQueryInst_IndexedSetGetArbitraryValue", "QueryInst_IndexedSetGetArbitraryValue",
             &CKVQueryInst::GetStaticTypeData),
    Reserved("CKVQueryInst_IndexedSetIndexOf", "QueryInst_IndexedSetIndexOf", &CKVQueryInst::GetStaticTypeData),
    KELTOR_CLASS_ROW(CKVQueryInst_MemberFunction),
    KELTOR_CLASS_ROW(CKVQueryInst_MethodCall),
    Reserved("CKVQueryInst_Range", "QueryInst_Range", &CKVQueryInst::GetStaticTypeData),
    Reserved("CKVQueryInst_Sum", "QueryInst_Sum", &CKVQueryInst::GetStaticTypeData),
    Reserved("CKVQueryInst_Union", "QueryInst_Union", &CKVQueryInst::GetStaticTypeData),
    Reserved("CKVQueryInst_UniqueSet", "QueryInst_UniqueSet", &CKVQueryInst::GetStaticTypeData),
    KELTOR_CLASS_ROW(CKVQueryTargetFan),
    KELTOR_CLASS_ROW(CKVQueryTargetForPropBase),
    KELTOR_CLASS_ROW(CKVQueryTargetForPropSingle),
    KELTOR_CLASS_ROW(CKVQueryTargetForPropVar),
    Reserved("CKVQueryTargetForReplicatedObject", "QueryTargetForReplicatedObject"),
    KELTOR_CLASS_ROW(CKVRandomEngine),
    KELTOR_CLASS_ROW(CKVReplicatorMessageTarget),
    KELTOR_CLASS_ROW(CKVScriptSource),
    KELTOR_CLASS_ROW(CKVScript_KeltorQuery),
    KELTOR_CLASS_ROW(CKVSortInputData),
    KELTOR_CLASS_ROW(CKVStringTable),
    KELTOR_CLASS_ROW(CKVTemplateRef),
    KELTOR_CLASS_ROW(CKVTimeDuration),
    KELTOR_CLASS_ROW(CKVTuple),
    KELTOR_CLASS_ROW(CKVTypeWrapper),
    KELTOR_CLASS_ROW(CKVUnparsedQuery),
    KELTOR_CLASS_ROW(CKVVec2D),
    KELTOR_CLASS_ROW(CKVVec3D),
    KELTOR_CLASS_ROW(CZTObject),
};

#undef KELTOR_CLASS_ROW

constexpr std::size_t NUM_QUEUED_TYPES = std::size(s_arrQueuedTypes);

// The queued row of the reserved type of that script name, NUM_QUEUED_TYPES for none.
constexpr std::size_t FindReservedRow(std::string_view svScriptName) {
  for (std::size_t nRow = 0; nRow < NUM_QUEUED_TYPES; ++nRow) {
    const CBuiltinTypeRow& rRow = s_arrQueuedTypes[nRow];
    if (rRow.IsReserved() && svScriptName == rRow.szScriptName) return nRow;
  }
  return NUM_QUEUED_TYPES;
}

constexpr bool ReservedSuperTypesAreReservedRowsWithoutCycles() {
  for (std::size_t nRow = 0; nRow < NUM_QUEUED_TYPES; ++nRow) {
    std::size_t nAncestor = nRow;
    for (std::size_t nSteps = 0; s_arrQueuedTypes[nAncestor].szReservedParent; ++nSteps) {
      nAncestor = FindReservedRow(s_arrQueuedTypes[nAncestor].szReservedParent);
      if (nAncestor == NUM_QUEUED_TYPES || nSteps == NUM_QUEUED_TYPES) return false;
    }
  }
  return true;
}
static_assert(ReservedSuperTypesAreReservedRowsWithoutCycles(),
              "a super type named by script name must be a reserved row, and no type its own ancestor");

// The records of the reserved rows, made together on first use, each after its super type.
class CReservedTypeRecords {
 public:
  CReservedTypeRecords() {
    for (std::size_t nRow = 0; nRow < NUM_QUEUED_TYPES; ++nRow)
      if (s_arrQueuedTypes[nRow].IsReserved()) Make(nRow);
  }
  const CKeltorTypeData* Get(std::size_t nRow) const { return &*m_arrRecords[nRow]; }

 private:
  const CKeltorTypeData* Make(std::size_t nRow) {
    if (m_arrRecords[nRow]) return &*m_arrRecords[nRow];
    const CBuiltinTypeRow& rRow = s_arrQueuedTypes[nRow];
    const CKeltorTypeData* pParent = nullptr;
    if (rRow.szReservedParent) pParent = Make(FindReservedRow(rRow.szReservedParent));
    else if (rRow.pfGetParentTypeData) pParent = rRow.pfGetParentTypeData();
    return &m_arrRecords[nRow].emplace(rRow.szClassName, rRow.szScriptName, pParent);
  }

  std::array<std::optional<CReservedKeltorTypeData>, NUM_QUEUED_TYPES> m_arrRecords;
};

const CKeltorTypeData* GetQueuedTypeData(std::size_t nRow) {
  const CBuiltinTypeRow& rRow = s_arrQueuedTypes[nRow];
  if (!rRow.IsReserved()) return rRow.pfGetClassTypeData();
  static const CReservedTypeRecords s_reservedRecords;
  return s_reservedRecords.Get(nRow);
}

// The call InitPool's report names for a failed row, as in "InitBuiltinType<CKVInt>()".
std::string CallText(const char* szStep, const CBuiltinTypeRow& rRow) {
  return std::string(szStep) + "<" + rRow.szClassName + ">()";
}

// The failures are InitPool's: they name it, as its other steps do.
constexpr zt::LogSiteName kInitPoolSite{"CKeltorPool::InitPool", "CKeltorPool"};

void ReportInitStepFailed(const char* szCall) { zt_LogCallFailed(szCall, kInitPoolSite); }

}  // namespace

bool CKeltorPool::QueueBuiltinTypes() {
  for (std::size_t nRow = 0; nRow < NUM_QUEUED_TYPES; ++nRow) {
    if (!InitBuiltinType(GetQueuedTypeData(nRow))) {
      ReportInitStepFailed(CallText("InitBuiltinType", s_arrQueuedTypes[nRow]).c_str());
      return false;
    }
  }
  return true;
}

bool CKeltorPool::RegisterBootstrapTypes() {
  for (const CBuiltinTypeRow& rRow : s_arrBootstrapTypes) {
    const CKeltorTypeData* pTypeData = rRow.pfGetClassTypeData();
    if (!RegisterType(pTypeData, nullptr)) {
      ReportInitStepFailed(CallText("RegisterBootstrapType", rRow).c_str());
      return false;
    }
    m_vecBootstrapTypes.push_back(pTypeData);
  }
  return true;
}

int32_t CKeltorPool::GetNumBuiltinTypeRecords() {
  return static_cast<int32_t>(std::size(s_arrBootstrapTypes) + NUM_QUEUED_TYPES);
}

const CKeltorTypeData* CKeltorPool::FindBuiltinTypeRecord(std::string_view svScriptName) {
  for (const CBuiltinTypeRow& rRow : s_arrBootstrapTypes) {
    const CKeltorTypeData* pTypeData = rRow.pfGetClassTypeData();
    if (svScriptName == pTypeData->GetName()) return pTypeData;
  }
  for (std::size_t nRow = 0; nRow < NUM_QUEUED_TYPES; ++nRow) {
    const CKeltorTypeData* pTypeData = GetQueuedTypeData(nRow);
    if (svScriptName == pTypeData->GetName()) return pTypeData;
  }
  return nullptr;
}
