#include "config_loader.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <QFile>
#include <cmath>
#include <cstdint>

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                     rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>;

// The iterative parser keeps its own stack, so deep nesting cannot overflow ours.
constexpr unsigned PARSE_FLAGS =
    rapidjson::kParseNanAndInfFlag | rapidjson::kParseValidateEncodingFlag |
    rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;

// The reader takes a private copy of a plain string stream while it reads a number; this one it
// reads in place, so the handler sees how far the text has been read.
struct InPlaceStream : rapidjson::StringStream {
    using rapidjson::StringStream::StringStream;
};

// Builds the record from the reader's events. Members of the top-level object land in the
// record, a later member replacing an earlier one of the same key; an array or object standing
// as a member value is captured as its JSON text. Anything but an object at the top fails.
class RecordBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RecordBuilder> {
  public:
    RecordBuilder(const InPlaceStream &stream, SettingsRecord &record)
        : _stream(stream), _record(record) {}

    bool Null() {
        return value(nullptr, [](JsonWriter &w) { return w.Null(); });
    }
    bool Bool(bool b) {
        return value(b, [b](JsonWriter &w) { return w.Bool(b); });
    }
    bool Int(int i) { return Int64(i); }
    bool Uint(unsigned u) { return Int64(u); }
    bool Int64(int64_t i) {
        return value(i, [i](JsonWriter &w) { return w.Int64(i); });
    }
    bool Uint64(uint64_t u) {
        if (u <= static_cast<uint64_t>(INT64_MAX)) {
            return Int64(static_cast<int64_t>(u));
        }
        // Beyond the whole-number type: kept as a plain number, never a window coordinate.
        return value(static_cast<double>(u), [u](JsonWriter &w) { return w.Uint64(u); });
    }
    bool Double(double d) {
        if (!std::isfinite(d) && !non_finite_spelled_right()) {
            return false;
        }
        return value(d, [d](JsonWriter &w) { return w.Double(d); });
    }
    bool String(const char *text, rapidjson::SizeType length, bool) {
        return value(std::string(text, length),
                     [=](JsonWriter &w) { return w.String(text, length); });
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
            store(
                JsonComposite{std::string(_captured.GetString(), _captured.GetSize()), count == 0});
        }
        return true;
    }

    void store(SettingValue setting) {
        for (auto &[name, member] : _record.known_members()) {
            if (_key == name) {
                *member = std::move(setting);
                return;
            }
        }
        for (auto &[name, other] : _record.other_keys) {
            if (_key == name) {
                other = std::move(setting);
                return;
            }
        }
        _record.other_keys.emplace_back(_key, std::move(setting));
    }

    // RapidJSON also takes "Inf", "-Inf" and "-NaN"; only NaN, Infinity and -Infinity count.
    bool non_finite_spelled_right() const {
        const std::string_view read(_stream.head_, _stream.Tell());
        return (read.ends_with("NaN") && !read.ends_with("-NaN")) || read.ends_with("Infinity");
    }

    const InPlaceStream &_stream;
    SettingsRecord &_record;
    int _depth = 0;
    std::string _key;
    rapidjson::StringBuffer _captured;
    JsonWriter _writer;
};

std::optional<std::string> read_whole_file(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_SETTINGS_FILE_BYTES) {
        return std::nullopt;
    }
    const QByteArray bytes = file.read(MAX_SETTINGS_FILE_BYTES + 1);
    if (bytes.size() > MAX_SETTINGS_FILE_BYTES || file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes.toStdString();
}

}  // namespace

std::optional<SettingsRecord> parse_settings_text(std::string_view bytes) {
    // A byte-order mark makes the text invalid (RapidJSON would skip it), and no valid JSON
    // text holds a NUL byte (the reader would take it for the end of the text).
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string text(bytes);
    InPlaceStream stream(text.c_str());
    SettingsRecord record;
    RecordBuilder builder(stream, record);
    rapidjson::Reader reader;
    if (reader.Parse<PARSE_FLAGS>(stream, builder).IsError()) {
        return std::nullopt;
    }
    return record;
}

SettingsRecord load_config(const SettingsLocations &locations) {
    for (const QString &candidate : {locations.CONFIG_FILE, locations.LEGACY_CONFIG_FILES[0],
                                     locations.LEGACY_CONFIG_FILES[1]}) {
        if (const auto bytes = read_whole_file(candidate)) {
            if (auto record = parse_settings_text(*bytes)) {
                return std::move(*record);
            }
        }
    }
    return DEFAULTS;
}
