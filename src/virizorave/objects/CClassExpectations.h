// CClassSpecification: how one native class (an object class, a command, a runnable ...) shows
// itself to scripts: its native and script type names, its super class, the properties, methods
// and queries it expects every implementing object definition to have (each at a fixed expected
// index its native code reads them by), and the members it adds to the definition itself.
//
// A class's builder fills one class spec per process, line by line like a table:
//
//   enum { EP_NAME, EP_CHILDREN, EM_RUN, NUM_EXPECTED };
//   CClassSpecification* CRunnable::CreateClassSpec() {
//     auto* pSpec = new CClassSpecification(NUM_EXPECTED, "CRunnable", "Runnable");
//     pSpec->AddExpectedProperty(EP_NAME, "name", PT_STRING);
//     pSpec->AddExpectedProperty(EP_CHILDREN, "children", PT_OBJECT_CHILD, STORAGE_VARIABLE);
//     pSpec->AddExpectedMethod(EM_RUN, "Run");
//     pSpec->AddBuiltinProperty("state", &GetStateValue);
//     return pSpec;   // the registration refuses it unless IsComplete
//   }
//
// A failed builder step logs and answers false; the registration sees it as an undeclared index.
// Shared by every pool of the process: each pool binds its own type ID in its own slot.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "virizorave/callables/KeltorFunctionTypes.h"
#include "ztcommon/ZTLogSite.h"

class CKeltorPool;
class CKeltorTypeData;
class CKeltorValue;
class CKeltorMemberFunction;
class CKVObjectDef;
class CKVString;
class CKVType;

// The property type codes of AddExpectedProperty; any other code is refused.
enum EPropType : int32_t {
  PT_INT = 0,
  PT_BOOL = 1,
  PT_FLOAT = 2,
  PT_INT64 = 3,
  PT_STRING = 4,
  PT_COLOR = 5,
  PT_VEC3D = 6,
  PT_FRUSTUM = 7,
  PT_DATE = 8,
  PT_DATE_DURATION = 9,
  PT_OBJECT_REF = 15,
  PT_OBJECT_CHILD = 16,
  PT_OBJECT_CHILD_2 = 17,  // the same as PT_OBJECT_CHILD
  PT_OBJECT_DEF = 20,
  PT_FILE = 22,
  PT_ENUM_VALUE = 23,
  PT_FORMAT_STRING = 24,
  PT_MODULE_REF = 27,
  PT_TEMPLATE_REF = 28,
  PT_GO_REF = 30,
  PT_BOUND_METHOD = 31,
};

// Storage codes: 1 is variable storage (a list of values); any other is single storage.
enum EPropStorage : int32_t { STORAGE_SINGLE = 0, STORAGE_VARIABLE = 1 };

class CExpectedProperty {
 public:
  // The type of the entry's type data in a pool; null without type data.
  CKVType* GetType(CKeltorPool* pPool) const;

  int32_t m_nIndex = -1;  // -1 while the slot is not declared
  std::string m_strName;
  const CKeltorTypeData* m_pTypeData = nullptr;
  bool m_bIsVariable = false;
  bool m_bStoresChildren = false;
  bool m_bIsInstanceProperty = false;  // expected methods and queries
};

// What a pool's object manager answers about the object definitions it keeps by type ID.
class CObjectDefTable {
 public:
  virtual ~CObjectDefTable() = default;
  virtual bool IsValidTypeID(int32_t nTypeID) const = 0;
  virtual CKVObjectDef* GetObjectDef(int32_t nTypeID) const = 0;
};

// What AddPropertiesToDef asks of an object definition; the definition implements it once it
// exists.
class CClassMemberTarget {
 public:
  virtual ~CClassMemberTarget() = default;
  virtual CKeltorPool* GetPool() const = 0;
  // Both refuse a name the definition already has.
  virtual bool AddBuiltinProperty(CKVString* lvName, CKeltorValue* lvValue) = 0;
  virtual bool AddDefProperty(CKVString* lvName, CKeltorValue* lvValue) = 0;
};

class CClassSpecification {
 public:
  // One slot per pool index: pools of one process bind their type IDs at the same time.
  static constexpr int32_t NUM_POOL_SLOTS = 16;

  CClassSpecification(int32_t nNumExpectedProperties, const char* szClassName, const char* szTypeName);
  ~CClassSpecification();
  CClassSpecification(const CClassSpecification&) = delete;
  CClassSpecification& operator=(const CClassSpecification&) = delete;

  // REQUIRES for every AddExpected*: 0 <= nExpProperty < GetNumExpectedProperties(); an index
  // outside is refused.
  bool AddExpectedProperty(int32_t nExpProperty, const char* szPropName, EPropType eType,
                           EPropStorage eStorage = STORAGE_SINGLE);
  bool AddExpectedProperty(int32_t nExpProperty, const char* szPropName, const CKeltorTypeData* pTypeData,
                           bool bIsVariable, bool bStoresChildren, bool bIsInstanceProperty);
  // Without type, single storage.
  bool AddExpectedProperty(int32_t nExpProperty, const char* szPropName);
  bool AddExpectedMethod(int32_t nExpProperty, const char* szMethodName);
  bool AddExpectedQuery(int32_t nExpProperty, const char* szQueryName);

