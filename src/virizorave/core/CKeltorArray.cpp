#include "virizorave/core/CKeltorArray.h"

#include <new>
#include <type_traits>
#include <utility>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "ztcommon/CMemPool.h"

// The pool's pointer-array slots are used as counted pointers in place: a counted pointer is
// exactly one pointer, the first member of a standard-layout class, so the pool's release walk over
// raw pointers sees the same slots.
static_assert(sizeof(KeltorPtr<CKeltorValue>) == sizeof(CKeltorValue*));
static_assert(std::is_standard_layout_v<KeltorPtr<CKeltorValue>>);

namespace {

constexpr zt::LogSiteName kConstructorSite{"CKeltorArray::CKeltorArray", "CKeltorArray"};
constexpr zt::LogSiteName kIndexSite{"CKeltorArray::operator []", "CKeltorArray"};
constexpr zt::LogSiteName kEqualsSite{"CKeltorArray::operator ==", "CKeltorArray"};
constexpr zt::LogSiteName kIteratorSite{"CKeltorIterator::CKeltorIterator", "CKeltorArray"};
constexpr zt::LogSiteName kAdvanceSite{"CKeltorIterator::Advance", "CKeltorArray"};

}  // namespace

CKeltorArray::CKeltorArray(CKeltorPool* lpObjPool, int32_t nSize) {
  m_pPool = lpObjPool;
  if (!lpObjPool) {
    keltor::LogCheckIn("Handed in NULL %s to %s", "lpObjPool", kConstructorSite);
    return;
  }
  if (nSize <= 0) return;
  CKeltorValue** arrRaw = lpObjPool->AllocPointerArray(nSize, nullptr);
  if (!arrRaw) {
    keltor::LogCheckIn("Creation of %s failed in %s", "arrValues", kConstructorSite);
    return;
  }
  // Each slot already holds null; this starts the counted pointers' lifetimes over them.
  for (int32_t i = 0; i < nSize; ++i) new (&arrRaw[i]) KeltorPtr<CKeltorValue>();
  m_nSize = nSize;
  m_arrValues = reinterpret_cast<KeltorPtr<CKeltorValue>*>(arrRaw);
  m_pnShareCount = new int(1);
}

CKeltorArray::CKeltorArray(CKeltorPool* lpObjPool, std::initializer_list<CKeltorValue*> values)
    : CKeltorArray(lpObjPool, static_cast<int32_t>(values.size())) {
  if (!m_arrValues) return;
  int32_t i = 0;
  for (CKeltorValue* lvValue : values) m_arrValues[i++] = lvValue;
}

CKeltorArray::CKeltorArray(const CKeltorArray& rArray)
    : m_pPool(rArray.m_pPool), m_nSize(rArray.m_nSize), m_arrValues(rArray.m_arrValues),
      m_pnShareCount(rArray.m_pnShareCount) {
  if (m_pnShareCount) ++*m_pnShareCount;
}

CKeltorArray::CKeltorArray(CKeltorArray&& rArray) noexcept { swap(rArray); }

CKeltorArray& CKeltorArray::operator=(CKeltorArray rArray) noexcept {
  swap(rArray);
  return *this;
}

CKeltorArray::~CKeltorArray() {
  if (m_pnShareCount && --*m_pnShareCount == 0) {
    delete m_pnShareCount;
    if (m_pPool && m_arrValues) m_pPool->FreePointerArray(reinterpret_cast<CKeltorValue**>(m_arrValues));
  }
  m_pPool = nullptr;
  m_nSize = 0;
  m_arrValues = nullptr;
  m_pnShareCount = nullptr;
}

void CKeltorArray::swap(CKeltorArray& rArray) noexcept {
  std::swap(m_pPool, rArray.m_pPool);
  std::swap(m_nSize, rArray.m_nSize);
  std::swap(m_arrValues, rArray.m_arrValues);
  std::swap(m_pnShareCount, rArray.m_pnShareCount);
}

