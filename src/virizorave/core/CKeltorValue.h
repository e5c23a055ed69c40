// CKeltorValue: base of every engine value. One 32-bit header word holds the reference count, the
// owning pool's index and the being-destroyed flag; a pointer to the pool's type cell of the class
// leads to the type object and, through it, to the interfaces that implement the value's
// operations. Values are made only by their pool (CKeltorPool::CreateValue<T>) and handed out
// through KeltorPtr<T>.
//
//   KeltorPtr<CKeltorValue> lvSum = lvA->Plus(lvB.get());   // tries lvB's reflected Plus too
//   if (KeltorIsFailure(lvSum)) ...                          // null, not-implemented or an error
//
// A value and everything it holds are used on its pool's thread only: counting is plain.
#pragma once

#include <cinttypes>
#include <cstdint>

#include "virizorave/core/KeltorPtr.h"
#include "ztcommon/CZTString.h"
#include "ztcommon/ZTLogSite.h"

class CKeltorPool;
class CKeltorTypeData;
class CKVType;
class CKVString;
class CKVBool;
class CParseContext;
class CObjectManager;
class CModuleManager;
class CDispatcher;
class CDispatchTargetLink;
class CDispatchTargetLinkedList;
class CKeltorInterface;
class CKVError;
class CKVFloat;
class CKVInt;
class CKVInt64;

// Addresses in log lines and debug texts, at pointer width.
#define KV_PTR_FMT "0x%016" PRIXPTR
#define KV_PTR_ARG(p) static_cast<uintptr_t>(reinterpret_cast<uintptr_t>(p))

class CKeltorValue {
 public:
  static constexpr uint32_t DATA_REF_COUNT_MASK = 0x00FFFFFFu;
  static constexpr uint32_t DATA_INVALID_REF_COUNT = 0x00FFFFFFu;
  static constexpr uint32_t DATA_POOL_INDEX_SHIFT = 24;
  static constexpr uint32_t DATA_POOL_INDEX_MASK = 0x0F000000u;
  static constexpr uint32_t DATA_NO_POOL = 15;
  static constexpr int32_t DATA_MAX_POOL_INDEX = 14;
  static constexpr uint32_t DATA_BEING_DESTROYED = 0x10000000u;

  CKeltorValue() = default;
  CKeltorValue(const CKeltorValue&) = delete;
  CKeltorValue& operator=(const CKeltorValue&) = delete;

  // Virtual operations, in this order.
  virtual const CKeltorTypeData* GetTypeData() const = 0;
  // May throw for a stale value; ToSafeDebugCStr catches that.
  virtual CZTString ToDebugString() const;
  virtual KeltorPtr<CKeltorValue> GetInstancePropValue(const KeltorPtr<CKVString>& lvPropName);
  virtual KeltorPtr<CKeltorValue> GetInstancePropValue(CKVString* lvPropName);
  virtual CDispatcher* GetDispatcher() const { return nullptr; }
  virtual ~CKeltorValue() { m_nData = (m_nData & ~DATA_POOL_INDEX_MASK) | (DATA_NO_POOL << DATA_POOL_INDEX_SHIFT); }
  // A class releases what it holds here, before its memory goes back to the pool.
  virtual void DestroyValue() {}

  // Counting: a few tests on the header word; destruction is entered only at zero.
  void AddRef() {
    const uint32_t nData = m_nData;
    if (nData & DATA_BEING_DESTROYED) [[unlikely]]
      return;
    if ((nData & DATA_REF_COUNT_MASK) == DATA_INVALID_REF_COUNT) [[unlikely]] {
      LogInvalidRefCount(-1);
      return;
    }
    m_nData = nData + 1;
  }
  void Release() {
    const uint32_t nData = m_nData;
    if (nData & DATA_BEING_DESTROYED) [[unlikely]]
      return;
    const uint32_t nCount = nData & DATA_REF_COUNT_MASK;
    if (nCount == 0 || nCount == DATA_INVALID_REF_COUNT) [[unlikely]] {
      LogInvalidRefCount(nCount == 0 ? 0 : -1);
      return;
    }
    m_nData = nData - 1;
    if (nCount == 1) DoDestroyValue();
  }
  static void SafeAddRef(CKeltorValue* lvValue) {
    if (lvValue) lvValue->AddRef();
  }
  static void SafeRelease(CKeltorValue* lvValue) {
    if (lvValue) lvValue->Release();
  }

