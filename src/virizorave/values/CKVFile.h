// CKVFile: a file of game content ("File" to scripts): a path relative to a directory, normally
// that of the document that names it, and the two joined into the full path. The value string is
// the relative path alone; the directory comes from where the text is read.
//
//   CParseContext context(pPool);
//   context.m_lvResourceName = pPool->GetString("/game/modules/units.xml");
//   KeltorValuePtr lvFile = CKVFile::FromValueStringImpl(context, pPool->GetString("tex/a.png").get());
//   // full path "/game/modules/tex/a.png"; files compare by full path, also with strings
#pragma once

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CParseContext;

class CKVFile : public CTmplTypedValue<CKVFile, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVFile> Create(CKeltorPool* pPool, CKVString* lvStrDirectory, CKVString* lvStrRelativePath);
  // "File"(module, relative path): relative to the module's directory. Any other count of
  // arguments goes to the type's default constructor.
  static KeltorPtr<CKeltorValue> Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs);

  CZTString ToDebugString() const override;

  CKVString* GetDirectory() const { return m_lvStrDirectory.get(); }
  CKVString* GetRelativePath() const { return m_lvStrRelativePath.get(); }
  CKVString* GetFullPath() const { return m_lvStrFullPath.get(); }

  // Conversion: to bool, whether the full path names an existing, non-empty file; to string, the
  // full path.
  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  // Comparable with files and strings, by full path.
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* NotEqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther);
  CKeltorValue* GreaterThanImpl(CKeltorValue* lvOther);
  CKeltorValue* GreaterThanOrEqualImpl(CKeltorValue* lvOther);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);

 private:
  // -1, 0 or 1 for the full path against the other's text; 2 when the other is neither file nor
  // string; 3 when this file has no full path.
  int32_t CompareFullPath(CKeltorValue* lvOther);
  CKeltorValue* CompareResult(CKeltorValue* lvOther, bool (*pfHolds)(int32_t));

  // Released in the reverse order: full path, relative path, directory.
  KeltorPtr<CKVString> m_lvStrDirectory;
  KeltorPtr<CKVString> m_lvStrRelativePath;
  KeltorPtr<CKVString> m_lvStrFullPath;
};
