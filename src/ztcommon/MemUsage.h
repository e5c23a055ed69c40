// The figures of one line of a memory table, and the table lines themselves. Counters are 64-bit:
// a pool on a 64-bit machine may hold more than 4 GiB.
//
//   MemUsage usage;
//   pPool->AddAllFixedSizeUsage(usage);
//   OutputMemUsageHeader("Alloc Size");
//   OutputMemUsageRow("Total", usage);
#pragma once

#include <cstdint>

#include "ztcommon/CZTString.h"

struct MemUsage {
  uint64_t m_uNumAllocs = 0;
  uint64_t m_uAllocated = 0;
  uint64_t m_uCommitted = 0;
  uint64_t m_uOverhead = 0;

  // Committed bytes that are neither handed out nor overhead.
  uint64_t GetFree() const { return m_uCommitted - m_uOverhead - m_uAllocated; }
  MemUsage& operator+=(const MemUsage& other) {
    m_uNumAllocs += other.m_uNumAllocs;
    m_uAllocated += other.m_uAllocated;
    m_uCommitted += other.m_uCommitted;
    m_uOverhead += other.m_uOverhead;
    return *this;
  }
};

// "%4d %04d %04d": mebibytes, then the kibibytes and the bytes left over.
CZTString FormatMemSize(uint64_t uBytes);

// The table lines go through "ZT Common" at level 7, and only when it admits that level.
void OutputMemUsageDivider();
void OutputMemUsageHeader(const char* szTitle);
void OutputMemUsageRow(const char* szTitle, const MemUsage& usage);
// Committed / reserved bytes of the whole process by kind of memory.
void OutputAddressSpaceInfo();
