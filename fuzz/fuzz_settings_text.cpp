// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// parse_settings_text on any bytes, checked against a second, independent reading of the same
// events and by writing the loaded texts back out:
// - the text loads exactly when it is one JSON object by the reader's rules (no byte-order
//   mark, no NUL, NaN / Infinity / -Infinity as the only words for numbers, no number beyond
//   the double range, a zero with any exponent, a number of any length whose value is in the
//   double range or too small for it, nesting within MAX_NESTING);
// - each key of the table holds the kind and value of the last member of that name, or its
//   default; every text is UTF-8, with U+FFFD for each surrogate escape that is not half of a
//   pair and nothing else changed; an array or object keeps its emptiness and reads back as the
//   same JSON; an array names the rest days its one-digit elements 1 to 7 spell, nothing else
//   names any;
// - the four field texts, the position, the on-top state and the rest days written with
//   settings_file_text read back as the very same values.
#include <rapidjson/reader.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/refresh.h"
#include "fuzz_check.h"
#include "settings/config_loader.h"
#include "settings/config_writer.h"
#include "settings/setting_table.h"
#include "settings/setting_value.h"
#include "view_checks.h"

namespace {

bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned lead = byte(i);
        std::size_t length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;  // allowed range of the second byte
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned b = byte(i + k);
            if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// A "\uDC00" escape alone comes out of RapidJSON as the bytes of a lone surrogate; the loader
// keeps every text UTF-8 by putting U+FFFD there, so keys that differ only so are one key.
std::string with_replaced_surrogates(std::string text) {
    for (std::size_t at = text.find('\xED'); at != std::string::npos && at + 2 < text.size();
         at = text.find('\xED', at + 1)) {
        if (static_cast<unsigned char>(text[at + 1]) >= 0xA0) {
            text.replace(at, 3, "\uFFFD");
        }
    }
    return text;
}

enum class Kind { Null, Bool, Number, Text, Composite };

struct Member {
    Kind kind = Kind::Null;
    std::string text;  // the literal of a boolean or number, the content of a text
    bool empty = true;
    RestDays rest_days;  // those an array spells
};

// A second reading of the reader's events, with numbers as they are spelled, that remembers
// the last member of each top-level key and what the loader must refuse.
struct EventLog : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, EventLog> {
    std::map<std::string, Member> members;
    bool object_at_top = false;
    bool refused_number = false;
    int depth = 0;
    int deepest = 0;
    std::string key;
    std::size_t composite_items = 0;
    bool composite_is_array = false;
    RestDays rest_days;

    bool scalar(Kind kind, std::string text) {
        if (depth == 0) {
            return true;  // a document that is no object; the loader refuses it
        }
        if (depth == 1) {
            members[key] = Member{kind, std::move(text), true, {}};
        } else if (depth == 2) {
            ++composite_items;
            // JSON spells no number with a leading zero, so a weekday is one digit alone.
            if (composite_is_array && kind == Kind::Number && text.size() == 1) {
                rest_days.set(text.front() - '0', true);
            }
        }
        return true;
    }
    bool Null() { return scalar(Kind::Null, "null"); }
    bool Bool(bool b) { return scalar(Kind::Bool, b ? "true" : "false"); }
    bool RawNumber(const char *text, rapidjson::SizeType length, bool) {
        const std::string spelled(text, length);
        const bool word = spelled.find_first_of("NI") != std::string::npos;
        if (word ? spelled != "NaN" && spelled != "Infinity" && spelled != "-Infinity"
                 : std::isinf(std::strtod(spelled.c_str(), nullptr))) {
            refused_number = true;
        }
        return scalar(Kind::Number, spelled);
    }
    bool String(const char *text, rapidjson::SizeType length, bool) {
        return scalar(Kind::Text, std::string(text, length));
    }
    bool Key(const char *text, rapidjson::SizeType length, bool) {
        if (depth == 1) {
            key = with_replaced_surrogates(std::string(text, length));
        } else if (depth == 2) {
            ++composite_items;
        }
        return true;
    }
    bool open(bool is_object) {
        if (depth == 0) {
            object_at_top = is_object;
        } else if (depth == 1) {
            composite_items = 0;
            composite_is_array = !is_object;
            rest_days = RestDays{};
        } else if (depth == 2) {
            ++composite_items;
        }
        deepest = std::max(deepest, ++depth);
        return true;
    }
    bool close() {
        if (--depth == 1) {
            members[key] = Member{Kind::Composite, "", composite_items == 0, rest_days};
        }
        return true;
    }
    bool StartObject() { return open(true); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(false); }
    bool EndArray(rapidjson::SizeType) { return close(); }
};

// The length of the JSON number that starts `text`, by the grammar of RFC 8259; 0 when none
// does.
std::size_t json_number_length(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t first = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i - first;
    };
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    if (i < text.size() && text[i] == '0') {
        ++i;
    } else if (digits() == 0) {
        return 0;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (digits() == 0) {
            return 0;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return 0;
        }
    }
    return i;
}

