// CKVQueryInstIdempotent ("QueryInstIdempotent"): base of the query functions whose result depends
// only on the current argument values (and the bound self and name space). It keeps the latest
// value of each argument and computes the whole result again on every change, through the
// subclass's CalculateOutputValue; until every argument has a value the output is cleared.
//
//   class CKVQueryInst_Twice : public CTmplTypedValue<CKVQueryInst_Twice, CKVQueryInstIdempotent> {
//     KeltorValuePtr CalculateOutputValue(CKeltorValue*, CKeltorValue*, const CKeltorArray& rArgs) override;
//   };
//   kvInst->InitIdempotent(kvTarget, 0, kvArgs);   // from the subclass's factory
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/query/CKVQueryInst.h"

class CKVQueryInstIdempotent : public CTmplTypedValue<CKVQueryInstIdempotent, CKVQueryInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  // "[<type name> args=<argument source>]".
  CZTString ToDebugString() const override;

  bool StartUpdatingQueryTarget() override;
  // Stops the arguments; their withdrawals clear the output. Without arguments it clears it itself.
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetArgValue(int32_t nArgIndex) override;
  // An argument equal to the one held computes nothing.
  bool SetArgValue(int32_t nArgIndex, CKeltorValue* kvValue) override;
  bool ClearArgValue(int32_t nArgIndex) override;

  // The result for these values: a failure (null, not-implemented, an error) is reported as the
  // output error and clears the output.
  virtual KeltorValuePtr CalculateOutputValue(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                              const CKeltorArray& arrArgs) = 0;
  // Put before a failure's text in the output error when not empty.
  virtual CZTString GetUsageString() { return CZTString(); }

  // The binding the subclasses' factories make; kvArgs may be null (no arguments).
  bool InitIdempotent(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvArgs);
  bool UpdateOutputValue();

  void DestroyValue() override;

 protected:
  bool CheckArgIndex(int32_t nArgIndex, const zt::LogSite& site = zt::LogSite());

  KeltorValuePtr m_kvArgs;
  CKeltorArray m_arrArgs;
  int32_t m_nNumArgsSet = 0;
};
