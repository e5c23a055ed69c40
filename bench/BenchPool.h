// The one pool a benchmark program's values live in: set up with every built-in type on first use
// and kept for the life of the program, so that no benchmark times the pool's start-up.
#pragma once

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorInterface.h"

inline CKeltorPool* GetBenchPool() {
  static CKeltorPool* s_pPool = [] {
    RegisterValueInterfaceKinds();
    auto* pPool = new CKeltorPool();
    pPool->AddRef();
    pPool->InitPool();
    return pPool;
  }();
  return s_pPool;
}
