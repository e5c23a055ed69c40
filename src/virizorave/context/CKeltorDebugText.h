// CKeltorDebugText: the ring of debug texts through which an engine context's log messages print
// its values. A text stays valid until later texts wrap the ring over it, so callers use it at
// once, in one log call.
//
//   ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Bad value %s", debugText.ToSafeDebugCStr(lvValue));
//
// ToSafeDebugCStr guards against values that print themselves ("...") and against nesting deeper
// than two levels ("!maxdepth!"). Owned by its pool and used on the pool's thread.
#pragma once

#include <cstdint>
#include <unordered_set>

class CKeltorValue;

class CKeltorDebugText {
 public:
  static constexpr int32_t DEBUG_CSTR_SIZE = 2048;

  CKeltorDebugText() = default;
  CKeltorDebugText(const CKeltorDebugText&) = delete;
  CKeltorDebugText& operator=(const CKeltorDebugText&) = delete;

  const char* ToDebugCStr(const CKeltorValue* lvValue);
  const char* ToSafeDebugCStr(const CKeltorValue* lvValue);
  const char* GetRing() const { return m_szDebugCStr; }
  int32_t GetNextStart() const { return m_nNextDebugCStrStart; }

 private:
  char m_szDebugCStr[DEBUG_CSTR_SIZE] = {};
  int32_t m_nNextDebugCStrStart = 0;
  std::unordered_set<const CKeltorValue*> m_setValuesInDebugCStr;
  int32_t m_nDebugCStrDepth = 0;
  int32_t m_nMaxDebugCStrDepth = 2;
};
