#include "trelmar/CHostDataRecords.h"

#include <filesystem>
#include <system_error>

#include "trelmar/CExtension.h"
#include "ztcommon/ZTLog.h"

namespace {

const CHostAttrValue& ValueAt(const std::vector<CHostAttrValue>& rVec, std::size_t i) {
  static const CHostAttrValue s_empty;
  return i < rVec.size() ? rVec[i] : s_empty;
}

bool IsFolder(const std::filesystem::path& rPath) {
  std::error_code ec;
  return std::filesystem::is_directory(rPath, ec);
}

// Definitions and their values share one count: both arrays exist before it is written, or
// neither is kept.
bool FillDefsAndValues(const std::vector<CHostAttrDef>& rDefs, const std::vector<CHostAttrValue>& rValues,
                       uint32_t& rnCount, TE2AttrDef*& rarrDefs, TE2AttrValue*& rarrValues, const char* szDefsText,
                       const char* szValuesText) {
  const uint32_t nCount = static_cast<uint32_t>(rDefs.size());
  if (nCount == 0) return true;
  TE2AttrDef* arrDefs = CExtension::TR2_AllocAttrDefArray(nCount);
  if (!arrDefs) {
    zt_LogCreationFailed(szDefsText);
    return false;
  }
  TE2AttrValue* arrValues = CExtension::TR2_AllocAttrValueArray(nCount);
  if (!arrValues) {
    zt_LogCreationFailed(szValuesText);
    CExtension::TR2_FreeAttrDefArray(nCount, arrDefs);
    return false;
  }
  rarrDefs = arrDefs;
  rarrValues = arrValues;
  rnCount = nCount;
  for (uint32_t i = 0; i < nCount; ++i) {
    if (!CHostDataRecords::FillAttrDef(rarrDefs[i], rDefs[i])) return false;
    CHostDataRecords::FillAttrValue(rarrValues[i], ValueAt(rValues, i));
  }
  return true;
}

}  // namespace

bool CHostDataRecords::FillAttrValue(TE2AttrValue& rAttrValue, const CHostAttrValue& rValue) {
  rAttrValue.m_szValue = CExtension::AllocString(rValue.strValue);
  rAttrValue.m_szDisplay = CExtension::AllocString(rValue.strDisplay);
  return true;
}

bool CHostDataRecords::FillAttrDef(TE2AttrDef& rAttrDef, const CHostAttrDef& rDef) {
  rAttrDef.m_szType = CExtension::AllocString(rDef.strType);
  rAttrDef.m_szName = CExtension::AllocString(rDef.strName);
  rAttrDef.m_szDisplayName = CExtension::AllocString(rDef.strDisplayName);
  rAttrDef.m_bHasMinValue = rDef.bHasMinValue;
  rAttrDef.m_bHasMaxValue = rDef.bHasMaxValue;
  rAttrDef.m_bHasMinLength = rDef.bHasMinLength;
  rAttrDef.m_bHasMaxLength = rDef.bHasMaxLength;
  rAttrDef.m_bHasValidValues = rDef.bHasValidValues;
  rAttrDef.m_bHasValidationFunc = rDef.bHasValidationFunc;
  rAttrDef.m_bIsUserSettable = rDef.bIsUserSettable;
  rAttrDef.m_bIsMutex = rDef.bIsMutex;
  if (rDef.bHasMinValue) rAttrDef.m_szMinValue = CExtension::AllocString(rDef.strMinValue);
  if (rDef.bHasMaxValue) rAttrDef.m_szMaxValue = CExtension::AllocString(rDef.strMaxValue);
  if (rDef.bHasMinLength) rAttrDef.m_nMinLength = rDef.nMinLength;
  if (rDef.bHasMaxLength) rAttrDef.m_nMaxLength = rDef.nMaxLength;
  if (rDef.bHasValidValues && !rDef.listValidValues.empty()) {
    const uint32_t nCount = static_cast<uint32_t>(rDef.listValidValues.size());
    TE2AttrValue* arrValidValues = CExtension::TR2_AllocAttrValueArray(nCount);
    if (!arrValidValues) {
      zt_LogCreationFailed("rAttrDef.m_arrValidValues");
      return false;
    }
    rAttrDef.m_arrValidValues = arrValidValues;
    rAttrDef.m_nValidValueCount = nCount;
    for (uint32_t i = 0; i < nCount; ++i)
      FillAttrValue(arrValidValues[i], {rDef.listValidValues[i].first, rDef.listValidValues[i].second});
  }
  return true;
}

