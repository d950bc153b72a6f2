// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/config_writer.h"

#include <QFileInfo>
#include <utility>

#include "settings/in_place_write.h"
#include "settings/linked_paths.h"
#include "settings/setting_table.h"
#include "settings/temporary_file.h"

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

void append_json_value(std::string &out, const std::string &text) {
    append_json_string(out, text);
}

void append_json_value(std::string &out, int number) {
    out += std::to_string(number);
}

void append_json_value(std::string &out, bool truth) {
    out += truth ? "true" : "false";
}

void append_json_value(std::string &out, const RestDays &days) {
    out += '[';
    const std::size_t open_at = out.size();
    days.for_each([&](int day) {
        if (out.size() > open_at) {
            out += ", ";
        }
        out += std::to_string(day);
    });
    out += ']';
}

// No rest days leave the member out, so a file without them is what it always was, byte for
// byte, and older copies read it as before.
template <class Shown>
bool written(const Shown &) {
    return true;
}
bool written(const RestDays &days) {
    return !days.empty();
}

}  // namespace

std::string settings_file_text(const SavedSettings &settings, std::string_view line_end) {
    std::string out = "{";
    bool first = true;
    for_each_setting([&](const auto &setting, std::size_t) {
        if (!written(settings.*setting.shown)) {
            return;
        }
        if (!std::exchange(first, false)) {
            out += ',';
        }
        out.append(line_end).append("  \"").append(setting.key).append("\": ");
        append_json_value(out, settings.*setting.shown);
    });
    out.append(line_end).append("}");
    return out;
}

SaveResult make_settings_folders(const SettingsLocations &locations) {
    if (SaveResult reached = locations.reach(); !reached) {
        return reached;
    }
    for (const QString &path : {locations.CONFIG_DIR, locations.CONFIG_FILE}) {
        if (SaveResult owned = check_link_owners(path); !owned) {
            return owned;
        }
    }
    if (SaveResult made = make_folder(locations.CONFIG_DIR); !made) {
        return made;
    }
    return make_folder(QFileInfo(final_file(locations.CONFIG_FILE)).path());
}

SaveResult save_settings_file(const SettingsLocations &locations, const SavedSettings &settings,
                              const StillCurrent &still_current) {
    const QString target = final_file(locations.CONFIG_FILE);
    // Whatever else stands there is the user's doing and none of ours to replace: run as root,
    // a save would turn a link to /dev/null into a plain file.
    if (const QFileInfo existing(target); existing.exists() && !existing.isFile()) {
        return SaveResult::failed(target, QStringLiteral("not a regular file, left as it is"));
    }
    const SaveResult changed_meanwhile =
        SaveResult::failed(target, QStringLiteral("changed while it was being saved"));
    const std::string text = settings_file_text(settings);
    TemporaryFile file(target);
    if (!file.opened()) {
        // A folder that refuses the temporary file may still hold a settings file its user can
        // write: rewrite that in place rather than never save again. The folder is the one the
        // temporary file was refused in: that of the file a link names, not the settings folder.
        if (QFileInfo(QFileInfo(target).path()).isWritable() || !QFileInfo::exists(target)) {
            return SaveResult::failed(target, file.opened().reason());
        }
        if (still_current && !still_current()) {
            return changed_meanwhile;
        }
        return rewrite_in_place(locations.CONFIG_FILE, text);
    }
    if (SaveResult written = file.write_and_close(text); !written) {
        return written;
    }
    if (still_current && !still_current()) {
        return changed_meanwhile;
    }
    return file.rename_over_target();
}
