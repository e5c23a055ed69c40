#include "ztcommon/CXMLWriter.h"

#include <cstdarg>

#include "ztcommon/DataPipeline.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

// These lines keep the names they were first logged under.
namespace {
constexpr zt::LogSiteName kEscapeForDQAttrValueSite{"CXMLWriter::EscapeForDQAttrValue", "CXMLWriter"};
}  // namespace

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr std::string_view kCDataElement = "script";
constexpr std::size_t kLongTag = 80;

// What XML 1.0 cannot carry: bytes that are not UTF-8, control characters other than tab, line
// feed and carriage return, and U+FFFE and U+FFFF. Each such byte or character becomes U+FFFD, so
// that any text gives a document every parser reads.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsAllowedAscii(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }

// The length of the well-formed UTF-8 sequence at the start of sv, 0 when the bytes there are not
// UTF-8; rbAllowed tells whether XML 1.0 allows the character.
std::size_t Utf8CharLength(std::string_view sv, bool& rbAllowed) {
  const auto At = [&](std::size_t i) { return static_cast<unsigned char>(sv[i]); };
  const unsigned char c = At(0);
  rbAllowed = true;
  if (c < 0x80) {
    rbAllowed = IsAllowedAscii(c);
    return 1;
  }
  std::size_t nLength;
  unsigned char cLow = 0x80;
  unsigned char cHigh = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    nLength = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    nLength = 3;
    if (c == 0xE0) cLow = 0xA0;   // overlong
    if (c == 0xED) cHigh = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    nLength = 4;
    if (c == 0xF0) cLow = 0x90;   // overlong
    if (c == 0xF4) cHigh = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (sv.size() < nLength || At(1) < cLow || At(1) > cHigh) return 0;
  for (std::size_t i = 2; i < nLength; ++i)
    if ((At(i) & 0xC0) != 0x80) return 0;
  rbAllowed = !(c == 0xEF && At(1) == 0xBF && At(2) >= 0xBE);  // U+FFFE, U+FFFF
  return nLength;
}

enum class EscapeMode { Text, DQAttrValue, CharsOnly };

// Escapes sv for where it goes, replacing what XML cannot carry. In an attribute value the
// control characters 1 to 31 that have no character reference are dropped, each with a warning,
// the warnings in increasing character order.
void AppendEscaped(CZTString& rOut, std::string_view sv, EscapeMode eMode) {
  uint32_t auiDiscarded[32] = {};
  bool bDiscarded = false;
  std::size_t nDone = 0;
  const auto Replace = [&](std::size_t i, std::size_t nLength, std::string_view svWith) {
    rOut.append(sv.data() + nDone, i - nDone);
    rOut.append(svWith);
    nDone = i + nLength;
  };
  for (std::size_t i = 0; i < sv.size();) {
    const unsigned char c = static_cast<unsigned char>(sv[i]);
    if (eMode != EscapeMode::CharsOnly) {
      std::string_view svEscape;
      switch (c) {
        case '&': svEscape = "&amp;"; break;
        case '<': svEscape = "&lt;"; break;
        case '>': svEscape = "&gt;"; break;
        default: break;
      }
      if (eMode == EscapeMode::DQAttrValue) {
        switch (c) {
          case '"': svEscape = "&quot;"; break;
          case '\t': svEscape = "&#9;"; break;
          case '\n': svEscape = "&#10;"; break;
          case '\r': svEscape = "&#13;"; break;
          default:
            if (c >= 1 && c < 32) {
              ++auiDiscarded[c];
              bDiscarded = true;
              Replace(i, 1, {});
              ++i;
              continue;
            }
            break;
        }
      }
      if (!svEscape.empty()) {
        Replace(i, 1, svEscape);
        ++i;
        continue;
      }
    }
    if (c >= 0x20 && c < 0x80) {
      ++i;
      continue;
    }
    bool bAllowed = false;
    const std::size_t nLength = Utf8CharLength(sv.substr(i), bAllowed);
    if (nLength == 0) {
      Replace(i, 1, kReplacement);  // each byte that is not UTF-8 on its own
      ++i;
    } else {
      if (!bAllowed) Replace(i, nLength, kReplacement);
      i += nLength;
    }
  }
  rOut.append(sv.data() + nDone, sv.size() - nDone);
  if (!bDiscarded) return;
  for (unsigned c = 1; c < 32; ++c)
    for (uint32_t n = 0; n < auiDiscarded[c]; ++n)
      ZT_LOG_AT(g_LogSrc_ZTCommon, ZT_LOG_WARN, kEscapeForDQAttrValueSite,
                "Control character 0x%02x discarded (no valid xml encoding)", c);
}

