// CKVVec2D: a two-dimensional float vector as an engine value ("Vec2D"). Immutable once handed out:
// every operation answers a new vector in the pool of the vector it was called on.
//
//   KeltorPtr<CKVVec2D> lvV = CKVVec2D::Create(pPool, CZTVec2D(1, 2));
//   lvV->Multiply(lvW.get());        // the Float x*wy - y*wx, the 2D cross product
//   lvV->Multiply(lvTwo.get());      // (2, 4)
#pragma once

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/values/KeltorVecValue.h"
#include "ztcommon/ZTTextForms.h"

class CKeltorStream;

class CKVVec2D : public CTmplTypedValue<CKVVec2D, CKVVecValue<CKVVec2D, CZTVec2D>> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // What scripts see on every 2D vector: "x", "y", "magnitude", "magsqr", "scale", "cross", "dot"
  // and "unitize".
  static bool BindBuiltins(CKVType* lvType);
  static KeltorPtr<CKVVec2D> Create(CKeltorPool* lpObjPool, const CZTVec2D& vValue);
  static KeltorPtr<CKVVec2D> Create(CKeltorPool* lpObjPool) { return Create(lpObjPool, CZTVec2D::ZERO); }
  static KeltorPtr<CKeltorValue> Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs);

  // The vector operands that scaling and dividing refuse.
  static bool IsVectorOperand(CKeltorValue* lvOther);

  // Built-in properties "x", "y", "magnitude", "magsqr".
  static KeltorPtr<CKeltorValue> CKVVec2D_GetBuiltinPropValueX(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVVec2D_GetBuiltinPropValueY(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVVec2D_GetBuiltinPropValueMagnitude(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVVec2D_GetBuiltinPropValueMagsqr(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  // Built-in queries "scale", "cross", "dot", "unitize".
  KeltorPtr<CKeltorValue> BuiltinQuery_scale(const CKeltorArray& rArgs);
  KeltorPtr<CKeltorValue> BuiltinQuery_cross(const CKeltorArray& rArgs);
  KeltorPtr<CKeltorValue> BuiltinQuery_dot(const CKeltorArray& rArgs);
  KeltorPtr<CKeltorValue> BuiltinQuery_unitize(const CKeltorArray& rArgs);

  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  KeltorPtr<CKeltorValue> MultiplyImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> DivideImpl(CKeltorValue* lvOther);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  static KeltorPtr<CKeltorValue> CreateEmptyValueImpl(CKeltorPool* pPool);
  bool ApplyStreamImpl(CKeltorStream& rStream);
};
