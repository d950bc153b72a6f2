#include "settings/config_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "settings/in_place_write.h"
#include "settings/native_file.h"
#include "settings/unreadable_copy.h"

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

// About QSaveFile's own bound on a chain of links.
constexpr int MOST_LINKS_FOLLOWED = 128;

// The file that a save finally replaces: the end of the chain of links that the settings file
// may start, as QSaveFile follows it. It renames its new file over that one, so a link stays a
// link.
QString final_file(const QString &path) {
    QFileInfo file(path);
    for (int links = 0; links < MOST_LINKS_FOLLOWED && file.isSymLink(); ++links) {
        file.setFile(file.symLinkTarget());
    }
    return file.filePath();
}

// The settings folder, and the folder of the file a link in it names: a dotfile manager may link
// the settings file into a repository that is not checked out yet.
bool make_folders(const SettingsLocations &locations) {
    return QDir().mkpath(locations.CONFIG_DIR) &&
           QDir().mkpath(QFileInfo(final_file(locations.CONFIG_FILE)).path());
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

bool save_settings_file(const SettingsLocations &locations, const SavedSettings &settings) {
    if (!make_folders(locations)) {
        return false;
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
        return !QFileInfo(locations.CONFIG_DIR).isWritable() &&
               rewrite_in_place(locations.CONFIG_FILE, text);
    }
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    // commit() syncs too but goes on when the disk reports an error, and would put a file the
    // disk may not hold in place of the old one.
    if (!sync_to_disk(file.handle())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool save_settings_file(const SettingsLocations &locations, const SavedSettings &settings,
                        std::optional<std::string> &unusable, Moment now) {
    if (unusable) {
        if (!keep_unreadable_copy(locations, *unusable, now)) {
            return false;
        }
        unusable.reset();
    }
    return save_settings_file(locations, settings);
}
