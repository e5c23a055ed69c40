// The definition as a script value ("ObjectType"): its restriction rule, its stream form, the
// query "isDerivedFrom" and the builtin property "name".
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

KeltorValuePtr CKVObjectDef::GetDefaultRestrictionTypeImpl(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return KeltorValuePtr(pPool->GetRegisteredType<CKVObjectDef>());
}

bool CKVObjectDef::MeetsRestrictionImpl(CKeltorValue* lvRestriction) {
  if (const CKVObjectDef* lvRestrictionDef = KeltorCast<CKVObjectDef>(lvRestriction))
    return IsDerivedFrom(lvRestrictionDef->m_nTypeID);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Called with restriction value %s of invalid type.",
         CKeltorValue::SafeToDebugString(lvRestriction).c_str());
  return false;
}

bool CKVObjectDef::WriteToStreamImpl(CKeltorStream& rStream) {
  KeltorPtr<CKVObjectDef> lvObjDef(this);
  if (!rStream.ApplyStream(lvObjDef)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(lvObjDef)");
    return false;
  }
  return true;
}

KeltorValuePtr CKVObjectDef::ReadFromStreamImpl(CKeltorStream& rStream) {
  KeltorPtr<CKVObjectDef> lvObjDef;
  if (!rStream.ApplyStream(lvObjDef)) {
    zt_LogCallFailed("pStream->ApplyStream(lvObjDef)");
    return nullptr;
  }
  if (!ZT_CHECK_NOT_NULL_AS(lvObjDef, "lvObjDef")) return nullptr;
  return lvObjDef;
}

KeltorValuePtr CKVObjectDef::BuiltinQuery_isDerivedFrom(const CKeltorArray& rArgs) {
  KeltorPtr<CKVObjectDef> lvOther;
  KeltorValuePtr lvResult = KV_ConvertArgs(rArgs, lvOther);
  if (KeltorIsFailure(lvResult)) {
    LogErrorIn("lvResult", CKeltorValue::SafeToDebugString(lvResult.get()).c_str());
    return lvResult;
  }
  if (!KV_CHECK_NOT_NULL_AS(GetPool(), "pPool")) return nullptr;
  return KeltorValuePtr(GetBoolValue(IsDerivedFrom(lvOther.get())));
}

KeltorValuePtr CKVObjectDef_GetName(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL_AS(pPool, "pPool")) return nullptr;
  if (!ZT_CHECK_NOT_NULL_AS(lvSelf, "lvSelf")) return KeltorValuePtr(pPool->GetNotImplemented());
  CKVObjectDef* lvObjDef = KeltorCast<CKVObjectDef>(lvSelf);
  if (!lvObjDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Only valid on ObjectDefs.");
    return KeltorValuePtr(pPool->GetNotImplemented());
  }
  CKVString* lvName = lvObjDef->GetTypeName();
  if (!ZT_CHECK_NOT_NULL_AS(lvName, "lvName")) return KeltorValuePtr(pPool->GetNull());
  return KeltorValuePtr(lvName);
}

// Seam: the definition-level method "create" (DefMethod_Create), which builds an object from a map
// of property values, comes here once object descriptions can be made and populated; a script's
// "create" finds nothing until then.