void AppendEscapedText(CZTString& rOut, std::string_view sv) { AppendEscaped(rOut, sv, EscapeMode::Text); }

void AppendEscapedAttrValue(CZTString& rOut, std::string_view sv) {
  AppendEscaped(rOut, sv, EscapeMode::DQAttrValue);
}

// Lines that are written as given (raw lines, comments, CDATA, names) still must not carry what
// XML cannot hold. Escaped parts are already clean, so this mostly only looks.
void ReplaceNonXmlChars(CZTString& rStr) {
  std::size_t i = 0;
  while (i < rStr.size()) {
    const unsigned char c = static_cast<unsigned char>(rStr[i]);
    if (c >= 0x20 && c < 0x80) {
      ++i;
      continue;
    }
    bool bAllowed = false;
    const std::size_t nLength = Utf8CharLength(std::string_view(rStr).substr(i), bAllowed);
    if (nLength == 0 || !bAllowed) break;
    i += nLength;
  }
  if (i == rStr.size()) return;
  CZTString strClean;
  strClean.reserve(rStr.size() + 8);
  strClean.append(rStr.data(), i);
  AppendEscaped(strClean, std::string_view(rStr).substr(i), EscapeMode::CharsOnly);
  rStr.swap(strClean);
}

std::vector<std::string_view> SplitLines(std::string_view sv) {
  std::vector<std::string_view> vecLines;
  std::size_t nStart = 0;
  for (;;) {
    const std::size_t nEnd = sv.find('\n', nStart);
    if (nEnd == std::string_view::npos) {
      vecLines.push_back(sv.substr(nStart));
      return vecLines;
    }
    vecLines.push_back(sv.substr(nStart, nEnd - nStart));
    nStart = nEnd + 1;
  }
}

bool IsBlank(std::string_view sv) { return sv.find_first_not_of(" \t") == std::string_view::npos; }

// A CDATA section cannot hold its own terminator: "]]>" becomes the end of one section and the
// start of the next, which reads back as the same text.
CZTString SplitCDataTerminators(const CZTString& str) {
  constexpr std::string_view kEnd = "]]>";
  std::string_view sv(str);
  if (sv.find(kEnd) == std::string_view::npos) return str;
  CZTString strOut;
  std::size_t nDone = 0;
  for (std::size_t nAt = sv.find(kEnd); nAt != std::string_view::npos; nAt = sv.find(kEnd, nAt + 1)) {
    strOut.append(sv.data() + nDone, nAt + 2 - nDone);
    strOut.append("]]><![CDATA[");
    nDone = nAt + 2;
  }
  strOut.append(sv.data() + nDone, sv.size() - nDone);
  return strOut;
}

// A comment may not hold "--"; a blank between the dashes keeps the text readable.
CZTString BreakDoubleDashes(const CZTString& str) {
  if (str.find("--") == CZTString::npos) return str;
  CZTString strOut;
  strOut.reserve(str.size() + 8);
  for (char c : str) {
    if (c == '-' && !strOut.empty() && strOut.back() == '-') strOut.push_back(' ');
    strOut.push_back(c);
  }
  return strOut;
}

}  // namespace

CXMLWriter::CXMLWriter(const CZTString& strIndentUnit) : m_strIndentUnit(strIndentUnit) {}

CXMLWriter::~CXMLWriter() = default;

void CXMLWriter::AddError(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  m_vecErrors.push_back(StringPrintfV(szFormat, args));
  va_end(args);
}

void CXMLWriter::RecomputeIndent() {
  const int64_t nLevels = static_cast<int64_t>(m_vecElements.size()) + m_nExtraIndent;
  m_strCurIndent.clear();
  for (int64_t i = 0; i < nLevels; ++i) m_strCurIndent += m_strIndentUnit;
}

void CXMLWriter::IncreaseIndent() {
  ++m_nExtraIndent;
  RecomputeIndent();
}

void CXMLWriter::DecreaseIndent() {
  --m_nExtraIndent;
  RecomputeIndent();
}

void CXMLWriter::BeginLine(int nExtraUnits) {
  m_strLine.assign(m_strCurIndent);
  for (int i = 0; i < nExtraUnits; ++i) m_strLine += m_strIndentUnit;
}

