// CKVQueryTargetForPropBase ("QueryTargetForPropBase"): the live query target that feeds a property
// slot. The slot holds one counted target; the target keeps a plain back reference to the slot
// and writes the results of its queries through it while it is updating. The single-property
// target (CKVQueryTargetForPropSingle) feeds one value from one query, the variable-property
// target (CKVQueryTargetForPropVar) adds the results of any number of queries to the slot's
// indexed storage.
//
//   KeltorPtr<CKVQueryTargetForPropSingle> lvTarget =
//       CKVQueryTargetForPropSingle::Create(pPool, pSlot, lvQueryExpr, lvVarNameSpace);
//   lvTarget->StartUpdatingProperty();        // the owner's tree goes live
//   ...
//   lvTarget->ClearPropData();                // the slot lets the feed go
//
// Every target type answers the query-target interface through this base: an expression instance
// delivers with SetQueryTargetValue (index, value) and withdraws with ClearQueryTargetValue (index).
// Once the slot has let the target go, what still arrives is dropped quietly: the slot keeps its
// value, and the instances stopping then are not at fault.
#pragma once

#include "ztcommon/ZTLog.h"

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CQueryTreeWalker;
class PropData;

class CKVQueryTargetForPropBase : public CTmplTypedValue<CKVQueryTargetForPropBase, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // The one type that adds the query-target interface; the derived targets inherit it.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  virtual bool IsUpdating() const = 0;
  virtual bool StartUpdatingProperty() = 0;
  virtual bool StopUpdatingProperty() = 0;
  // The state of the target's queries, at level 7 on "Virizorave Info". Nothing in the base.
  virtual void OutputDebugInfo() {}
  // A dump of the live query trees that feed the slot. Nothing in the base.
  virtual void WalkQueryTree(CQueryTreeWalker& rWalker) { (void)rWalker; }
  // The query-target interface; the base holds no results (null or false).
  virtual CKeltorValue* GetQueryTargetValueImpl(int32_t nTargetIndex);
  virtual bool SetQueryTargetValueImpl(int32_t nTargetIndex, CKeltorValue* lvValue);
  virtual bool ClearQueryTargetValueImpl(int32_t nTargetIndex);

  // The live query trees, one log line per node and node datum at nLevel on "Virizorave".
  void LogQueryTree(int32_t nLevel = ZT_LOG_INFO);
  // The live query trees as a GraphML drawing in that file (created or truncated).
  void WriteQueryTreeGraphML(const char* szFilename);

  // Binds the target to its slot once.
  bool InitQueryTargetForProp(PropData* pPropData);
  PropData* GetPropData() const { return m_pPropData; }
  void SetPropData(PropData* pPropData) { m_pPropData = pPropData; }
  // The slot no longer listens: a result that arrives later is dropped.
  void ClearPropData() { m_pPropData = nullptr; }

 private:
  PropData* m_pPropData = nullptr;
};
