// Test support: feeds a document held in memory to a CKeltorXMLParser in pieces of a chosen size,
// the last piece marked final, the way a caller with its own source of bytes drives it.
//
//   bool bParsed = zt::test::FeedXMLDocument(objParser, pPool, "doc.xml", strText, 1);  // byte by byte
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKeltorXMLParser.h"

namespace zt::test {

inline bool FeedXMLDocument(CKeltorXMLParser& rParser, CKeltorPool* pPool, const char* szResourceName,
                            std::string_view svText, std::size_t nPiece) {
  if (!rParser.StartParsing(pPool->GetString(szResourceName).get())) return false;
  if (nPiece == 0) nPiece = 1;
  std::size_t nOffset = 0;
  do {
    const std::size_t nCount = std::min(nPiece, svText.size() - nOffset);
    void* pvBuffer = rParser.GetParseBuffer(static_cast<int>(std::max<std::size_t>(nCount, 1)));
    if (!pvBuffer) return false;
    if (nCount) std::memcpy(pvBuffer, svText.data() + nOffset, nCount);
    nOffset += nCount;
    if (!rParser.ParseLastBuffer(static_cast<int>(nCount), nOffset == svText.size())) return false;
  } while (nOffset < svText.size());
  return true;
}

}  // namespace zt::test
