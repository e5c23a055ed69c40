// CKVQueryInst: base of live query instances, the running uses of queries that recompute their
// output for a query target as their inputs change. This is the part callables rely on: the self
// and variable name space a bound query hands to the instance it starts. The query functions derive
// their instance classes from it.
//
//   KeltorValuePtr lvInst = lvQuery->CreateQueryInstance(lvTarget, 0, arrArgs);
//   KeltorPtrCast<CKVQueryInst>(lvInst)->SetSelf(lvSelf);
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVQueryInst : public CTmplTypedValue<CKVQueryInst, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  // Each may be set once; a second set is refused and changes nothing. The self is not counted:
  // the instance lives inside its self's live queries and must not keep it alive.
  bool SetSelf(CKeltorValue* lvSelf);
  bool SetVarNameSpace(CKeltorValue* lvVarNameSpace);

  CKeltorValue* GetSelf() const { return m_lvSelf; }
  CKeltorValue* GetVarNameSpace() const { return m_lvVarNameSpace.get(); }
  void DestroyValue() override;

 protected:
  CKeltorValue* m_lvSelf = nullptr;
  KeltorPtr<CKeltorValue> m_lvVarNameSpace;
};
