// Copies a running game's state into the records the host reads (TE2ServerData, TE2ClientData,
// TE2AttrValue, TE2SaveResults). Every string and array put into a record is allocated with the
// host's services, so that the host frees the whole record with its own free services.
//
// The fillers work from one snapshot of the instance's current data, taken under its data lock in
// one go, so a record never mixes two refreshes (a user who leaves meanwhile is either wholly in
// the record or wholly absent):
//
//   CServerDataSnapshot objSnapshot;           // filled by the game server under its data lock
//   CHostDataRecords::FillServerData(*pServerData, objSnapshot, strLocalServerID);
//
// A count is written only once its array exists: after a refused allocation the count stays 0 and
// the array null, and the call fails.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "trelmar/TR2Interface.h"
#include "ztcommon/CZTString.h"

// One attribute definition as the game reports it. A name the game does not define reads as this
// record's defaults.
struct CHostAttrDef {
  CZTString strType;
  CZTString strName;
  CZTString strDisplayName;
  bool bHasMinValue = false;
  bool bHasMaxValue = false;
  bool bHasMinLength = false;
  bool bHasMaxLength = false;
  bool bHasValidValues = false;
  bool bHasValidationFunc = false;
  bool bIsUserSettable = false;
  bool bIsMutex = false;
  CZTString strMinValue;
  CZTString strMaxValue;
  int32_t nMinLength = -1;
  int32_t nMaxLength = -1;
  // (value, display) pairs in the game's order.
  std::vector<std::pair<CZTString, CZTString>> listValidValues;
};

struct CHostAttrValue {
  CZTString strValue;
  CZTString strDisplay;
};

struct CHostUserData {
  CZTString strUserID;
  CZTString strUserName;
  bool bConnected = false;
  // One per user attribute of the snapshot, in the same order; missing entries read as empty.
  std::vector<CHostAttrValue> vecAttrValues;
};

struct CServerDataSnapshot {
  CZTString strServerAddress;
  int32_t nMaxUsers = 0;
  std::vector<CHostUserData> vecUsers;
  std::vector<CHostAttrDef> vecGameAttributes;
  // One per game attribute, in the same order; missing entries read as empty.
  std::vector<CHostAttrValue> vecGameAttrValues;
  std::vector<CHostAttrDef> vecUserAttributes;
};

struct CClientDataSnapshot {
  std::vector<CHostAttrDef> vecAttributes;
  std::vector<CHostAttrValue> vecAttrValues;
};

class CHostDataRecords {
 public:
  CHostDataRecords() = delete;

  // A string the host refuses leaves its field null (logged) without failing the call.
  static bool FillAttrValue(TE2AttrValue& rAttrValue, const CHostAttrValue& rValue);
  static bool FillAttrDef(TE2AttrDef& rAttrDef, const CHostAttrDef& rDef);
  // The address is "LOCAL:<id>" when strLocalServerID is not empty.
  static bool FillServerData(TE2ServerData& rServerData, const CServerDataSnapshot& rSnapshot,
                             const CZTString& strLocalServerID);
  // pSnapshot null: a client without a running instance, which reports no attributes.
  static bool FillClientData(TE2ClientData& rClientData, const TE2DisplayMode& rDisplayMode,
                             const CClientDataSnapshot* pSnapshot);
  // Marks the layers worth keeping (those with a "modules" folder or a folder named like the
  // library's bin folder) and writes the saved game's parameter string.
  static bool FillSaveResults(TE2SaveResults* pResults, const CZTString& strPlayableParams,
                              const CZTString& strBinDirName);
};
