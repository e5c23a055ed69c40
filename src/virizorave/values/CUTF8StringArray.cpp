#include "virizorave/values/CUTF8StringArray.h"

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/objects/CPropIter.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"

bool CUTF8StringArray::AddValue(CKVString* lvStrValue) {
  if (m_arrStrings) {
    zt_LogIsFalse("m_arrStrings == 0");
    return false;
  }
  if (!lvStrValue) {
    zt_LogHandedInNull("lvStrValue");
    return false;
  }
  m_vecValues.emplace_back(lvStrValue);
  return true;
}

bool CUTF8StringArray::AddValues(CKeltorValue* lvIterValues) {
  if (!ZT_CHECK_HANDED_IN(lvIterValues)) return false;
  CKeltorIterator itValue(lvIterValues);
  // An empty container adds nothing and succeeds; only a value that cannot be iterated fails.
  if (!itValue.IsStarted()) {
    zt_LogIsFalse("itValue.IsValid()");
    return false;
  }
  return AddWalkedValues(itValue, [](const CKeltorIterator& it) { return it.IsValid(); });
}

bool CUTF8StringArray::AddValues(const std::vector<KeltorPtr<CKVString>>& vecValues) {
  for (const KeltorPtr<CKVString>& lvStrValue : vecValues) {
    if (!AddValue(lvStrValue.get())) {
      zt_LogCallFailed("AddValue(itValue->get())");
      return false;
    }
  }
  return true;
}

bool CUTF8StringArray::AddValues(PropData* pPropData) {
  if (!ZT_CHECK_HANDED_IN(pPropData)) return false;
  CPropIter itValue(pPropData);
  if (!itValue.IsValid()) {
    zt_LogIsFalse("itValue.IsValid()");
    return false;
  }
  return AddWalkedValues(itValue, [](const CPropIter& it) { return it.IsValidIndex(); });
}

template <typename TIter, typename FnHasValue>
bool CUTF8StringArray::AddWalkedValues(TIter& rItValue, FnHasValue fnHasValue, const zt::LogSite& site) {
  for (; fnHasValue(rItValue); rItValue.Advance()) {
    CKVString* lvStrValue = KeltorCast<CKVString>(rItValue.GetValue());
    if (!zt_Checked(lvStrValue != nullptr, &zt_LogIsNull, "lvStrValue", site)) return false;
    if (!AddValue(lvStrValue)) {
      zt_LogCallFailed("AddValue(lvStrValue)", site);
      return false;
    }
  }
  return true;
}

std::pair<int32_t, const char* const*> CUTF8StringArray::GetStrings() {
  if (!m_arrStrings) {
    m_arrStrings = std::make_unique<const char*[]>(m_vecValues.size());
    for (std::size_t i = 0; i < m_vecValues.size(); ++i) m_arrStrings[i] = CKVString::CStr(m_vecValues[i].get());
  }
  return {static_cast<int32_t>(m_vecValues.size()), m_arrStrings.get()};
}
