// The iCE Draw importer, which takes its width from the art. Input: a rows
// byte (0: not given), then the art.

#include "targets/imported.h"

namespace fuzz {

bool import_idf(Input input) { return check_sized_import(import::SourceType::idf, input); }

}  // namespace fuzz
