// CKVMethodFromMemberFunction: a method value ("MethodFromMemberFunction") that calls a bound member
// function (CKeltorMemberFunction) on the self value it is called with. It is reached through a
// bound method, which supplies the self; a failure of the member comes back as a usage error:
//
//   "Usage: String.toUpper([start=0, [end=-1]]) - Invalid start position 9 is past end of string."
#pragma once

#include <memory>

#include "virizorave/values/CKVString.h"
#include "virizorave/callables/CKVMemberFunctionCallable.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CQueryOptimizer;
class CParseContext;

class CKVMethodFromMemberFunction
    : public CTmplTypedValue<CKVMethodFromMemberFunction, CKVMemberFunctionCallable> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // Takes over the share handed in, whatever the outcome.
  static KeltorPtr<CKVMethodFromMemberFunction> Create(CKeltorPool* lpObjPool, CKVString* lvStrName,
                              std::shared_ptr<CKeltorMemberFunction> spMemberFunction);

  KeltorValuePtr CallImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace, const CKeltorArray& rArgs);
  bool CanCallToOptimizeQueryImpl();
  bool IsCallableOnReplicantImpl();
};
