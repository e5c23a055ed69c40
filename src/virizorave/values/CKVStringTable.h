// CKVStringTable ("StringTable"): a property list that groups a module's strings and format
// strings under one part of a dotted path ("units.names.infantry" files "infantry" in the table
// "names" inside the table "units"). It behaves as a plain property list without prototype; the
// class tells path tables apart from other values a module holds under the same name.
//
//   KeltorPtr<CKVStringTable> lvTable = CKVStringTable::Create(pPool);
#pragma once

#include "virizorave/objects/CKVPropList.h"

class CKVStringTable : public CTmplTypedValue<CKVStringTable, CKVPropList> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVStringTable> Create(CKeltorPool* lpObjPool);

  // A module's texts are fixed once loaded: nobody listens for changes of a table.
  bool MayPropDispatchImpl(CKVString* /*lvPropName*/) { return false; }
  CDispatcher* GetPropDispatcherImpl(CKVString* /*lvPropName*/, void* /*pvArg*/) { return nullptr; }
};
