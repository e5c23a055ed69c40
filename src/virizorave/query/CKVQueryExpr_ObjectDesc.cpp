#include "virizorave/query/CKVQueryExpr_ObjectDesc.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVPropListForDef.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CZTObject.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

bool OptimizeDescQueries(CKVObjectDesc* kvObjectDesc, CQueryOptimizer* pOptimizer, CKeltorValue* kvVarNameSpace) {
  return kvObjectDesc->OptimizeQueries(pOptimizer, kvVarNameSpace);
}

CKVQueryExpr_ObjectDesc::PFOptimizeDescQueries s_pfOptimizeDescQueries = &OptimizeDescQueries;

}  // namespace

void CKVQueryExpr_ObjectDesc::SetOptimizeDescQueriesHook(PFOptimizeDescQueries pfHook) {
  s_pfOptimizeDescQueries = pfHook ? pfHook : &OptimizeDescQueries;
}

// ---- Node

const CKeltorTypeData* CKVQueryExpr_ObjectDesc::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_ObjectDesc> s_typeData("QueryExpr_ObjectDesc",
                                                                 CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_ObjectDesc::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_ObjectDesc> CKVQueryExpr_ObjectDesc::Create(const CParseContext& rParseContext,
                                                                   CKVObjectDesc* kvObjectDesc,
                                                                   CKVQueryExpr* kvSubTypeExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvObjectDesc)) return nullptr;
  KeltorPtr<CKVQueryExpr_ObjectDesc> kvExpr = pPool->CreateValue<CKVQueryExpr_ObjectDesc>();
  if (!kvExpr) {
    zt_LogCreationFailed("kvExpr");
    return nullptr;
  }
  kvExpr->m_kvObjectDesc = kvObjectDesc;
  kvExpr->m_kvSubTypeExpr = kvSubTypeExpr;
  kvExpr->SetParseContext(rParseContext);
  return kvExpr;
}

KeltorPtr<CKVQueryExpr_ObjectDesc> CKVQueryExpr_ObjectDesc::CreateForDefChild(const CParseContext& rParseContext,
                                                                              CKVObjectDesc* kvObjectDesc,
                                                                              CKVQueryExpr* kvSubTypeExpr) {
  KeltorPtr<CKVQueryExpr_ObjectDesc> kvExpr = Create(rParseContext, kvObjectDesc, kvSubTypeExpr);
  if (!kvExpr) {
    zt_LogCreationFailed("kvExpr");
    return nullptr;
  }
  kvExpr->m_bForDefChild = true;
  return kvExpr;
}

void CKVQueryExpr_ObjectDesc::DestroyValue() {
  m_kvSubTypeExpr = nullptr;
  m_kvObjectDesc = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_ObjectDesc::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (m_kvSubTypeExpr) rListChildren.push_back(m_kvSubTypeExpr);
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_ObjectDesc::OptimizeExpression(CQueryOptimizer* pOptimizer,
                                                                    CKeltorValue* kvSelf,
                                                                    CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvObjectDesc)) return nullptr;
  if (m_kvSubTypeExpr) {
    KeltorPtr<CKVQueryExpr> kvOptimizedSubTypeExpr =
        m_kvSubTypeExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
    if (!KV_CHECK_NOT_NULL(kvOptimizedSubTypeExpr)) return nullptr;
    m_kvSubTypeExpr = kvOptimizedSubTypeExpr;
  }
  if (!s_pfOptimizeDescQueries(m_kvObjectDesc.get(), pOptimizer, kvVarNameSpace)) {
    LogCheck("Call %s failed in %s", "m_kvObjectDesc->OptimizeQueries(pOptimizer, kvVarNameSpace)");
    return nullptr;
  }
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_ObjectDesc::AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvObjectDesc)) return nullptr;
  CKeltorPool* pPool = GetPool();
  if (m_kvSubTypeExpr) return CKVTypeWrapper::CreateForType(pPool, pPool->GetRegisteredType<CZTObject>());
  return CKVTypeWrapper::CreateForObjectDef(pPool, m_kvObjectDesc->GetObjectDef());
}

