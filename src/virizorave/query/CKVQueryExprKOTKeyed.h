// What the keyed-object-table forms of filter and find share: a node that looks the objects of a
// variable property up by key values instead of testing each one, and a live instance that
// follows the property, the key values, the table's index over the key properties and the entry
// for the current key values, through their change messages. The kinds differ only in what they
// make of the entry (CKVQueryExpr_KOTFilter: its objects as a set; CKVQueryExpr_KOTFind: its most
// recent object).
//
// Child indices of the instance: -1 is the from-expression, i >= 0 the key expression of slot i.
#pragma once

#include <cstdint>
#include <vector>

#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/query/CKVQueryExpr.h"

class CDispatcher;
class CKeltorMessage;
class PropData;

// The operations of the shared code whose log lines name the kind's own class and file, as each
// kind gives them in its table (GetSiteNames).
enum class EKOTSite : int32_t {
  GetWherePropDef,
  GetWhereExpr,
  SetWhereExpr,
  GetChildExprs,
  OptimizeExpression,
  ToRawExprString,
  Evaluate,
  StartUpdatingQueryTarget,
  StopUpdatingQueryTarget,
  GetChildValue,
  SetChildValue,
  ClearChildValue,
  InitProperty,
  CleanupProperty,
  AddEntryValue,
  RemoveEntryValue,
  InitKOTIndex,
  CleanupKOTIndex,
  HandleMessageImpl,
  WalkQueryTreeChildren,
  Count
};
using KOTSiteNames = zt::LogSiteName[static_cast<int32_t>(EKOTSite::Count)];

class CKVQueryExprKOTKeyed : public CKVQueryExpr {
  friend class CKVQueryExprInstKOTKeyed;  // logs at its node's sites

 public:
  // The last steps of optimising a filter (bFind false) or find node whose input and condition
  // are already optimised: the keyed node to use in its place when the condition is a conjunction
  // of x.key == expression over a variable property of keyed objects, else the node itself; null
  // on failure. A node whose input's objects cannot be known yet asks the optimiser to try again.
  static KeltorPtr<CKVQueryExpr> OptimizeToKeyed(CKVQueryExpr* kvNode, bool bFind, CQueryOptimizer* pOptimizer,
                                                 CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                                 CKVQueryExpr* kvFromExpr, CKVString* kvVarName,
                                                 CKVQueryExpr* kvWhereExpr, const zt::LogSite& site = zt::LogSite());

  KeltorPtr<CKVQueryExpr> GetFromExpr() const { return m_kvFromExpr; }
  KeltorPtr<CKVString> GetVarName() const { return m_kvVarName; }
  CKVObjectDef* GetKeyedObjectDef() const { return m_kvKeyedObjectDef.get(); }
  int32_t GetNumWhereExprs() const { return m_nNumWhereExprs; }
  int32_t GetNumWhereExprsSet() const { return m_nNumWhereExprsSet; }
  const KeltorPtr<CKVPropDef>* GetPropDefs() const { return m_arrPropDefs.data(); }
  // Null while the slot is unfilled, or (after a report) outside the slots.
  KeltorPtr<CKVPropDef> GetWherePropDef(int32_t nIndex);
  KeltorPtr<CKVQueryExpr> GetWhereExpr(int32_t nIndex);
  // Refused once the node has a live instance: the instances sized their key arrays on it.
  bool SetWhereExpr(int32_t nIndex, CKVPropDef* kvPropDef, CKVQueryExpr* kvQueryExpr);

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // Optimises the from-expression and each key expression in place; the key expressions do not
  // see the loop variable.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // "<kind>(?{x: x.a == e AND x.b == f}, from)"; the debug form names the kind with "<KOT>", the
  // others read as the plain filter or find the node was made from.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 protected:
  bool Init(const CParseContext& rParseContext, CKVQueryExpr* kvFromExpr, CKVString* kvVarName,
            CKVObjectDef* kvKeyedObjectDef, int32_t nNumWhereExprs);
  // Reports an incomplete node; true when instances may be made.
  bool CheckComplete(const zt::LogSite& site = zt::LogSite());
  // The plain keyword ("filter" or "find").
  virtual const char* GetKeyword() const = 0;
  // The kind's own names for the shared operations, node and instance alike.
  virtual const KOTSiteNames& GetSiteNames() const = 0;
  zt::LogSite Site(EKOTSite eSite, zt::SourceLocation loc = zt::SourceLocation::current()) const {
    return zt::LogSite(GetSiteNames()[static_cast<int32_t>(eSite)], loc);
  }
  // What the one-shot evaluation answers for the entry that the key values resolve to.
  virtual KeltorValuePtr EvaluateEntry(CKVKOTEntry* kvEntry) = 0;

