#include "settings/config_writer.h"

#include <QFileInfo>
#include <QSaveFile>

#include "settings/in_place_write.h"
#include "settings/linked_paths.h"
#include "settings/native_file.h"

namespace {

void append_json_string(std::string &out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += HEX[(c >> 4) & 0xF];
                    out += HEX[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

std::string settings_file_text(const SavedSettings &settings, std::string_view line_end) {
    std::string out = "{";
    const auto member = [&](std::string_view key) -> std::string & {
        out.append(line_end).append("  \"").append(key).append("\": ");
        return out;
    };
    append_json_string(member("monthly_salary"), settings.monthly_salary);
    out += ',';
    append_json_string(member("workdays"), settings.workdays);
    out += ',';
    append_json_string(member("start_time"), settings.start_time);
    out += ',';
    append_json_string(member("end_time"), settings.end_time);
    out += ',';
    member("x").append(std::to_string(settings.x)).append(",");
    member("y").append(std::to_string(settings.y)).append(",");
    member("topmost").append(settings.topmost ? "true" : "false");
    out.append(line_end).append("}");
    return out;
}

SaveResult make_settings_folders(const SettingsLocations &locations) {
    if (SaveResult made = make_folder(locations.CONFIG_DIR); !made) {
        return made;
    }
    return make_folder(QFileInfo(final_file(locations.CONFIG_FILE)).path());
}

SaveResult save_settings_file(const SettingsLocations &locations, const SavedSettings &settings) {
    if (SaveResult made = make_settings_folders(locations); !made) {
        return made;
    }
    const QString target = final_file(locations.CONFIG_FILE);
    // Whatever else stands there is the user's doing and none of ours to replace: run as root,
    // a save would turn a link to /dev/null into a plain file.
    if (const QFileInfo existing(target); existing.exists() && !existing.isFile()) {
        return SaveResult::failed(target, QStringLiteral("not a regular file, left as it is"));
    }
    const std::string text = settings_file_text(settings);
    QSaveFile file(locations.CONFIG_FILE);
    // Unbuffered, so that a write the disk refuses fails here: Qt 6.4 flushes a buffered write
    // inside commit() without looking at the result, and would rename a short or empty file over
    // the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // A folder that refuses the temporary file may still hold a settings file its user can
        // write: rewrite that in place rather than never save again. Not QSaveFile's own direct
        // write, which truncates first, and which an EACCES of any other cause also sets off.
        // The folder is the one the temporary file was refused in: that of the file a link
        // names, not the settings folder.
        if (QFileInfo(QFileInfo(target).path()).isWritable() || !QFileInfo::exists(target)) {
            return SaveResult::failed(target, file.errorString());
        }
        return rewrite_in_place(locations.CONFIG_FILE, text);
    }
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return SaveResult::failed(target, reason);
    }
    // commit() syncs too but goes on when the disk reports an error, and would put a file the
    // disk may not hold in place of the old one.
    if (!sync_to_disk(file.handle())) {
        const QString reason = qt_error_string();
        file.cancelWriting();
        return SaveResult::failed(target, reason);
    }
    if (!file.commit()) {
        return SaveResult::failed(target, file.errorString());
    }
    return SaveResult::done();
}
