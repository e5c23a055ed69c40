#include "virizorave/core/CKeltorTypeData.h"

#include <atomic>
#include <string>

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

int32_t CKeltorTypeData::NextIndex() {
  static std::atomic<int32_t> s_nNext{0};
  return s_nNext.fetch_add(1, std::memory_order_relaxed);
}

KeltorPtr<CKVType> CReservedKeltorTypeData::CreateType(CKeltorPool* pPool) const {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, this);
  if (!lvType) {
    // Each reserved type once had a source file of its own, "<class>.cpp", that reported from this
    // line; its log lines stay the same until the class is written.
    constexpr int32_t nClassFileLine = 6;
    const std::string strFunction = std::string(m_szClassName) + "::CreateType";
    zt_LogCreationFailed("lvType", zt::LogSite(strFunction.c_str(), m_szClassName, nClassFileLine));
  }
  return lvType;
}
