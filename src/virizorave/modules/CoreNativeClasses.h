// The core module's native classes besides the runnable base: each is registered and has a
// factory of its own so that definitions can name it. Their behaviour comes with the features
// that use them (unit tests, templates, data files).
#pragma once

#include <string>

#include "virizorave/modules/CRunnable.h"
#include "virizorave/objects/CTemplate.h"
#include "virizorave/objects/CZTObject.h"

class CClassSpecification;

#define ZT_CORE_NATIVE_CLASS_STATICS(Name)                                 \
  static inline const std::string ms_strClassName = #Name;                 \
  static inline CClassSpecification* ms_pClassSpec = nullptr;              \
  static CClassSpecification* CreateClassSpec();

// A runnable that only logs its life cycle: modules name it to be runnable without a game.
class CTestRunnable : public CRunnable {
 public:
  ZT_CORE_NATIVE_CLASS_STATICS(CTestRunnable)
  CTestRunnable();
  ~CTestRunnable() override;
  bool InitRunnable() override;
  bool CleanupRunnable() override;
  KeltorPtr<CKeltorValue> GetInterfaceImpl() override { return nullptr; }
  bool Run() override { return true; }
};

class CTemplateList : public CTemplate {
 public:
  ZT_CORE_NATIVE_CLASS_STATICS(CTemplateList)
};

class CZTOUnitTestSuite : public CRunnable {
 public:
  ZT_CORE_NATIVE_CLASS_STATICS(CZTOUnitTestSuite)
};

class CZTOUnitTest : public CZTObject {
 public:
  ZT_CORE_NATIVE_CLASS_STATICS(CZTOUnitTest)
};

class CZTODataFromFile : public CZTObject {
 public:
  ZT_CORE_NATIVE_CLASS_STATICS(CZTODataFromFile)
};

#undef ZT_CORE_NATIVE_CLASS_STATICS
