#include "virizorave/context/virizorave_library.h"

#include "virizorave/modules/CXMLEltParse_keltor.h"
#include "virizorave/modules/CXMLEltParse_keltor_objectDef.h"
#include "ztcommon/ZTLogSources.h"

namespace keltor::virizorave {

namespace {

constexpr const char* kFile = "virizorave_library";

struct ChildParserRow {
  bool (*pfnRegister)();
  const char* szExpr;
};

#define ZT_CHILD_PARSER_ROW(Class) \
  ChildParserRow { [] { return Class::REGDATA.Register(); }, #Class "::REGDATA.Register()" }

// The order is part of the library's behaviour: a failure stops at its row.
const ChildParserRow kChildParserRows[] = {
    ZT_CHILD_PARSER_ROW(CXMLEltParse_keltor_enumDef),
    ZT_CHILD_PARSER_ROW(CXMLEltParse_keltor_formatString),
    ZT_CHILD_PARSER_ROW(CXMLEltParse_keltor_object),
    ZT_CHILD_PARSER_ROW(CXMLEltParse_keltor_objectDef),
    ZT_CHILD_PARSER_ROW(CXMLEltParse_keltor_script),
    ZT_CHILD_PARSER_ROW(CXMLEltParse_keltor_string),
    ZT_CHILD_PARSER_ROW(CXMLEltParse_keltor_template),
    ZT_CHILD_PARSER_ROW(CXMLEltParse_keltor_objectDef_propertyAlias),
    ZT_CHILD_PARSER_ROW(CXMLEltParse_keltor_objectDef_propertyDef),
    ZT_CHILD_PARSER_ROW(CXMLEltParse_keltor_objectDef_replicationRule),
};

#undef ZT_CHILD_PARSER_ROW

void ReportCallFailed(const char* szExpr, const char* szFunction) {
  zt_LogCallFailed(szExpr, zt::LogSiteName{szFunction, kFile});
}

}  // namespace

bool InitLibrary() {
  for (const ChildParserRow& row : kChildParserRows) {
    if (!row.pfnRegister()) {
      ReportCallFailed(row.szExpr, "keltor::virizorave::InitLibrary");
      return false;
    }
  }
  return true;
}

bool CleanupLibrary() {
  if (!CXMLEltParse_keltor_objectDef::ClearChildParsers())
    ReportCallFailed("CXMLEltParse_keltor_objectDef::ClearChildParsers()", "keltor::virizorave::CleanupLibrary");
  if (!CXMLEltParse_keltor::ClearChildParsers())
    ReportCallFailed("CXMLEltParse_keltor::ClearChildParsers()", "keltor::virizorave::CleanupLibrary");
  return true;
}

}  // namespace keltor::virizorave
