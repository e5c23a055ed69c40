// Stand-in for the virtual-memory calls: address space is reserved without backing, pages are
// committed by making them readable and writable and decommitted by dropping their contents and
// access. The address-space figures come from the process's own map listing.
//
//   char* pBase = static_cast<char*>(ReserveAddressSpace(nBytes));
//   CommitPages(pBase, GetSystemPageSize());   // the first page now reads as zeros
//   DecommitPages(pBase, GetSystemPageSize()); // back to reserved; the contents are gone
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zt::platform {

std::size_t GetSystemPageSize();

// Reserved address space faults on any access until committed. Null on failure.
void* ReserveAddressSpace(std::size_t nBytes);
bool ReleaseAddressSpace(void* pvBase, std::size_t nBytes);
// pvBase and nBytes are whole pages.
bool CommitPages(void* pvBase, std::size_t nBytes);
bool DecommitPages(void* pvBase, std::size_t nBytes);

// Committed and reserved bytes of the process by kind of mapping. Reserved includes committed.
//  image:   every mapping of a file that is mapped executable somewhere (programs and libraries)
//  mapped:  every other file mapping
//  private: anonymous memory (heaps, stacks, reservations)
struct AddressSpaceFigures {
  uint64_t uImageCommitted = 0, uImageReserved = 0;
  uint64_t uMappedCommitted = 0, uMappedReserved = 0;
  uint64_t uPrivateCommitted = 0, uPrivateReserved = 0;
};

// Reads the figures of the running process; false when its map listing cannot be read.
bool QueryAddressSpace(AddressSpaceFigures& rFigures);
// The same from the text of a map listing (one mapping a line, "/proc/<pid>/maps" layout).
AddressSpaceFigures ParseAddressSpaceMaps(std::string_view text);

}  // namespace zt::platform
