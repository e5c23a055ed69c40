// CKeltorMemberFunction: the binding of one native member function as a script method or query.
// It carries the usage pieces (class name and parameter text) and the flags; the templates
// (CKMF_KeltorValue<T> for value classes) add the member pointer and check the self value's class
// before they call. Bindings are shared: every callable and live instance that uses one holds a
// share.
//
//   auto spToUpper = CKMF_KeltorValue<CKVString>::Create(&CKVString::BuiltinQuery_toUpper, "[start=0, [end=-1]]");
//   lvType->AddBuiltinQuery("toUpper", spToUpper);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "virizorave/core/KeltorPtr.h"

class CKeltorPool;
class CKeltorValue;
class CKeltorArray;

class CKeltorMemberFunction {
 public:
  // Bit 0: never called while a query is optimised. Bit 1: may run on a replicated object.
  static constexpr uint32_t FLAG_NO_CALL_TO_OPTIMIZE = 0x1u;
  static constexpr uint32_t FLAG_CALLABLE_ON_REPLICANT = 0x2u;

  CKeltorMemberFunction(std::string strParams, std::string strClassName, uint32_t nFlags)
      : m_strParams(std::move(strParams)), m_strClassName(std::move(strClassName)), m_nFlags(nFlags) {}
  virtual ~CKeltorMemberFunction() = default;
  CKeltorMemberFunction(const CKeltorMemberFunction&) = delete;
  CKeltorMemberFunction& operator=(const CKeltorMemberFunction&) = delete;

  // A self of the wrong class answers the error "Called with invalid self %s".
  virtual KeltorPtr<CKeltorValue> Call(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, const CKeltorArray& rArgs) = 0;

  const std::string& GetParams() const { return m_strParams; }
  const std::string& GetClassName() const { return m_strClassName; }
  uint32_t GetFlags() const { return m_nFlags; }

 private:
  std::string m_strParams;
  std::string m_strClassName;
  uint32_t m_nFlags;
};

namespace keltor {
// The error value for a self that is not of the bound class, made in the given pool.
KeltorPtr<CKeltorValue> InvalidSelfError(CKeltorPool* lpObjPool, const CKeltorValue* lvSelf);
}  // namespace keltor
