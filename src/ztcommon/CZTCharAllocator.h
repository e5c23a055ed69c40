// The allocator of CZTString: every string longer than the inline buffer lives on the string heap,
// the memory pool named "CZTString".
#pragma once

#include <cstddef>

void* ZTCharHeapAlloc(std::size_t nBytes);
void ZTCharHeapFree(void* pvBlock);

template <typename T>
struct CZTCharAllocator {
  using value_type = T;

  CZTCharAllocator() noexcept = default;
  template <typename U>
  CZTCharAllocator(const CZTCharAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(ZTCharHeapAlloc(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { ZTCharHeapFree(p); }

  template <typename U>
  bool operator==(const CZTCharAllocator<U>&) const noexcept { return true; }
};
