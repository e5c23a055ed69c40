// CKeltorPoolAllocator<T>: binds a standard container to an engine context's memory, or to the
// engine's global heap while no context is bound:
//
//   std::vector<KeltorValuePtr, CKeltorPoolAllocator<KeltorValuePtr>> vec{CKeltorPoolAllocator<KeltorValuePtr>(pPool)};
//
// Allocators compare equal only when they name the same pool, so a container never hands a
// block back to a pool it did not come from.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "virizorave/context/CKeltorPool.h"

template <typename T>
class CKeltorPoolAllocator {
 public:
  using value_type = T;
  // A container takes the pool of the container it is assigned from.
  using propagate_on_container_copy_assignment = std::true_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  CKeltorPoolAllocator() noexcept = default;
  explicit CKeltorPoolAllocator(CKeltorPool* pPool) noexcept : m_pPool(pPool) {}
  template <typename U>
  CKeltorPoolAllocator(const CKeltorPoolAllocator<U>& other) noexcept : m_pPool(other.GetPool()) {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* pv = m_pPool ? m_pPool->AllocMemory(n * sizeof(T)) : ::operator new(n * sizeof(T));
    if (!pv) throw std::bad_alloc();
    return static_cast<T*>(pv);
  }
  void deallocate(T* p, std::size_t) noexcept {
    if (m_pPool)
      m_pPool->DeallocMemory(p);
    else
      ::operator delete(p);
  }

  CKeltorPool* GetPool() const noexcept { return m_pPool; }
  template <typename U>
  bool operator==(const CKeltorPoolAllocator<U>& other) const noexcept {
    return m_pPool == other.GetPool();
  }

 private:
  CKeltorPool* m_pPool = nullptr;
};
