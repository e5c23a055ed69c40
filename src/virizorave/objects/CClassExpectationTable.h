// CClassSpecTable: joins a native class to one object definition that implements it. For every
// expected index of the class spec it holds the property ID the definition gives that
// property, so native code reads its properties by index without a name look-up:
//
//   CClassSpecTable table;
//   if (!table.BuildTable(pSpec, lvObjDef)) ...   // each missing or mismatched property reported
//   int32_t nPropID = table.GetPropertyID(EP_NAME);
//
// The definition builds one per class it is the expected implementation of, and shares it with
// the definitions derived from it.
#pragma once

#include <cstdint>
#include <memory>

class CClassSpecification;
class CKVObjectDef;

class CClassSpecTable {
 public:
  CClassSpecTable() = default;
  CClassSpecTable(const CClassSpecTable&) = delete;
  CClassSpecTable& operator=(const CClassSpecTable&) = delete;

  // Tries every expected property, so that each miss is reported; false when any misses, and the
  // table then stays unbuilt. Expected methods and queries have no property: their IDs are -1.
  bool BuildTable(const CClassSpecification* pSpec, CKVObjectDef* lvObjDef);
  // -1 for a method or query; -1 after a message for an index outside the table or an unbuilt table.
  int32_t GetPropertyID(int32_t nExpectedIndex) const;

  const CClassSpecification* GetClassSpecification() const { return m_pClassSpec; }
  int32_t GetNumEntries() const { return m_nNumEntries; }
  // GetNumEntries() property IDs by expected index, for lookups that must not call out; null while unbuilt.
  const int32_t* GetLookupRow() const { return m_arrLookup.get(); }

 private:
  const CClassSpecification* m_pClassSpec = nullptr;
  std::unique_ptr<int32_t[]> m_arrLookup;
  int32_t m_nNumEntries = 0;
};