 private:
  KeltorPtr<CKVQueryExpr> m_kvFromExpr;
  KeltorPtr<CKVString> m_kvVarName;
  KeltorPtr<CKVObjectDef> m_kvKeyedObjectDef;
  int32_t m_nNumWhereExprs = 0;
  int32_t m_nNumWhereExprsSet = 0;
  std::vector<KeltorPtr<CKVPropDef>> m_arrPropDefs;
  std::vector<KeltorPtr<CKVQueryExpr>> m_arrWhereExprs;
};

class CKVQueryExprInstKOTKeyed : public CKVQueryExprInst {
 public:
  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }
  void DestroyValue() override;

  // MessageTarget.
  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

  CKVKOTIndex* GetKOTIndex() const { return m_kvKOTIndex.get(); }
  CKVKOTEntry* GetKOTEntry() const { return m_kvKOTEntry.get(); }

 protected:
  // The kind's hooks. OnIndexReady runs once the index is held and before the entry is looked up;
  // OnNoEntry when the look-up finds none.
  virtual bool OnIndexReady() = 0;
  virtual bool OnNoEntry() = 0;
  virtual bool SetKOTEntry(CKVKOTEntry* kvEntry) = 0;
  // bResetOutput: the index stays, so the output must say that nothing matches.
  virtual bool ClearKOTEntry(bool bResetOutput) = 0;
  virtual void OnIndexReleased() = 0;
  virtual bool HandleEntryObjectMessage(const CKeltorMessage* pMsg) = 0;

  // The node's names for the shared operations; this base's own before a node is bound.
  zt::LogSite Site(EKOTSite eSite, zt::SourceLocation loc = zt::SourceLocation::current()) const {
    return m_kvExpr ? m_kvExpr->Site(eSite, loc) : zt::LogSite(loc);
  }
  void SetEntry(CKVKOTEntry* kvEntry);
  KeltorPtr<CKVKOTEntry> TakeEntry();

  CKVQueryExprKOTKeyed* m_kvExpr = nullptr;

 private:
  bool InitProperty(PropData* pPropData);
  bool CleanupProperty();
  bool AddEntryValue(int32_t nIndex, CKeltorValue* kvValue);
  bool RemoveEntryValue(int32_t nIndex);
  bool InitKOTIndex();
  bool CleanupKOTIndex();
  void ReleasePropData();

  KeltorPtr<CKVQueryExprInst> m_kvFromExprInst;
  // Held through its owner, which keeps the slot alive.
  PropData* m_ipPropData = nullptr;
  // Sized once per property: a where child's slot address is its holder while it runs.
  std::vector<KeltorPtr<CKVQueryExprInst>> m_arrWhereChildren;
  std::vector<KeltorValuePtr> m_arrKeyValues;
  bool m_bHasProperty = false;
  int32_t m_nNumKeyValuesSet = 0;
  KeltorPtr<CKVKOTIndex> m_kvKOTIndex;
  CDispatchTargetLinkedList m_objDispatchList;
  KeltorPtr<CKVKOTEntry> m_kvKOTEntry;
};
