// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/config_loader.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/number_text.h"
#include "settings/native_file.h"
#include "settings/reader_text.h"
#include "settings/setting_table.h"
#include "settings/setting_value.h"

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                     rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>;

// The iterative parser keeps its own stack, so deep nesting cannot overflow ours. Numbers come
// as their text and are converted here: RapidJSON 1.1's own conversion overflows a signed int
// on exponents near -2^31 (undefined behaviour) and turns 1000e306 into a tiny negative number.
constexpr unsigned PARSE_FLAGS =
    rapidjson::kParseNanAndInfFlag | rapidjson::kParseValidateEncodingFlag |
    rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// The value of a number as the reader spelled it. RapidJSON also takes "Inf", "-Inf" and "-NaN";
// only NaN, Infinity and -Infinity count. A number beyond the double range makes the text
// invalid, as RapidJSON itself does for 1e309; one too small for a double becomes 0.
std::optional<SettingValue> number_value(std::string_view spelled) {
    if (spelled == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (spelled == "Infinity" || spelled == "-Infinity") {
        const double infinity = std::numeric_limits<double>::infinity();
        return spelled.front() == '-' ? -infinity : infinity;
    }
    if (spelled.find_first_of(".eE") == std::string_view::npos) {
        std::int64_t whole = 0;
        const auto [end, error] =
            std::from_chars(spelled.data(), spelled.data() + spelled.size(), whole);
        if (error == std::errc{} && end == spelled.data() + spelled.size()) {
            return whole;
        }
        // Beyond the whole-number type: kept as a plain number, never a window coordinate.
    }
    if (const auto fractional = parse_number(spelled)) {
        return *fractional;
    }
    return std::nullopt;
}

// Builds the record from the reader's events. Members of the top-level object land in the
// record, a later member replacing an earlier one of the same key; an array or object standing
// as a member value is captured as its JSON text, an array with its whole numbers. Anything but an
// object at the top fails.
class RecordBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RecordBuilder> {
  public:
    explicit RecordBuilder(SettingsRecord &record) : _record(record) {}

    bool Null() {
        return value(nullptr, [](JsonWriter &w) { return w.Null(); });
    }
    bool Bool(bool b) {
        return value(b, [b](JsonWriter &w) { return w.Bool(b); });
    }
    bool RawNumber(const char *text, rapidjson::SizeType length, bool) {
        const auto number = number_value(std::string_view(text, length));
        if (!number) {
            return false;
        }
        if (const auto *whole = std::get_if<std::int64_t>(&*number)) {
            return value(*whole, [i = *whole](JsonWriter &w) { return w.Int64(i); });
        }
        const double fractional = std::get<double>(*number);
        return value(fractional, [fractional](JsonWriter &w) { return w.Double(fractional); });
    }
    bool String(const char *text, rapidjson::SizeType length, bool) {
        return value(std::string(text, length),
                     [text, length](JsonWriter &w) { return w.String(text, length); });
    }
    bool Key(const char *text, rapidjson::SizeType length, bool) {
        if (_depth == 1) {
            _key.assign(text, length);
            return true;
        }
        return _writer.Key(text, length);
    }
    bool StartObject() {
        return open(true, [](JsonWriter &w) { return w.StartObject(); });
    }
    bool EndObject(rapidjson::SizeType members) {
        return close(members, [members](JsonWriter &w) { return w.EndObject(members); });
    }
    bool StartArray() {
        return open(false, [](JsonWriter &w) { return w.StartArray(); });
    }
    bool EndArray(rapidjson::SizeType elements) {
        return close(elements, [elements](JsonWriter &w) { return w.EndArray(elements); });
    }

  private:
    template <class Write>
    bool value(SettingValue setting, Write write) {
        if (_depth == 0) {
            return false;
        }
        if (_depth == 1) {
            store(std::move(setting));
            return true;
        }
        if (_depth == 2 && _in_array) {
            if (const auto whole = whole_number(setting)) {
                _whole_numbers.push_back(*whole);
            }
        }
        return write(_writer);
    }

    template <class Write>
    bool open(bool is_object, Write write) {
        if (_depth == 0) {
            _depth = 1;
            return is_object;
        }
        if (++_depth > MAX_NESTING) {
            return false;
        }
        if (_depth == 2) {
            _captured.Clear();
            _writer.Reset(_captured);
            _in_array = !is_object;
            _whole_numbers.clear();
        }
        return write(_writer);
    }

    template <class Write>
    bool close(rapidjson::SizeType count, Write write) {
        if (--_depth == 0) {
            return true;
        }
        if (!write(_writer)) {
            return false;
        }
        if (_depth == 1) {
            store(JsonComposite{std::string(_captured.GetString(), _captured.GetSize()), count == 0,
                                std::move(_whole_numbers)});
        }
        return true;
    }

    void store(SettingValue setting) {
        bool known = false;
        for_each_setting([&](const auto &row, std::size_t) {
            if (!known && _key == row.key) {
                _record.*row.stored = std::move(setting);
                known = true;
            }
        });
        if (known) {
            return;
        }
        for (auto &[name, other] : _record.other_keys) {
            if (_key == name) {
                other = std::move(setting);
                return;
            }
        }
        _record.other_keys.emplace_back(_key, std::move(setting));
    }

    SettingsRecord &_record;
    int _depth = 0;
    std::string _key;
    rapidjson::StringBuffer _captured;
    JsonWriter _writer;
    // Of the member being captured: whether it is an array, and its elements that are whole.
    bool _in_array = false;
    std::vector<std::int64_t> _whole_numbers;
};

}  // namespace

