// The bin importer. Input: a width byte and a rows byte (0: not given),
// then the art.

#include "targets/imported.h"

namespace fuzz {

bool import_bin(Input input) { return check_sized_import(import::SourceType::bin, input); }

}  // namespace fuzz
