#include "virizorave/notices/ReplicationMemory.h"

#include "ztcommon/CMemPool.h"

namespace keltor {

namespace {

// Never destroyed: records of static objects may give their memory back during exit.
CMemPool& ReplicationPool() {
  static CMemPool* s_pPool = new CMemPool("Keltor Replication");
  return *s_pPool;
}

}  // namespace

void* ReplicationAlloc(std::size_t nBytes) {
  try {
    return ReplicationPool().Alloc(nBytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void ReplicationFree(void* pvBlock) {
  if (pvBlock) ReplicationPool().Free(pvBlock);
}

}  // namespace keltor
