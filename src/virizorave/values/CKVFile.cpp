#include "virizorave/values/CKVFile.h"

#include <filesystem>
#include <system_error>

#include "virizorave/values/CKVBool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CNameSpace.h"

const CKeltorTypeData* CKVFile::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVFile> s_typeData("File", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVFile::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 0, &CKVFile::Constructor, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVFile>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVFile>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVFile>>();
  return lvType;
}

KeltorPtr<CKVFile> CKVFile::Create(CKeltorPool* pPool, CKVString* lvStrDirectory, CKVString* lvStrRelativePath) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrDirectory)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrRelativePath)) return nullptr;
  KeltorPtr<CKVFile> lvFile = KV_NEW_POOL_VALUE(CKVFile, pPool);
  if (!lvFile) return nullptr;
  lvFile->m_lvStrDirectory = lvStrDirectory;
  lvFile->m_lvStrRelativePath = lvStrRelativePath;
  // Paths are UTF-8 text; joining follows the path library (an absolute relative path wins).
  const std::filesystem::path pathFull =
      std::filesystem::path(lvStrDirectory->GetChars()) / std::filesystem::path(lvStrRelativePath->GetChars());
  lvFile->m_lvStrFullPath = pPool->GetString(pathFull.string().c_str());
  return lvFile;
}

KeltorPtr<CKeltorValue> CKVFile::Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  CKVType* lvSelfType = nullptr;
  KeltorPtr<CKeltorValue> lvSelfConvertResult = KV_ConvertArg(lvType, lvSelfType);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvSelfConvertResult)) return lvSelfConvertResult;
  if (rArgs.GetSize() != 2) return keltor::DefaultConstructor(lpObjPool, lvSelfType, rArgs);
  KeltorPtr<CKVModule> lvModule;
  KeltorPtr<CKVString> lvRelativePath;
  KeltorPtr<CKeltorValue> lvArgsConvertResult = KV_ConvertArgs(rArgs, lvModule, lvRelativePath);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvArgsConvertResult)) return lvArgsConvertResult;
  if (!ZT_CHECK_NOT_NULL(lvModule) || !ZT_CHECK_NOT_NULL(lvRelativePath)) return nullptr;
  CNameSpace* pNameSpace = lvModule->GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(pNameSpace)) return nullptr;
  const std::shared_ptr<CModuleDesc>& spModuleDesc = pNameSpace->GetDesc();
  if (!ZT_CHECK_NOT_NULL(spModuleDesc)) return nullptr;
  KeltorPtr<CKVString> lvStrDirectory = lpObjPool->GetString(spModuleDesc->GetDirectory().c_str());
  KeltorPtr<CKVFile> lvFile = Create(lpObjPool, lvStrDirectory.get(), lvRelativePath.get());
  if (!lvFile) zt_LogCreationFailed("lvFile");
  return lvFile;
}

CZTString CKVFile::ToDebugString() const {
  auto Text = [](const KeltorPtr<CKVString>& lv) { return lv ? lv->GetChars() : "(null)"; };
  return StringPrintf("[%s dir='%s' rel='%s' full='%s']", GetTypeData()->GetName(), Text(m_lvStrDirectory),
                      Text(m_lvStrRelativePath), Text(m_lvStrFullPath));
}

KeltorPtr<CKeltorValue> CKVFile::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvStrFullPath)) return nullptr;
  const CKeltorTypeData* pTarget = lvType->GetObjTypeData();
  if (pTarget == CKVString::GetStaticTypeData()) return m_lvStrFullPath;
  if (pTarget == CKVBool::GetStaticTypeData()) {
    std::error_code ec;
    const std::filesystem::path path(m_lvStrFullPath->GetChars());
    const bool bExists = std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
    return KeltorPtr<CKeltorValue>(GetBoolValue(bExists));
  }
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKeltorValue> CKVFile::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  return keltor::CountedNotImplemented(lvValue);
}

int32_t CKVFile::CompareFullPath(CKeltorValue* lvOther) {
  if (!m_lvStrFullPath) return 3;
  const CKVString* lvOtherText = nullptr;
  if (const CKVFile* lvFile = KeltorCast<CKVFile>(lvOther))
    lvOtherText = lvFile->m_lvStrFullPath.get();
  else
    lvOtherText = KeltorCast<CKVString>(lvOther);
  if (!lvOtherText) return 2;
  const std::string_view strThis(m_lvStrFullPath->GetChars(), static_cast<std::size_t>(m_lvStrFullPath->GetLength()));
  const std::string_view strOther(lvOtherText->GetChars(), static_cast<std::size_t>(lvOtherText->GetLength()));
  // string_view compares as unsigned bytes.
  const int nCompare = strThis.compare(strOther);
  return nCompare < 0 ? -1 : (nCompare > 0 ? 1 : 0);
}

CKeltorValue* CKVFile::CompareResult(CKeltorValue* lvOther, bool (*pfHolds)(int32_t)) {
  const int32_t nCompare = CompareFullPath(lvOther);
  if (nCompare == 3) {
    KV_CHECK_NOT_NULL(m_lvStrFullPath);
    return nullptr;
  }
  if (nCompare == 2) return GetNotImplementedValue();
  return GetBoolValue(pfHolds(nCompare));
}

CKeltorValue* CKVFile::EqualsImpl(CKeltorValue* lvOther) {
  return CompareResult(lvOther, [](int32_t n) { return n == 0; });
}
CKeltorValue* CKVFile::NotEqualsImpl(CKeltorValue* lvOther) {
  return CompareResult(lvOther, [](int32_t n) { return n != 0; });
}
CKeltorValue* CKVFile::LessThanImpl(CKeltorValue* lvOther) {
  return CompareResult(lvOther, [](int32_t n) { return n < 0; });
}
CKeltorValue* CKVFile::LessThanOrEqualImpl(CKeltorValue* lvOther) {
  return CompareResult(lvOther, [](int32_t n) { return n <= 0; });
}
CKeltorValue* CKVFile::GreaterThanImpl(CKeltorValue* lvOther) {
  return CompareResult(lvOther, [](int32_t n) { return n > 0; });
}
CKeltorValue* CKVFile::GreaterThanOrEqualImpl(CKeltorValue* lvOther) {
  return CompareResult(lvOther, [](int32_t n) { return n >= 0; });
}

KeltorPtr<CKVString> CKVFile::ToValueStringImpl(const CParseContext& /*rContext*/) { return m_lvStrRelativePath; }

KeltorPtr<CKeltorValue> CKVFile::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  CKeltorPool* pPool = rContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  KeltorPtr<CKVString> lvStrDirectory;
  if (rContext.m_lvResourceName && rContext.m_lvResourceName->GetLength() > 0) {
    const std::filesystem::path pathDocument(rContext.m_lvResourceName->GetChars());
    lvStrDirectory = pPool->GetString(pathDocument.parent_path().string().c_str());
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "No resource name in context when parsing file string '%s'",
           lvString->GetChars());
    lvStrDirectory = pPool->GetEmptyString();
  }
  return CKVFile::Create(pPool, lvStrDirectory.get(), lvString);
}
