// CNameSpaceNameTable: one name space's table of names to IDs ("Classes", "Definitions" or
// "Enums", table index 0, 1 or 2). Keys are the pool's interned strings and match only the very
// same string value; the table holds a reference on each.
//
// Lookups here answer from this table only: qualified names ("alias.name") and the fall-back
// through the name space's using imports come with the name space's import list.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "virizorave/core/KeltorPtr.h"

class CKVString;
class CNameSpace;

class CNameSpaceNameTable {
 public:
  CNameSpaceNameTable(CNameSpace* pNameSpace, const char* szTableName, int32_t nTableIndex);
  // Logs mappings the name space did not remove.
  ~CNameSpaceNameTable();
  CNameSpaceNameTable(const CNameSpaceNameTable&) = delete;
  CNameSpaceNameTable& operator=(const CNameSpaceNameTable&) = delete;

  // Refused for a name already mapped; the old ID stays.
  bool AddNameMapping(CKVString* lvStrName, int32_t nID);
  bool RemoveNameMapping(CKVString* lvStrName);
  // -1 when not found or on failure.
  int32_t LookupID(CKVString* lvStrName) const;

  const char* GetTableName() const { return m_strTableName.c_str(); }
  int32_t GetTableIndex() const { return m_nTableIndex; }
  std::size_t GetNumMappings() const { return m_mapMappings.size(); }

 private:
  CNameSpace* m_pNameSpace;
  std::string m_strTableName;
  int32_t m_nTableIndex;
  std::unordered_map<KeltorPtr<CKVString>, int32_t, KeltorPtrIdentityHash> m_mapMappings;
};
