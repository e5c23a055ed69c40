// CKeltorInterface: base of the interface objects through which a type's values offer one kind of
// operation (comparison, arithmetic, iteration ...). Each kind has one static registration record
// whose ID, handed out at library start, indexes the interface tables of type objects.
//
//   CKeltorInterface::CRegistrar::RegisterInterface(&CKeltorComparableInterface::GetStaticRegData());
//   lvType->AddInterface<CKeltorComparableImpl<CKVInt>>();
//
// IDs live only inside the running process; they are never written anywhere.
#pragma once

#include <cstdint>

class CKeltorInterface {
 public:
  struct CRegData {
    explicit CRegData(const char* szName) : m_szName(szName) {}
    // A kind still registered at process exit leaves the registrar with it.
    ~CRegData();
    CRegData(const CRegData&) = delete;
    CRegData& operator=(const CRegData&) = delete;
    int32_t m_nID = -1;
    const char* m_szName;
  };

  // The process-wide table of registered kinds: IDs from 0 in registration order, the oldest freed
  // ID reused first.
  class CRegistrar {
   public:
    static bool RegisterInterface(CRegData* lpObjData);
    static bool UnregisterInterface(CRegData* lpObjData);
    static const CRegData* FindByName(const char* szName);
    static bool IsIDInUse(int32_t nID);
    // Null for an ID not in use.
    static const CRegData* GetRegData(int32_t nID);
  };

  CKeltorInterface() = default;
  CKeltorInterface(const CKeltorInterface&) = delete;
  CKeltorInterface& operator=(const CKeltorInterface&) = delete;
  // Owns the rest of its type's chain.
  virtual ~CKeltorInterface();
  virtual const CRegData* GetRegData() const = 0;

  CKeltorInterface* GetNext() const { return m_pNext; }
  void SetNext(CKeltorInterface* pNext) { m_pNext = pNext; }

 private:
  CKeltorInterface* m_pNext = nullptr;
};

// Registers the 29 value interface kinds in their fixed order (IDs 0 "Script" to 28 "Default").
// Library start-up calls it once, before the first type object is built.
bool RegisterValueInterfaceKinds();
// Unregisters them again (library clean-up), setting every ID back to -1.
bool UnregisterValueInterfaceKinds();
