// CKVMemberFunctionCallable: what the two callables made from a bound member function
// (CKVMethodFromMemberFunction, CKVQueryFromMemberFunction) hold and do alike: the name, the usage
// text "Class.name(params)", the member, and the call on the self value they are called with.
//
//   KeltorPtr<CKVMethodFromMemberFunction> lvMethod =
//       CreateCallable<CKVMethodFromMemberFunction>(pPool, lvName, spMember);
//
// The operations that report take the caller's site, so each class's log lines name that class
// and its file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "virizorave/callables/CKeltorMemberFunction.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/values/CKVString.h"

class CKVMemberFunctionCallable : public CKeltorValue {
 public:
  CKVString* GetName() const { return m_lvStrName.get(); }
  // "Class.name(params)".
  const std::string& GetUsage() const { return m_strUsage; }
  const std::shared_ptr<CKeltorMemberFunction>& GetMemberFunction() const { return m_spMemberFunction; }
  CZTString ToDebugString() const override;
  void DestroyValue() override;

 protected:
  // A new T holding the member; takes over the share handed in, whatever the outcome. Null
  // arguments are reported as handed in to the caller.
  template <typename T>
  static KeltorPtr<T> CreateCallable(CKeltorPool* lpObjPool, CKVString* lvStrName,
                                     std::shared_ptr<CKeltorMemberFunction> spMemberFunction,
                                     const zt::LogSite& site = zt::LogSite()) {
    if (!zt_Checked(lpObjPool != nullptr, &zt_LogHandedInNull, "lpObjPool", site) ||
        !zt_Checked(lvStrName != nullptr, &zt_LogHandedInNull, "lvStrName", site) ||
        !zt_Checked(spMemberFunction != nullptr, &zt_LogHandedInNull, "spMemberFunction", site))
      return nullptr;
    KeltorPtr<T> lvValue = keltor::NewPoolValue<T>(lpObjPool, "lpObjPool", site);
    if (lvValue) lvValue->Hold(lvStrName, std::move(spMemberFunction));
    return lvValue;
  }

  // Calls the member on lvSelf; its failure comes back as a usage error and is logged for the caller.
  KeltorValuePtr CallMember(CKeltorValue* lvSelf, const CKeltorArray& rArgs, const zt::LogSite& site = zt::LogSite());
  // False, reported for the caller, when the member has been let go.
  bool HoldsMember(const zt::LogSite& site = zt::LogSite()) const;
  // REQUIRES: the member is held.
  bool HasFlag(uint32_t nFlag) const { return (m_spMemberFunction->GetFlags() & nFlag) != 0; }

 private:
  void Hold(CKVString* lvStrName, std::shared_ptr<CKeltorMemberFunction> spMemberFunction);

 protected:
  KeltorPtr<CKVString> m_lvStrName;
  std::string m_strUsage;
  std::shared_ptr<CKeltorMemberFunction> m_spMemberFunction;
};