void CXMLWriter::EndLine() {
  if (!m_pOutput) {
    AddError("Tried to write line when not in a document.");
    return;
  }
  ReplaceNonXmlChars(m_strLine);
  m_strLine.push_back('\n');
  if (!m_pOutput->ConsumeRawUTF8String(m_strLine)) AddError("Failed to write line to output file.");
}

void CXMLWriter::WriteLine(const CZTString& strLine) {
  BeginLine();
  m_strLine += strLine;
  EndLine();
}

void CXMLWriter::WriteLines(const std::vector<std::string_view>& vecLines, std::string_view svPrefix) {
  for (std::string_view svLine : vecLines) {
    BeginLine();
    m_strLine.append(svPrefix);
    m_strLine.append(svLine);
    EndLine();
  }
}

void CXMLWriter::StartDocument(CDataConsumer* pOutput) {
  if (m_pOutput) {
    AddError("Tried to start a new document while already writing to an existing document.");
    return;
  }
  if (!pOutput) {
    AddError("Handed in NULL output consumer.");
    return;
  }
  m_pOutput = pOutput;
  m_vecElements.clear();
  // A document abandoned inside a CDATA element must not leave the next one stuck in it.
  m_bInCData = false;
  RecomputeIndent();
  BeginLine();
  m_strLine.append(kDeclaration);
  EndLine();
}

void CXMLWriter::EndDocument() {
  if (!m_vecElements.empty()) AddError("Tried to end the document while inside of an element.");
  m_pOutput = nullptr;
}

void CXMLWriter::AppendTag(std::string_view svOpen, std::string_view svName, std::string_view svClose,
                           const AttributeList& attributes, std::string_view svNamespace) {
  m_strLine.append(svOpen);
  m_strLine.append(svName);
  if (!svNamespace.empty()) {
    m_strLine.append(" xmlns=\"");
    m_strLine.append(svNamespace);
    m_strLine.push_back('"');
  }
  for (const auto& [strName, strValue] : attributes) {
    m_strLine.push_back(' ');
    m_strLine.append(strName);
    m_strLine.append("=\"");
    AppendEscapedAttrValue(m_strLine, strValue);
    m_strLine.push_back('"');
  }
  m_strLine.append(svClose);
}

void CXMLWriter::WriteTag(std::string_view svOpen, std::string_view svName, std::string_view svClose,
                          const AttributeList& attributes, std::string_view svNamespace, bool bSplit) {
  BeginLine();
  const std::size_t nIndent = m_strLine.size();
  AppendTag(svOpen, svName, svClose, attributes, svNamespace);
  if (!bSplit || m_strLine.size() - nIndent <= kLongTag) {
    EndLine();
    return;
  }
  m_strLine.resize(nIndent);
  m_strLine.append(svOpen);
  m_strLine.append(svName);
  EndLine();
  if (!svNamespace.empty()) {
    BeginLine(1);
    m_strLine.append("xmlns=\"");
    m_strLine.append(svNamespace);
    m_strLine.push_back('"');
    EndLine();
  }
  for (const auto& [strName, strValue] : attributes) {
    BeginLine(1);
    m_strLine.append(strName);
    m_strLine.append("=\"");
    AppendEscapedAttrValue(m_strLine, strValue);
    m_strLine.push_back('"');
    EndLine();
  }
  BeginLine();
  m_strLine.append(svClose);
  EndLine();
}

void CXMLWriter::StartElement(const CZTString& strName, const AttributeList& attributes,
                              const CZTString& strNamespace, bool bSplitLongTag) {
  if (m_bInCData) {
    AddError("Tried to start element <%s> while in a CDATA section", strName.c_str());
    return;
  }
  WriteTag("<", strName, ">", attributes, strNamespace, bSplitLongTag);
  m_vecElements.push_back(strName);
  RecomputeIndent();
}

void CXMLWriter::EndElement() {
  if (m_bInCData) {
    AddError("Tried to end an element while in a CDATA section");
    return;
  }
  if (m_vecElements.empty()) {
    AddError("Got call to end element when no element had been started.");
    return;
  }
  const CZTString strName = std::move(m_vecElements.back());
  m_vecElements.pop_back();
  RecomputeIndent();
  BeginLine();
  m_strLine.append("</");
  m_strLine.append(strName);
  m_strLine.push_back('>');
  EndLine();
}

