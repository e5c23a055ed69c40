// CQueryLexer: turns query and script text into tokens (CQueryToken) for the expression parser.
// The input is a sequence of sources walked by an engine iterator: a string value is lexed
// character by character; an object description embedded among the text (a value of the
// "BlueprintObject" type) becomes one OBJECT_DESC token of its own.
//
//   std::vector<CQueryToken> listTokens;
//   if (!CQueryLexer::Tokenize(kvIterSources.get(), objContext, listTokens)) return nullptr;
//   // listTokens ends with END_OF_INPUT; lexical errors are ERROR tokens among the others
//
// Lexing never stops early: an error becomes a token carrying its message and lexing goes on with
// the character after the offending one. A lexer lives for one pass and is used by one thread.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/query/CQueryToken.h"

class CKeltorTypeData;

class CQueryLexer {
 public:
  // Keeps a reference to the iterator (may be null: the input is empty) and copies the context,
  // whose line, column and character offset then advance with the text.
  CQueryLexer(CKeltorValue* kvIterSources, const CParseContext& rContext);

  // The next token; errors come back as ERROR tokens, the end as END_OF_INPUT for ever after.
  void GetNextToken(CQueryToken& rToken);
  // Moves to the next source once the current text is used up, and answers the token found there.
  void AdvanceSource(CQueryToken& rToken);

  // Appends every token up to and including END_OF_INPUT. False only without an iterator.
  static bool Tokenize(CKeltorValue* kvIterSources, const CParseContext& rObjContext,
                       std::vector<CQueryToken>& listTokens);
  // Logs every token (OutputDebugInfo) up to and including END_OF_INPUT; a debugging aid.
  static void TestLexer(CKeltorValue* kvIterSources, const CParseContext& rContext);

 private:
  // True when a token was made; false when a new string source is ready to be lexed.
  bool StepToNextSource(CQueryToken& rToken);
  char ReadChar();
  void GiveBackChar();
  void StartToken();

  // A token at the token start; with a value type, its value is made from the token's text.
  void MakeToken(CQueryToken& rToken, int32_t eType, const CKeltorTypeData* pValueType);
  void BuildError(CQueryToken& rToken, const char* szFormat, ...) __attribute__((format(printf, 3, 4)));
  void BuildErrorV(CQueryToken& rToken, const char* szFormat, va_list args);
  void BuildErrorMessage(CQueryToken& rToken, const char* szMessage);
  // The errors that name one character of the text, which may be the end of the source.
  void BuildCharError(CQueryToken& rToken, const char* szBefore, char c, const char* szAfter);

  KeltorValuePtr m_kvIterSources;
  // Held so that the text under the read pointer lives even when the iterator made it afresh.
  KeltorValuePtr m_kvCurrentSource;
  const char* m_szSourceStart = nullptr;
  const char* m_szRead = nullptr;
  int32_t m_nState = 0;
  std::string m_strText;
  CParseContext m_objTokenStart;
  CParseContext m_objContext;
};
