#include "virizorave/modules/CModuleItemsBuiltIn.h"

#define ZT_DEFINE_BUILT_IN_MODULE_ITEMS(Class, szModuleName)                                   \
  Class& Class::GetInstance() {                                                                \
    static Class s_instance;                                                                   \
    return s_instance;                                                                         \
  }                                                                                            \
  CZTString Class::GetLibraryName() const { return FormatModuleLibraryName(szModuleName); }

ZT_DEFINE_BUILT_IN_MODULE_ITEMS(CMRZTScript, "ztscript")
ZT_DEFINE_BUILT_IN_MODULE_ITEMS(CMRZTJavaScript, "ztjavascript")
ZT_DEFINE_BUILT_IN_MODULE_ITEMS(CMRMedia, "media")
ZT_DEFINE_BUILT_IN_MODULE_ITEMS(CMRZTEvent, "ztevent")
ZT_DEFINE_BUILT_IN_MODULE_ITEMS(CMRWorld_3D, "world_3d")
ZT_DEFINE_BUILT_IN_MODULE_ITEMS(CMRUI, "ztui")
ZT_DEFINE_BUILT_IN_MODULE_ITEMS(CMRZTGame, "ztgame")
ZT_DEFINE_BUILT_IN_MODULE_ITEMS(CMRZTUIChart, "ztuichart")
ZT_DEFINE_BUILT_IN_MODULE_ITEMS(CMRMediaCollada, "mediacollada")

#undef ZT_DEFINE_BUILT_IN_MODULE_ITEMS
