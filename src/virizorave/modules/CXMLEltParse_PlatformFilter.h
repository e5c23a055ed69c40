// The `platform` attribute of module and object documents: a comma-separated list of platform
// names. The pieces are not trimmed, so "linux, win32" names " win32", which is no platform; an
// empty list means the element is not filtered at all.
//
//   bool bRead = true;
//   if (!XMLPlatformFilterAdmits(*this, strPlatform, bRead)) return false;   // no pool
//   if (!bRead) m_bSkipped = true;
#pragma once

#include <string_view>

#include "ztcommon/ZTLogSite.h"

class CXMLEltParse;

// Whether one piece of svList equals svPlatform exactly.
bool XMLPlatformListNames(std::string_view svList, std::string_view svPlatform);

// rbAdmitted: whether the element is read on the platform of the parser's pool. False, after a
// report naming pPool for the caller, when the list is not empty and the parser reaches no pool.
bool XMLPlatformFilterAdmits(const CXMLEltParse& rParser, std::string_view svList, bool& rbAdmitted,
                             const zt::LogSite& site = zt::LogSite());
