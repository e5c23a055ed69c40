// What the two property-list families (CKVPropList and its twin CKVPropListForDef) share: the
// storage of own entries, keyed by interned names compared and hashed by identity, and the
// algorithms both run. Each list class calls these with its own log site and a few texts of its
// own (its Traits), so a line names the class that logged it:
//
//   bool CKVPropList::SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue) {
//     return CKVPropListAlgorithms::Set(*this, lvPropName, lvValue, zt::LogSite());
//   }
//
// A list class T offers: m_mapProps (CKVPropListStorage), m_lvPrototype, m_objDispatchList,
// m_nModCount, and a Traits struct (see CKVPropList).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <utility>

#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

// Names are interned, so the address is the identity; noexcept keeps the storage from caching it.
struct CKVPropNameHash {
  using is_transparent = void;
  std::size_t operator()(const CKVString* lvName) const noexcept { return reinterpret_cast<std::uintptr_t>(lvName); }
  std::size_t operator()(const KeltorPtr<CKVString>& lvName) const noexcept { return (*this)(lvName.get()); }
};
struct CKVPropNameEqual {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const noexcept {
    return Raw(a) == Raw(b);
  }

 private:
  static const CKVString* Raw(const CKVString* lv) { return lv; }
  static const CKVString* Raw(const KeltorPtr<CKVString>& lv) { return lv.get(); }
};

using CKVPropListStorage =
    std::unordered_map<KeltorPtr<CKVString>, KeltorValuePtr, CKVPropNameHash, CKVPropNameEqual,
                       CKeltorPoolAllocator<std::pair<const KeltorPtr<CKVString>, KeltorValuePtr>>>;

struct CKVPropListAlgorithms {
  // The map a new list starts with: from the pool's memory, a bucket hint of 11, load factor 1.
  static CKVPropListStorage MakeStorage(CKeltorPool* pPool) {
    CKVPropListStorage map(11, CKVPropNameHash(), CKVPropNameEqual(), CKVPropListStorage::allocator_type(pPool));
    map.max_load_factor(1.0f);
    return map;
  }

  // Empties the map without a message; the entries are detached before they are released, since
  // releasing a value may run code that looks at the list.
  template <typename T>
  static void ClearStorage(T& rList) {
    CKVPropListStorage map(0, CKVPropNameHash(), CKVPropNameEqual(), rList.m_mapProps.get_allocator());
    map.swap(rList.m_mapProps);
    rList.m_mapProps.max_load_factor(1.0f);
    ++rList.m_nModCount;
    map.clear();
  }

  // Subscribes the list to its prototype's messages the first time anyone deals with its own.
  template <typename T>
  static void EnsureSubscribed(T& rList, const zt::LogSite& site) {
    if (!rList.m_objDispatchList.IsEmpty() || !rList.m_lvPrototype) return;
    CDispatcher* pProtoDispatcher = rList.m_lvPrototype->GetDispatcher();
    if (!pProtoDispatcher) return;
    if (!rList.StartReceivingMessagesFrom(pProtoDispatcher))
      rList.LogCheck("Call %s failed in %s", T::Traits::kSubscribeExpr, site);
  }

  template <typename T>
  static bool Has(T& rList, CKVString* lvPropName, const zt::LogSite& site) {
    if (!lvPropName) {
      rList.LogCheck("%s is NULL in %s", "lvPropName", site);
      return false;
    }
    if (rList.m_mapProps.find(lvPropName) != rList.m_mapProps.end()) return true;
    return rList.m_lvPrototype && keltor::HasPropValue(rList.m_lvPrototype.get(), lvPropName);
  }

  template <typename T>
  static KeltorValuePtr Get(T& rList, CKVString* lvPropName, const zt::LogSite& site) {
    if (!lvPropName) {
      rList.LogCheck("%s is NULL in %s", "lvPropName", site);
      return nullptr;
    }
    auto it = rList.m_mapProps.find(lvPropName);
    if (it != rList.m_mapProps.end()) return it->second;
    if (rList.m_lvPrototype) return keltor::GetPropValue(rList.m_lvPrototype.get(), lvPropName);
    return nullptr;
  }

