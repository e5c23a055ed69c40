// PropData: one property slot of an object. Every object keeps one slot per property ID of its
// definition; every read, write, query feed and child attachment of that property goes through
// the slot. A slot is a dispatcher too: observers may listen to one slot alone, and every change
// message of the slot reaches the owning object's observers first, then the slot's own.
//
//   PropData& rSlot = ...;                        // made and initialised by the owning object
//   rSlot.Init(lvOwner, lvPropDef);               // default value of the declared type
//   rSlot.SetValue(lvValue);                      // restricted, stored, announced
//   rSlot.PopulateValue(0, lvDefault);            // from the definition: writers may skip it
//
// A single slot holds one value (the pool's null value for none). A variable slot holds the
// indexed storage of the property (CKVIndexedSetForProperty); its values are added, removed and
// set by index. A slot is used on its owner's pool thread only.
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/query/CKVQueryTargetForPropBase.h"
#include "ztcommon/CZTString.h"

class CKeltorMessage;
class CKeltorPool;
class CKeltorStream;
class CKeltorTypeData;
class CKVIndexedSetForProperty;
class CKVKeyedObjectTable;
class CKVKOTIndex;
class CKVPropDef;
class CKVString;
class CKVType;
class CModuleID;
class CNameSpace;
class CZTObject;

class PropData : public CDispatcher {
 public:
  static constexpr uint8_t FLAG_VARIABLE = 0x01;
  static constexpr uint8_t FLAG_FROM_DEF = 0x02;
  static constexpr uint8_t FLAG_STORES_CHILDREN = 0x04;
  static constexpr uint8_t FLAG_RESTRICTED = 0x08;

  PropData();
  ~PropData() override;

  // ---- Life and identity.
  bool Init(CZTObject* pOwner, CKVPropDef* lvPropDef);
  CZTObject* GetOwnerObject() const { return m_lvOwner; }
  CKVPropDef* GetPropDef() const { return m_lvPropDef; }
  // Single slot: the value; variable slot: the storage. Null before Init and after detaching.
  CKeltorValue* GetValue() const { return m_lvValue.get(); }
  CDispatcher* GetDispatcher() { return this; }
  bool IsVariable() const { return (m_nFlags & FLAG_VARIABLE) != 0; }
  bool IsFromDef() const { return (m_nFlags & FLAG_FROM_DEF) != 0; }
  bool StoresChildren() const { return (m_nFlags & FLAG_STORES_CHILDREN) != 0; }
  bool IsRestricted() const { return (m_nFlags & FLAG_RESTRICTED) != 0; }
  uint8_t GetFlags() const { return m_nFlags; }
  CKeltorPool* GetPool() const;
  // The owner's; a shared empty module ID without owner.
  const CModuleID& GetModuleID() const;
  CNameSpace* GetNameSpace() const;
  int32_t GetPropertyID() const;
  CKVString* GetName() const;
  CKVType* GetValueType() const;
  bool IsValueType(const CKeltorTypeData* pTypeData) const;
  template <typename T>
  bool IsValueType() const {
    return IsValueType(T::GetStaticTypeData());
  }
  // The definition's restriction.
  CKeltorValue* GetPropDefData() const;
  // "[PropData for <type>#<id>, property '<name>']"; safe on a null slot.
  CZTString& GetDebugString(CZTString& rStrOut) const;
  static CZTString& GetDebugString(const PropData* pSlot, CZTString& rStrOut);
  bool MarkFromDef();
  bool MarkNotFromDef();
  bool DetachFromOwner();
  KeltorPtr<CKeltorValue> GetIterator();
  static void DumpPropStats();
  static int32_t GetNumLiveSlots();

  // ---- Values of a single slot.
  // The value to store: converted to the declared type, the not-implemented value when it misses
  // the restriction, null when it cannot be converted.
  KeltorPtr<CKeltorValue> RestrictValue(CKeltorValue* lvInputValue);
  // False, with a warning, when the value misses the restriction: nothing is stored then.
  bool SetValue(CKeltorValue* lvInputValue);
  // eOrigin 0: the value comes from the definition.
  bool PopulateValue(int32_t eOrigin, CKeltorValue* lvInputValue);
  bool Clear();
  bool IsValueNull() const;
  CKeltorValue* NotImplemented() const;
  CZTString& GetValueAsString(CZTString& rStrOut) const;
  bool SetValueAsString(const char* szValue);

  // ---- Queries.
  bool AddQueryExpr(int32_t eOrigin, CKeltorValue* lvQueryExpr, CKeltorValue* lvVarNameSpace);
  // Makes the target the slot's feed in place of none; what AddQueryExpr does once it has a target.
  bool AttachQueryTarget(KeltorPtr<CKVQueryTargetForPropBase> lvQueryTarget);
  CKVQueryTargetForPropBase* GetQueryTarget() const { return m_lvQueryTarget.get(); }
  bool ClearQuery();
  bool ClearProperty();
  bool StartUpdatingQuery();
  bool StopUpdatingQuery();
  bool IsQueryUpdating() const;

  // ---- Variable storage: each fails on a single slot.
  int32_t AddIndexedValue(CKeltorValue* lvValue);
  bool RemoveIndexedValue(int32_t nIndex);
  bool SetIndexedValue(int32_t nIndex, CKeltorValue* lvValue);
  int32_t ReserveIndex();
  bool ReturnReservedIndex(int32_t nIndex);
  bool FillReservedIndex(int32_t nIndex, CKeltorValue* lvValue);
  bool UnfillReservedIndex(int32_t nIndex);
  int32_t GetIndex(CKeltorValue* lvValue);
  bool RemoveObject(CZTObject* lvObject);
  int32_t GetIndexUpperBound() const;
  bool IsValidIndex(int32_t nIndex) const;
  KeltorPtr<CKeltorValue> GetIndexedValue(int32_t nIndex) const;
  bool IsFromDef(int32_t nIndex) const;
  // -- keyed object tables: forwarded to the storage; each fails on a single slot.
  CKVKeyedObjectTable* GetKeyedObjectTable() const;
  CKVKeyedObjectTable* GetOrCreateKeyedObjectTable();
  CKVKOTIndex* GetPrimaryKOTIndex() const;
  bool AddKOTIndicesFromPropDef();
  // -- end keyed object tables
  // 1 for a single slot, the storage's size for a variable one, 0 without value.
  int32_t GetSize() const;
  bool Contains(CKeltorValue* lvValue) const;

  // ---- Children.
  bool AttachChild(CZTObject* lvChild);
  bool DetachChild(CZTObject* lvChild);

  // ---- CDispatcher.
  CKeltorValue* GetOwner() const override;
  void AddRefOwner() override;
  void ReleaseOwner() override;
  bool HasMsgTargets() override;
  bool DispatchMessageA(const CKeltorMessage* pMsg) override;

  // ---- Replication: the slot's part of a symmetric stream.
  bool ApplyStream(CKeltorStream* pStream);

 private:
  CKVIndexedSetForProperty* GetStorage() const;
  bool CheckVariableStorage(const char* szStorageExpr) const;
  void LogRecursiveChange() const;

  KeltorPtr<CKeltorValue> m_lvValue;
  CZTObject* m_lvOwner = nullptr;
  CKVPropDef* m_lvPropDef = nullptr;
  KeltorPtr<CKVQueryTargetForPropBase> m_lvQueryTarget;
  uint8_t m_nFlags = 0;
};
