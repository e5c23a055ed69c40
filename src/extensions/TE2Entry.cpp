// The two exported entry points of the engine extension library. Everything else in the library is
// hidden, and the linker's version script keeps it so.
#include "trelmar/TR2Extension.h"

extern "C" {

__attribute__((visibility("default"))) bool TE2_Init(TRFuncs* pTRFuncs, TE2Funcs* pTE2Funcs) {
  return keltor::trelmar::InitExtension(pTRFuncs, pTE2Funcs);
}

__attribute__((visibility("default"))) void TE2_Cleanup() { keltor::trelmar::CleanupExtension(); }

}  // extern "C"
