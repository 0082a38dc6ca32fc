// The TundraDraw importer, which takes its width from the art. Input: a rows
// byte (0: not given), then the art.

#include "targets/imported.h"

namespace fuzz {

bool import_tundra(Input input) { return check_sized_import(import::SourceType::tundra, input); }

}  // namespace fuzz