  // Members the class adds to its definition: builtin ones show on the definition's instances,
  // definition ones on the definition value. A later member of the same name replaces an earlier.
  bool AddBuiltinProperty(const char* szName, PFKeltorGetPropValue pfGetPropValue);
  bool AddBuiltinMethod(const char* szName, PFKeltorCall pfCall, bool bIsCallableOnReplicant,
                        bool bCanCallToOptimizeQuery);
  bool AddBuiltinMethod(const char* szName, std::shared_ptr<CKeltorMemberFunction> spObjMemberFunction);
  bool AddBuiltinQuery(const char* szName, PFKeltorCall pfCall);
  bool AddBuiltinQuery(const char* szName, std::shared_ptr<CKeltorMemberFunction> spObjMemberFunction);
  bool AddBuiltinQuery(const char* szName, PFKeltorCreateQuery pfCreateQuery);
  bool AddDefProperty(const char* szName, PFKeltorGetPropValue pfGetPropValue);
  bool AddDefMethod(const char* szName, PFKeltorCall pfCall, bool bIsCallableOnReplicant,
                    bool bCanCallToOptimizeQuery);
  bool AddDefMethod(const char* szName, std::shared_ptr<CKeltorMemberFunction> spObjMemberFunction);
  bool AddDefQuery(const char* szName, PFKeltorCall pfCall);
  bool AddDefQuery(const char* szName, std::shared_ptr<CKeltorMemberFunction> spObjMemberFunction);
  bool AddDefQuery(const char* szName, PFKeltorCreateQuery pfCreateQuery);

  void SetSuperType(CClassSpecification* pSpec);

  // True when every expected index is declared; logs each one that is not.
  bool IsComplete() const;

  bool SetTypeID(CKeltorPool* pPool, int32_t nTypeID);
  // -1 when the pool has not bound the class.
  int32_t GetTypeID(const CKeltorPool* pPool) const;
  CKVObjectDef* GetObjectDef(CKeltorPool* pPool) const;
  bool AddPropertiesToDef(CClassMemberTarget* lvObjDef) const;

  const char* GetClassName() const { return m_strClassName.c_str(); }
  const char* GetTypeName() const { return m_strTypeName.c_str(); }
  CClassSpecification* GetSuperType() const { return m_pSuperSpec; }
  int32_t GetNumExpectedProperties() const { return m_nNumExpectedProperties; }
  // Null for an index outside the count.
  const CExpectedProperty* GetExpectedProperty(int32_t nIndex) const;

  // The type data a property type code selects; null for an invalid code.
  static const CKeltorTypeData* GetPropTypeData(int32_t nTypeCode);

 private:
  enum EMemberKind : int32_t {
    MK_BUILTIN_PROPERTY,
    MK_BUILTIN_METHOD_CALL,
    MK_BUILTIN_METHOD_MEMBER,
    MK_BUILTIN_QUERY_CALL,
    MK_BUILTIN_QUERY_MEMBER,
    MK_BUILTIN_QUERY_FACTORY,
    MK_DEF_PROPERTY,
    MK_DEF_METHOD_CALL,
    MK_DEF_METHOD_MEMBER,
    MK_DEF_QUERY_CALL,
    MK_DEF_QUERY_MEMBER,
    MK_DEF_QUERY_FACTORY,
  };
  struct CMemberDesc {
    EMemberKind eKind;
    PFKeltorGetPropValue pfGetPropValue = nullptr;
    PFKeltorCall pfCall = nullptr;
    PFKeltorCreateQuery pfCreateQuery = nullptr;
    std::shared_ptr<CKeltorMemberFunction> spObjMemberFunction = {};
    bool bCanCallToOptimizeQuery = false;
    bool bIsCallableOnReplicant = false;
  };

  // "<shape>" with the expression and this class's name, on "Keltor Verification" at level 1.
  void LogCheck(const char* szShape, const char* szExpr, const zt::LogSite& site = zt::LogSite()) const;
  bool CheckExpectedIndex(int32_t nExpProperty, const char* szName, const zt::LogSite& site) const;
  bool AddMember(const char* szName, bool bHasSource, const char* szSourceName, CMemberDesc desc,
                 const zt::LogSite& site);
  bool AddMemberToDef(CClassMemberTarget* lvObjDef, CKeltorPool* pPool, const std::string& strName,
                      const CMemberDesc& desc) const;

  std::array<std::atomic<int32_t>, NUM_POOL_SLOTS> m_arrTypeIDs;
  int32_t m_nNumExpectedProperties;
  std::string m_strClassName;
  std::string m_strTypeName;
  CClassSpecification* m_pSuperSpec = nullptr;
  std::unique_ptr<CExpectedProperty[]> m_arrExpectedProperties;
  std::unordered_map<std::string, CMemberDesc> m_mapMembers;
};
