// The PCBoard importer. Input: a width byte and a rows byte (0: not given),
// then the art.

#include "targets/imported.h"

namespace fuzz {

bool import_pcboard(Input input) { return check_sized_import(import::SourceType::pcboard, input); }

}  // namespace fuzz
