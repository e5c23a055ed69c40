// What the two exported entry points of an extension library do. The shared library's own entry
// source only forwards to these, so that the same code runs in-process in tests.
#pragma once

#include "trelmar/TR2Interface.h"

namespace keltor::trelmar {

// Sets up logging to the host (or, when this library already has a logger, one more install of the
// standard output), then starts the extension. A refusal undoes the logging that this call set up
// and nothing else, so an extension that is already running keeps running.
bool InitExtension(TRFuncs* pTRFuncs, TE2Funcs* pTE2Funcs) noexcept;
// Stops the extension and removes the logging that InitExtension set up. Calling it twice, or
// without InitExtension, does no harm.
void CleanupExtension() noexcept;

}  // namespace keltor::trelmar
