// The 29 value interface kinds and their templates. A value class supports a kind by adding the
// kind's template for itself to its type object:
//
//   lvType->AddInterface<CKeltorComparableImpl<CKVInt>>();   // forwards to CKVInt::EqualsImpl ...
//
// A template operation forwards to the class's member named after the operation with the suffix
// "Impl" (static members for the type-level operations, which have no receiving value). Arithmetic
// and ordering hooks a class leaves out answer the pool's not-implemented value, so the generic
// operations try the other operand; NotEquals and the two "greater" comparisons default to the
// negation of Equals, LessThanOrEqual and LessThan.
#pragma once

#include "virizorave/core/CKeltorInterface.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorInterfaceOps.h"

class CKeltorPool;
class CParseContext;

namespace keltor {
// "Called on value %s of invalid type." for a template operation reached without a value.
void LogCalledOnInvalidValue(const CKeltorValue* lvValue);
// The receiving value's not-implemented value, with one reference for the caller.
KeltorPtr<CKeltorValue> CountedNotImplemented(const CKeltorValue* lvValue);
// A boolean comparison result turned into its opposite; any other result passed on unchanged.
CKeltorValue* NegateComparison(CKeltorValue* lvResult);
}  // namespace keltor

#define KELTOR_INTERFACE_KIND()                                  \
  static CKeltorInterface::CRegData& GetStaticRegData();         \
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

#define KELTOR_PURE_OP0(Kind, Ret, Name, Fail) virtual Ret Name(CKeltorValue* lvValue) = 0;
#define KELTOR_PURE_OPN(Kind, Ret, Name, Fail, Params, Args) \
  virtual Ret Name(CKeltorValue* lvValue, KELTOR_UNPACK Params) = 0;

#define KELTOR_IMPL_OP0(Kind, Ret, Name, Fail)            \
  Ret Name(CKeltorValue* lvValue) override {              \
    if (!lvValue) [[unlikely]] {                          \
      keltor::LogCalledOnInvalidValue(lvValue);           \
      return Fail;                                        \
    }                                                     \
    return static_cast<T*>(lvValue)->Name##Impl();        \
  }
#define KELTOR_IMPL_OPN(Kind, Ret, Name, Fail, Params, Args)        \
  Ret Name(CKeltorValue* lvValue, KELTOR_UNPACK Params) override {  \
    if (!lvValue) [[unlikely]] {                                    \
      keltor::LogCalledOnInvalidValue(lvValue);                     \
      return Fail;                                                  \
    }                                                               \
    return static_cast<T*>(lvValue)->Name##Impl Args;               \
  }

// ---- Script
class CKeltorScriptInterface : public CKeltorInterface {
 public:
  KELTOR_INTERFACE_KIND()
  virtual KeltorPtr<CKVString> GetScriptType(CKeltorPool* pPool) = 0;
  virtual KeltorValuePtr ParseScript(const CParseContext& rContext, CKeltorValue* lvSource) = 0;
  virtual const CParseContext& GetScriptParseContext(CKeltorValue* lvValue) = 0;
  KELTOR_SCRIPT_OPS(KELTOR_PURE_OP0, KELTOR_PURE_OPN)
};
const CParseContext& KeltorDefaultParseContext();
template <typename T>
class CKeltorScriptImpl : public CKeltorScriptInterface {
 public:
  KeltorPtr<CKVString> GetScriptType(CKeltorPool* pPool) override { return T::GetScriptTypeImpl(pPool); }
  KeltorValuePtr ParseScript(const CParseContext& rContext, CKeltorValue* lvSource) override {
    return T::ParseScriptImpl(rContext, lvSource);
  }
  const CParseContext& GetScriptParseContext(CKeltorValue* lvValue) override {
    if (!lvValue) [[unlikely]] {
      keltor::LogCalledOnInvalidValue(lvValue);
      return KeltorDefaultParseContext();
    }
    return static_cast<T*>(lvValue)->GetScriptParseContextImpl();
  }
  KELTOR_SCRIPT_OPS(KELTOR_IMPL_OP0, KELTOR_IMPL_OPN)
};