  // Header word.
  uint32_t DataGetRaw() const { return m_nData; }
  int32_t DataGetRefCount() const {
    const uint32_t n = m_nData & DATA_REF_COUNT_MASK;
    return n == DATA_INVALID_REF_COUNT ? -1 : static_cast<int32_t>(n);
  }
  int32_t DataGetPoolIndex() const {
    const uint32_t n = (m_nData & DATA_POOL_INDEX_MASK) >> DATA_POOL_INDEX_SHIFT;
    return n == DATA_NO_POOL ? -1 : static_cast<int32_t>(n);
  }
  bool DataIsBeingDestroyed() const { return (m_nData & DATA_BEING_DESTROYED) != 0; }
  void DataSetBeingDestroyed() { m_nData |= DATA_BEING_DESTROYED; }
  // Indexes 0 to 14, or -1 for none; anything above is refused with a check report.
  bool DataSetPoolIndex(int32_t nIndex) {
    if (nIndex > DATA_MAX_POOL_INDEX) [[unlikely]]
      return RefusePoolIndex();
    const uint32_t nField = nIndex < 0 ? DATA_NO_POOL : static_cast<uint32_t>(nIndex);
    m_nData = (m_nData & ~DATA_POOL_INDEX_MASK) | (nField << DATA_POOL_INDEX_SHIFT);
    return true;
  }

  // Type cell: the pool's cell for the value's class, filled when the class is registered there.
  CKVType* const* GetTypeCell() const { return m_ppTypeCell; }
  void SetTypeCell(CKVType* const* ppTypeCell) { m_ppTypeCell = ppTypeCell; }
  CKVType* GetType() const { return m_ppTypeCell ? *m_ppTypeCell : nullptr; }

  // Pool and its shared values; each null without a pool.
  CKeltorPool* GetPool() const;
  CObjectManager* GetObjectManager() const;
  CModuleManager* GetModuleManager() const;
  CKeltorValue* GetNullValue() const;
  CKeltorValue* GetNotImplementedValue() const;
  CKeltorValue* GetEndOfIterValue() const;
  CKeltorValue* True() const;
  CKeltorValue* False() const;
  CKeltorValue* GetBoolValue(int nFlag) const;
  bool IsNull() const;
  bool IsNotImplemented() const;
  bool IsEndOfIter() const;
  KeltorPtr<CKVString> GetString(const char* szValue) const;
  // The pool's integer value for n (shared for small numbers); null without a pool.
  KeltorPtr<CKVInt> WrapInt(int32_t n) const;
  static KeltorPtr<CKVInt> WrapInt(CKeltorPool* pPool, int32_t n);
  // A new error value in this value's pool with the printf-formatted message.
  KeltorPtr<CKVError> CreateErrorF(const char* szFormat, ...) const __attribute__((format(printf, 2, 3)));

  // Type and instance tests.
  CKVString* GetTypeName() const;
  static const char* GetTypeNameCStr(const CKeltorValue* lvValue);
  bool InstanceOf(const CKVType* lvType) const;
  bool IsValueOfType(CKeltorValue* lvType) const;
  // REQUIRES: this is not null (called through a valid pointer).
  bool IsInstanceOfTypeData(const CKeltorTypeData* pTypeData) const;

  // Debug text.
  const char* ToSafeDebugCStr() const;
  static const char* ToSafeDebugCStr(const CKeltorValue* lvValue);
  static CZTString SafeToDebugString(const CKeltorValue* lvValue);

  // Check reports of value methods: "Keltor Verification", level 1, naming this value last; the
  // site is the caller's unless given.
  void LogCheck(const char* szShape, const char* szExpr, const zt::LogSite& site = zt::LogSite()) const;
  void LogErrorIn(const char* szExpr, const char* szDetail, const zt::LogSite& site = zt::LogSite()) const;

