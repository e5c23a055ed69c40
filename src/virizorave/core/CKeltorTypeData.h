// CKeltorTypeData: the process-wide static type record of one value class: its script type name,
// the record of its super class and the operation that builds the class's type object in a pool.
// Each pool turns the record into its own CKVType when it registers the class.
//
//   const CKeltorTypeData* CKVError::GetStaticTypeData() {
//     static CTmplKeltorTypeData<CKVError> s_typeData("Error", nullptr);
//     return &s_typeData;
//   }
//
// Records of bootstrap classes (CTmplBootstrapKeltorTypeData) let a pool make values of the class
// before the class is registered there.
#pragma once

#include <cstdint>
#include <mutex>

#include "virizorave/core/CAutoGrowArray.h"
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

  // Whether the class or a super class implements the interface kind of that ID.
  bool HasInterface(int32_t nInterfaceID) const;
  // Records that the class implements a kind; every pool's type object of the class reports here.
  void SetHasInterface(int32_t nInterfaceID) const;

 private:
  static int32_t NextIndex();

  const char* m_szName;
  const CKeltorTypeData* m_pParent;
  int32_t m_nIndex;
  // Written by the type creation of every pool, and pools run on different threads.
  mutable std::mutex m_mutex;
  mutable CAutoGrowArray<bool> m_arrInterfaces{false};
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

// In a value class: the static record and the virtual getter that answers it.
#define KELTOR_DECLARE_TYPE_DATA()                       \
  static const CKeltorTypeData* GetStaticTypeData();     \
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }

// A class that has only its type record so far: the record and a type object without built-ins of
// its own. Define both with KELTOR_DEFINE_PLAIN_TYPE (CKVType.h) in the class's source file.
#define KELTOR_DECLARE_PLAIN_TYPE() \
  KELTOR_DECLARE_TYPE_DATA()        \
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
