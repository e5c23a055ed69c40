// The universals: the queries, methods and property that every value answers to, whatever its
// type (x.equals(y), x.plus(y), x.add(v), x.type ...). The pool registers them before its first
// type, so every type object carries them as built-ins.
//
//   keltor::universals::RegisterUniversals(pPool);
//   KeltorValuePtr lvSum = lvTwo->GetInstancePropValue(pPool->GetPropName("plus").get())
//                              ->Call(nullptr, nullptr, CKeltorArray(pPool, {lvHalf.get()}));   // 2.5
//
// Misuse by a script (no self, a wrong count, an operation the operands lack) answers an error
// value with a usage message; faults only engine code can cause are logged and answer null.
#pragma once

#include "virizorave/core/CKeltorValue.h"

class CKeltorPool;
class CKeltorArray;

namespace keltor::universals {

KeltorValuePtr Query_instanceOf(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_equals(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_notEquals(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_lt(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_gt(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_lte(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_gte(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_plus(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_minus(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_times(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_divide(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Query_modulus(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Method_clear(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Method_add(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorValuePtr Prop_type(CKeltorPool* pPool, CKeltorValue* lvSelf);

// Adds all of them to the pool's universals, in their fixed order.
bool RegisterUniversals(CKeltorPool* pPool);

}  // namespace keltor::universals
