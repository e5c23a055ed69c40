#include "virizorave/context/virizorave_library.h"

#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/modules/CXMLEltParse_keltor.h"
#include "virizorave/modules/CXMLEltParse_keltor_objectDef.h"
#include <string>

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

struct MessageKindRow {
  const CKeltorMessage::CMessageType& (*pfnGetType)();
  const char* szClass;
};

// In the list's order (its comment gives the reason); the records register on this first use.
const MessageKindRow kMessageKindRows[] = {
#define KELTOR_MESSAGE_KIND_ROW(Kind) MessageKindRow{&Kind::GetStaticMessageType, #Kind},
#include "virizorave/dispatch/KeltorMessageKinds.h"
#undef KELTOR_MESSAGE_KIND_ROW
};

void ReportCallFailed(const char* szExpr, const char* szFunction) {
  zt_LogCallFailed(szExpr, zt::LogSiteName{szFunction, kFile});
}

}  // namespace

bool InitLibrary() {
  // Before any engine context starts a pool thread: those threads share the kinds' registry.
  for (const MessageKindRow& row : kMessageKindRows) {
    if (row.pfnGetType().GetID() < 0) {
      const std::string strExpr = std::string(row.szClass) + "::GetStaticMessageType().GetID() >= 0";
      zt_LogIsFalse(strExpr, zt::LogSiteName{"keltor::virizorave::InitLibrary", kFile});
      return false;
    }
  }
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