bool CHostDataRecords::FillServerData(TE2ServerData& rServerData, const CServerDataSnapshot& rSnapshot,
                                      const CZTString& strLocalServerID) {
  rServerData.m_szServerAddress = CExtension::AllocString(
      strLocalServerID.empty() ? rSnapshot.strServerAddress : CExtension::MakeLocalServerAddress(strLocalServerID));
  rServerData.m_nMaxUsers = rSnapshot.nMaxUsers;

  const uint32_t nUserCount = static_cast<uint32_t>(rSnapshot.vecUsers.size());
  const uint32_t nUserAttrCount = static_cast<uint32_t>(rSnapshot.vecUserAttributes.size());
  if (nUserCount > 0) {
    TE2UserData* arrUsers = CExtension::TR2_AllocUserDataArray(nUserCount);
    if (!arrUsers) {
      zt_LogCreationFailed("rServerData.m_arrUsers");
      return false;
    }
    rServerData.m_arrUsers = arrUsers;
    rServerData.m_nUserCount = nUserCount;
    for (uint32_t i = 0; i < nUserCount; ++i) {
      const CHostUserData& rUser = rSnapshot.vecUsers[i];
      TE2UserData& rUserData = arrUsers[i];
      rUserData.m_szUserName = CExtension::AllocString(rUser.strUserName);
      rUserData.m_szUserID = CExtension::AllocString(rUser.strUserID);
      rUserData.m_bConnected = rUser.bConnected;
      if (nUserAttrCount == 0) continue;
      TE2AttrValue* arrAttrValues = CExtension::TR2_AllocAttrValueArray(nUserAttrCount);
      if (!arrAttrValues) {
        zt_LogCreationFailed("rUserData.m_arrAttrValues");
        return false;
      }
      rUserData.m_arrAttrValues = arrAttrValues;
      rUserData.m_nAttrValueCount = nUserAttrCount;
      for (uint32_t j = 0; j < nUserAttrCount; ++j) FillAttrValue(arrAttrValues[j], ValueAt(rUser.vecAttrValues, j));
    }
  }

  if (!FillDefsAndValues(rSnapshot.vecGameAttributes, rSnapshot.vecGameAttrValues, rServerData.m_nServerAttributeCount,
                         rServerData.m_arrServerAttributes, rServerData.m_arrServerAttrValues,
                         "rServerData.m_arrServerAttributes", "rServerData.m_arrServerAttrValues"))
    return false;

  if (nUserAttrCount > 0) {
    TE2AttrDef* arrUserAttributes = CExtension::TR2_AllocAttrDefArray(nUserAttrCount);
    if (!arrUserAttributes) {
      zt_LogCreationFailed("rServerData.m_arrUserAttributes");
      return false;
    }
    rServerData.m_arrUserAttributes = arrUserAttributes;
    rServerData.m_nUserAttributeCount = nUserAttrCount;
    for (uint32_t i = 0; i < nUserAttrCount; ++i)
      if (!FillAttrDef(arrUserAttributes[i], rSnapshot.vecUserAttributes[i])) return false;
  }
  return true;
}

bool CHostDataRecords::FillClientData(TE2ClientData& rClientData, const TE2DisplayMode& rDisplayMode,
                                      const CClientDataSnapshot* pSnapshot) {
  rClientData.m_objDisplayMode = rDisplayMode;
  if (!pSnapshot) {
    rClientData.m_nAttributeCount = 0;
    rClientData.m_arrAttributes = nullptr;
    rClientData.m_arrAttrValues = nullptr;
    return true;
  }
  return FillDefsAndValues(pSnapshot->vecAttributes, pSnapshot->vecAttrValues, rClientData.m_nAttributeCount,
                           rClientData.m_arrAttributes, rClientData.m_arrAttrValues, "rClientData.m_arrAttributes",
                           "rClientData.m_arrAttrValues");
}

bool CHostDataRecords::FillSaveResults(TE2SaveResults* pResults, const CZTString& strPlayableParams,
                                       const CZTString& strBinDirName) {
  if (!ZT_CHECK_HANDED_IN(pResults)) return false;
  if (pResults->m_nLayerCount > 0 && !ZT_CHECK_NOT_NULL_AS(pResults->m_arrLayers, "pResults->m_arrLayers"))
    return false;
  for (uint32_t i = 0; i < pResults->m_nLayerCount; ++i) {
    TE2SaveLayer& rLayer = pResults->m_arrLayers[i];
    if (!ZT_CHECK_NOT_NULL(rLayer.m_szLayerDir)) return false;
    const std::filesystem::path pathLayer(rLayer.m_szLayerDir);
    rLayer.m_bKeep = false;
    if (IsFolder(pathLayer / "modules"))
      rLayer.m_bKeep = true;
    else if (!strBinDirName.empty() && IsFolder(pathLayer / strBinDirName.c_str()))
      rLayer.m_bKeep = true;
  }
  pResults->m_szPlayableParams = CExtension::AllocString(strPlayableParams);
  return true;
}
