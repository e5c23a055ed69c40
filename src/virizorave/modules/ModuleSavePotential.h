// ModuleSavePotential: how a module's content may be saved. The names are the text form of the
// description file's savePotential attribute and match exactly, letter case included.
//
//   ModuleSavePotential e = DONT_CARE;
//   if (ModuleSavePotentialFromString("WHOLE_MODULE", e)) ...   // e == WHOLE_MODULE
#pragma once

#include <cstdint>

// Declared ahead (unscoped, int32_t) in CKeltorPool.h.
enum ModuleSavePotential : int32_t {
  DONT_CARE = 0,
  NONE = 1,
  OBJECTS_ONLY = 2,
  WHOLE_MODULE = 3,
  DEFER_TO_MODULE_DESC = 4,
};

// The name of 0 to 4; any other value is logged and gives the empty text.
const char* ModuleSavePotentialToString(int32_t nValue);
// An unknown name is logged and leaves rValue untouched.
bool ModuleSavePotentialFromString(const char* szValue, ModuleSavePotential& rValue);
