// What scripts reach of the containers beyond their interfaces: the list types called as
// constructors, the one-value argument of the containers' "remove" methods, and the one-off forms
// of the indexed set's queries "contains", "containsValueOfType", "indexOf" and "getArbitraryValue".
//
//   IndexedList(someSet)        // a new list of the set's values in iteration order
//   LinkedList(someList, 2)     // "Takes exactly 1 argument(s).  Passed in 2 instead."
//   someSet.indexOf(v, 2)       // the first index from 2 on whose value equals v, or -1
//
// The live forms of the queries and constructors, which follow the set as it changes, belong to
// the query functions; until those exist a live start is refused with a logged line.
#pragma once

#include <cstdint>

#include "virizorave/callables/KeltorFunctionTypes.h"
#include "ztcommon/ZTLogSite.h"

class CKeltorArray;
class CKeltorPool;
class CKeltorValue;
class CKVString;

namespace keltor {

// A new list from pfCreateList holding the values of the one iterable argument in iteration order;
// an error value for another argument count or a value that cannot be iterated; null after a
// logged check. Its checks report at the site given (the constructor's own name).
KeltorPtr<CKeltorValue> ConstructListFromIterable(CKeltorPool* pPool, const CKeltorArray& rArrArgs,
                                                  KeltorPtr<CKeltorValue> (*pfCreateList)(CKeltorPool*),
                                                  const zt::LogSite& site);

// The one argument of a container method that takes any value. On a refusal (a count other than
// one) the method's answer is in rlvFailure, already logged as "ERROR IN %s (%s): %s" for lvSelf
// at the caller's site, and the result is false.
bool TakeValueArg(const CKeltorValue* lvSelf, const CKeltorArray& rArgs, KeltorPtr<CKeltorValue>& rlvValue,
                  KeltorPtr<CKeltorValue>& rlvFailure, const zt::LogSite& site = zt::LogSite());

// The query values of the indexed set's built-in queries, for CKVType::AddBuiltinQuery.
KeltorPtr<CKeltorValue> CreateQuery_IndexedSetContains(CKeltorPool* pPool, CKVString* lvName);
KeltorPtr<CKeltorValue> CreateQuery_IndexedSetContainsValueOfType(CKeltorPool* pPool, CKVString* lvName);
KeltorPtr<CKeltorValue> CreateQuery_IndexedSetIndexOf(CKeltorPool* pPool, CKVString* lvName);
KeltorPtr<CKeltorValue> CreateQuery_IndexedSetGetArbitraryValue(CKeltorPool* pPool, CKVString* lvName);

// Their one-off calls on a container self.
KeltorPtr<CKeltorValue> IndexedSetContains_CallAsMethod(CKeltorPool* pPool, CKeltorValue* lvSelf,
                                                        const CKeltorArray& rArrArgs);
KeltorPtr<CKeltorValue> IndexedSetContainsValueOfType_CallAsMethod(CKeltorPool* pPool, CKeltorValue* lvSelf,
                                                                   const CKeltorArray& rArrArgs);
KeltorPtr<CKeltorValue> IndexedSetIndexOf_CallAsMethod(CKeltorPool* pPool, CKeltorValue* lvSelf,
                                                       const CKeltorArray& rArrArgs);
KeltorPtr<CKeltorValue> IndexedSetGetArbitraryValue_CallAsMethod(CKeltorPool* pPool, CKeltorValue* lvSelf,
                                                                 const CKeltorArray& rArrArgs);

}  // namespace keltor
