// PSF fonts, plain or gzip-compressed, given to a small BIN art.

#include <stdexcept>

#include "import/psf.h"
#include "targets/imported.h"

namespace fuzz {

bool import_psf(Input input) {
    import::DisplayChoices choices;
    try {
        choices.font = import::text_font(import::read_psf(input));
    } catch (const std::runtime_error& error) {
        require_one_line(error);
        return false;
    }
    static const std::vector<u8> art = [] {
        std::vector<u8> pairs;
        for (unsigned cell = 0; cell < 80 * 25; ++cell) {
            pairs.push_back(static_cast<u8>(cell));
            pairs.push_back(static_cast<u8>(cell / 80 + 1));
        }
        return pairs;
    }();
    return check_import("art.bin", art, {.type = import::SourceType::bin}, choices);
}

}  // namespace fuzz