bool CKVQueryExpr_ObjectDesc::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvObjectDesc)) return false;
  CKVObjectDef* kvObjDef = m_kvObjectDesc->GetObjectDef();
  if (!KV_CHECK_NOT_NULL(kvObjDef)) return false;
  CKVString* kvTypeName = kvObjDef->GetTypeName();
  CZTString strExpr = CZTString("<object type=\"") + (kvTypeName ? kvTypeName->GetChars() : "") + "\"";
  if (m_kvSubTypeExpr) {
    CZTString strSubTypeExpr;
    if (!m_kvSubTypeExpr->ToExprString(strSubTypeExpr, eType)) {
      LogCheck("Call %s failed in %s", "m_kvSubTypeExpr->ToExprString(strSubTypeExpr, eType)");
      return false;
    }
    strExpr += " subTypeFrom=\"" + strSubTypeExpr + "\"";
  }
  strExpr += "/>";
  rStrExpr = strExpr;
  if (eType != EXPR_STRING_DEBUG)
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not yet writing out all of an object description XML");
  return true;
}

KeltorValuePtr CKVQueryExpr_ObjectDesc::MakeObjectVarNameSpace(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                                               const CKeltorValue* kvReporter, const char* szAddExpr,
                                                               const zt::LogSite& site) {
  if (!m_bForDefChild) return KeltorValuePtr(kvVarNameSpace);
  CKeltorPool* pPool = GetPool();
  KeltorPtr<CKVPropListForDef> kvChildObjectVarNameSpace = CKVPropListForDef::Create(pPool, kvVarNameSpace);
  if (!kvChildObjectVarNameSpace) {
    kvReporter->LogCheck("Creation of %s failed in %s", "kvChildObjectVarNameSpace", site);
    return nullptr;
  }
  if (!kvChildObjectVarNameSpace->AddPropValueImpl(pPool->GetPropNameDef(), kvSelf)) {
    kvReporter->LogCheck("Call %s failed in %s", szAddExpr, site);
    return nullptr;
  }
  return kvChildObjectVarNameSpace;
}

KeltorValuePtr CKVQueryExpr_ObjectDesc::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvInputVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvInputVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvObjectDesc)) return nullptr;
  KeltorValuePtr kvVarNameSpace = MakeObjectVarNameSpace(
      kvSelf, kvInputVarNameSpace, this, "kvChildObjectVarNameSpace->AddPropValue(GetPropNameDef(), kvSelf)");
  if (!kvVarNameSpace) return nullptr;
  CKVObjectDef* kvSubTypeDef = nullptr;
  KeltorValuePtr kvSubType;
  if (m_kvSubTypeExpr) {
    kvSubType = m_kvSubTypeExpr->Evaluate(kvSelf, kvVarNameSpace.get());
    if (KeltorIsFailure(kvSubType)) {
      LogErrorIn("kvSubType", kvSubType ? SafeToDebugString(kvSubType.get()).c_str() : "NULL VALUE");
      return kvSubType;
    }
    kvSubTypeDef = KeltorPtrCast<CKVObjectDef>(kvSubType);
    if (!KV_CHECK_NOT_NULL(kvSubTypeDef)) return CreateErrorF("%s is not a object definition", DebugCStr(kvSubType.get()));
  }
  CObjectManager* pOM = GetObjectManager();
  if (!KV_CHECK_NOT_NULL(pOM)) return nullptr;
  KeltorPtr<CZTObject> kvObject = pOM->CreateObject(m_kvObjectDesc.get(), kvVarNameSpace.get(), kvSubTypeDef, nullptr);
  if (!kvObject) {
    LogCheck("Creation of %s failed in %s", "kvObject");
    return nullptr;
  }
  return kvObject;
}