  // Interface lookup through the type and its super types.
  CKeltorInterface* FindInterface(int32_t nInterfaceID) const;
  template <typename I>
  I* GetInterface() const {
    return static_cast<I*>(FindInterface(I::GetStaticRegData().m_nID));
  }
  template <typename I>
  bool Implements() const {
    return FindInterface(I::GetStaticRegData().m_nID) != nullptr;
  }

  // Generic operations that may ask more than one type (the other operand's, a fall-back kind's).
  // The operations of a single kind are free functions next to the kind, so that this header
  // changes with none of them:
  //
  //   #include "virizorave/core/CKeltorContainerInterface.h"
  //   int32_t nSize = keltor::GetSize(lvList.get());
  bool Equals(CKeltorValue* lvOther);
  bool NotEquals(CKeltorValue* lvOther);
  CKeltorValue* LessThan(CKeltorValue* lvOther);
  CKeltorValue* LessThanOrEqual(CKeltorValue* lvOther);
  CKeltorValue* GreaterThan(CKeltorValue* lvOther);
  CKeltorValue* GreaterThanOrEqual(CKeltorValue* lvOther);
  bool IsLessThan(CKeltorValue* lvOther);
  bool IsLessThanOrEqual(CKeltorValue* lvOther);
  bool IsGreaterThan(CKeltorValue* lvOther);
  bool IsGreaterThanOrEqual(CKeltorValue* lvOther);