// ---- Comparable
class CKeltorComparableInterface : public CKeltorInterface {
 public:
  KELTOR_INTERFACE_KIND()
  virtual CKeltorValue* Equals(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual CKeltorValue* NotEquals(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual CKeltorValue* LessThan(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual CKeltorValue* LessThanOrEqual(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual CKeltorValue* GreaterThan(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual CKeltorValue* GreaterThanOrEqual(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
};
template <typename T>
class CKeltorComparableImpl : public CKeltorComparableInterface {
 public:
  CKeltorValue* Equals(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    if (!lvValue) [[unlikely]] return Invalid(lvValue);
    return static_cast<T*>(lvValue)->EqualsImpl(lvOther);
  }
  CKeltorValue* NotEquals(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    if (!lvValue) [[unlikely]] return Invalid(lvValue);
    if constexpr (requires(T* t) { t->NotEqualsImpl(lvOther); })
      return static_cast<T*>(lvValue)->NotEqualsImpl(lvOther);
    else
      return keltor::NegateComparison(static_cast<T*>(lvValue)->EqualsImpl(lvOther));
  }
  CKeltorValue* LessThan(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    if (!lvValue) [[unlikely]] return Invalid(lvValue);
    return LessThanOf(static_cast<T*>(lvValue), lvOther);
  }
  CKeltorValue* LessThanOrEqual(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    if (!lvValue) [[unlikely]] return Invalid(lvValue);
    return LessThanOrEqualOf(static_cast<T*>(lvValue), lvOther);
  }
  CKeltorValue* GreaterThan(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    if (!lvValue) [[unlikely]] return Invalid(lvValue);
    if constexpr (requires(T* t) { t->GreaterThanImpl(lvOther); })
      return static_cast<T*>(lvValue)->GreaterThanImpl(lvOther);
    else
      return keltor::NegateComparison(LessThanOrEqualOf(static_cast<T*>(lvValue), lvOther));
  }
  CKeltorValue* GreaterThanOrEqual(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    if (!lvValue) [[unlikely]] return Invalid(lvValue);
    if constexpr (requires(T* t) { t->GreaterThanOrEqualImpl(lvOther); })
      return static_cast<T*>(lvValue)->GreaterThanOrEqualImpl(lvOther);
    else
      return keltor::NegateComparison(LessThanOf(static_cast<T*>(lvValue), lvOther));
  }

 private:
  static CKeltorValue* Invalid(CKeltorValue* lvValue) {
    keltor::LogCalledOnInvalidValue(lvValue);
    return nullptr;
  }
  static CKeltorValue* LessThanOf(T* lvValue, CKeltorValue* lvOther) {
    if constexpr (requires(T* t) { t->LessThanImpl(lvOther); })
      return lvValue->LessThanImpl(lvOther);
    else
      return lvValue->GetNotImplementedValue();
  }
  static CKeltorValue* LessThanOrEqualOf(T* lvValue, CKeltorValue* lvOther) {
    if constexpr (requires(T* t) { t->LessThanOrEqualImpl(lvOther); })
      return lvValue->LessThanOrEqualImpl(lvOther);
    else
      return lvValue->GetNotImplementedValue();
  }
};

// ---- Arithmetic
class CKeltorArithmeticInterface : public CKeltorInterface {
 public:
  KELTOR_INTERFACE_KIND()
  virtual KeltorValuePtr Negative(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr Plus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr Minus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr Multiply(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr Divide(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr Modulus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr ReflectedPlus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr ReflectedMinus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr ReflectedMultiply(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr ReflectedDivide(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr ReflectedModulus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
};

#define KELTOR_ARITHMETIC_HOOK(Name)                                        \
  KeltorValuePtr Name(CKeltorValue* lvValue, CKeltorValue* lvOther) override { \
    if (!lvValue) [[unlikely]] {                                            \
      keltor::LogCalledOnInvalidValue(lvValue);                             \
      return nullptr;                                                       \
    }                                                                       \
    if constexpr (requires(T* t) { t->Name##Impl(lvOther); })              \
      return static_cast<T*>(lvValue)->Name##Impl(lvOther);                 \
    else                                                                    \
      return keltor::CountedNotImplemented(lvValue);                        \
  }

template <typename T>
class CKeltorArithmeticImpl : public CKeltorArithmeticInterface {
 public:
  KeltorValuePtr Negative(CKeltorValue* lvValue) override {
    if (!lvValue) [[unlikely]] {
      keltor::LogCalledOnInvalidValue(lvValue);
      return nullptr;
    }
    if constexpr (requires(T* t) { t->NegativeImpl(); })
      return static_cast<T*>(lvValue)->NegativeImpl();
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KELTOR_ARITHMETIC_HOOK(Plus)
  KELTOR_ARITHMETIC_HOOK(Minus)
  KELTOR_ARITHMETIC_HOOK(Multiply)
  KELTOR_ARITHMETIC_HOOK(Divide)
  KELTOR_ARITHMETIC_HOOK(Modulus)
  KELTOR_ARITHMETIC_HOOK(ReflectedPlus)
  KELTOR_ARITHMETIC_HOOK(ReflectedMinus)
  KELTOR_ARITHMETIC_HOOK(ReflectedMultiply)
  KELTOR_ARITHMETIC_HOOK(ReflectedDivide)
  KELTOR_ARITHMETIC_HOOK(ReflectedModulus)
};
#undef KELTOR_ARITHMETIC_HOOK

// ---- Kinds whose value-level operations all dispatch plainly; type-level operations by hand.
#define KELTOR_PLAIN_KIND(Kind, Impl, OPS, TypeLevelDecls, TypeLevelImpls) \
  class Kind : public CKeltorInterface {                                 \
   public:                                                               \
    KELTOR_INTERFACE_KIND()                                              \
    KELTOR_UNPACK TypeLevelDecls                                         \
    OPS(KELTOR_PURE_OP0, KELTOR_PURE_OPN)                                \
  };                                                                     \
  template <typename T>                                                  \
  class Impl : public Kind {                                             \
   public:                                                               \
    KELTOR_UNPACK TypeLevelImpls                                         \
    OPS(KELTOR_IMPL_OP0, KELTOR_IMPL_OPN)                                \
  };

KELTOR_PLAIN_KIND(CKeltorRandomInterface, CKeltorRandomImpl, KELTOR_RANDOM_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorValueStringInterface, CKeltorValueStringImpl, KELTOR_VALUESTRING_OPS,
                  (virtual KeltorValuePtr FromValueString(const CParseContext& rContext, CKVString* lvString) = 0;),
                  (KeltorValuePtr FromValueString(const CParseContext& rContext, CKVString* lvString) override {
                    return T::FromValueStringImpl(rContext, lvString);
                  }))
KELTOR_PLAIN_KIND(CKeltorRestrictableInterface, CKeltorRestrictableImpl, KELTOR_RESTRICTABLE_OPS,
                  (virtual KeltorValuePtr GetDefaultRestrictionType(CKeltorPool* pPool) = 0;),
                  (KeltorValuePtr GetDefaultRestrictionType(CKeltorPool* pPool) override {
                    return T::GetDefaultRestrictionTypeImpl(pPool);
                  }))
KELTOR_PLAIN_KIND(CKeltorIteratorInterface, CKeltorIteratorImpl, KELTOR_ITERATOR_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorIterableInterface, CKeltorIterableImpl, KELTOR_ITERABLE_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorContainerInterface, CKeltorContainerImpl, KELTOR_CONTAINER_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorListInterface, CKeltorListImpl, KELTOR_LIST_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorLinkedListInterface, CKeltorLinkedListImpl, KELTOR_LINKEDLIST_OPS, (), ())
// A container that counts its changes offers GetModificationCountImpl, so that iterators notice a
// change that keeps the size; -1 means the container does not count.
KELTOR_PLAIN_KIND(CKeltorIndexedContainerInterface, CKeltorIndexedContainerImpl, KELTOR_INDEXEDCONTAINER_OPS,
                  (virtual int64_t GetModificationCount(CKeltorValue * lvValue) { return (void)lvValue, -1; }),
                  (int64_t GetModificationCount(CKeltorValue * lvValue) override {
                    if constexpr (requires(T * t) { t->GetModificationCountImpl(); })
                      return lvValue ? static_cast<T*>(lvValue)->GetModificationCountImpl() : -1;
                    else
                      return (void)lvValue, -1;
                  }))
KELTOR_PLAIN_KIND(CKeltorIndexedSetInterface, CKeltorIndexedSetImpl, KELTOR_INDEXEDSET_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorIndexedListInterface, CKeltorIndexedListImpl, KELTOR_INDEXEDLIST_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorMapInterface, CKeltorMapImpl, KELTOR_MAP_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorMethodInterface, CKeltorMethodImpl, KELTOR_METHOD_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorQueryInterface, CKeltorQueryImpl, KELTOR_QUERY_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorQueryArgsInterface, CKeltorQueryArgsImpl, KELTOR_QUERYARGS_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorQueryTargetInterface, CKeltorQueryTargetImpl, KELTOR_QUERYTARGET_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorKOTIndexInterface, CKeltorKOTIndexImpl, KELTOR_KOTINDEX_OPS, (), ())
KELTOR_PLAIN_KIND(CKeltorStreamingInterface, CKeltorStreamingImpl, KELTOR_STREAMING_OPS,
                  (virtual KeltorValuePtr CreateEmptyValue(CKeltorPool* pPool) = 0;),
                  (KeltorValuePtr CreateEmptyValue(CKeltorPool* pPool) override {
                    return T::CreateEmptyValueImpl(pPool);
                  }))
KELTOR_PLAIN_KIND(CKeltorAsymmetricStreamingInterface, CKeltorAsymmetricStreamingImpl, KELTOR_ASYMMETRICSTREAMING_OPS,
                  (virtual KeltorValuePtr ReadFromStream(CKeltorStream& rStream) = 0;),
                  (KeltorValuePtr ReadFromStream(CKeltorStream& rStream) override {
                    return T::ReadFromStreamImpl(rStream);
                  }))

// ---- PropList: plain operations plus the two that answer quietly when the kind is missing.
class CKeltorPropListInterface : public CKeltorInterface {
 public:
  KELTOR_INTERFACE_KIND()
  virtual bool MayPropDispatch(CKeltorValue* lvValue, CKVString* lvPropName) = 0;
  virtual CDispatcher* GetPropDispatcher(CKeltorValue* lvValue, CKVString* lvPropName, void* pvArg) = 0;
  KELTOR_PROPLIST_OPS(KELTOR_PURE_OP0, KELTOR_PURE_OPN)
};
template <typename T>
class CKeltorPropListImpl : public CKeltorPropListInterface {
 public:
  bool MayPropDispatch(CKeltorValue* lvValue, CKVString* lvPropName) override {
    if (!lvValue) [[unlikely]] {
      keltor::LogCalledOnInvalidValue(lvValue);
      return false;
    }
    return static_cast<T*>(lvValue)->MayPropDispatchImpl(lvPropName);
  }
  CDispatcher* GetPropDispatcher(CKeltorValue* lvValue, CKVString* lvPropName, void* pvArg) override {
    if (!lvValue) [[unlikely]] {
      keltor::LogCalledOnInvalidValue(lvValue);
      return nullptr;
    }
    return static_cast<T*>(lvValue)->GetPropDispatcherImpl(lvPropName, pvArg);
  }
  KELTOR_PROPLIST_OPS(KELTOR_IMPL_OP0, KELTOR_IMPL_OPN)
};

// ---- MessageTarget: its template comes with the dispatch links that own the target lists.
class CDispatchTargetLinkedList;
class CKeltorMessageTargetInterface : public CKeltorInterface {
 public:
  KELTOR_INTERFACE_KIND()
  KELTOR_MESSAGETARGET_OPS(KELTOR_PURE_OP0, KELTOR_PURE_OPN)
  // The list of links through which the value hears its dispatchers (CKeltorMessageTargetImpl.h).
  virtual CDispatchTargetLinkedList* GetMsgDispatchList(CKeltorValue* lvValue) = 0;
};

// ---- Conversion
class CKeltorConversionInterface : public CKeltorInterface {
 public:
  KELTOR_INTERFACE_KIND()
  virtual KeltorValuePtr ConvertTo(CKeltorValue* lvValue, CKVType* lvType, CKeltorValue* lvRestriction) = 0;
  virtual KeltorValuePtr ConvertFrom(CKeltorValue* lvValue, CKeltorValue* lvRestriction) = 0;
};
template <typename T>
class CKeltorConversionImpl : public CKeltorConversionInterface {
 public:
  KeltorValuePtr ConvertTo(CKeltorValue* lvValue, CKVType* lvType, CKeltorValue* lvRestriction) override {
    if (!lvValue) [[unlikely]] {
      keltor::LogCalledOnInvalidValue(lvValue);
      return nullptr;
    }
    return static_cast<T*>(lvValue)->ConvertToImpl(lvType, lvRestriction);
  }
  KeltorValuePtr ConvertFrom(CKeltorValue* lvValue, CKeltorValue* lvRestriction) override {
    return T::ConvertFromImpl(lvValue, lvRestriction);
  }
};

// ---- Hashable
class CKeltorHashableInterface : public CKeltorInterface {
 public:
  KELTOR_INTERFACE_KIND()
  virtual int32_t GetHashCode(CKeltorValue* lvValue) = 0;
};
template <typename T>
class CKeltorHashableImpl : public CKeltorHashableInterface {
 public:
  int32_t GetHashCode(CKeltorValue* lvValue) override {
    if (!lvValue) [[unlikely]] {
      keltor::LogCalledOnInvalidValue(lvValue);
      return 0;
    }
    return static_cast<T*>(lvValue)->GetHashCodeImpl();
  }
};

// ---- GOString
class CKeltorGOStringInterface : public CKeltorInterface {
 public:
  KELTOR_INTERFACE_KIND()
  virtual KeltorValuePtr FromGOString(const CParseContext& rContext, const char* szText) = 0;
  virtual KeltorPtr<CKVString> ToGOString(CKeltorValue* lvValue, const CParseContext& rContext) = 0;
};
template <typename T>
class CKeltorGOStringImpl : public CKeltorGOStringInterface {
 public:
  KeltorValuePtr FromGOString(const CParseContext& rContext, const char* szText) override {
    return T::FromGOStringImpl(rContext, szText);
  }
  KeltorPtr<CKVString> ToGOString(CKeltorValue* lvValue, const CParseContext& rContext) override {
    if (!lvValue) [[unlikely]] {
      keltor::LogCalledOnInvalidValue(lvValue);
      return nullptr;
    }
    return static_cast<T*>(lvValue)->ToGOStringImpl(rContext);
  }
};

// ---- QueryString
class CKeltorQueryStringInterface : public CKeltorInterface {
 public:
  KELTOR_INTERFACE_KIND()
  virtual KeltorPtr<CKVString> ToQueryString(CKeltorValue* lvValue, const CParseContext& rContext) = 0;
};
template <typename T>
class CKeltorQueryStringImpl : public CKeltorQueryStringInterface {
 public:
  KeltorPtr<CKVString> ToQueryString(CKeltorValue* lvValue, const CParseContext& rContext) override {
    if (!lvValue) [[unlikely]] {
      keltor::LogCalledOnInvalidValue(lvValue);
      return nullptr;
    }
    return static_cast<T*>(lvValue)->ToQueryStringImpl(rContext);
  }
};

// ---- Default
class CKeltorDefaultInterface : public CKeltorInterface {
 public:
  KELTOR_INTERFACE_KIND()
  virtual KeltorValuePtr GetDefaultValue(CKeltorPool* pPool, CKeltorValue* lvRestriction) = 0;
};
template <typename T>
class CKeltorDefaultImpl : public CKeltorDefaultInterface {
 public:
  KeltorValuePtr GetDefaultValue(CKeltorPool* pPool, CKeltorValue* lvRestriction) override {
    return T::GetDefaultValueImpl(pPool, lvRestriction);
  }
};
