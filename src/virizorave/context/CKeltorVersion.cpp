#include "virizorave/context/CKeltorVersion.h"

#include <algorithm>

#include "ztcommon/CInt.h"
#include "ztcommon/ZTLog.h"

CKeltorVersion::CKeltorVersion()
    : CKeltorVersion("TRELMAR_VERSION_MAJOR.TRELMAR_VERSION_MINOR.TRELMAR_VERSION_PATCH.TRELMAR_VERSION_BUILD") {}

CKeltorVersion::CKeltorVersion(const CZTString& strVersion) { Parse(strVersion); }

namespace {

// Versions at which compatibility breaks, in increasing order: a module is compatible only when
// the same boundary (or none) is the first above both its version and the engine's. None has
// been declared, so every version up to the engine's own is compatible.
const std::vector<CKeltorVersion>& CompatibilityBoundaries() {
  static const std::vector<CKeltorVersion> s_vecBoundaries;
  return s_vecBoundaries;
}

}  // namespace

CKeltorVersion CKeltorVersion::GetCurrent() {
  static const CKeltorVersion s_current("3.0");
  return s_current;
}

bool CKeltorVersion::IsCompatible(const CKeltorVersion& rVersion) {
  const CKeltorVersion current = GetCurrent();
  if (rVersion > current) return false;
  const std::vector<CKeltorVersion>& rBoundaries = CompatibilityBoundaries();
  return std::upper_bound(rBoundaries.begin(), rBoundaries.end(), rVersion) ==
         std::upper_bound(rBoundaries.begin(), rBoundaries.end(), current);
}

void CKeltorVersion::Parse(const CZTString& strVersion) {
  m_strVersion = strVersion;
  m_vecAtoms.clear();
  if (strVersion.empty()) return;
  std::size_t nStart = 0;
  while (true) {
    const std::size_t nDot = strVersion.find('.', nStart);
    Atom atom;
    atom.strAtom = strVersion.substr(nStart, nDot == CZTString::npos ? CZTString::npos : nDot - nStart);
    const CZTString& rStrAtom = atom.strAtom;
    if (!rStrAtom.empty() && CInt::BeginsString(rStrAtom) == static_cast<int32_t>(rStrAtom.size())) {
      int32_t nNumericValue = -1;
      if (!CInt::FromString(rStrAtom, nNumericValue)) {
        zt_LogCallFailed("CInt::FromString(rStrAtom, nNumericValue)");
      } else if (nNumericValue >= 0) {
        atom.nNumericValue = nNumericValue;
      }
    }
    m_vecAtoms.push_back(std::move(atom));
    if (nDot == CZTString::npos) break;
    nStart = nDot + 1;
  }
}

bool CKeltorVersion::operator<(const CKeltorVersion& other) const {
  const std::size_t nCommon = std::min(m_vecAtoms.size(), other.m_vecAtoms.size());
  for (std::size_t i = 0; i < nCommon; ++i) {
    const Atom& a = m_vecAtoms[i];
    const Atom& b = other.m_vecAtoms[i];
    const bool bNumA = a.nNumericValue >= 0;
    const bool bNumB = b.nNumericValue >= 0;
    if (bNumA && bNumB) {
      if (a.nNumericValue != b.nNumericValue) return a.nNumericValue < b.nNumericValue;
    } else if (bNumA != bNumB) {
      return bNumB;  // the text atom is the smaller
    } else if (a.strAtom != b.strAtom) {
      return a.strAtom < b.strAtom;
    }
  }
  return m_vecAtoms.size() < other.m_vecAtoms.size();
}
