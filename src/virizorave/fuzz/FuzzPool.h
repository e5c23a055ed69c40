// A fresh engine context for one fuzz input: an initialised pool with every built-in type, cleaned
// up and released again when the input is done, so that one input cannot hand state to the next.
#pragma once

#include <cstdlib>

#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorInterface.h"
#include "virizorave/context/CKeltorPool.h"

namespace zt::fuzz {

class FuzzPool {
 public:
  FuzzPool() {
    static const bool s_bKinds = RegisterValueInterfaceKinds();
    if (!s_bKinds) std::abort();
    m_pPool = new CKeltorPool();
    m_pPool->AddRef();
    if (!m_pPool->InitPool()) std::abort();
  }
  ~FuzzPool() {
    // A pool that refuses to clean up would carry this input's values into the next one.
    if (!m_pPool->CleanupPool()) std::abort();
    m_pPool->Release();
  }
  FuzzPool(const FuzzPool&) = delete;
  FuzzPool& operator=(const FuzzPool&) = delete;

  CKeltorPool* Get() const { return m_pPool; }
  CKVType* Type(const char* szName) const { return m_pPool->GetType(m_pPool->GetPropName(szName).get()); }

 private:
  CKeltorPool* m_pPool = nullptr;
};

}  // namespace zt::fuzz
