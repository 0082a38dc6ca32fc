// The PNG importer: any bytes as a graphics screen.

#include "targets/imported.h"

namespace fuzz {

bool import_png(Input input) {
    import::ImportOptions options;
    options.type = import::SourceType::png;
    return check_import("art.png", input, options);
}

}  // namespace fuzz
