// CCommand ("Command"): a console command as an engine object. The command factory makes one
// per typed line, hands it the line's words and runs it:
//
//   if (lvCommand->ParseCommandLine(argc, arrArgs)) lvCommand->Execute();
//
// The first argument is the last word of the command as typed; the real arguments follow.
#pragma once

#include <cstdint>
#include <string>

#include "virizorave/objects/CZTObject.h"
#include "ztcommon/CZTString.h"

class CClassSpecification;

class CCommand : public CZTObject {
 public:
  static inline const std::string ms_strClassName = "CCommand";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  // False when the arguments are unusable; the factory then logs the usage text.
  virtual bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) = 0;
  // The factory ignores the result.
  virtual bool Execute() = 0;
};