void CXMLWriter::StartCDataElement(const AttributeList& attributes, const CZTString& strNamespace) {
  if (m_bInCData) {
    AddError("Tried to start element <%s> while in a CDATA section", "script");
    return;
  }
  BeginLine();
  AppendTag("<", kCDataElement, "><![CDATA[", attributes, strNamespace);
  EndLine();
  m_vecElements.emplace_back(kCDataElement);
  RecomputeIndent();
  m_bInCData = true;
}

void CXMLWriter::EndCDataElement() {
  if (!m_bInCData) {
    AddError("Tried to end a CDATA element while not in a CDATA element.");
    return;
  }
  if (m_vecElements.empty()) {
    AddError("Got call to end element when no element had been started.");
    return;
  }
  const CZTString strName = std::move(m_vecElements.back());
  m_vecElements.pop_back();
  RecomputeIndent();
  BeginLine();
  m_strLine.append("]]></");
  m_strLine.append(strName);
  m_strLine.push_back('>');
  EndLine();
  m_bInCData = false;
}

void CXMLWriter::WriteElement(const CZTString& strName, const AttributeList& attributes, const CZTString& strText,
                              const CZTString& strNamespace) {
  if (m_bInCData) {
    AddError("Tried to write element <%s> while in a CDATA section", strName.c_str());
    return;
  }
  BeginLine();
  if (strText.empty()) {
    AppendTag("<", strName, "/>", attributes, strNamespace);
  } else {
    AppendTag("<", strName, ">", attributes, strNamespace);
    AppendEscapedText(m_strLine, strText);
    m_strLine.append("</");
    m_strLine.append(strName);
    m_strLine.push_back('>');
  }
  EndLine();
}

void CXMLWriter::WriteComment(const CZTString& strText) {
  if (m_bInCData) {
    AddError("Tried to write a comment while in a CDATA section.");
    return;
  }
  const CZTString strSafe = BreakDoubleDashes(strText);
  const std::vector<std::string_view> vecLines = SplitLines(strSafe);
  if (vecLines.size() == 1) {
    BeginLine();
    m_strLine.append("<!-- ");
    m_strLine.append(vecLines[0]);
    m_strLine.append(" -->");
    EndLine();
    return;
  }
  WriteLine("<!--");
  WriteLines(vecLines, m_strIndentUnit);
  WriteLine("-->");
}

void CXMLWriter::WriteText(const CZTString& strText) {
  CZTString strContent;
  if (m_bInCData) {
    strContent = SplitCDataTerminators(strText);
  } else {
    strContent.reserve(strText.size());
    AppendEscapedText(strContent, strText);
  }
  std::vector<std::string_view> vecLines = SplitLines(strContent);
  if (vecLines.size() == 1) {
    WriteLines(vecLines, {});
    return;
  }
  std::size_t nFirst = 0;
  std::size_t nEnd = vecLines.size();
  while (nFirst < nEnd && IsBlank(vecLines[nFirst])) ++nFirst;
  while (nEnd > nFirst && IsBlank(vecLines[nEnd - 1])) --nEnd;
  std::vector<std::string_view> vecBlock(vecLines.begin() + static_cast<std::ptrdiff_t>(nFirst),
                                         vecLines.begin() + static_cast<std::ptrdiff_t>(nEnd));
  if (vecBlock.empty()) return;

  // The leading blanks that every non-empty line shares.
  std::string_view svCommon = vecBlock.front();
  svCommon = svCommon.substr(0, svCommon.find_first_not_of(" \t"));
  for (std::string_view svLine : vecBlock) {
    if (svLine.empty()) continue;
    while (!svCommon.empty() && svLine.substr(0, svCommon.size()) != svCommon) svCommon.remove_suffix(1);
  }
  for (std::string_view& svLine : vecBlock)
    if (!svLine.empty()) svLine.remove_prefix(svCommon.size());
  WriteLines(vecBlock, {});
}

CZTString CXMLWriter::EscapeText(const CZTString& str) {
  CZTString strOut;
  strOut.reserve(str.size());
  AppendEscapedText(strOut, str);
  return strOut;
}

CZTString CXMLWriter::EscapeForDQAttrValue(const CZTString& str) {
  CZTString strOut;
  strOut.reserve(str.size());
  AppendEscapedAttrValue(strOut, str);
  return strOut;
}
