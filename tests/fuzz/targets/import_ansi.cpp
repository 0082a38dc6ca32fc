// The ansi importer. Input: a width byte and a rows byte (0: not given),
// then the art.

#include "targets/imported.h"

namespace fuzz {

bool import_ansi(Input input) { return check_sized_import(import::SourceType::ansi, input); }

}  // namespace fuzz
