// A property slot read as a container: its size, its index range and the values at its indices.
// Engine code all over walks a variable slot this way, so a slot that cannot answer says so in
// the log instead of passing for an empty one.
#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/objects/PropData.h"
#include "ztcommon/ZTLog.h"

int32_t PropData::GetSize() const {
  if (!ZT_CHECK_NOT_NULL(m_lvValue)) return 0;
  // A single slot holds one value, the pool's null value included.
  return IsVariable() ? keltor::GetSize(m_lvValue.get()) : 1;
}

int32_t PropData::GetIndexUpperBound() const {
  if (!ZT_CHECK(IsVariable()) || !ZT_CHECK_NOT_NULL(m_lvValue)) return 0;
  return keltor::GetIndexUpperBound(m_lvValue.get());
}

bool PropData::IsValidIndex(int32_t nIndex) const {
  if (!ZT_CHECK(IsVariable()) || !ZT_CHECK_NOT_NULL(m_lvValue)) return false;
  return keltor::IsValidIndex(m_lvValue.get(), nIndex);
}

KeltorPtr<CKeltorValue> PropData::GetIndexedValue(int32_t nIndex) const {
  if (!ZT_CHECK(IsVariable()) || !ZT_CHECK_NOT_NULL(m_lvValue)) return nullptr;
  return keltor::GetIndexedValue(m_lvValue.get(), nIndex);
}

// ---- Keyed object tables: on a single slot "IsVariable()" is false, a missing storage is "lvValue"
// NULL, and otherwise the storage answers.

namespace {
CKVIndexedSetForProperty* KeyedStorage(const PropData& rSlot, CKeltorValue* lvValue,
                                       const zt::LogSite& site = zt::LogSite()) {
  if (!zt_Checked(rSlot.IsVariable(), &zt_LogIsFalse, "IsVariable()", site)) return nullptr;
  if (!zt_Checked(lvValue != nullptr, &zt_LogIsNull, "lvValue", site)) return nullptr;
  return KeltorCast<CKVIndexedSetForProperty>(lvValue);
}
}  // namespace

CKVKeyedObjectTable* PropData::GetKeyedObjectTable() const {
  CKVIndexedSetForProperty* lvSet = KeyedStorage(*this, m_lvValue.get());
  return lvSet ? lvSet->GetKeyedObjectTable() : nullptr;
}

CKVKeyedObjectTable* PropData::GetOrCreateKeyedObjectTable() {
  CKVIndexedSetForProperty* lvSet = KeyedStorage(*this, m_lvValue.get());
  return lvSet ? lvSet->GetOrCreateKeyedObjectTable() : nullptr;
}

CKVKOTIndex* PropData::GetPrimaryKOTIndex() const {
  CKVIndexedSetForProperty* lvSet = KeyedStorage(*this, m_lvValue.get());
  return lvSet ? lvSet->GetPrimaryKOTIndex() : nullptr;
}

bool PropData::AddKOTIndicesFromPropDef() {
  CKVIndexedSetForProperty* lvSet = KeyedStorage(*this, m_lvValue.get());
  return lvSet && lvSet->AddKOTIndicesFromPropDef();
}
