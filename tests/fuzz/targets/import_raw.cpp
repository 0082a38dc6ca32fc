// The raw importer. Input: a columns byte and a rows byte (0: not given),
// then the dump.

#include "targets/imported.h"

namespace fuzz {

bool import_raw(Input input) { return check_sized_import(import::SourceType::raw, input); }

}  // namespace fuzz
