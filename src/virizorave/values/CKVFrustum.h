// CKVFrustum: a view frustum (left, right, top, bottom, near, far) as an engine value ("Frustum").
// Text form "[l, r, t, b, n, f]" with "%.12g" numbers; 24 bytes in streams.
#pragma once

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/ZTTextForms.h"

class CKeltorStream;

class CKVFrustum : public CTmplTypedValue<CKVFrustum, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVFrustum> Create(CKeltorPool* lpObjPool, const CFrustum& objValue);
  static KeltorPtr<CKVFrustum> Create(CKeltorPool* lpObjPool) { return Create(lpObjPool, CFrustum()); }
  static KeltorPtr<CKeltorValue> Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs);

  const CFrustum& GetValue() const { return m_objValue; }
  CZTString ToDebugString() const override;

  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  static KeltorPtr<CKeltorValue> GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  int32_t GetHashCodeImpl();
  static KeltorPtr<CKeltorValue> CreateEmptyValueImpl(CKeltorPool* pPool);
  bool ApplyStreamImpl(CKeltorStream& rStream);

 private:
  CFrustum m_objValue;
};
