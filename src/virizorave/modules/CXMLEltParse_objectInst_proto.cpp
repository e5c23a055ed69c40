#include "virizorave/modules/CXMLEltParse_objectInst_proto.h"

#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_objectInst_proto::CXMLEltParse_objectInst_proto(CBlueprintObject* spBlueprint,
                                                             std::shared_ptr<CXMLEltParse> spParentParser)
    : CXMLEltParse("proto", std::move(spParentParser)), m_spBlueprint(spBlueprint) {}

CXMLEltParse_objectInst_proto::~CXMLEltParse_objectInst_proto() = default;

std::shared_ptr<CXMLEltParse_objectInst_proto> CXMLEltParse_objectInst_proto::Create(
    CBlueprintObject* spBlueprint, std::shared_ptr<CXMLEltParse> spParentParser) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spBlueprint)) return nullptr;
  return std::make_shared<CXMLEltParse_objectInst_proto>(spBlueprint, std::move(spParentParser));
}

bool CXMLEltParse_objectInst_proto::HandleStart(const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  KeltorPtr<CKVString> lvStrName;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "name", lvStrName)) continue;
    return RefuseUnknownAttribute(arrAttributes);
  }
  if (!lvStrName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), "name");
    return false;
  }
  m_spBlueprint->AddProto(lvStrName.get());
  return true;
}
