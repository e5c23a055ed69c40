// Placeholder until the real pool lands: plain malloc, enough for the rest to build.
#include "ztcommon/CMemPool.h"

#include <cstdlib>
#include <new>

CMemPool::CMemPool(const char*) {}
CMemPool::~CMemPool() {}
void* CMemPool::Alloc(std::size_t n) {
  void* p = std::malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}
bool CMemPool::Free(void* p) {
  std::free(p);
  return true;
}
CMemPool* GetStringHeapPool() {
  static CMemPool* s_pPool = new CMemPool("CZTString");
  return s_pPool;
}
CMemPool* GetCompactStringPool() {
  static CMemPool* s_pPool = new CMemPool("Compact Str");
  return s_pPool;
}
CMemPool* GetListSetPool() {
  static CMemPool* s_pPool = new CMemPool("CListSet");
  return s_pPool;
}
void* ListSetHeapAlloc(std::size_t n) { return GetListSetPool()->Alloc(n); }
void ListSetHeapFree(void* p) { GetListSetPool()->Free(p); }
