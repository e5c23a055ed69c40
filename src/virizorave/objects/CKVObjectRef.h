// CKVObjectRef ("ObjectRef"): a reference to an object written as text, held while a module or an
// object file loads. An object is named by its ID string, "<type name>/<object id>"; a reference
// is the same text behind the prefix '#'. The reference keeps only the ID string: the reference
// map of the load (CKVObjectRefMap) puts the object it names into the waiting property once that
// object exists.
//
//   KeltorPtr<CKVString> lvRef = CKVObjectRef::CreateRefString(pPool, lvUnit, -1);   // "#Unit/12"
//   if (CKVObjectRef::IsRefString(lvRef.get())) {
//     KeltorPtr<CKVObjectRef> lvObjRef = CKVObjectRef::Create(pPool, lvRef.get());   // ID "Unit/12"
//     int32_t nID = CKVObjectRef::GetIDFromString(lvObjRef->GetID());                // 12
//   }
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVString;
class CZTObject;

class CKVObjectRef : public CTmplTypedValue<CKVObjectRef, CKeltorValue> {
 public:
  static constexpr char s_cPrefix = '#';

  static const CKeltorTypeData* GetStaticTypeData();
  // The type is restrictable by object definitions, and every reference meets any restriction.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  // At least two characters, the first the prefix: a lone "#" is no reference.
  static bool IsRefString(CKVString* lvStrRef);
  // ID string: the text after the prefix, interned and otherwise unchecked.
  // REQUIRES: IsRefString(lvStrRef).
  static KeltorPtr<CKVObjectRef> Create(CKeltorPool* pPool, CKVString* lvStrRef);
  // A negative nID stands for the object's own ID.
  static KeltorPtr<CKVString> CreateRefString(CKeltorPool* pPool, CZTObject* lvObject, int32_t nID);
  static KeltorPtr<CKVString> CreateIDString(CKeltorPool* pPool, CZTObject* lvObject, int32_t nID);
  // The ID after the first slash of an ID or reference string; -1, logged, when that text is not
  // wholly a 32-bit decimal integer.
  static int32_t GetIDFromString(CKVString* lvStrRef);

  CKVString* GetID() const { return m_lvStrID.get(); }

  // "[ObjectRef id=<ID string>]"
  CZTString ToDebugString() const override;
  void DestroyValue() override;

  // Restrictable.
  static KeltorValuePtr GetDefaultRestrictionTypeImpl(CKeltorPool* pPool);
  bool MeetsRestrictionImpl(CKeltorValue* /*lvRestriction*/) { return true; }

 private:
  KeltorPtr<CKVString> m_lvStrID;
};
