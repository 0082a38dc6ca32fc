// Keys written as text for `vitrine show --keys`.

#include <gtest/gtest.h>

#include <stdexcept>

#include "sim/key_script.h"

using sim::Key;
using sim::ScriptedKey;

namespace {

TEST(KeyScript, ReadsCharactersNamesAndTicks) {
    auto keys = sim::parse_key_script("yN1{esc}{enter}{ctrl-c}{f1}{f10}{up}{pgdn}{del}{alt-x}{tick 12}{esc}q");
    std::vector<ScriptedKey> expected = {
        {Key{'y', 0x15}, {}}, {Key{'N', 0x31}, {}}, {Key{'1', 0x02}, {}},
        {sim::ESC_KEY, {}}, {sim::ENTER_KEY, {}}, {sim::CTRL_C_KEY, {}},
        {sim::extended_key(0x3B), {}}, {sim::extended_key(0x44), {}}, {sim::extended_key(0x48), {}},
        {sim::extended_key(0x51), {}}, {sim::extended_key(0x53), {}}, {sim::extended_key(0x2D), {}},
        {sim::ESC_KEY, 12u}, {Key{'q', 0x10}, {}}};
    EXPECT_EQ(keys, expected);
}

TEST(KeyScript, RefusesWhatItCannotRead) {
    for (const char* bad : {"{esc", "{f11}", "{shift-a}", "{tick}", "{tick x}{esc}", "a{tick 3}"}) {
        EXPECT_THROW(sim::parse_key_script(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
