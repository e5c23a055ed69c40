// zt::LogSite: where a log line comes from, as the line names it: "Class::Method", the source
// file's base name without extension, and the line number.
//
//   void ReportFor(std::string_view svWhat, const zt::LogSite& site = zt::LogSite());  // caller's site
//
//   constexpr zt::LogSiteName kInitPoolSite{"CKeltorPool::InitPool", "CKeltorPool"};
//   zt_LogCallFailed("RegisterBootstrapTypes()", kInitPoolSite);   // fixed names, this line
//
// A site made by default is the calling function's, taken from std::source_location: a helper
// that reports for its caller takes one defaulted LogSite parameter, and code keeps its log names
// when it moves between files or into a shared base. A site that must keep a fixed name (because
// the code that reported under it has moved) is made from a named constant.
//
// A site holds only pointers to texts the compiler or its maker keeps; the names are worked out
// only when a message is really emitted.
#pragma once

#include <cstdint>

#include <source_location>

// The names a log line shows for a call site: "Class::Method" from the compiler's function
// signature (leading lower-case namespaces dropped) and the source file's base name without
// extension.
struct ZTSiteName {
  char szText[160];
};
ZTSiteName zt_FunctionName(const char* szPrettyFunction);
ZTSiteName zt_FileName(const char* szPath);

namespace zt {

// Log names are worked out from the function's full signature, which std::source_location gives on
// g++ 12 and clang 16 alike (clang 14 with this standard library has none).
static_assert(__cpp_lib_source_location >= 201907L, "log sites need std::source_location");
using SourceLocation = std::source_location;

// A fixed function name and file base name, shown exactly as given.
struct LogSiteName {
  const char* szFunction;
  const char* szFile;
};

class LogSite {
 public:
  // The site of the expression that makes it; as a parameter's default, the caller's.
  constexpr LogSite(SourceLocation loc = SourceLocation::current()) noexcept
      : m_szFunction(loc.function_name()), m_szFile(loc.file_name()), m_nLine(static_cast<int32_t>(loc.line())),
        m_bNamedFunction(false), m_bNamedFile(false) {}
  // Fixed names, at the line of the expression that makes it.
  constexpr LogSite(const LogSiteName& name, SourceLocation loc = SourceLocation::current()) noexcept
      : m_szFunction(name.szFunction), m_szFile(name.szFile), m_nLine(static_cast<int32_t>(loc.line())),
        m_bNamedFunction(true), m_bNamedFile(true) {}
  // Fixed names and line; the texts must outlive the site.
  constexpr LogSite(const char* szFunction, const char* szFile, int32_t nLine) noexcept
      : m_szFunction(szFunction), m_szFile(szFile), m_nLine(nLine), m_bNamedFunction(true), m_bNamedFile(true) {}

  // This site's function under a fixed file name, at the line of the expression that makes it: a
  // helper that reports its caller's function in its own file.
  constexpr LogSite InFile(const char* szFile, SourceLocation loc = SourceLocation::current()) const noexcept {
    LogSite site = *this;
    site.m_szFile = szFile;
    site.m_bNamedFile = true;
    site.m_nLine = static_cast<int32_t>(loc.line());
    return site;
  }

  // "Class::Method" and the file's base name; worked out on each call.
  ZTSiteName FunctionName() const;
  ZTSiteName FileName() const;
  constexpr int32_t Line() const { return m_nLine; }

 private:
  const char* m_szFunction;
  const char* m_szFile;
  int32_t m_nLine;
  bool m_bNamedFunction;
  bool m_bNamedFile;
};

}  // namespace zt
