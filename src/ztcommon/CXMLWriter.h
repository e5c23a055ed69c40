// CXMLWriter: writes an indented XML document line by line into a data consumer, usually the
// consumer side of a memory-mapped file stream. It keeps the stack of open elements, indents each
// line by the nesting depth, escapes attribute values and text, and collects misuse in an error
// list instead of logging it. Any text gives a document every XML parser reads: bytes that are not
// UTF-8 and characters XML 1.0 does not allow become U+FFFD (a zero byte included, which a
// CZTString carries with its length), except that an attribute value drops the control characters
// it has no reference for.
//
//   CMemMapFileStream output("module.xml", CMemMapFile::FLAG_WRITE_NEW_FILE);
//   CXMLWriter writer("\t");
//   writer.StartDocument(&output);
//   writer.StartElement("module", {{"name", strName}});
//   writer.WriteElement("description", {}, strText);
//   writer.EndElement();
//   writer.EndDocument();
//   if (!writer.GetErrors().empty()) ...
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "ztcommon/CZTString.h"

class CDataConsumer;

class CXMLWriter {
 public:
  // (name, value) pairs, written in list order.
  using AttributeList = std::vector<std::pair<CZTString, CZTString>>;

  explicit CXMLWriter(const CZTString& strIndentUnit);
  ~CXMLWriter();
  CXMLWriter(const CXMLWriter&) = delete;
  CXMLWriter& operator=(const CXMLWriter&) = delete;

  // The output is not owned; its owner closes it after EndDocument.
  void StartDocument(CDataConsumer* pOutput);
  void EndDocument();

  // With bSplitLongTag, a start tag longer than 80 characters puts each attribute on a line of
  // its own. An empty namespace writes no xmlns attribute.
  void StartElement(const CZTString& strName, const AttributeList& attributes = {},
                    const CZTString& strNamespace = CZTString(), bool bSplitLongTag = false);
  void EndElement();
  // A "script" element whose content is one CDATA section; only WriteText, WriteLine and
  // EndCDataElement act until it ends.
  void StartCDataElement(const AttributeList& attributes = {}, const CZTString& strNamespace = CZTString());
  void EndCDataElement();
  // One line; an empty text gives an empty-element tag.
  void WriteElement(const CZTString& strName, const AttributeList& attributes = {},
                    const CZTString& strText = CZTString(), const CZTString& strNamespace = CZTString());
  void WriteComment(const CZTString& strText);
  // A multi-line block keeps its relative indentation and takes the writer's.
  void WriteText(const CZTString& strText);
  // Written as given after the current indent.
  void WriteLine(const CZTString& strLine);

  void IncreaseIndent();
  void DecreaseIndent();

  // The misuse errors of every document so far, in order.
  const std::vector<CZTString>& GetErrors() const { return m_vecErrors; }

  static CZTString EscapeForDQAttrValue(const CZTString& str);
  static CZTString EscapeText(const CZTString& str);

 private:
  void AddError(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  void RecomputeIndent();
  void AppendTag(std::string_view svOpen, std::string_view svName, std::string_view svClose,
                 const AttributeList& attributes, std::string_view svNamespace);
  void WriteTag(std::string_view svOpen, std::string_view svName, std::string_view svClose,
                const AttributeList& attributes, std::string_view svNamespace, bool bSplit);
  // Starts m_strLine with the current indent plus nExtraUnits indent units.
  void BeginLine(int nExtraUnits = 0);
  // Ends m_strLine and hands it to the output.
  void EndLine();
  void WriteLines(const std::vector<std::string_view>& vecLines, std::string_view svPrefix);

  CZTString m_strIndentUnit;
  CDataConsumer* m_pOutput = nullptr;
  std::vector<CZTString> m_vecElements;
  int32_t m_nExtraIndent = 0;
  CZTString m_strCurIndent;
  bool m_bInCData = false;
  std::vector<CZTString> m_vecErrors;
  // Reused for every line so that steady writing does not allocate.
  CZTString m_strLine;
};
