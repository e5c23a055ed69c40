#include "virizorave/query/CKVQueryExpr_KOTFind.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/query/CKVKOTEntry.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_KOTFind::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_KOTFind> s_typeData("QueryExpr_KOTFind", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_KOTFind::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_KOTFind> CKVQueryExpr_KOTFind::Create(const CParseContext& rParseContext,
                                                             CKVQueryExpr* kvFromExpr, CKVString* kvVarName,
                                                             CKVObjectDef* kvKeyedObjectDef, int32_t nNumWhereExprs) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvFromExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvVarName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvKeyedObjectDef)) return nullptr;
  if (nNumWhereExprs <= 0) {
    zt_LogIsFalse("nNumWhereExprs > 0");
    return nullptr;
  }
  KeltorPtr<CKVQueryExpr_KOTFind> kvValue = pPool->CreateValue<CKVQueryExpr_KOTFind>();
  if (!kvValue) {
    zt_LogCreationFailed("kvValue");
    return nullptr;
  }
  kvValue->Init(rParseContext, kvFromExpr, kvVarName, kvKeyedObjectDef, nNumWhereExprs);
  return kvValue;
}

bool CKVQueryExpr_KOTFind::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "find<KOT>";
  return true;
}

KeltorValuePtr CKVQueryExpr_KOTFind::EvaluateEntry(CKVKOTEntry* kvEntry) {
  CKeltorValue* kvMostRecentObject = kvEntry->GetFirstObject();
  return KeltorValuePtr(kvMostRecentObject ? kvMostRecentObject : GetPool()->GetNull());
}

const KOTSiteNames& CKVQueryExpr_KOTFind::GetSiteNames() const {
  // In EKOTSite's order.
  static constexpr KOTSiteNames s_arrNames = {
      {"CKVQueryExpr_KOTFind::GetWherePropDef", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExpr_KOTFind::GetWhereExpr", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExpr_KOTFind::SetWhereExpr", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExpr_KOTFind::GetChildExprs", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExpr_KOTFind::OptimizeExpression", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExpr_KOTFind::ToRawExprString", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExpr_KOTFind::Evaluate", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::StartUpdatingQueryTarget", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::StopUpdatingQueryTarget", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::GetChildValue", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::SetChildValue", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::ClearChildValue", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::InitProperty", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::CleanupProperty", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::AddEntryValue", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::RemoveEntryValue", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::InitKOTIndex", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::CleanupKOTIndex", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::HandleMessageImpl", "CKVQueryExpr_KOTFind"},
      {"CKVQueryExprInst_KOTFind::WalkQueryTreeChildren", "CKVQueryExpr_KOTFind"},
  };
  return s_arrNames;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_KOTFind::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                 CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!CheckComplete()) return nullptr;
  return CKVQueryExprInst_KOTFind::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_KOTFind::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_KOTFind> s_typeData("QueryExprInst_KOTFind",
                                                                  CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_KOTFind::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorMessageTargetImpl<CKVQueryExprInst_KOTFind>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_KOTFind> CKVQueryExprInst_KOTFind::Create(CKeltorPool* pPool, CKVQueryExpr_KOTFind* kvExpr,
                                                                     CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                     CKeltorValue* kvSelf,
                                                                     CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_KOTFind> kvValue =
      NewBoundExprInst<CKVQueryExprInst_KOTFind>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

bool CKVQueryExprInst_KOTFind::OnNoEntry() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "No entry, so setting output to null in %s", DebugCStr(this));
  if (!SetOutputValue(GetPool()->GetNull())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(Null())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_KOTFind::SetKOTEntry(CKVKOTEntry* kvEntry) {
  if (!KV_CHECK_HANDED_IN(kvEntry)) return false;
  if (!KV_CHECK_AS(GetKOTEntry() == nullptr, "m_kvKOTEntry == 0")) return false;
  // The output goes first: when it fails the entry is not taken.
  if (CKeltorValue* kvMostRecentObject = kvEntry->GetFirstObject()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Found most recent object %s in %s", DebugCStr(kvMostRecentObject),
           DebugCStr(this));
    if (!SetOutputValue(kvMostRecentObject)) {
      LogCheck("Call %s failed in %s", "SetOutputValue(kvMostRecentObject)");
      return false;
    }
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Found no most recent object in %s", DebugCStr(this));
    if (!SetOutputValue(GetPool()->GetNull())) {
      LogCheck("Call %s failed in %s", "SetOutputValue(Null())");
      return false;
    }
  }
  SetEntry(kvEntry);
  if (!StartReceivingMessagesFrom(kvEntry->GetDispatcher())) {
    LogCheck("Call %s failed in %s", "StartReceivingMessagesFrom(m_kvKOTEntry.get())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_KOTFind::ClearKOTEntry(bool bResetOutput) {
  CKVKOTEntry* kvEntry = GetKOTEntry();
  if (!KV_CHECK_NOT_NULL_AS(kvEntry, "m_kvKOTEntry")) return false;
  if (!StopReceivingMessagesFrom(kvEntry->GetDispatcher()))
    LogCheck("Call %s failed in %s", "StopReceivingMessagesFrom(m_kvKOTEntry.get())");
  TakeEntry();
  if (bResetOutput) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Resetting output to null in %s", DebugCStr(this));
    if (!SetOutputValue(GetPool()->GetNull())) LogCheck("Call %s failed in %s", "SetOutputValue(Null())");
  }
  return true;
}

bool CKVQueryExprInst_KOTFind::HandleEntryObjectMessage(const CKeltorMessage* pMsg) {
  CKVKOTEntry* kvEntry = GetKOTEntry();
  if (!KV_CHECK_NOT_NULL_AS(kvEntry, "m_kvKOTEntry")) return false;
  if (CKeltorValue* kvMostRecentObject = kvEntry->GetFirstObject()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Changing most recent object to %s in %s", DebugCStr(kvMostRecentObject),
           DebugCStr(this));
    if (!SetOutputValue(kvMostRecentObject)) {
      LogCheck("Call %s failed in %s", "SetOutputValue(kvMostRecentObject)");
      return false;
    }
    return true;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing recent object because of message %s in %s",
         pMsg->GetMessageType().GetName().c_str(), DebugCStr(this));
  if (!SetOutputValue(GetPool()->GetNull())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(Null())");
    return false;
  }
  return true;
}
