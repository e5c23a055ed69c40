// Start and clean-up of the object core of one extension library: the child-parser registries of
// the script-document parsers are filled when the library starts and emptied when it stops.
#pragma once

namespace keltor::virizorave {

// True when all ten child parsers were registered. On a failure the rows registered before it stay
// registered until CleanupLibrary.
bool InitLibrary();
// Empties both registries, including children modules added later; always true.
bool CleanupLibrary();

}  // namespace keltor::virizorave
