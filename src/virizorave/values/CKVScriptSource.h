// CKVScriptSource ("ScriptSource"): the source of one script as a document reader meets it: runs of
// text and the object blueprints nested between them, in document order. Text arrives in pieces
// (character data is split at entities and buffer edges); pieces are joined into one pending run
// that enters the list only when a blueprint follows or the source is finalized, so a script type
// sees whole runs and never two strings in a row.
//
//   KeltorPtr<CKVScriptSource> lvSource = CKVScriptSource::Create(pPool);
//   lvSource->AddString(lvText);              // "a + "
//   lvSource->AddBlueprint(lvObject);         // <object .../>
//   lvSource->AddString(lvMore);              // " + b"
//   lvSource->Finalize();                     // list: "a + ", the blueprint, " + b"
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CBlueprintObject;
class CKVIndexedList;
class CKVString;

class CKVScriptSource : public CTmplTypedValue<CKVScriptSource, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVScriptSource> Create(CKeltorPool* lpObjPool);

  // Each answers false and keeps what the source had when it fails.
  bool AddString(CKVString* lvString);
  bool AddBlueprint(CBlueprintObject* lvObjectBlueprint);
  // Moves the pending run into the list; calling it again adds nothing.
  bool Finalize();

  // The items so far: runs already closed and blueprints, without the pending run.
  CKVIndexedList* GetSourceList() const { return m_lvSourceList.get(); }
  void DestroyValue() override;

  // Iterable and Container: those of the list.
  KeltorPtr<CKeltorValue> GetIteratorImpl();
  int32_t GetSizeImpl();
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue);
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  bool ClearImpl();

 private:
  bool AppendPendingRun();

  KeltorPtr<CKVIndexedList> m_lvSourceList;
  KeltorPtr<CKVString> m_lvLastString;
};
