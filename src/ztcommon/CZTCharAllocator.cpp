#include "ztcommon/CMemPool.h"
#include "ztcommon/ZTLog.h"

void* ZTCharHeapAlloc(std::size_t nBytes) {
  CMemPool* pPool = GetStringHeapPool();
  if (!pPool) {
    zt_LogIsNull("pPool");
    return nullptr;
  }
  return pPool->Alloc(nBytes);
}

void ZTCharHeapFree(void* pvBlock) {
  CMemPool* pPool = GetStringHeapPool();
  if (!pPool) {
    zt_LogIsNull("pPool");
    return;
  }
  pPool->Free(pvBlock);
}
