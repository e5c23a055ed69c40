// CKVVec3D: a three-dimensional float vector as an engine value ("Vec3D"). Immutable once handed out:
// every operation answers a new vector in the pool of the vector it was called on.
//
//   KeltorPtr<CKVVec3D> lvV = CKVVec3D::Create(pPool, CZTVec3D(1, 2, 3));
//   lvV->Multiply(lvW.get());        // the cross product v x w, a Vec3D
//   lvV->Multiply(lvTwo.get());      // every component doubled
#pragma once

#include "virizorave/values/CKVVec2D.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/values/KeltorVecValue.h"
#include "ztcommon/ZTTextForms.h"

class CKeltorStream;

class CKVVec3D : public CTmplTypedValue<CKVVec3D, CKVVecValue<CKVVec3D, CZTVec3D>> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // What scripts see on every 3D vector: "x", "y", "z", "magnitude", "magsqr", "scale", "cross",
  // "dot" and "unitize".
  static bool BindBuiltins(CKVType* lvType);
  static KeltorPtr<CKVVec3D> Create(CKeltorPool* lpObjPool, const CZTVec3D& vValue);
  static KeltorPtr<CKVVec3D> Create(CKeltorPool* lpObjPool) { return Create(lpObjPool, CZTVec3D::ZERO); }
  static KeltorPtr<CKeltorValue> Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs);

  // The vector operands that scaling and dividing refuse.
  static bool IsVectorOperand(CKeltorValue* lvOther);

  // Built-in properties "x", "y", "z", "magnitude", "magsqr".
  static KeltorPtr<CKeltorValue> CKVVec3D_GetBuiltinPropValueX(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVVec3D_GetBuiltinPropValueY(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVVec3D_GetBuiltinPropValueZ(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVVec3D_GetBuiltinPropValueMagnitude(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVVec3D_GetBuiltinPropValueMagsqr(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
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
