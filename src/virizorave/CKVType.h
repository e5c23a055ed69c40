// CKVType: the type object of one value class in one pool ("Type" to scripts). It names the type,
// links to its super type, records the module and name-space type ID it was registered under, and
// owns the interface objects through which the class's values implement their operations.
//
//   KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
//   lvType->AddInterface<CKeltorComparableImpl<CKVInt>>();
//   auto* pComparable = lvType->GetInterface<CKeltorComparableInterface>();  // walks super types
#pragma once

#include <cstdint>
#include <unordered_map>

#include "virizorave/CAutoGrowArray.h"
#include "virizorave/CKVString.h"
#include "virizorave/CKeltorInterface.h"
#include "virizorave/CKeltorTypeData.h"
#include "virizorave/CKeltorValue.h"
#include "virizorave/CModuleID.h"

class CKeltorArray;

class CKVType : public CKeltorValue {
 public:
  using PFConstructor = KeltorPtr<CKeltorValue> (*)(CKeltorPool* pPool, CKVType* lvType, const CKeltorArray& rArgs);
  using PFCreateQueryInst = KeltorPtr<CKeltorValue> (*)(CKeltorPool* pPool, CKeltorValue* lvTarget, int32_t nIndex,
                                                        CKeltorValue* lvArg);

  static const CKeltorTypeData* GetStaticTypeData();
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }

  static KeltorPtr<CKVType> CreateWithPropsAndCtor(CKeltorPool* pPool, const CKeltorTypeData* lpObjTypeData,
                                                   int32_t nNumPropNameIDs, PFConstructor pfConstructor,
                                                   PFCreateQueryInst pfCreateQueryInst);
  static KeltorPtr<CKVType> Create(CKeltorPool* pPool, const CKeltorTypeData* lpObjTypeData);
  // The type object of "Type" itself.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* lpObjTypeData);

  ~CKVType() override;
  CZTString ToDebugString() const override;

  // Takes ownership of the interface whatever the outcome.
  bool AddInterface(CKeltorInterface* pInterface);
  template <typename I>
  bool AddInterface() {
    return AddInterface(new I());
  }

  // Lookup through this type and its super types.
  CKeltorInterface* FindInterface(int32_t nInterfaceID) const;
  template <typename I>
  I* GetInterface() const {
    return static_cast<I*>(FindInterface(I::GetStaticRegData().m_nID));
  }
  template <typename I>
  bool Implements() const {
    return FindInterface(I::GetStaticRegData().m_nID) != nullptr;
  }
  const CAutoGrowArray<CKeltorInterface*>& GetInterfaceTable() const { return m_arrInterfaces; }

  bool SetSuperType(CKVType* lvSuperType);
  bool SetModuleAndNameSpaceTypeID(const CModuleID& objModuleID, int32_t nNameSpaceTypeID);
  // Unregistration: the type no longer stands for its class.
  void DetachFromTypeData();

  const CKeltorTypeData* GetObjTypeData() const { return m_pTypeData; }
  CKVString* GetName() const { return m_lvName.get(); }
  CKVType* GetSuperType() const { return m_lvSuperType.get(); }
  const CModuleID& GetModuleID() const { return m_objModuleID; }
  int32_t GetNameSpaceTypeID() const { return m_nNameSpaceTypeID; }
  PFConstructor GetConstructor() const { return m_pfConstructor; }
  PFCreateQueryInst GetCreateQueryInst() const { return m_pfCreateQueryInst; }
  int32_t GetNumPropNameIDs() const { return m_nNumPropNameIDs; }

  // Built-in properties, methods and queries by interned name.
  bool AddBuiltinProperty(CKVString* lvPropName, CKeltorValue* lvPropValue);
  // Walks up the super types; null when no level has the name.
  CKeltorValue* GetBuiltinPropValue(CKVString* lvPropName) const;

  // The interned script-type name of a type with the script interface, null otherwise.
  KeltorPtr<CKVString> GetScriptType();

 private:
  const CKeltorTypeData* m_pTypeData = nullptr;
  KeltorPtr<CKVString> m_lvName;
  KeltorPtr<CKVType> m_lvSuperType;
  CModuleID m_objModuleID;
  int32_t m_nNameSpaceTypeID = -1;
  CKeltorInterface* m_pInterfaceChain = nullptr;
  CAutoGrowArray<CKeltorInterface*> m_arrInterfaces{nullptr};
  PFConstructor m_pfConstructor = nullptr;
  PFCreateQueryInst m_pfCreateQueryInst = nullptr;
  int32_t m_nNumPropNameIDs = 0;
  std::unordered_map<KeltorPtr<CKVString>, KeltorPtr<CKeltorValue>, KeltorPtrIdentityHash> m_mapBuiltinProps;
};
