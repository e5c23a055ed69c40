// The shapes of the native functions that callables carry:
//
//   KeltorValuePtr Query_abs(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArgs);
//   lvType->AddBuiltinQuery("abs", &Query_abs);
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"

class CKeltorPool;
class CKeltorValue;
class CKeltorArray;
class CKVString;

// A query or method: the pool, the self value (null for a free function) and the arguments.
using PFKeltorCall = KeltorPtr<CKeltorValue> (*)(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArgs);
// A property getter: the pool and the value (or type) the property is read on.
using PFKeltorGetPropValue = KeltorPtr<CKeltorValue> (*)(CKeltorPool* pPool, CKeltorValue* lvSelf);
// The live instance of a query bound to a query target at an index.
using PFKeltorCreateQueryInst = KeltorPtr<CKeltorValue> (*)(CKeltorPool* pPool, CKeltorValue* lvQueryTarget,
                                                            int32_t nTargetIndex, const CKeltorArray& rArgs);
// A query made in code under a name (usually a CKVQueryFromCode).
using PFKeltorCreateQuery = KeltorPtr<CKeltorValue> (*)(CKeltorPool* pPool, CKVString* lvName);
