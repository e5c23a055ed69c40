#include "platform/VirtualMemory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zt::platform;

TEST(VirtualMemory, DecommittedPagesComeBackAsZeros) {
  const std::size_t nPage = GetSystemPageSize();
  auto* pBase = static_cast<char*>(ReserveAddressSpace(4 * nPage));
  ASSERT_NE(pBase, nullptr);
  ASSERT_TRUE(CommitPages(pBase + nPage, 2 * nPage));
  std::memset(pBase + nPage, 0x5A, 2 * nPage);
  ASSERT_TRUE(DecommitPages(pBase + nPage, nPage));
  ASSERT_TRUE(CommitPages(pBase + nPage, nPage));
  EXPECT_EQ(pBase[nPage], 0) << "contents survived a decommit";
  EXPECT_EQ(pBase[2 * nPage], 0x5A) << "a neighbouring page lost its contents";
  EXPECT_TRUE(ReleaseAddressSpace(pBase, 4 * nPage));
}

TEST(VirtualMemoryDeathTest, ReservedPagesFaultOnAccess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::size_t nPage = GetSystemPageSize();
  auto* pBase = static_cast<volatile char*>(ReserveAddressSpace(2 * nPage));
  ASSERT_NE(pBase, nullptr);
  EXPECT_DEATH(pBase[0] = 1, "");
  ASSERT_TRUE(CommitPages(const_cast<char*>(pBase), nPage));
  ASSERT_TRUE(DecommitPages(const_cast<char*>(pBase), nPage));
  EXPECT_DEATH(pBase[0] = 1, "");
  ReleaseAddressSpace(const_cast<char*>(pBase), 2 * nPage);
}

TEST(VirtualMemory, RefusesNullAndEmptyRequests) {
  EXPECT_EQ(ReserveAddressSpace(0), nullptr);
  EXPECT_FALSE(CommitPages(nullptr, GetSystemPageSize()));
  EXPECT_FALSE(DecommitPages(nullptr, GetSystemPageSize()));
  EXPECT_FALSE(ReleaseAddressSpace(nullptr, GetSystemPageSize()));
}

// A library mapped in several pieces counts as image throughout, also its read-only and data
// pieces; a file never mapped executable counts as mapped; reservations count as reserved only.
TEST(AddressSpaceFigures, MappingsAreSortedByKind) {
  const char* szMaps =
      "55d000000000-55d000002000 r--p 00000000 08:01 100 /usr/bin/prog\n"
      "55d000002000-55d000005000 r-xp 00002000 08:01 100 /usr/bin/prog\n"
      "55d000005000-55d000006000 rw-p 00005000 08:01 100 /usr/bin/prog\n"
      "55d000006000-55d000010000 rw-p 00000000 00:00 0          [heap]\n"
      "7f0000000000-7f0000100000 ---p 00000000 00:00 0 \n"
      "7f0000100000-7f0000101000 rw-p 00000000 00:00 0 \n"
      "7f1000000000-7f1000004000 r--s 00000000 08:01 200 /var/data/file name with spaces.bin\n"
      "7f1000004000-7f1000005000 ---p 00000000 08:01 300 /usr/lib/libx.so\n"
      "7f1000005000-7f1000006000 r-xp 00001000 08:01 300 /usr/lib/libx.so\n"
      "7ffc00000000-7ffc00021000 rw-p 00000000 00:00 0          [stack]\n"
      "not a mapping line\n";
  const AddressSpaceFigures figures = ParseAddressSpaceMaps(szMaps);
  EXPECT_EQ(figures.uImageCommitted, 0x6000u + 0x1000u);
  EXPECT_EQ(figures.uImageReserved, 0x6000u + 0x2000u);
  EXPECT_EQ(figures.uMappedCommitted, 0x4000u);
  EXPECT_EQ(figures.uMappedReserved, 0x4000u);
  EXPECT_EQ(figures.uPrivateCommitted, 0xA000u + 0x1000u + 0x21000u);
  EXPECT_EQ(figures.uPrivateReserved, 0xA000u + 0x100000u + 0x1000u + 0x21000u);
}

TEST(AddressSpaceFigures, TheRunningProcessShowsItsOwnReservation) {
  AddressSpaceFigures before;
  ASSERT_TRUE(QueryAddressSpace(before));
  EXPECT_GT(before.uImageCommitted, 0u);
  const std::size_t nBytes = 64 * GetSystemPageSize();
  void* pv = ReserveAddressSpace(nBytes);
  ASSERT_NE(pv, nullptr);
  AddressSpaceFigures after;
  ASSERT_TRUE(QueryAddressSpace(after));
  EXPECT_GE(after.uPrivateReserved, before.uPrivateReserved + nBytes);
  ReleaseAddressSpace(pv, nBytes);
}
