// CKVType: the type object of one value class in one pool ("Type" to scripts). It names the type,
// links to its super type, records the module and name-space type ID it was registered under, and
// owns the interface objects through which the class's values implement their operations.
//
//   KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
//   lvType->AddInterface<CKeltorComparableImpl<CKVInt>>();
//   auto* pComparable = lvType->GetInterface<CKeltorComparableInterface>();  // walks super types
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "virizorave/core/CAutoGrowArray.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorInterface.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/callables/KeltorFunctionTypes.h"

class CKeltorArray;
class CKeltorMemberFunction;
class CKeltorStream;
class CParseContext;
class CQueryOptimizer;

class CKVType : public CTmplTypedValue<CKVType, CKeltorValue> {
 public:
  using PFConstructor = KeltorPtr<CKeltorValue> (*)(CKeltorPool* pPool, CKVType* lvType, const CKeltorArray& rArgs);
  using PFCreateQueryInst = KeltorPtr<CKeltorValue> (*)(CKeltorPool* pPool, CKeltorValue* lvTarget, int32_t nIndex,
                                                        CKeltorValue* lvArg);

  static const CKeltorTypeData* GetStaticTypeData();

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
  // The type leaves its module's name space.
  void ClearModuleAndNameSpaceTypeID();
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

  // Built-in properties, methods and queries by interned name (CKVType_Builtins.cpp). A name is
  // added once: every type already holds the pool's universals, so those names are taken.
  bool AddBuiltinProperty(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddBuiltinProperty(const char* szName, CKeltorValue* lvValue);
  bool AddBuiltinProperty(const char* szName, PFKeltorGetPropValue pfGetPropValue);
  bool AddBuiltinMethod(const char* szName, PFKeltorCall pfCall, bool bCanCallToOptimizeQuery,
                        bool bIsCallableOnReplicant);
  bool AddBuiltinMethod(const char* szName, std::shared_ptr<CKeltorMemberFunction> spMemberFunction);
  bool AddBuiltinQuery(const char* szName, PFKeltorCall pfCall);
  bool AddBuiltinQuery(const char* szName, std::shared_ptr<CKeltorMemberFunction> spMemberFunction);
  bool AddBuiltinQuery(const char* szName, PFKeltorCreateQuery pfCreateQuery);
  bool AddBuiltinTypeProperty(const char* szName, PFKeltorGetPropValue pfGetPropValue);
  // This type's entry, else the nearest super type's; type properties come back evaluated.
  KeltorPtr<CKeltorValue> GetBuiltinPropValue(CKVString* lvPropName);
  void OutputDebugInfoForBuiltinProps();

  // Well-known property names by small ID; the number of IDs is fixed when the type is made.
  bool SetPropNameByID(int32_t nPropNameID, const char* szPropName);
  CKVString* GetPropNameByID(int32_t nPropNameID);
  bool IsPropNameWithID(CKVString* lvPropName, int32_t nPropNameID);

  // The type value's own property list: its type properties, read-only.
  bool MayPropDispatchImpl(CKVString*) { return false; }
  CDispatcher* GetPropDispatcherImpl(CKVString*, void*) { return nullptr; }
  bool HasPropValueImpl(CKVString* lvPropName);
  KeltorValuePtr GetPropValueImpl(CKVString* lvPropName);
  bool SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvNew);
  bool AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvNew);
  bool RemovePropValueImpl(CKVString* lvPropName);
  KeltorValuePtr IterPropNamesImpl();
  KeltorValuePtr IterPropValuesImpl();
  KeltorValuePtr IterPropItemsImpl();

  // Operations for the values of this type that need no value yet (CKVType_Calling.cpp).
  KeltorValuePtr GetDefaultValue(CKeltorValue* lvRestriction);
  KeltorValuePtr FromValueString(const CParseContext& rContext, CKVString* lvString);
  KeltorValuePtr FromGOString(const CParseContext& rContext, CKVString* lvString);
  KeltorValuePtr ParseScript(const CParseContext& rContext, CKeltorValue* lvSource);
  KeltorValuePtr GetDefaultRestrictionType();
  KeltorValuePtr CreateEmptyValue();
  KeltorValuePtr ReadFromStream(CKeltorStream* pStream);
  // The interned script-type name of a type with the script interface, the empty string otherwise.
  KeltorPtr<CKVString> GetScriptType();

  // A type value called as a constructor, started as a query, printed, parsed and streamed.
  KeltorValuePtr CallImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace, const CKeltorArray& rArgs);
  KeltorValuePtr DefaultConstructor(const CKeltorArray& rArrArgs);
  bool CanCallToOptimizeQueryImpl() { return true; }
  bool IsCallableOnReplicantImpl() { return true; }
  KeltorValuePtr CreateQueryInstanceImpl(CKeltorValue* lvQueryTarget, int32_t nTargetIndex, const CKeltorArray& rArgs);
  bool OptimizeQueryImpl(CQueryOptimizer*, CKVType*, CKeltorValue*) { return true; }
  KeltorValuePtr AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext&) { return m_lvName; }
  static KeltorValuePtr FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  bool WriteToStreamImpl(CKeltorStream& rStream);
  static KeltorValuePtr ReadFromStreamImpl(CKeltorStream& rStream);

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
  // Filled up to m_nNumPropNameIDs on the first SetPropNameByID.
  std::vector<KeltorPtr<CKVString>> m_arrPropNames;
};
