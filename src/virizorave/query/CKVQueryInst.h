// CKVQueryInst ("QueryInst"): base of the live instances of query functions, the running uses of
// a query that a script calls with arguments. An instance is bound once to a query target and an
// index, may be given a self value and a variable name space, and then delivers its result to the
// target while its argument source feeds it argument values:
//
//   KeltorValuePtr kvInst = keltor::CreateQueryInstance(kvQuery, kvTarget, 0, CKeltorArray(pPool, {kvArgs}));
//   auto* kvQueryInst = KeltorPtrCast<CKVQueryInst>(kvInst);
//   kvQueryInst->SetSelf(kvSelf);
//   kvQueryInst->StartUpdatingQueryTarget();   // arguments now arrive through SetArgValue
//
// The argument source travels to CreateQueryInstance as the only element of its argument array;
// QueryArgsSource reads it back.
#pragma once

#include <cstdint>

#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/values/CKVString.h"

class CKeltorArray;
class CQueryTreeWalker;

class CKVQueryInst : public CTmplTypedValue<CKVQueryInst, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  virtual bool StartUpdatingQueryTarget() = 0;
  virtual bool StopUpdatingQueryTarget() = 0;
  // The argument's current value, borrowed; null while it has none.
  virtual CKeltorValue* GetArgValue(int32_t nArgIndex) = 0;
  virtual bool SetArgValue(int32_t nArgIndex, CKeltorValue* kvValue) = 0;
  virtual bool ClearArgValue(int32_t nArgIndex) = 0;
  virtual CZTString GetDebugQueryString();
  // True when the call instance has at least one argument: its dump then draws argument edges.
  virtual bool HasQueryTreeChildren(CKeltorValue* kvCallInst);
  // Calls back the call instance's WalkQueryTreeArg for each of its arguments, in order.
  virtual void WalkQueryTree(CQueryTreeWalker& rWalker, CKeltorValue* kvCallInst);

  // Binds the instance once; the factories call it. The target is not counted.
  bool InitQueryInst(CKeltorValue* kvQueryTarget, int32_t nTargetIndex);
  // Each may be set once; a second set is refused and changes nothing. The self is not counted:
  // the instance lives inside its self's live queries and must not keep it alive.
  bool SetSelf(CKeltorValue* kvSelf);
  bool SetVarNameSpace(CKeltorValue* kvVarNameSpace);

  CKeltorValue* GetQueryTarget() const { return m_kvQueryTarget; }
  int32_t GetTargetIndex() const { return m_nTargetIndex; }
  CKeltorValue* GetSelf() const { return m_kvSelf; }
  CKeltorValue* GetVarNameSpace() const { return m_kvVarNameSpace.get(); }
  CKVError* GetOutputError() const { return m_kvOutputError.get(); }

  // A success forgets the last output error; a refusal keeps it.
  bool SetOutputValue(CKeltorValue* kvValue);
  bool SetOutputValue(const KeltorPtr<CKeltorValue>& kvValue) { return SetOutputValue(kvValue.get()); }
  bool ClearOutputValue();
  // For what the query's author must see: logs the message and keeps it as the output error. The
  // target is left as it is.
  void ReportOutputError(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

  void DestroyValue() override;

 protected:
  CKeltorValue* m_kvQueryTarget = nullptr;
  int32_t m_nTargetIndex = -1;
  CKeltorValue* m_kvSelf = nullptr;
  KeltorPtr<CKeltorValue> m_kvVarNameSpace;
  KeltorPtr<CKVError> m_kvOutputError;
};

namespace keltor {
// The argument source a driver hands to CreateQueryInstance: the first element of the array, or
// null when the array is empty.
CKeltorValue* QueryArgsSource(const CKeltorArray& rArgs);
}  // namespace keltor
