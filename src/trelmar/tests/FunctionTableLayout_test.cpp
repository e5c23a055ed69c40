// The binary layout of the two tables a host and the library exchange. A host built against an older
// copy of the header only agrees with the library when every slot sits where the other side expects
// it: a 32-bit size and version, then one pointer-width word per slot, in a fixed order. The rows
// give each slot by its word number in that order (32-bit byte offset 0x08 is word 0, 0x0C word 1,
// and so on), so a slot moved, dropped or widened shows here rather than as a wrong call in a host.
#include "trelmar/TR2Interface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

namespace {

constexpr size_t kWord = sizeof(void*);

// Where the slot that a 32-bit table keeps at byte nOffset32 lives at this pointer width.
constexpr size_t At(size_t nOffset32) { return 2 * sizeof(uint32_t) + (nOffset32 - 0x08) / 4 * kWord; }

struct Slot {
  const char* szName;
  size_t nOffset;
  size_t nSize;
  size_t nOffset32;
};

#define SLOT(Type, name, offset32) {#name, offsetof(Type, name), sizeof(((Type*)nullptr)->name), offset32}

void ExpectSlots(const Slot* pBegin, const Slot* pEnd) {
  for (const Slot* p = pBegin; p != pEnd; ++p) {
    SCOPED_TRACE(p->szName);
    EXPECT_EQ(p->nOffset, At(p->nOffset32));
    EXPECT_EQ(p->nSize, kWord);
  }
}

}  // namespace

TEST(FunctionTableLayout, HostServicesAreOneWordEachInTheirFixedOrder) {
  EXPECT_EQ(offsetof(TRFuncs, size), 0u);
  EXPECT_EQ(offsetof(TRFuncs, version), 4u);
  const Slot arrSlots[] = {
      SLOT(TRFuncs, pvHostContext, 0x08),
      SLOT(TRFuncs, TR2_AllocString, 0x0C),
      SLOT(TRFuncs, TR2_FreeString, 0x10),
      SLOT(TRFuncs, TR2_AllocStringArray, 0x14),
      SLOT(TRFuncs, TR2_FreeStringArray, 0x18),
      SLOT(TRFuncs, TR2_AllocAttrDefArray, 0x1C),
      SLOT(TRFuncs, TR2_FreeAttrDefArray, 0x20),
      SLOT(TRFuncs, TR2_AllocUserDataArray, 0x24),
      SLOT(TRFuncs, TR2_FreeUserDataArray, 0x28),
      SLOT(TRFuncs, TR2_GetOperationStatus, 0x2C),
      SLOT(TRFuncs, TR2_FinishOperation, 0x30),
      SLOT(TRFuncs, TR2_NotifyClientWantsToStop, 0x34),
      SLOT(TRFuncs, TR2_NotifyServerWantsToStop, 0x38),
      SLOT(TRFuncs, TR2_LookupSaveNames, 0x3C),
      SLOT(TRFuncs, TR2_GetLookupSaveNamesResults, 0x40),
      SLOT(TRFuncs, TR2_RequestSave, 0x44),
      SLOT(TRFuncs, TR2_RequestSaveWithID, 0x48),
      SLOT(TRFuncs, TR2_RequestAutoSaveWithID, 0x4C),
      SLOT(TRFuncs, TR2_AllocAttrValueArray, 0x50),
      SLOT(TRFuncs, TR2_FreeAttrValueArray, 0x54),
      SLOT(TRFuncs, TR2_RequestAutoSave, 0x58),
      SLOT(TRFuncs, TR2_SuspendPocket, 0x5C),
      SLOT(TRFuncs, TR2_LogMessage, 0x60),
      SLOT(TRFuncs, TR2_GetProxyCredentials, 0x64),
      SLOT(TRFuncs, TR2_GetProxyServerForURL, 0x68),
      SLOT(TRFuncs, TR2_SetClientExitCode, 0x6C),
      SLOT(TRFuncs, TR2_SetServerExitCode, 0x70),
      SLOT(TRFuncs, TR2_SetClientFailErrorCode, 0x74),
      SLOT(TRFuncs, TR2_SetServerFailErrorCode, 0x78),
  };
  ExpectSlots(std::begin(arrSlots), std::end(arrSlots));
  // Nothing follows the last service: a full table ends where a 32-bit one of 0x7C bytes does.
  EXPECT_EQ(sizeof(TRFuncs), At(0x7C));
}