// The fewest significant digits in "%e" form that strtod reads back as `value`.
std::string shortest_exponent_form(double value) {
    char form[32];
    for (int precision = 0;; ++precision) {
        std::snprintf(form, sizeof form, "%.*e", precision, value);
        if (std::strtod(form, nullptr) == value) {
            return form;
        }
    }
}

// RapidJSON refuses two things that JSON allows: a number that it calls too big although its
// value is a double or too small for one (0e309, or 1 with 400 zeros and e-390), and a
// "\uD800" escape without its trailing half. This mends the one place that the reader's error
// names, so that reading again goes on past it: the number becomes the same value in "%e" form
// padded with spaces, the escape U+FFFD. The loader finds these places by its own scan; this
// reading follows RapidJSON's own word, so the two check each other.
bool mend(std::string &text, rapidjson::ParseResult error) {
    const std::size_t at = error.Offset();
    if (error.Code() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid) {
        text.replace(at + 2, 4, "fffd");  // the error names the backslash of the escape
        return true;
    }
    if (error.Code() != rapidjson::kParseErrorNumberTooBig) {
        return false;
    }
    // The error names the start of the number.
    const std::size_t length = json_number_length(std::string_view(text).substr(at));
    if (length == 0) {
        return false;
    }
    const double value = std::strtod(text.substr(at, length).c_str(), nullptr);
    if (std::isinf(value)) {
        return false;
    }
    const std::string form = shortest_exponent_form(value);
    if (form.size() > length) {
        return false;
    }
    text.replace(at, length, form + std::string(length - form.size(), ' '));
    return true;
}

bool same_number(const SettingValue &value, const std::string &spelled) {
    const double expected = std::strtod(spelled.c_str(), nullptr);
    if (const auto *whole = std::get_if<std::int64_t>(&value)) {
        return spelled.find_first_of(".eE") == std::string::npos &&
               std::to_string(*whole) == (spelled == "-0" ? "0" : spelled);
    }
    const auto *fractional = std::get_if<double>(&value);
    if (fractional == nullptr) {
        return false;
    }
    if (std::isnan(expected)) {
        return std::isnan(*fractional);
    }
    // A whole number lands here only when it is too large for the whole-number type.
    const bool whole_spelling = spelled.find_first_of(".eEN") == std::string::npos;
    return *fractional == expected &&
           (!whole_spelling || std::abs(expected) >= 9223372036854775808.0);
}

void check_member(const SettingValue &value, const Member &member) {
    FUZZ_CHECK(rest_days_form(value) == member.rest_days);
    switch (member.kind) {
        case Kind::Null:
            FUZZ_CHECK(std::holds_alternative<std::nullptr_t>(value));
            break;
        case Kind::Bool:
            FUZZ_CHECK(std::holds_alternative<bool>(value));
            FUZZ_CHECK(std::get<bool>(value) == (member.text == "true"));
            break;
        case Kind::Number:
            FUZZ_CHECK(same_number(value, member.text));
            break;
        case Kind::Text: {
            const auto *text = std::get_if<std::string>(&value);
            FUZZ_CHECK(text != nullptr);
            FUZZ_CHECK(is_utf8(*text));
            FUZZ_CHECK(*text == with_replaced_surrogates(member.text));
            break;
        }
        case Kind::Composite: {
            const auto *composite = std::get_if<JsonComposite>(&value);
            FUZZ_CHECK(composite != nullptr);
            FUZZ_CHECK(composite->empty == member.empty);
            FUZZ_CHECK(is_utf8(composite->json));
            const auto again = parse_settings_text("{\"x\": " + composite->json + "}");
            FUZZ_CHECK(again);
            FUZZ_CHECK(std::get<JsonComposite>(again->x) == *composite);
            break;
        }
    }
}

