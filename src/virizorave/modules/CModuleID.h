// CModuleID: names the loaded module (its name space) that a type, definition or parse context
// belongs to. Every bound module ID holds one name-space reference, taken in the name space's load
// state of the moment and given back in that same state.
//
//   CModuleID objID(pNameSpace);          // empty: CModuleID()
//   if (objID.IsValid()) ... objID.GetModuleIndex() ...
#pragma once

#include <cstdint>

class CNameSpace;
class CKeltorPool;
class CObjectManager;

class CModuleID {
 public:
  CModuleID() = default;
  explicit CModuleID(CNameSpace* pNameSpace);
  CModuleID(const CModuleID& other);
  CModuleID& operator=(const CModuleID& other);
  ~CModuleID() { Clear(); }

  void Set(CNameSpace* pNameSpace, int32_t nLoadState);
  void Clear();

  CNameSpace* GetNameSpace() const { return m_pNameSpace; }
  int32_t GetLoadState() const { return m_nLoadState; }
  // The module number, -1 for an empty module ID.
  int32_t GetModuleIndex() const;
  bool IsValid() const { return GetModuleIndex() >= 0; }
  // The module's name, null for an empty module ID or a module without a name.
  const char* GetNameCStr() const;
  CKeltorPool* GetPool() const;
  CObjectManager* GetObjectManager() const;

  bool operator==(const CModuleID& other) const { return m_pNameSpace == other.m_pNameSpace; }

 private:
  CNameSpace* m_pNameSpace = nullptr;
  int32_t m_nLoadState = -1;
};
