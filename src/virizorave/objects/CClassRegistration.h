// Class registrations: when the process-wide class spec of a native class exists. A
// module's items register each of their classes when the module is first referenced and clean
// them up when the last reference goes; the class spec then is built anew on the next load.
//
// A registered class T keeps three statics next to its class:
//
//   class CRunnable : public CZTObject {
//    public:
//     static inline const std::string ms_strClassName = "CRunnable";  // also names its factory
//     static inline CClassSpecification* ms_pClassSpec = nullptr;     // filled while registered
//     static CClassSpecification* CreateClassSpec();                   // its builder
//   };
//
// and its module's items list it once, in order: AddStandardClass<CRunnable>();
#pragma once

#include <concepts>
#include <string>

#include "virizorave/objects/CClassExpectations.h"
#include "ztcommon/ZTLogSources.h"

template <typename T>
concept RegisteredClass = requires {
  { T::ms_strClassName } -> std::convertible_to<const std::string&>;
  { T::CreateClassSpec() } -> std::same_as<CClassSpecification*>;
  { T::ms_pClassSpec } -> std::same_as<CClassSpecification*&>;
};

class CClassRegistration {
 public:
  CClassRegistration() = default;
  virtual ~CClassRegistration() = default;
  CClassRegistration(const CClassRegistration&) = delete;
  CClassRegistration& operator=(const CClassRegistration&) = delete;

  // Builds the class's spec unless it exists; true when it exists and is complete.
  virtual bool InitClassSpec() = 0;
  // Deletes the class spec; false when there was none.
  virtual bool CleanupClassSpec() = 0;
  virtual CClassSpecification* GetClassSpec() = 0;
};

namespace zt::classreg {
// "CClassRegTmpl<class CRunnable>::InitClassSpec": the names the registration's lines carry.
const char* MakeSiteName(const std::string& strClassName, const char* szMethod);
inline constexpr const char* kSiteFile = "CClassRegistration";
}  // namespace zt::classreg

template <RegisteredClass T>
class CClassRegTmpl final : public CClassRegistration {
 public:
  bool InitClassSpec() override {
    static const char* const s_szSite = zt::classreg::MakeSiteName(T::ms_strClassName, "InitClassSpec");
    const zt::LogSite site(s_szSite, zt::classreg::kSiteFile, __LINE__);
    const char* szClass = T::ms_strClassName.c_str();
    if (T::ms_pClassSpec) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_INFO, site, "Class specification for class %s has already been registered.",
                szClass);
      return true;
    }
    T::ms_pClassSpec = T::CreateClassSpec();
    if (!T::ms_pClassSpec) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Error building class specification for class %s.", szClass);
      return false;
    }
    if (T::ms_pClassSpec->IsComplete()) return true;
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
              "Class specification for %s is not complete.  See previous log messages for more info.", szClass);
    delete T::ms_pClassSpec;
    T::ms_pClassSpec = nullptr;
    return false;
  }

  bool CleanupClassSpec() override {
    if (T::ms_pClassSpec) {
      delete T::ms_pClassSpec;
      T::ms_pClassSpec = nullptr;
      return true;
    }
    static const char* const s_szSite = zt::classreg::MakeSiteName(T::ms_strClassName, "CleanupClassSpec");
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, zt::LogSite(s_szSite, zt::classreg::kSiteFile, __LINE__),
              "Class specification for class %s doesn't exist.", T::ms_strClassName.c_str());
    return false;
  }

  CClassSpecification* GetClassSpec() override { return T::ms_pClassSpec; }
};
