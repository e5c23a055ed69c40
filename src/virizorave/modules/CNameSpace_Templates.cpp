// The name space's templates and the look-up of object descriptions by name.
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CNameSpace_Log.h"
#include "virizorave/modules/CTemplateTable.h"
#include "virizorave/objects/CTemplate.h"
#include "virizorave/values/CKVTemplateRef.h"

std::shared_ptr<CTemplateTable> CNameSpace::MakeTemplateTable() { return CTemplateTable::Create(this); }

bool CNameSpace::HasTemplate(CKVObjectDef*, CKVString*) { return false; }
KeltorPtr<CKVTemplateRef> CNameSpace::CreateTemplateRef(CKVObjectDef*, CKVString*) { return nullptr; }
KeltorPtr<CKVString> CNameSpace::MakeQualifiedTemplateName(CKVTemplateRef*) { return nullptr; }
bool CNameSpace::GetAllTemplatesOfType(CKVObjectDef*, std::vector<CTemplate*>&) { return false; }
bool CNameSpace::GetAllTemplateRefsOfType(CKVObjectDef*, std::vector<KeltorPtr<CKVTemplateRef>>&) { return false; }
bool CNameSpace::GetTemplatesForModule(CKVObjectDef*, CKeltorValue*) { return false; }
bool CNameSpace::AddTemplate(CTemplate*) { return false; }
bool CNameSpace::RemoveTemplate(CTemplate*) { return false; }
CKVObjectDesc* CNameSpace::GetObjectDesc(CKVString*) { return nullptr; }