KeltorPtr<CKeltorValue>& CKeltorArray::operator[](int32_t nIndex) const {
  thread_local KeltorPtr<CKeltorValue> t_lvEmptySlot;
  t_lvEmptySlot = nullptr;
  if (!(nIndex >= 0 && nIndex < m_nSize)) {
    keltor::LogCheckIn("%s is false in %s", "nIndex >= 0 && nIndex < m_nSize", kIndexSite);
    return t_lvEmptySlot;
  }
  return m_arrValues[nIndex];
}

bool CKeltorArray::operator==(const CKeltorArray& rArray) const {
  if (m_nSize != rArray.m_nSize) return false;
  if (m_nSize == 0) return true;
  if (!m_arrValues) {
    keltor::LogCheckIn("%s is NULL in %s", "m_arrValues", kEqualsSite);
    return false;
  }
  if (!rArray.m_arrValues) {
    keltor::LogCheckIn("%s is NULL in %s", "rArray.m_arrValues", kEqualsSite);
    return false;
  }
  for (int32_t nIndex = 0; nIndex < m_nSize; ++nIndex) {
    CKeltorValue* lvMine = m_arrValues[nIndex].get();
    CKeltorValue* lvTheirs = rArray.m_arrValues[nIndex].get();
    if (!lvMine) {
      keltor::LogCheckIn("%s is NULL in %s", "m_arrValues[nIndex]", kEqualsSite);
      return false;
    }
    if (!lvTheirs) {
      keltor::LogCheckIn("%s is NULL in %s", "rArray.m_arrValues[nIndex]", kEqualsSite);
      return false;
    }
    if (lvMine->NotEquals(lvTheirs)) return false;
  }
  return true;
}

uint32_t CKeltorArray::GetHashCode() const {
  uint32_t uSeed = 0;
  for (int32_t nIndex = 0; nIndex < m_nSize; ++nIndex) {
    CKeltorValue* lvValue = m_arrValues[nIndex].get();
    if (!lvValue) continue;
    const uint32_t uHash = static_cast<uint32_t>(lvValue->GetHashCode());
    uSeed ^= uHash + 0x9E3779B9u + (uSeed << 6) + (uSeed >> 2);
  }
  return uSeed;
}

CKeltorIterator::CKeltorIterator(CKeltorValue* lvIterable) {
  if (!lvIterable) {
    keltor::LogCheckIn("Handed in NULL %s to %s", "lvIterable", kIteratorSite);
    return;
  }
  KeltorPtr<CKeltorValue> lvIterator = keltor::GetIterator(lvIterable);
  if (!lvIterator) {
    keltor::LogCheckIn("%s is NULL in %s", "lvIterator", kIteratorSite);
    return;
  }
  m_lvValue = keltor::GetNext(lvIterator.get());
  if (!m_lvValue) {
    keltor::LogCheckIn("%s is NULL in %s", "m_lvValue", kIteratorSite);
    return;
  }
  m_lvIterator = std::move(lvIterator);
}

bool CKeltorIterator::IsValid() const { return m_lvValue && !m_lvValue->IsEndOfIter(); }

void CKeltorIterator::Advance() {
  if (!m_lvIterator) {
    keltor::LogCheckIn("%s is NULL in %s", "m_lvIterator", kAdvanceSite);
    return;
  }
  if (!m_lvValue) {
    keltor::LogCheckIn("%s is NULL in %s", "m_lvValue", kAdvanceSite);
    return;
  }
  if (m_lvValue->IsEndOfIter()) {
    keltor::LogCheckIn("%s is false in %s", "!m_lvValue->IsEndOfIter()", kAdvanceSite);
    return;
  }
  m_lvValue = keltor::GetNext(m_lvIterator.get());
}

namespace keltor {

namespace {

// Never destroyed: containers of static objects may give their nodes back during exit.
CMemPool& STLPool() {
  static CMemPool* s_pPool = new CMemPool("Keltor STL");
  return *s_pPool;
}

}  // namespace

void* STLAlloc(std::size_t nBytes) {
  try {
    return STLPool().Alloc(nBytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void STLFree(void* pvBlock) {
  if (pvBlock) STLPool().Free(pvBlock);
}

}  // namespace keltor
