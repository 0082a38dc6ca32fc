// The iCE Draw importer, which takes its width from the art. Input: a rows
// byte (0: not given), then the art.

#include "targets/imported.h"

namespace fuzz {

bool import_idf(Input input) {
    if (input.empty()) return false;
    import::ImportOptions options;
    options.type = import::SourceType::idf;
    options.rows = optional_count(input[0]);
    return check_import("art", input.subspan(1), options);
}

}  // namespace fuzz