  template <typename T>
  static bool Set(T& rList, CKVString* lvPropName, CKeltorValue* lvValue, const zt::LogSite& site) {
    if (!lvPropName) {
      rList.LogCheck("%s is NULL in %s", "lvPropName", site);
      return false;
    }
    if (!lvValue) {
      rList.LogCheck("%s is NULL in %s", "lvValue", site);
      return false;
    }
    KeltorValuePtr lvOld;
    KeltorValuePtr* pSlot;
    try {
      auto [it, bInserted] = rList.m_mapProps.try_emplace(KeltorPtr<CKVString>(lvPropName));
      if (bInserted) ++rList.m_nModCount;
      pSlot = &it->second;
    } catch (const std::bad_alloc&) {
      rList.LogCheck("Creation of %s failed in %s", "m_mapProps[lvPropName]", site);
      return false;
    }
    if (*pSlot) {
      if ((*pSlot)->Equals(lvValue)) return true;
      lvOld = std::move(*pSlot);
    } else if (rList.m_lvPrototype && keltor::HasPropValue(rList.m_lvPrototype.get(), lvPropName)) {
      // Shadowing an inherited name is a change from the inherited value, whatever it equals.
      lvOld = keltor::GetPropValue(rList.m_lvPrototype.get(), lvPropName);
    }
    *pSlot = lvValue;
    if (!rList.HasMsgTargets()) return true;
    if (lvOld) {
      CKMsg_PropValueChanged msg(&rList, lvPropName, lvOld.get(), lvValue);
      rList.DispatchMessageA(&msg);
    } else {
      CKMsg_PropertyAdded msg(&rList, lvPropName, lvValue);
      rList.DispatchMessageA(&msg);
    }
    return true;
  }

