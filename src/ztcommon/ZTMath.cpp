#include "ztcommon/ZTMath.h"

#include <algorithm>

#include "ztcommon/ZTLogSources.h"
#include "ztcommon/ZTTextForms.h"

// ---- Rectangles ---------------------------------------------------------------------------------

namespace {

// Edges are computed in 64 bits: x + width of two 32-bit values may not fit in 32.
int64_t RightOf(const CRectangle& rect) { return static_cast<int64_t>(rect.x) + rect.width; }
int64_t BottomOf(const CRectangle& rect) { return static_cast<int64_t>(rect.y) + rect.height; }

}  // namespace

void CRectangle::DisplayDebugInfo() const {
  ZT_LOG(g_LogSrc_Math, 7, "Rectangle: [%d, %d] - %d x %d", x, y, width, height);
}

CRectangle CRectangle::GetIntersection(const CRectangle& other) const {
  const int32_t nLeft = std::max(x, other.x);
  const int32_t nTop = std::max(y, other.y);
  const int64_t nRight = std::min(RightOf(*this), RightOf(other));
  const int64_t nBottom = std::min(BottomOf(*this), BottomOf(other));
  // Both spans lie inside this rectangle's own width and height, so they fit in 32 bits.
  return CRectangle(nLeft, nTop, static_cast<int32_t>(std::max<int64_t>(nRight - nLeft, 0)),
                    static_cast<int32_t>(std::max<int64_t>(nBottom - nTop, 0)));
}

std::vector<CRectangle> CRectangle::Subtract(const CRectangle& other) const {
  const CRectangle cut = GetIntersection(other);
  if (cut.width == 0 || cut.height == 0) return {*this};

  const int64_t anColumns[4] = {x, cut.x, RightOf(cut), RightOf(*this)};
  const int64_t anRows[4] = {y, cut.y, BottomOf(cut), BottomOf(*this)};
  std::vector<CRectangle> vecPieces;
  for (int nColumn = 0; nColumn < 3; ++nColumn) {
    for (int nRow = 0; nRow < 3; ++nRow) {
      if (nColumn == 1 && nRow == 1) continue;
      const int64_t nWidth = anColumns[nColumn + 1] - anColumns[nColumn];
      const int64_t nHeight = anRows[nRow + 1] - anRows[nRow];
      if (nWidth > 0 && nHeight > 0)
        vecPieces.emplace_back(static_cast<int32_t>(anColumns[nColumn]), static_cast<int32_t>(anRows[nRow]),
                               static_cast<int32_t>(nWidth), static_cast<int32_t>(nHeight));
    }
  }
  return vecPieces;
}

// ---- Matrices -----------------------------------------------------------------------------------

namespace {

// One row as the matrices print it: "[[" or " [" before the first row's elements, " ]" after, a
// second "]" after the last row. A transform row adds its translation component behind.
CZTString FormatRow(const float* pElements, int nColumns, int nRowStride, int nRow, int nRows,
                    const float* pTranslation) {
  const bool bLast = nRow == nRows - 1;
  CZTString str = nRow == 0 ? "[[" : " [";
  for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
    str += ' ';
    str += zt_FormatFixed(pElements[nColumn * nRowStride + nRow], 6, 3);
  }
  str += " ]";
  if (bLast) str += ']';
  if (pTranslation) {
    str += bLast ? " " : "  ";
    str += zt_FormatFixed(pTranslation[nRow], 6, 3);
  }
  return str;
}

CZTString FormatRows(const float* pElements, int nSize, const float* pTranslation) {
  CZTString str;
  for (int nRow = 0; nRow < nSize; ++nRow) {
    str += FormatRow(pElements, nSize, nSize, nRow, nSize, pTranslation);
    str += '\n';
  }
  return str;
}

}  // namespace

namespace {

// The level is tested before each line: the console may change it while a matrix prints.
void LogRows(const char* szFunction, const char* szPrefix, const float* pElements, int nSize,
             const float* pTranslation) {
  for (int nRow = 0; nRow < nSize; ++nRow)
    ZT_LOG_AT(g_LogSrc_Math, 7, (zt::LogSiteName{szFunction, "ZTMath"}), "%s%s", szPrefix ? szPrefix : "",
              FormatRow(pElements, nSize, nSize, nRow, nSize, pTranslation).c_str());
}

}  // namespace

void CMatrix3::OutputDebugInfo(const char* szPrefix) const {
  LogRows("CMatrix3::OutputDebugInfo", szPrefix, m.data(), 3, nullptr);
}

CZTString CMatrix3::ToString() const { return FormatRows(m.data(), 3, nullptr); }

void CTransform3::OutputDebugInfo(const char* szPrefix) const {
  LogRows("CTransform3::OutputDebugInfo", szPrefix, m.data(), 3, t.data());
}

CZTString CTransform3::ToString() const { return FormatRows(m.data(), 3, t.data()); }

void CMatrix4::OutputDebugInfo(const char* szPrefix) const {
  LogRows("CMatrix4::OutputDebugInfo", szPrefix, m.data(), 4, nullptr);
}

CZTString CMatrix4::ToString() const { return FormatRows(m.data(), 4, nullptr); }

bool CMatrix4::Invert(CMatrix4& rOut) const {
  // inv is the adjugate, stored column-major like m: inv[0], inv[4], inv[8] and inv[12] are the
  // cofactors of the first column's elements m[0] to m[3].
  std::array<float, 16> inv;
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

  const float fDeterminant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (fDeterminant == 0.0f) return false;
  const float fScale = 1.0f / fDeterminant;
  for (std::size_t i = 0; i < 16; ++i) rOut.m[i] = inv[i] * fScale;
  return true;
}
