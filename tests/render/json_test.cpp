#include "render/json.h"

#include <gtest/gtest.h>

#include "snapshots.h"

namespace {

using namespace snapshots;

std::string zeros(std::size_t bytes) { return std::string(2 * bytes, '0'); }

TEST(SnapshotJson, VgaTextWithEveryKeyInOrder) {
    Snapshot s = vga_text(80, 25, 9, 16);
    s.video[0] = 0xAB;
    s.video[0x7FFF] = 0x01;
    s.font_block0[1] = 0xFF;
    s.font_block1[0x1FFF] = 0x3C;
    s.overscan = 0x11;
    s.char_map_select = 0x04;
    s.cursor = {.row = 24, .column = 79, .shape = 0x0D0E, .shown = true};
    s.colour_select = 0x30;
    std::string video = zeros(Snapshot::VIDEO_BYTES), block0 = zeros(8192), block1 = zeros(8192);
    video.replace(0, 2, "ab");
    video.replace(video.size() - 2, 2, "01");
    block0.replace(2, 2, "ff");
    block1.replace(block1.size() - 2, 2, "3c");
    std::string dac;
    for (unsigned e = 0; e < 256; ++e) {
        if (e) dac += ',';
        dac += std::to_string(e & 0x3F) + "," + std::to_string(63 - (e & 0x3F)) + "," + std::to_string((e & 0x3F) / 2);
    }
    EXPECT_EQ(render::snapshot_json(s),
              "{\"visible\":true,\"kind\":\"text\",\"mode\":3,\"columns\":80,\"rows\":25,\"char_height\":16,"
              "\"video_segment\":\"B800\",\"video\":\"" + video + "\","
              "\"attribute_palette\":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15],\"overscan\":17,"
              "\"dac\":[" + dac + "],\"char_map_select\":4,"
              "\"font_block0\":\"" + block0 + "\",\"font_block1\":\"" + block1 + "\","
              "\"cursor\":{\"row\":24,\"column\":79,\"shape\":3342},\"colour_select\":48}");
}

TEST(SnapshotJson, OffAVgaTheDacIsEmptyAndOffAnEgaTheFontsAre) {
    Snapshot s = graphics(ScreenKind::hercules, 720, 348, 7);
    s.visible = false;
    EXPECT_EQ(render::snapshot_json(s),
              "{\"visible\":false,\"kind\":\"hercules\",\"mode\":7,\"columns\":720,\"rows\":348,\"char_height\":0,"
              "\"video_segment\":\"B000\",\"video\":\"" + zeros(Snapshot::VIDEO_BYTES) + "\","
              "\"attribute_palette\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"overscan\":0,\"dac\":[],"
              "\"char_map_select\":0,\"font_block0\":\"\",\"font_block1\":\"\","
              "\"cursor\":{\"row\":0,\"column\":0,\"shape\":0},\"colour_select\":0}");
}

TEST(SnapshotJson, KindNames) {
    const std::pair<ScreenKind, const char*> kinds[] = {{ScreenKind::text, "\"kind\":\"text\""},
                                                        {ScreenKind::cga, "\"kind\":\"cga\""},
                                                        {ScreenKind::hercules, "\"kind\":\"hercules\""},
                                                        {ScreenKind::graphics, "\"kind\":\"graphics\""}};
    for (auto [kind, text] : kinds) {
        Snapshot s;
        s.kind = kind;
        EXPECT_NE(render::snapshot_json(s).find(text), std::string::npos) << text;
    }
}

}  // namespace
