// CKVTuple: a fixed-size, ordered sequence of values ("Tuple"). Native code creates one of a given
// size and fills it with SetTupleValue before handing it out; from then on it is immutable to
// scripts, which read, count, search, iterate and compare it.
//
//   KeltorPtr<CKVTuple> lvItem = CKVTuple::Create(pPool, 2);
//   lvItem->SetTupleValue(0, lvKey.get());
//   lvItem->SetTupleValue(1, lvValue.get());
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CDispatcher;

class CKVTuple : public CTmplTypedValue<CKVTuple, CKeltorValue> {
 public:
  // The tuple type's property-name IDs.
  static constexpr int32_t kPropID_length = 0;
  static constexpr int32_t kPropID_size = 1;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // Names property IDs 0 and 1 "length" and "size", which tuples answer from their own list.
  static bool BindBuiltins(CKVType* lvType);
  // Size 0 gives the pool's shared empty tuple once the pool has made it; every slot of a new
  // tuple holds null.
  static KeltorPtr<CKVTuple> Create(CKeltorPool* lpObjPool, int32_t nNumValues);

  bool SetTupleValue(int32_t nIndex, CKeltorValue* lvValue);
  int32_t GetNumValues() const { return m_nNumValues; }
  CZTString ToDebugString() const override;
  void DestroyValue() override;

  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  int32_t GetHashCodeImpl();
  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  KeltorPtr<CKeltorValue> GetIteratorImpl();
  int32_t GetSizeImpl();
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue);
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  bool ClearImpl();
  int32_t GetIndexUpperBoundImpl();
  bool IsValidIndexImpl(int32_t nIndex);
  KeltorPtr<CKeltorValue> GetIndexedValueImpl(int32_t nIndex);
  bool SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvValue);
  int32_t GetIndexImpl(CKeltorValue* lvValue, int32_t nStart, int32_t nEnd);
  bool MayPropDispatchImpl(CKVString* lvPropName);
  CDispatcher* GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg);
  bool HasPropValueImpl(CKVString* lvPropName);
  KeltorPtr<CKeltorValue> GetPropValueImpl(CKVString* lvPropName);
  bool SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool RemovePropValueImpl(CKVString* lvPropName);
  KeltorPtr<CKeltorValue> IterPropNamesImpl();
  KeltorPtr<CKeltorValue> IterPropValuesImpl();
  KeltorPtr<CKeltorValue> IterPropItemsImpl();

 private:
  bool IsSizeProperty(CKVString* lvPropName);

  int32_t m_nNumValues = 0;
  CKeltorValue** m_arrValues = nullptr;
};
