// Start and clean-up of the object core of one extension library: the twenty change-message kinds
// are registered and the child-parser registries of the script-document parsers filled when the
// library starts; the registries are emptied when it stops, while the kinds stay until exit.
#pragma once

namespace keltor::virizorave {

// True when every message kind has its ID and all ten child parsers were registered. On a failure the rows registered before it stay
// registered until CleanupLibrary.
bool InitLibrary();
// Empties both registries, including children modules added later; always true.
bool CleanupLibrary();

}  // namespace keltor::virizorave