bool CKVQueryExpr_ObjectDesc::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "object desc";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_ObjectDesc::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                    CKeltorValue* kvSelf,
                                                                    CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_ObjectDesc::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_ObjectDesc::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_ObjectDesc> s_typeData("QueryExprInst_ObjectDesc",
                                                                     CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_ObjectDesc::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprInst_ObjectDesc> CKVQueryExprInst_ObjectDesc::Create(CKeltorPool* pPool,
                                                                           CKVQueryExpr_ObjectDesc* kvExpr,
                                                                           CKeltorValue* kvQueryTarget,
                                                                           int32_t nTargetIndex, CKeltorValue* kvSelf,
                                                                           CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_ObjectDesc> kvValue =
      NewBoundExprInst<CKVQueryExprInst_ObjectDesc>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_ObjectDesc::DestroyValue() {
  m_kvSubTypeValue = nullptr;
  m_kvSubTypeChild = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_ObjectDesc::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_ObjectDesc::IsMarkedInstance() const { return !m_kvExpr || !m_kvExpr->GetSubTypeExpr(); }

bool CKVQueryExprInst_ObjectDesc::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (CKVQueryExpr* kvSubTypeExpr = m_kvExpr->GetSubTypeExpr()) {
    if (!kvSubTypeExpr->StartUpdatingQueryTarget(&m_kvSubTypeChild, this, 0, GetSelf(), GetVarNameSpace())) {
      LogCheck("Call %s failed in %s",
               "kvSubTypeExpr->StartUpdatingQueryTarget(&m_kvSubTypeChild, this, 0, GetSelf(), GetVarNameSpace())");
      return false;
    }
    return true;
  }
  if (!CreateOutputObject(nullptr)) {
    LogCheck("Call %s failed in %s", "CreateOutputObject(0)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_ObjectDesc::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (CKVQueryExpr* kvSubTypeExpr = m_kvExpr->GetSubTypeExpr()) {
    if (!kvSubTypeExpr->StopUpdatingQueryTarget(&m_kvSubTypeChild, this, 0)) {
      LogCheck("Call %s failed in %s", "kvSubTypeExpr->StopUpdatingQueryTarget(&m_kvSubTypeChild, this, 0)");
      return false;
    }
    return true;
  }
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryExprInst_ObjectDesc::GetChildValue(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex == 0)) return nullptr;
  return m_kvSubTypeValue.get();
}

bool CKVQueryExprInst_ObjectDesc::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK(nChildIndex == 0)) return false;
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (m_kvSubTypeValue && m_kvSubTypeValue->Equals(kvValue)) {
    m_kvSubTypeValue = kvValue;
    return true;
  }
  if (auto* kvObjectDef = KeltorCast<CKVObjectDef>(kvValue)) {
    if (!CreateOutputObject(kvObjectDef)) {
      LogCheck("Call %s failed in %s", "CreateOutputObject(kvObjectDef)");
      return false;
    }
  } else if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  m_kvSubTypeValue = kvValue;
  return true;
}

bool CKVQueryExprInst_ObjectDesc::ClearChildValue(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex == 0)) return false;
  m_kvSubTypeValue = nullptr;
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_ObjectDesc::CreateOutputObject(CKVObjectDef* kvObjectDef) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVObjectDesc* kvObjectDesc = m_kvExpr->GetObjectDesc();
  if (!KV_CHECK_NOT_NULL(kvObjectDesc)) return false;
  KeltorValuePtr kvVarNameSpace = m_kvExpr->MakeObjectVarNameSpace(
      GetSelf(), GetVarNameSpace(), this, "kvChildObjectVarNameSpace->AddPropValue(GetPropNameDef(), GetSelf())");
  if (!kvVarNameSpace && m_kvExpr->IsForDefChild()) return false;
  CObjectManager* pOM = GetObjectManager();
  if (!KV_CHECK_NOT_NULL(pOM)) return false;
  KeltorPtr<CZTObject> kvObject = pOM->CreateObject(kvObjectDesc, kvVarNameSpace.get(), kvObjectDef, nullptr);
  if (!kvObject) {
    LogCheck("Creation of %s failed in %s", "kvObject");
    return false;
  }
  if (!SetOutputValue(kvObject.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(kvObject)");
    return false;
  }
  return true;
}

void CKVQueryExprInst_ObjectDesc::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvSubTypeExpr = m_kvExpr->GetSubTypeExpr();
  if (!kvSubTypeExpr) return;
  kvSubTypeExpr->WalkQueryTree(rWalker, m_kvSubTypeChild.get(), GetSelf(), GetVarNameSpace(), "sub type",
                               CQueryTreeWalker::FLAG_LAST_CHILD);
}