int coordinate(const SettingValue &value) {
    const auto whole = whole_number(value).value_or(0);
    return static_cast<int>(std::clamp<std::int64_t>(whole, INT32_MIN, INT32_MAX));
}

// What the widget would save right after starting from this record, read back again.
void check_written_back(SettingsRecord &record) {
    const SavedSettings saved{text_form(record.monthly_salary),
                              text_form(record.workdays),
                              text_form(record.start_time),
                              text_form(record.end_time),
                              coordinate(record.x),
                              coordinate(record.y),
                              counts_as_on(record.topmost),
                              rest_days_form(record.rest_days)};
    for (const std::string_view line_end : {"\n", "\r\n"}) {
        const auto again = parse_settings_text(settings_file_text(saved, line_end));
        FUZZ_CHECK(again);
        FUZZ_CHECK(std::get<std::string>(again->monthly_salary) == saved.monthly_salary);
        FUZZ_CHECK(std::get<std::string>(again->workdays) == saved.workdays);
        FUZZ_CHECK(std::get<std::string>(again->start_time) == saved.start_time);
        FUZZ_CHECK(std::get<std::string>(again->end_time) == saved.end_time);
        FUZZ_CHECK(whole_number(again->x) == saved.x);
        FUZZ_CHECK(whole_number(again->y) == saved.y);
        FUZZ_CHECK(std::get<bool>(again->topmost) == saved.topmost);
        FUZZ_CHECK(rest_days_form(again->rest_days) == saved.rest_days);
        FUZZ_CHECK(again->other_keys.empty());
    }
    const RefreshView view = compute_refresh(
        {saved.monthly_salary, saved.workdays, saved.start_time, saved.end_time, saved.rest_days},
        make_moment(2026, 12, 14, 13, 30));
    FUZZ_CHECK(view_checks::is_normal_view(view) || view_checks::is_error_view(view) ||
               view_checks::is_rest_day_view(view));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    auto record = parse_settings_text(bytes);

    // The same padding as the loader's: RapidJSON may read three bytes past a cut-off character.
    std::string text = std::string(bytes) + std::string(3, '\0');
    constexpr unsigned FLAGS =
        rapidjson::kParseNanAndInfFlag | rapidjson::kParseValidateEncodingFlag |
        rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    EventLog log;
    bool read = false;
    for (std::size_t mended = 0; mended <= bytes.size(); ++mended) {
        log = EventLog{};
        rapidjson::StringStream stream(text.c_str());
        const rapidjson::ParseResult result = rapidjson::Reader().Parse<FLAGS>(stream, log);
        read = !result.IsError();
        if (read || !mend(text, result)) {
            break;
        }
    }
    const bool loads = read && log.object_at_top && !log.refused_number &&
                       log.deepest <= MAX_NESTING && !bytes.starts_with("\xEF\xBB\xBF") &&
                       bytes.find('\0') == std::string_view::npos;
    FUZZ_CHECK(record.has_value() == loads);
    if (!record) {
        return 0;
    }

    std::size_t known = 0;
    for_each_setting([&](const auto &setting, std::size_t) {
        const SettingValue &value = (*record).*setting.stored;
        const auto member = log.members.find(std::string(setting.key));
        if (member == log.members.end()) {
            FUZZ_CHECK(value == DEFAULTS.*setting.stored);
            return;
        }
        ++known;
        check_member(value, member->second);
    });
    FUZZ_CHECK(record->other_keys.size() + known == log.members.size());
    for (const auto &[name, value] : record->other_keys) {
        const auto member = log.members.find(name);
        FUZZ_CHECK(member != log.members.end());
        check_member(value, member->second);
    }
    check_written_back(*record);
    return 0;
}
