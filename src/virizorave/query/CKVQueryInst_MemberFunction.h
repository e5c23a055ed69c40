// CKVQueryInst_MemberFunction ("QueryInst_MemberFunction"): the live instance of a query that a
// native class registered as a member function; it calls the binding on the self value again
// whenever an argument changes, and names the binding's usage in its output errors.
//
//   KeltorPtr<CKVQueryInst_MemberFunction> kvInst =
//       CKVQueryInst_MemberFunction::Create(pPool, spMember, kvName, kvTarget, 0, kvArgs);
#pragma once

#include <cstdint>
#include <memory>

#include "virizorave/query/CKVQueryInstIdempotent.h"

class CKeltorMemberFunction;

class CKVQueryInst_MemberFunction : public CTmplTypedValue<CKVQueryInst_MemberFunction, CKVQueryInstIdempotent> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryInst_MemberFunction> Create(CKeltorPool* pPool,
                                                       std::shared_ptr<CKeltorMemberFunction> spMemberFunction,
                                                       CKVString* kvName, CKeltorValue* kvQueryTarget,
                                                       int32_t nTargetIndex, CKeltorValue* kvArgs);

  KeltorValuePtr CalculateOutputValue(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                      const CKeltorArray& arrArgs) override;
  // "<class>.<query>(<parameters>)".
  CZTString GetUsageString() override { return m_strUsage; }

  void DestroyValue() override;

 private:
  CZTString m_strUsage;
  std::shared_ptr<CKeltorMemberFunction> m_spMemberFunction;
};