  KeltorPtr<CKeltorValue> Negative();
  KeltorPtr<CKeltorValue> Plus(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> Minus(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> Multiply(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> Divide(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> Modulus(CKeltorValue* lvOther);

  KeltorPtr<CKeltorValue> ConvertTo(CKVType* lvType, CKeltorValue* lvRestriction);
  // Conversions to the pool's type of the class, without restriction; null when the value does
  // not convert (not-implemented included).
  KeltorPtr<CKVBool> ToBoolValue();
  KeltorPtr<CKVInt> ToIntValue();
  KeltorPtr<CKVInt64> ToInt64Value();
  KeltorPtr<CKVFloat> ToFloatValue();
  KeltorPtr<CKVString> GetStringValue();

  CKeltorValue* LogicalAnd(CKeltorValue* lvOther);
  CKeltorValue* LogicalOr(CKeltorValue* lvOther);
  CKeltorValue* LogicalNot();

  int32_t GetHashCode();
  KeltorPtr<CKVString> ToQueryString(const CParseContext& rContext);
  KeltorPtr<CKVString> ToGOString(const CParseContext& rContext);

  // A member found on this value's type as seen from this value: a built-in property read for it,
  // a method or query bound to it (with the reader's variable name space), anything else as it is.
  KeltorPtr<CKeltorValue> GetInstanceValue(CKeltorValue* lvValue, CKeltorValue* lvVarNameSpace);

  // Property names by the small IDs the value's type numbers them with, and change reports by ID
  // to this value's dispatcher: CKMsg_PropValueChanged(this, name, old, new).
  CKVString* GetPropNameByID(int32_t nPropNameID);
  bool IsPropNameWithID(CKVString* lvPropName, int32_t nPropNameID);
  bool DispatchPropValueChanged(int32_t nPropNameID, const KeltorPtr<CKeltorValue>& lvOldValue,
                                const KeltorPtr<CKeltorValue>& lvNewValue);
  // keltor::SetPropValue with the pool's interned name.
  bool SetPropValue(const char* szPropName, CKeltorValue* lvNewValue);

  // Every argument of a query instance, in order; stops at the first refusal, leaving the earlier
  // ones as they are.
  bool StartUpdatingAllQueryArgs(CKeltorValue* lvQueryInst);
  bool StopUpdatingAllQueryArgs(CKeltorValue* lvQueryInst);
  // The script type name of a value whose type has the Script kind; null otherwise.
  KeltorPtr<CKVString> GetTypeOfScript();

  // This value as a message target of dispatchers. REQUIRES for receiving: the value's type has
  // the MessageTarget kind. Links hold no references; the value ends them all when it goes.
  CDispatchTargetLink* StartReceivingMessagesFrom(CDispatcher* pDispatcher);
  bool StopReceivingMessagesFrom(CDispatcher* pDispatcher);
  bool StopReceivingMessagesFrom(CDispatchTargetLink* pLink);
  bool StopReceivingAllMessages();

  // Logs "%s interface is not implemented by %s" with the kind's name and this value.
  void LogInterfaceNotImplemented(const char* szKindName) const;

 protected:
  void LogInvalidRefCount(int32_t nCount) const;
  void DoDestroyValue();

 private:
  bool RefusePoolIndex() const;
  // The list of links through which this value hears dispatchers; null, after the interface
  // report, when its type has no MessageTarget kind.
  CDispatchTargetLinkedList* GetMsgDispatchList();

 private:
  uint32_t m_nData = DATA_NO_POOL << DATA_POOL_INDEX_SHIFT;
  CKVType* const* m_ppTypeCell = nullptr;
};

// The counting hooks KeltorPtr reaches by argument-dependent lookup; inline, so a copy costs no call.
inline void intrusive_ptr_add_ref(CKeltorValue* lvValue) { lvValue->AddRef(); }
inline void intrusive_ptr_release(CKeltorValue* lvValue) { lvValue->Release(); }

using KeltorValuePtr = KeltorPtr<CKeltorValue>;

static_assert(sizeof(uint32_t) == 4, "the header word is 32 bits");
static_assert(CKeltorValue::DATA_REF_COUNT_MASK + 1 == (1u << CKeltorValue::DATA_POOL_INDEX_SHIFT),
              "the count fills the bits below the pool index");
static_assert((CKeltorValue::DATA_POOL_INDEX_MASK >> CKeltorValue::DATA_POOL_INDEX_SHIFT) == CKeltorValue::DATA_NO_POOL,
              "the pool index is four bits and 15 means no pool");
static_assert(CKeltorValue::DATA_BEING_DESTROYED == (1u << 28), "bit 28 marks a value being destroyed");
static_assert(sizeof(CKeltorValue) == 3 * sizeof(void*), "table pointer, header word and type cell only");

// Checks inside value methods: the expression text, then this value's debug text.
#define KV_CHECK(cond) KV_CHECK_AS(cond, #cond)
#define KV_CHECK_AS(cond, exprText) \
  (static_cast<bool>(cond) ? true : (this->LogCheck("%s is false in %s", (exprText)), false))
#define KV_CHECK_NOT_NULL(ptr) KV_CHECK_NOT_NULL_AS(ptr, #ptr)
#define KV_CHECK_NOT_NULL_AS(ptr, exprText) \
  ((ptr) != nullptr ? true : (this->LogCheck("%s is NULL in %s", (exprText)), false))
#define KV_CHECK_HANDED_IN(ptr) \
  ((ptr) != nullptr ? true : (this->LogCheck("Handed in NULL %s to %s", #ptr), false))

// True for a null pointer, the pool's not-implemented value and any error value; the script
// value null is not a failure.
bool KeltorIsFailure(const CKeltorValue* lvValue);
template <typename T>
bool KeltorIsFailure(const KeltorPtr<T>& lvValue) {
  return KeltorIsFailure(static_cast<const CKeltorValue*>(lvValue.get()));
}

// The value as a T when its class is T or derives from it, else null; takes no reference.
template <typename T>
T* KeltorCast(CKeltorValue* lvValue) {
  return (lvValue && lvValue->IsInstanceOfTypeData(T::GetStaticTypeData())) ? static_cast<T*>(lvValue) : nullptr;
}
template <typename T>
const T* KeltorCast(const CKeltorValue* lvValue) {
  return (lvValue && lvValue->IsInstanceOfTypeData(T::GetStaticTypeData())) ? static_cast<const T*>(lvValue)
                                                                          : nullptr;
}
template <typename T, typename U>
T* KeltorPtrCast(const KeltorPtr<U>& lvValue) {
  return KeltorCast<T>(static_cast<CKeltorValue*>(lvValue.get()));
}
