#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CInstTable.h"

std::shared_ptr<CInstTable> CNameSpace::MakeInstTable() { return CInstTable::Create(this); }
