// CParseContext: what the text operations of values read and write against: the pool, the module
// names are qualified against, the restriction a value must meet, the visible variables and the
// document position for messages.
#pragma once

#include <cstdint>

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/core/KeltorPtr.h"

class CKVString;

class CParseContext {
 public:
  CParseContext() = default;
  explicit CParseContext(CKeltorPool* pPool) : m_pPool(pPool) {}

  CKeltorPool* m_pPool = nullptr;
  CModuleID m_objModuleID;
  int32_t m_nMode = 4;
  KeltorPtr<CKeltorValue> m_lvValueRestriction;
  KeltorPtr<CKeltorValue> m_lvVariableNameSpace;
  KeltorPtr<CKVString> m_lvResourceName;
  int32_t m_nLine = 1;
  int32_t m_nColumn = 1;
  int32_t m_nCharOffset = 0;
};
