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

  // -- templates: the document position for messages and the variables scripts see --
  // "name(line:column)", "name(line)" or the resource name alone, as far as they are known; null
  // after a message without a resource name.
  KeltorPtr<CKVString> GetLocationString() const;
  // The own variable name space, else the module value of the name space; null after a message.
  CKeltorValue* GetVariableNameSpace() const;
  // Null when unset.
  const char* GetResourceNameCStr() const { return CKVString::CStr(m_lvResourceName.get()); }
  // -- end templates --
};
