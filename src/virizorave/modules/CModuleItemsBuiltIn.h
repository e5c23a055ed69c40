// The module-items objects of the engine's built-in modules. Each is a static singleton made on
// first use; module-items lists only point at them. Their registrations arrive with their modules;
// so far each one answers its library file name.
#pragma once

#include "virizorave/modules/CModuleItems.h"

#define ZT_DECLARE_BUILT_IN_MODULE_ITEMS(Class)       \
  class Class : public CModuleItems {                 \
   public:                                            \
    static Class& GetInstance();                      \
    CZTString GetLibraryName() const override;        \
  }

ZT_DECLARE_BUILT_IN_MODULE_ITEMS(CMRZTScript);
ZT_DECLARE_BUILT_IN_MODULE_ITEMS(CMRZTJavaScript);
ZT_DECLARE_BUILT_IN_MODULE_ITEMS(CMRMedia);
ZT_DECLARE_BUILT_IN_MODULE_ITEMS(CMRZTEvent);
ZT_DECLARE_BUILT_IN_MODULE_ITEMS(CMRWorld_3D);
ZT_DECLARE_BUILT_IN_MODULE_ITEMS(CMRUI);
ZT_DECLARE_BUILT_IN_MODULE_ITEMS(CMRZTGame);
ZT_DECLARE_BUILT_IN_MODULE_ITEMS(CMRZTUIChart);
ZT_DECLARE_BUILT_IN_MODULE_ITEMS(CMRMediaCollada);

#undef ZT_DECLARE_BUILT_IN_MODULE_ITEMS