  template <typename T>
  static bool Add(T& rList, CKVString* lvPropName, CKeltorValue* lvValue, const zt::LogSite& site) {
    if (!lvPropName) {
      rList.LogCheck(T::Traits::kAddNullShape, "lvPropName", site);
      return false;
    }
    if (!lvValue) {
      rList.LogCheck(T::Traits::kAddNullShape, "lvValue", site);
      return false;
    }
    auto it = rList.m_mapProps.find(lvPropName);
    if (it != rList.m_mapProps.end()) {
      if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
        const CZTString strList = CKeltorValue::SafeToDebugString(&rList);
        const CZTString strOld = CKeltorValue::SafeToDebugString(it->second.get());
        ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Property %s in %s already had value %s",
                  lvPropName->GetChars(), strList.c_str(), strOld.c_str());
      }
      return false;
    }
    try {
      rList.m_mapProps.emplace(KeltorPtr<CKVString>(lvPropName), KeltorValuePtr(lvValue));
    } catch (const std::bad_alloc&) {
      rList.LogCheck("Creation of %s failed in %s", "m_mapProps[lvPropName]", site);
      return false;
    }
    ++rList.m_nModCount;
    if (!rList.HasMsgTargets()) return true;
    if (rList.m_lvPrototype && keltor::HasPropValue(rList.m_lvPrototype.get(), lvPropName)) {
      KeltorValuePtr lvInherited = keltor::GetPropValue(rList.m_lvPrototype.get(), lvPropName);
      CKMsg_PropValueChanged msg(&rList, lvPropName, lvInherited.get(), lvValue);
      rList.DispatchMessageA(&msg);
    } else {
      CKMsg_PropertyAdded msg(&rList, lvPropName, lvValue);
      rList.DispatchMessageA(&msg);
    }
    return true;
  }

  template <typename T>
  static bool Remove(T& rList, CKVString* lvPropName, const zt::LogSite& site) {
    if (!lvPropName) {
      rList.LogCheck("%s is NULL in %s", "lvPropName", site);
      return false;
    }
    auto it = rList.m_mapProps.find(lvPropName);
    if (it == rList.m_mapProps.end()) {
      if constexpr (!T::Traits::kRefusesRemovingAbsentName) {
        return true;
      } else {
        if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
          const CZTString strName = CKeltorValue::SafeToDebugString(lvPropName);
          const CZTString strList = CKeltorValue::SafeToDebugString(&rList);
          ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Property %s wasn't in %s", strName.c_str(),
                    strList.c_str());
        }
        return false;
      }
    }
    // Held across the erase: the caller's name may be the stored key's only other holder.
    KeltorPtr<CKVString> lvName(lvPropName);
    KeltorValuePtr lvOld = std::move(it->second);
    rList.m_mapProps.erase(it);
    ++rList.m_nModCount;
    if (!rList.HasMsgTargets()) return true;
    if (rList.m_lvPrototype && keltor::HasPropValue(rList.m_lvPrototype.get(), lvPropName)) {
      KeltorValuePtr lvInherited = keltor::GetPropValue(rList.m_lvPrototype.get(), lvPropName);
      CKMsg_PropValueChanged msg(&rList, lvPropName, lvOld.get(), lvInherited.get());
      rList.DispatchMessageA(&msg);
    } else {
      CKMsg_PropertyRemoved msg(&rList, lvPropName, lvOld.get());
      rList.DispatchMessageA(&msg);
    }
    return true;
  }

  // Forwards the prototype's change messages for names the list does not hide.
  template <typename T>
  static bool HandleMessage(T& rList, CDispatcher* pDispatcher, const CKeltorMessage* pMsg, const zt::LogSite& site) {
    if (!pDispatcher) {
      rList.LogCheck("Handed in NULL %s to %s", "pDispatcher", site);
      return false;
    }
    if (!rList.m_lvPrototype) {
      rList.LogCheck("%s is NULL in %s", "m_lvPrototype", site);
      return false;
    }
    if (pDispatcher != rList.m_lvPrototype->GetDispatcher()) {
      rList.LogCheck("%s is false in %s", "pDispatcher == m_lvPrototype->GetDispatcher()", site);
      return false;
    }
    if (const auto* pChanged = KeltorMessageCast<CKMsg_PropValueChanged>(pMsg)) {
      CKVString* lvName = pChanged->GetPropName();
      if (!Forwards(rList, lvName, site)) return lvName != nullptr;
      CKMsg_PropValueChanged msg(&rList, lvName, pChanged->GetOldValue(), pChanged->GetNewValue());
      rList.DispatchMessageA(&msg);
    } else if (const auto* pAdded = KeltorMessageCast<CKMsg_PropertyAdded>(pMsg)) {
      CKVString* lvName = pAdded->GetPropName();
      if (!Forwards(rList, lvName, site)) return lvName != nullptr;
      CKMsg_PropertyAdded msg(&rList, lvName, pAdded->GetNewValue());
      rList.DispatchMessageA(&msg);
    } else if (const auto* pRemoved = KeltorMessageCast<CKMsg_PropertyRemoved>(pMsg)) {
      CKVString* lvName = pRemoved->GetPropName();
      if (!Forwards(rList, lvName, site)) return lvName != nullptr;
      CKMsg_PropertyRemoved msg(&rList, lvName, pRemoved->GetOldValue());
      rList.DispatchMessageA(&msg);
    }
    return true;
  }

  template <typename T>
  static bool Contains(T& rList, CKeltorValue* lvValue, const zt::LogSite& site) {
    if (!lvValue) {
      rList.LogCheck("%s is NULL in %s", "lvValue", site);
      return false;
    }
    auto* lvName = KeltorCast<CKVString>(lvValue);
    return lvName && rList.m_mapProps.find(lvName) != rList.m_mapProps.end();
  }

  template <typename T>
  static bool ContainsValueOfType(T& rList, CKVType* lvType, const zt::LogSite& site) {
    if (!lvType) {
      rList.LogCheck("Handed in NULL %s to %s", "lvType", site);
      return false;
    }
    CKeltorPool* pPool = rList.GetPool();
    return pPool && lvType == pPool->template GetRegisteredType<CKVString>() && !rList.m_mapProps.empty();
  }

  template <typename T>
  static KeltorPtr<CKeltorValue> GetInstancePropValue(T& rList, CKVString* lvPropName, const zt::LogSite& site) {
    if (!lvPropName) {
      rList.LogCheck("Handed in NULL %s to %s", "lvPropName", site);
      return nullptr;
    }
    KeltorPtr<CKeltorValue> lvValue = rList.CKeltorValue::GetInstancePropValue(lvPropName);
    if (!lvValue && rList.m_lvPrototype) return rList.m_lvPrototype->GetInstancePropValue(lvPropName);
    return lvValue;
  }

  // Step 1 of the items walk: the tuple this step fills, reused while nobody else holds it.
  static KeltorPtr<CKVTuple> ItemTuple(CKeltorValue& rIter, KeltorPtr<CKVTuple>& rlvCached, const zt::LogSite& site) {
    if (!rlvCached) {
      rlvCached = CKVTuple::Create(rIter.GetPool(), 2);
      if (!rlvCached) {
        rIter.LogCheck("Creation of %s failed in %s", "m_lvTuple", site);
        return nullptr;
      }
      return rlvCached;
    }
    if (rlvCached->DataGetRefCount() == 1) return rlvCached;
    KeltorPtr<CKVTuple> lvCurTuple = CKVTuple::Create(rIter.GetPool(), 2);
    if (!lvCurTuple) rIter.LogCheck("Creation of %s failed in %s", "lvCurTuple", site);
    return lvCurTuple;
  }

  // A new iterator of class T set up on rList; szListExpr names the list in the check line.
  template <typename T, typename TList>
  static KeltorPtr<T> CreateIterator(CKeltorPool* lpObjPool, TList* lvList, const char* szListExpr,
                                     const zt::LogSite& site = zt::LogSite()) {
    if (!zt_Checked(lpObjPool != nullptr, &zt_LogHandedInNull, "lpObjPool", site)) return nullptr;
    if (!zt_Checked(lvList != nullptr, &zt_LogHandedInNull, szListExpr, site)) return nullptr;
    KeltorPtr<T> lvValue = lpObjPool->template CreateValue<T>();
    if (!lvValue) {
      zt_LogCreationFailed("lvValue", site);
      return nullptr;
    }
    if (!lvValue->Init(lvList)) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Failed to initialize iterator %s.",
                lvValue->ToSafeDebugCStr());
      return nullptr;
    }
    return lvValue;
  }

  static KeltorPtr<CKVType> CreatePlainType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData,
                                            const zt::LogSite& site = zt::LogSite()) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    if (!lvType) zt_LogCreationFailed("lvType", site);
    return lvType;
  }

 private:
  template <typename T>
  static bool Forwards(T& rList, CKVString* lvName, const zt::LogSite& site) {
    if (!lvName) {
      rList.LogCheck("%s is NULL in %s", "lvName", site);
      return false;
    }
    return rList.m_mapProps.find(lvName) == rList.m_mapProps.end();
  }
};

// The walk both iterator families make over a list's own entries. It stops, for every later step,
// once the list's size differs from the size it started with; it also stops on a removal followed
// by an addition, which keeps the size but may free the entry the position names.
template <typename TList>
struct CKVPropListWalk {
  KeltorPtr<TList> m_lvList;
  CKVPropListStorage::const_iterator m_itPosition;
  std::size_t m_nExpectedSize = 0;
  int64_t m_nModCount = 0;

  void Start(TList* lvList) {
    m_nExpectedSize = lvList->m_mapProps.size();
    m_nModCount = lvList->m_nModCount;
    if (m_nExpectedSize == 0) {
      m_lvList = nullptr;
      return;
    }
    m_lvList = lvList;
    m_itPosition = lvList->m_mapProps.begin();
  }
  bool Changed() const {
    return m_lvList->m_mapProps.size() != m_nExpectedSize || m_lvList->m_nModCount != m_nModCount;
  }
};
