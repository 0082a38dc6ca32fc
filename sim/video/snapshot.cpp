#include "sim/video/snapshot.h"

namespace sim {

std::string_view kind_name(ScreenKind kind) {
    switch (kind) {
    case ScreenKind::text: return "text";
    case ScreenKind::cga: return "cga";
    case ScreenKind::hercules: return "hercules";
    case ScreenKind::graphics: return "graphics";
    }
    return "text";
}

}  // namespace sim
