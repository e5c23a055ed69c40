// The process-wide "Keltor Replication" memory pool: notice servers, clients, connection data and
// the replication bookkeeping draw their memory from it, from any thread.
//
//   void* pv = keltor::ReplicationAlloc(sizeof(CMyData));    // null when memory is exhausted
//   keltor::ReplicationFree(pv);
//   std::vector<T*, keltor::ReplicationAllocator<T*>> vec;   // a container whose storage comes from it
#pragma once

#include <cstddef>
#include <new>

namespace keltor {

void* ReplicationAlloc(std::size_t nBytes);
void ReplicationFree(void* pvBlock);

template <typename T>
struct ReplicationAllocator {
  using value_type = T;
  ReplicationAllocator() = default;
  template <typename U>
  ReplicationAllocator(const ReplicationAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* pv = ReplicationAlloc(n * sizeof(T));
    if (!pv) throw std::bad_alloc();
    return static_cast<T*>(pv);
  }
  void deallocate(T* p, std::size_t) noexcept { ReplicationFree(p); }
  template <typename U>
  bool operator==(const ReplicationAllocator<U>&) const noexcept { return true; }
};

}  // namespace keltor