std::optional<SettingsRecord> parse_settings_text(std::string_view bytes) {
    // A byte-order mark makes the text invalid (RapidJSON would skip it), and no valid JSON
    // text holds a NUL byte (the reader would take it for the end of the text).
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string text = reader_text(bytes);
    rapidjson::StringStream stream(text.c_str());
    SettingsRecord record;
    RecordBuilder builder(record);
    rapidjson::Reader reader;
    if (reader.Parse<PARSE_FLAGS>(stream, builder).IsError()) {
        return std::nullopt;
    }
    return record;
}

FoundFile find_settings_file(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return {};
    }
    if (!info.isFile()) {
        return {FoundFile::Kind::not_regular, {}, {}, {}, {}};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {FoundFile::Kind::unreadable, {}, file_error_text(file), {}, {}};
    }
    const FileFacts facts = facts_of(file.handle());
    if (file.size() > MAX_SETTINGS_FILE_BYTES) {
        return {FoundFile::Kind::unusable, {}, {}, {}, facts};
    }
    QByteArray bytes = file.read(MAX_SETTINGS_FILE_BYTES + 1);
    if (file.error() != QFileDevice::NoError) {
        return {FoundFile::Kind::unreadable, {}, file_error_text(file), {}, facts};
    }
    if (bytes.size() > MAX_SETTINGS_FILE_BYTES) {
        return {FoundFile::Kind::unusable, {}, {}, {}, facts};
    }
    auto record = parse_settings_text(std::string_view(bytes.constData(), bytes.size()));
    if (!record) {
        return {FoundFile::Kind::unusable, {}, {}, std::move(bytes), facts};
    }
    return {FoundFile::Kind::usable, std::move(*record), {}, std::move(bytes), facts};
}

LoadedConfig load_config(const SettingsLocations &locations) {
    if (!locations.reach()) {
        return {DEFAULTS, false};
    }
    for (const QString &candidate : {locations.CONFIG_FILE, locations.LEGACY_CONFIG_FILES[0],
                                     locations.LEGACY_CONFIG_FILES[1]}) {
        FoundFile found = find_settings_file(candidate);
        if (found.kind == FoundFile::Kind::usable) {
            return {std::move(found.record), candidate == locations.CONFIG_FILE};
        }
    }
    return {DEFAULTS, false};
}
