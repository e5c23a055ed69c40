// CKeltorVersion: a dotted version number kept as its text and as a list of atoms, ordered so that
// numeric atoms compare as numbers and other atoms as text, a text atom below a number.
//
//   CKeltorVersion("1.2") < CKeltorVersion("1.10")      // true
//   CKeltorVersion("1.beta") < CKeltorVersion("1.0")    // true
//   CKeltorVersion::IsCompatible(CKeltorVersion("2.5"))  // true: not newer than the engine
#pragma once

#include <cstdint>
#include <vector>

#include "ztcommon/CZTString.h"

class CKeltorVersion {
 public:
  struct Atom {
    int32_t nNumericValue = -1;  // -1 unless the atom is a non-negative integer
    CZTString strAtom;
    bool operator==(const Atom& other) const = default;
  };

  // The engine's own version placeholders, four text atoms.
  CKeltorVersion();
  explicit CKeltorVersion(const CZTString& strVersion);

  // The engine's own version, "3.0".
  static CKeltorVersion GetCurrent();
  // Whether the engine can load a module written for rVersion: not newer than the engine, and no
  // compatibility boundary between the two.
  static bool IsCompatible(const CKeltorVersion& rVersion);

  const CZTString& GetString() const { return m_strVersion; }
  int32_t GetNumAtoms() const { return static_cast<int32_t>(m_vecAtoms.size()); }
  const Atom& GetAtom(int32_t nIndex) const { return m_vecAtoms.at(static_cast<std::size_t>(nIndex)); }

  bool operator<(const CKeltorVersion& other) const;
  bool operator>(const CKeltorVersion& other) const { return other < *this; }
  bool operator<=(const CKeltorVersion& other) const { return !(*this > other); }
  bool operator>=(const CKeltorVersion& other) const { return !(*this < other); }
  // Same atoms; the whole texts are not compared.
  bool operator==(const CKeltorVersion& other) const { return m_vecAtoms == other.m_vecAtoms; }
  bool operator!=(const CKeltorVersion& other) const { return !(*this == other); }

 private:
  void Parse(const CZTString& strVersion);

  CZTString m_strVersion;
  std::vector<Atom> m_vecAtoms;
};
