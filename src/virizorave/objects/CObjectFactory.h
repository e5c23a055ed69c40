// Object factories: each makes the native objects of one class name. A module's items hold their
// factories and hand them to every pool that loads the module; its object manager adds each as a
// class and asks it for a new native object whenever a definition of that class is instantiated,
// then fills the object from the definition itself.
//
// Held by counts (CRefObject): one by the module items that made the factory, one by each object
// manager that added it as a class. The counts are atomic: server and client pools add and remove
// the same factory on their own threads.
//
// CObjectFactoryClassSpecification<T> makes the objects of a registered native class T
// (CClassRegistration.h) under T's class name, and answers with T's class spec.
//
// CObjectFactoryTemplate<T> makes the objects of a native class T under any chosen class name.
//
// CDefaultObjectFactory makes plain objects under the class name "Object"; it is the factory that
// declares itself the default class, which definitions without a class of their own use.
#pragma once

#include <source_location>
#include <string>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/objects/CClassRegistration.h"
#include "ztcommon/CRefObject.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

class CKeltorValue;
class CKVObjectDef;
class CKVString;

class CObjectFactory : public CRefObject {
 public:
  explicit CObjectFactory(const char* szClassName) : m_strClassName(szClassName ? szClassName : "") {}

  // A new object (one counted reference for the caller), null after one log line.
  virtual KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef* lvObjDef) = 0;
  // A type of this class was loaded into, or dropped from, a name space.
  virtual void NotifyTypeAdded(CKVString* lvTypeName, const CModuleID& moduleID) { (void)lvTypeName, (void)moduleID; }
  virtual void NotifyTypeRemoved(CKVString* lvTypeName, const CModuleID& moduleID) { (void)lvTypeName, (void)moduleID; }
  virtual CClassSpecification* GetClassSpecification(CKVString* lvTypeName) {
    (void)lvTypeName;
    return nullptr;
  }
  // The object manager keeps the first factory answering true as its default class.
  virtual bool IsDefaultFactory() const { return false; }

  const std::string& GetClassName() const { return m_strClassName; }

 private:
  std::string m_strClassName;
};

namespace zt::classreg {
// "CObjectFactoryClassSpecification<class CRunnable>::CreateObject".
const char* MakeFactorySiteName(const std::string& strClassName);
// "<szTemplate><class <T's name>>::CreateObject", T's name taken from a compiler signature that
// names it after "T = ".
const char* MakeTemplateFactorySiteName(const char* szTemplate, const char* szSignature);
inline constexpr const char* kFactorySiteFile = "CObjectFactory";

// The failures every factory reports the same way: a null pool or a value the pool would not make.
template <typename T>
KeltorPtr<CKeltorValue> CreateNativeObject(CKeltorPool* pPool, const zt::LogSite& site) {
  if (!pPool) {
    zt_LogHandedInNull("pPool", site);
    return nullptr;
  }
  KeltorPtr<T> lvObject = pPool->CreateValue<T>();
  if (!lvObject) {
    zt_LogCreationFailed("lvObject", site);
    return nullptr;
  }
  return lvObject;
}
}  // namespace zt::classreg

class CDefaultObjectFactory final : public CObjectFactory {
 public:
  CDefaultObjectFactory() : CObjectFactory("Object") {}

  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef* lvObjDef) override;
  bool IsDefaultFactory() const override { return true; }
};

template <typename T>
class CObjectFactoryTemplate final : public CObjectFactory {
 public:
  explicit CObjectFactoryTemplate(const char* szClassName) : CObjectFactory(szClassName) {
    ZT_LOG(g_LogSrc_VirizoraveInfo, 8, "CObjectFactoryTemplate: class %s has size %d", GetClassName().c_str(),
           static_cast<int32_t>(sizeof(T)));
  }

  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef* lvObjDef) override {
    (void)lvObjDef;  // the object manager fills the object from the definition afterwards
    static const char* const s_szSite = zt::classreg::MakeTemplateFactorySiteName(
        "CObjectFactoryTemplate", std::source_location::current().function_name());
    return zt::classreg::CreateNativeObject<T>(pPool, zt::LogSite(s_szSite, zt::classreg::kFactorySiteFile, __LINE__));
  }
};

template <RegisteredClass T>
class CObjectFactoryClassSpecification final : public CObjectFactory {
 public:
  CObjectFactoryClassSpecification() : CObjectFactory(T::ms_strClassName.c_str()) {}

  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef* lvObjDef) override {
    (void)lvObjDef;  // the object manager fills the object from the definition afterwards
    static const char* const s_szSite = zt::classreg::MakeFactorySiteName(T::ms_strClassName);
    return zt::classreg::CreateNativeObject<T>(pPool, zt::LogSite(s_szSite, zt::classreg::kFactorySiteFile, __LINE__));
  }

  // The same class spec whatever the type name; null while T is not registered.
  CClassSpecification* GetClassSpecification(CKVString* lvTypeName) override {
    (void)lvTypeName;
    return T::ms_pClassSpec;
  }
};
