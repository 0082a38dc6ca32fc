#include "input_classes.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "record/screen_header.h"
#include "sim/key_script.h"
#include "writer/initial_state.h"

namespace testing_support {

namespace {

constexpr u8 CTRL_C = 0x03, ENTER = 0x0D, ESC = 0x1B;
constexpr u8 FIRST_EXTENDED_SCAN = 0x3B;

const std::vector<std::string> CLASSES = {
    "tail: none", "tail: /K", "tail: /k", "tail: /N", "tail: /n", "tail: /F", "tail: /f", "tail: /T", "tail: /t",
    "tail: /T without digits", "tail: list ended by ;", "tail: list with an extended entry",
    "tail: list with a lower-case letter", "tail: list with a digit", "tail: of 120 characters or more",
    "key: none", "key: Enter", "key: ESC", "key: Ctrl-C", "key: typed while the screen is drawn",
    "key: plain without a list", "key: upper-case letter named in the list",
    "key: lower-case letter named in the list", "key: upper-case letter the list names in lower case",
    "key: letter not named in the list", "key: digit named in the list", "key: digit not named in the list",
    "key: a named in the list", "key: z named in the list", "key: beside the letters (@ [ ` ~)",
    "key: extended without a list", "key: extended named in the list", "key: extended not named in the list",
    "file: text", "file: text not 80 x 25", "file: CGA graphics", "file: Hercules graphics", "file: palette",
    "file: fonts", "file: iCE", "file: tall piece", "file: data past 64 KB", "file: damaged", "file: row blocks",
    "file: row blocks streamed", "file: row blocks streamed, the file unreadable or changed", "file: played",
    "file: played streamed",
};

u8 upper(u8 c) { return c >= 'a' && c <= 'z' ? static_cast<u8>(c - 0x20) : c; }
bool is_letter(u8 c) { return (upper(c) >= 'A' && upper(c) <= 'Z'); }
bool is_digit(u8 c) { return c >= '0' && c <= '9'; }
bool is_separator(u8 c) { return c == ' ' || c == 0x09 || c == ',' || c == '/' || c == ':'; }

// The key list as the viewer reads it: from the first /K to a ';' or the end.
struct KeyList {
    std::string plain, extended;  // entries as written
    bool ended_by_semicolon = false;
};

std::optional<KeyList> key_list(const std::string& tail) {
    std::size_t at = 0;
    while (at + 1 < tail.size() && !(tail[at] == '/' && upper(static_cast<u8>(tail[at + 1])) == 'K')) ++at;
    if (at + 1 >= tail.size()) return std::nullopt;
    KeyList list;
    bool prefix = false;
    for (std::size_t i = at + 2; i < tail.size(); ++i) {
        const u8 c = static_cast<u8>(tail[i]);
        if (c == ';') {
            list.ended_by_semicolon = true;
            break;
        }
        if (is_separator(c)) prefix = false;
        else if (c == '\\') prefix = true;
        else {
            (prefix ? list.extended : list.plain) += static_cast<char>(c);
            prefix = false;
        }
    }
    return list;
}

bool names(const std::string& entries, u8 key) {
    return std::any_of(entries.begin(), entries.end(), [key](char e) { return upper(static_cast<u8>(e)) == upper(key); });
}

bool has_option(const std::string& tail, char letter) { return tail.find(std::string("/") + letter) != std::string::npos; }

void tail_classes(const Scenario& s, std::vector<std::string>& out) {
    const std::string& t = s.tail;
    if (t.find_first_not_of(' ') == std::string::npos) out.push_back("tail: none");
    for (const char* option : {"K", "k", "N", "n", "F", "f", "T", "t"})
        if (has_option(t, option[0])) out.push_back(std::string("tail: /") + option);
    for (std::size_t at = t.find("/"); at != std::string::npos; at = t.find("/", at + 1))
        if (at + 2 <= t.size() && upper(static_cast<u8>(t[at + 1])) == 'T' &&
            (at + 2 == t.size() || !is_digit(static_cast<u8>(t[at + 2])))) {
            out.push_back("tail: /T without digits");
            break;
        }
    if (t.size() >= 120) out.push_back("tail: of 120 characters or more");
    if (const std::optional<KeyList> list = key_list(t)) {
        if (list->ended_by_semicolon) out.push_back("tail: list ended by ;");
        if (!list->extended.empty()) out.push_back("tail: list with an extended entry");
        if (std::any_of(list->plain.begin(), list->plain.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            out.push_back("tail: list with a lower-case letter");
        if (std::any_of(list->plain.begin(), list->plain.end(), [](char c) { return is_digit(static_cast<u8>(c)); }))
            out.push_back("tail: list with a digit");
    }
}

// The letter that stands for an extended key in the list, or 0.
u8 letter_of_scan(u8 scan) {
    static const viewer::ViewerState state = [] {
        viewer::ViewerState s;
        const writer::StateBytes bytes = writer::initial_state(1);
        std::memcpy(&s, bytes.data(), sizeof s);
        return s;
    }();
    const unsigned at = scan - FIRST_EXTENDED_SCAN;
    return scan >= FIRST_EXTENDED_SCAN && at < sizeof state.ext_key_letters ? state.ext_key_letters[at] : 0;
}

std::string plain_key_class(u8 key, const KeyList& list) {
    if (key == 'a' && names(list.plain, key)) return "key: a named in the list";
    if (key == 'z' && names(list.plain, key)) return "key: z named in the list";
    if (is_digit(key)) return names(list.plain, key) ? "key: digit named in the list" : "key: digit not named in the list";
    if (!is_letter(key)) return key == '@' || key == '[' || key == '`' || key == '~'
                                   ? "key: beside the letters (@ [ ` ~)"
                                   : "";
    if (!names(list.plain, key)) return "key: letter not named in the list";
    if (key >= 'a') return "key: lower-case letter named in the list";
    return list.plain.find(static_cast<char>(key)) == std::string::npos
               ? "key: upper-case letter the list names in lower case"
               : "key: upper-case letter named in the list";
}

void key_classes(const Scenario& s, std::vector<std::string>& out) {
    std::vector<sim::ScriptedKey> keys;
    try {
        keys = sim::parse_key_script(s.keys);
    } catch (const std::invalid_argument&) {
        return;
    }
    if (keys.empty()) out.push_back("key: none");
    const std::optional<KeyList> list = key_list(s.tail);
    for (const sim::ScriptedKey& typed : keys) {
        const u8 key = typed.key.ascii;
        if (typed.tick == 0u) out.push_back("key: typed while the screen is drawn");
        if (key == ENTER) out.push_back("key: Enter");
        else if (key == ESC) out.push_back("key: ESC");
        else if (key == CTRL_C) out.push_back("key: Ctrl-C");
        else if (key == 0 && !list) out.push_back("key: extended without a list");
        else if (key == 0) {
            const u8 letter = letter_of_scan(typed.key.scan);
            out.push_back(letter && names(list->extended, letter) ? "key: extended named in the list"
                                                                  : "key: extended not named in the list");
        } else if (!list) out.push_back("key: plain without a list");
        else if (const std::string c = plain_key_class(key, *list); !c.empty()) out.push_back(c);
    }
}

void file_classes(const Scenario& s, std::vector<std::string>& out) {
    const writer::StoredScreen& screen = s.screen;
    if (screen.screen_type == viewer::SCREEN_TEXT) {
        out.push_back("file: text");
        if (screen.columns != 80 || screen.rows != 25) out.push_back("file: text not 80 x 25");
    }
    if (screen.screen_type == viewer::SCREEN_CGA) out.push_back("file: CGA graphics");
    if (screen.screen_type == viewer::SCREEN_HERCULES) out.push_back("file: Hercules graphics");
    if (screen.block) out.push_back(screen.block->fonts ? "file: fonts" : "file: palette");
    if (screen.extension && screen.extension->ice) out.push_back("file: iCE");
    if (screen.stored_rows() > screen.rows) out.push_back("file: tall piece");
    if (screen.rows == 229 && screen.extension) out.push_back("file: data past 64 KB");
    if (s.prepare) out.push_back("file: damaged");
    if (screen.extension && screen.extension->play) {
        out.push_back("file: played");
        if (s.name.find("_streamed") != std::string::npos) out.push_back("file: played streamed");
    }
    if (screen.extension && screen.extension->row_blocks && screen.stored_rows() > screen.rows) {
        out.push_back("file: row blocks");
        const bool streamed = s.name.find("_streamed") != std::string::npos;
        if (streamed) out.push_back("file: row blocks streamed");
        const sim::DosConfig& dos = s.config.dos;
        if (streamed && (dos.major < 3 || !dos.program_file_found || dos.file_seeks_fail || dos.file_reads_fail ||
                         !dos.file_after_start.empty()))
            out.push_back("file: row blocks streamed, the file unreadable or changed");
    }
}

}  // namespace

const std::vector<std::string>& input_classes() { return CLASSES; }

std::vector<std::string> classes_of(const Scenario& scenario) {
    std::vector<std::string> out;
    tail_classes(scenario, out);
    key_classes(scenario, out);
    file_classes(scenario, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::map<std::string, std::size_t> class_counts(const std::vector<Scenario>& scenarios) {
    std::map<std::string, std::size_t> counts;
    for (const std::string& c : CLASSES) counts[c] = 0;
    for (const Scenario& s : scenarios)
        for (const std::string& c : classes_of(s)) ++counts[c];
    return counts;
}

}  // namespace testing_support
