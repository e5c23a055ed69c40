// CKeltorTypeData: the process-wide static type record of one value class: its script type name,
// the record of its super class and the operation that builds the class's type object in a pool.
// Each pool turns the record into its own CKVType when it registers the class. A value class
// names its record through CTmplTypedValue:
//
//   class CKVError : public CTmplTypedValue<CKVError, CKeltorValue> {
//    public:
//     static const CKeltorTypeData* GetStaticTypeData();
//     static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
//   };
//
//   const CKeltorTypeData* CKVError::GetStaticTypeData() {
//     static CTmplKeltorTypeData<CKVError> s_typeData("Error", nullptr);
//     return &s_typeData;
//   }
//
// Records of bootstrap classes (CTmplBootstrapKeltorTypeData) let a pool make values of the class
// before the class is registered there. A built-in type without a class yet is a reserved row of
// the built-in type table, whose record is a CReservedKeltorTypeData.
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"

class CKeltorPool;
class CKVType;

class CKeltorTypeData {
 public:
  CKeltorTypeData(const char* szName, const CKeltorTypeData* pParent)
      : m_szName(szName), m_pParent(pParent), m_nIndex(NextIndex()) {}
  virtual ~CKeltorTypeData() = default;
  CKeltorTypeData(const CKeltorTypeData&) = delete;
  CKeltorTypeData& operator=(const CKeltorTypeData&) = delete;

  // Builds the class's type object in the pool with its interfaces; null on failure.
  virtual KeltorPtr<CKVType> CreateType(CKeltorPool* pPool) const = 0;
  virtual bool IsBootstrap() const = 0;

  const char* GetName() const { return m_szName; }
  const CKeltorTypeData* GetParent() const { return m_pParent; }
  // A small number unique to the record in the process; pools index their type cells by it.
  int32_t GetIndex() const { return m_nIndex; }
  // -- engine-context type lookups (context/CKeltorPool_TypeLookups.cpp) --
  // The type the pool registered for this record, without a reference; null, silently, for a
  // null pool or a record the pool has not registered.
  CKVType* GetPoolTypeID(const CKeltorPool* pPool) const;

 private:
  static int32_t NextIndex();

  const char* m_szName;
  const CKeltorTypeData* m_pParent;
  int32_t m_nIndex;
};

template <typename T>
class CTmplKeltorTypeData : public CKeltorTypeData {
 public:
  using CKeltorTypeData::CKeltorTypeData;
  KeltorPtr<CKVType> CreateType(CKeltorPool* pPool) const override { return T::CreateType(pPool, this); }
  bool IsBootstrap() const override { return false; }
};

template <typename T>
class CTmplBootstrapKeltorTypeData : public CTmplKeltorTypeData<T> {
 public:
  using CTmplKeltorTypeData<T>::CTmplKeltorTypeData;
  bool IsBootstrap() const override { return true; }
};

// The record of a built-in type that has no class yet. It holds the type's place among the type IDs
// of every pool; the type object has no interfaces or built-ins of its own. A failure is reported
// from the site the class's own CreateType will have, "<szClassName>::CreateType".
class CReservedKeltorTypeData final : public CKeltorTypeData {
 public:
  CReservedKeltorTypeData(const char* szClassName, const char* szName, const CKeltorTypeData* pParent)
      : CKeltorTypeData(szName, pParent), m_szClassName(szClassName) {}

  KeltorPtr<CKVType> CreateType(CKeltorPool* pPool) const override;
  bool IsBootstrap() const override { return false; }
  // The class the type will have, as the pool's reports name it.
  const char* GetClassName() const { return m_szClassName; }

 private:
  const char* m_szClassName;
};

// The base through which value class T answers GetTypeData with its own record,
// T::GetStaticTypeData(). Base is CKeltorValue or the value class T derives from.
template <typename T, typename Base>
class CTmplTypedValue : public Base {
 public:
  using Base::Base;
  const CKeltorTypeData* GetTypeData() const override { return T::GetStaticTypeData(); }
};
