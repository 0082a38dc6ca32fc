// The PNG importer: any bytes as a graphics screen.

#include "targets/imported.h"

namespace fuzz {

bool import_png(Input input) {
    return check_import("art.png", input, {.type = import::SourceType::png});
}

}  // namespace fuzz
