// The PCBoard importer. Input: a width byte and a rows byte (0: not given),
// then the art.

#include "targets/imported.h"

namespace fuzz {

bool import_pcboard(Input input) {
    if (input.size() < 2) return false;
    import::ImportOptions options;
    options.type = import::SourceType::pcboard;
    options.width = optional_count(input[0]);
    options.rows = optional_count(input[1]);
    return check_import("art", input.subspan(2), options);
}

}  // namespace fuzz