TEST(FunctionTableLayout, ExtensionFunctionsAreOneWordEachInTheirFixedOrder) {
  EXPECT_EQ(offsetof(TE2Funcs, size), 0u);
  EXPECT_EQ(offsetof(TE2Funcs, version), 4u);
  const Slot arrSlots[] = {
      SLOT(TE2Funcs, TE2_GetOperationStatus, 0x08),
      SLOT(TE2Funcs, TE2_FinishOperation, 0x0C),
      SLOT(TE2Funcs, TE2_StartClient, 0x10),
      SLOT(TE2Funcs, TE2_StopClient, 0x14),
      SLOT(TE2Funcs, TE2_DestroyClient, 0x18),
      SLOT(TE2Funcs, TE2_GetClientStatus, 0x1C),
      SLOT(TE2Funcs, TE2_GetClientData, 0x20),
      SLOT(TE2Funcs, TE2_GetClientAttrValue, 0x24),
      SLOT(TE2Funcs, TE2_SetClientResolution, 0x28),
      SLOT(TE2Funcs, TE2_SetClientAttrValue, 0x2C),
      SLOT(TE2Funcs, TE2_StopServer, 0x30),
      SLOT(TE2Funcs, TE2_DestroyServer, 0x34),
      SLOT(TE2Funcs, TE2_GetServerStatus, 0x38),
      SLOT(TE2Funcs, TE2_GetServerData, 0x3C),
      SLOT(TE2Funcs, TE2_GetServerAttrValue, 0x40),
      SLOT(TE2Funcs, TE2_GetUserAttrValue, 0x44),
      SLOT(TE2Funcs, TE2_Join, 0x48),
      SLOT(TE2Funcs, TE2_Leave, 0x4C),
      SLOT(TE2Funcs, TE2_Save, 0x50),
      SLOT(TE2Funcs, TE2_SetServerAttrValue, 0x54),
      SLOT(TE2Funcs, TE2_SetUserAttrValue, 0x58),
      SLOT(TE2Funcs, TE2_NotifySaveFinished, 0x5C),
      SLOT(TE2Funcs, TE2_SetPocketId, 0x60),
      SLOT(TE2Funcs, TE2_GetPocketId, 0x64),
      SLOT(TE2Funcs, TE2_GetSaveResults, 0x68),
      SLOT(TE2Funcs, TE2_StartServer, 0x6C),
      SLOT(TE2Funcs, TE2_HandleInputEvent, 0x70),
      SLOT(TE2Funcs, TE2_StartHeadlessClient, 0x74),
      SLOT(TE2Funcs, pvReserved, 0x78),
      SLOT(TE2Funcs, TE2_SetFrameRenderedCallbackV7, 0x7C),
  };
  ExpectSlots(std::begin(arrSlots), std::end(arrSlots));
  EXPECT_EQ(sizeof(TE2Funcs), At(0x80));
}

// The version thresholds are the ends of the last slot of each version: 116, 120 and 128 bytes in a
// 32-bit table.
TEST(FunctionTableLayout, VersionSizesEndAtTheirLastSlot) {
  EXPECT_EQ(TR2_SLOT_END(TE2Funcs, TE2_HandleInputEvent), At(116));
  EXPECT_EQ(TR2_SLOT_END(TE2Funcs, TE2_StartHeadlessClient), At(120));
  EXPECT_EQ(TR2_SLOT_END(TE2Funcs, TE2_SetFrameRenderedCallbackV7), At(128));

  TE2Funcs funcs{};
  funcs.size = static_cast<uint32_t>(At(120) - 1);
  EXPECT_TRUE(TR2_HAS_SLOT(TE2Funcs, &funcs, TE2_HandleInputEvent));
  EXPECT_FALSE(TR2_HAS_SLOT(TE2Funcs, &funcs, TE2_StartHeadlessClient));
  funcs.size = static_cast<uint32_t>(At(120));
  EXPECT_TRUE(TR2_HAS_SLOT(TE2Funcs, &funcs, TE2_StartHeadlessClient));
}
