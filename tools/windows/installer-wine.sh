# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# The installer under Wine, on a fresh Wine prefix of its own: a silent install of an older
# version (files, Start menu shortcut, uninstall entry), the installed daygild.exe showing its
# window, an upgrade while it runs (it is closed and ends), an upgrade that keeps the settings
# bytes, and a silent uninstall that removes the program, its folder,
# the shortcut, the entry and a Run value naming it, but keeps the settings file and a Run value
# naming another copy. Sourced by test-windows.sh after the end-to-end checks.

MSI_FILE=$(ls "$WINDOWS_BUILD_DIR"/daygild-*-win64.msi)
STAGE_EXE=$(ls "$WINDOWS_BUILD_DIR"/zip/daygild-*-win64/daygild.exe)
INSTALLER_PREFIX=$WINDOWS_BUILD_DIR/wine-prefix-installer
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# The name of the entry in Settings → Apps.
ENTRY_NAME="$CHINESE_NAME ($PRODUCT_NAME)"

installer=$(mktemp -d)
at_exit rm -rf "$installer"
at_exit stop_wine "$INSTALLER_PREFIX"

installer_fail() {
    fail "daygild: Windows installer check failed: $*"
}

iwine() { "$ROOT/tools/windows/wine-run.sh" "$INSTALLER_PREFIX" "$@"; }
windows_path() { iwine winepath -w "$1" | tr -d '\r'; }

# msiexec NAME ARGUMENTS...: silent, with a verbose log kept for a failure.
msiexec_quiet() {
    local name=$1
    shift
    logged "$name" timeout 600 "$ROOT/tools/windows/wine-run.sh" "$INSTALLER_PREFIX" msiexec "$@" \
        /qn /l*v "$(windows_path "$LOG_DIR/msiexec-$name.log")" ||
        installer_fail "msiexec $* ($name) ended with status $?"
}

# The uninstall entries with our name, as text. Windows keeps a per-user install's entry under
# HKCU; Wine 8 writes every entry under HKLM, so both are read.
uninstall_entries() {
    local hive
    for hive in HKCU HKLM; do
        rm -f "$installer/entries.reg"
        iwine reg export "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" \
            "$(windows_path "$installer/entries.reg")" /y >/dev/null 2>&1 || continue
        iconv -f UTF-16 -t UTF-8 "$installer/entries.reg" | tr -d '\r'
    done | awk -v name="\"DisplayName\"=\"$ENTRY_NAME\"" '
        /^\[/ { if (index(entry, name)) printf "%s\n", entry; entry = "" }
        { entry = entry $0 "\n" }
        END { if (index(entry, name)) printf "%s\n", entry }'
}

expect_one_entry() {
    local entries version=$1
    entries=$(uninstall_entries)
    [ "$(grep -c '^"DisplayName"=' <<<"$entries")" -eq 1 ] ||
        installer_fail "expected one uninstall entry, found: $entries"
    if ! grep -q -x "\"DisplayVersion\"=\"$version\"" <<<"$entries" ||
        ! grep -q -x "\"Publisher\"=\"The $PRODUCT_NAME developers\"" <<<"$entries" ||
        ! grep -q '^"UninstallString"=' <<<"$entries"; then
        installer_fail "the uninstall entry lacks version $version, the publisher or the uninstall command: $entries"
    fi
}

expect_installed() {
    local files
    files=$(cd "$install_dir" 2>/dev/null && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
    [ "$files" = "./LICENSE.txt ./THIRD-PARTY-NOTICES.txt ./assets ./assets/goldmere.ico ./daygild.exe " ] ||
        installer_fail "expected daygild.exe, assets\\goldmere.ico, LICENSE.txt and THIRD-PARTY-NOTICES.txt in $install_dir, found: $files"
    [ -f "$shortcut" ] || installer_fail "no Start menu shortcut $shortcut"
    # The link names the installed program and starts it in its folder.
    strings -el "$shortcut" | grep -q -F "$(windows_path "$install_dir")\\" ||
        installer_fail "the shortcut does not start in $install_dir: $(strings -el "$shortcut")"
}

run_value() {
    iwine reg query "$RUN_KEY" /v "$PRODUCT_NAME" 2>/dev/null | tr -d '\r' | grep "$PRODUCT_NAME"
}

find_window "$PRODUCT_NAME" &&
    installer_fail "a $PRODUCT_NAME window is still open from an earlier check"
echo "daygild: creating the fresh Wine prefix $INSTALLER_PREFIX for the installer"
rm -rf "$INSTALLER_PREFIX"
logged installer-wineboot iwine wineboot --init || installer_fail "wineboot failed"
WINEPREFIX=$INSTALLER_PREFIX wineserver --wait

localappdata=$(iwine winepath -u "$(iwine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')")
appdata=$(iwine winepath -u "$(iwine cmd /c 'echo %APPDATA%' | tr -d '\r')")
install_dir=$localappdata/Programs/$PRODUCT_NAME
shortcut="$appdata/Microsoft/Windows/Start Menu/Programs/$CHINESE_NAME.lnk"
settings_file=$appdata/Goldmere/settings.json
installed_exe=$(windows_path "$install_dir")\\daygild.exe

# Older versions of the same program to upgrade from.
version=$(basename "$MSI_FILE" | sed 's/^daygild-\(.*\)-win64\.msi$/\1/')
for old in 0.0.1 0.0.2; do
    "$ROOT/tools/windows/build-msi.sh" "$old" "$(dirname "$STAGE_EXE")" \
        "$installer/daygild-$old-win64.msi" || installer_fail "could not build the $old installer"
done

msiexec_quiet install-0.0.1 /i "$(windows_path "$installer/daygild-0.0.1-win64.msi")"
expect_installed
expect_one_entry 0.0.1
echo "daygild: 0.0.1 installed silently: program, icon, Start menu shortcut $CHINESE_NAME, uninstall entry"

start_process daygild-installed "$ROOT/tools/windows/wine-run.sh" "$INSTALLER_PREFIX" \
    "$install_dir/daygild.exe"
widget_pid=$!
wait_for_window 180 "$PRODUCT_NAME" "$widget_pid" ||
    installer_fail "the installed daygild.exe showed no window within 180 s;" \
    "its windows: $(xwininfo -root -tree | grep -i -E 'daygild|coinhaven')"
echo "daygild: the installed daygild.exe shows its window"

# The upgrade closes the running widget (it saves and ends) before it replaces the program.
msiexec_quiet upgrade-0.0.2 /i "$(windows_path "$installer/daygild-0.0.2-win64.msi")"
wait_for 60 process_ended "$widget_pid" || installer_fail "the upgrade left daygild.exe running"
reap "$widget_pid" || installer_fail "daygild.exe, closed by the upgrade, ended with status $?"
[ -s "$settings_file" ] || installer_fail "the widget closed by the upgrade saved no settings"
expect_installed
expect_one_entry 0.0.2
echo "daygild: upgrading to 0.0.2 closed the running widget, which saved; one entry"

printf '{\r\n  "monthly_salary": "12,345",\r\n  "workdays": "22",\r\n  "start_time": "08:30",\r\n  "end_time": "17:30",\r\n  "x": 100,\r\n  "y": 200,\r\n  "topmost": false\r\n}' >"$settings_file"
cp "$settings_file" "$installer/settings.json"
msiexec_quiet upgrade /i "$(windows_path "$MSI_FILE")"
expect_installed
expect_one_entry "$version"
cmp -s "$STAGE_EXE" "$install_dir/daygild.exe" || installer_fail "the installed daygild.exe is not the zip's"
cmp -s "$installer/settings.json" "$settings_file" || installer_fail "the upgrade changed the settings file"
echo "daygild: upgrading to $version kept one entry and the settings bytes"

# Wine runs the older version's uninstall within an upgrade without UPGRADINGPRODUCTCODE, which
# on Windows keeps a Run value through upgrades; so the value is only set now.
iwine reg add "$RUN_KEY" /v "$PRODUCT_NAME" /d "\"$installed_exe\"" /f >/dev/null
run_value | grep -q -F "\"$installed_exe\"" || installer_fail "could not set the Run value"

msiexec_quiet uninstall /x "$(windows_path "$MSI_FILE")"
[ ! -e "$install_dir" ] || installer_fail "the uninstall left $install_dir: $(find "$install_dir")"
[ ! -e "$shortcut" ] || installer_fail "the uninstall left the shortcut"
[ -z "$(uninstall_entries)" ] || installer_fail "the uninstall left its entry: $(uninstall_entries)"
cmp -s "$installer/settings.json" "$settings_file" || installer_fail "the uninstall changed the settings file"
run_value >/dev/null && installer_fail "the uninstall left the Run value naming it: $(run_value)"
echo "daygild: the silent uninstall removed program, folder, shortcut, entry and Run value; settings kept"

# A Run value naming another copy (the zip's, say) is the user's, and stays.
msiexec_quiet install-again /i "$(windows_path "$MSI_FILE")"
iwine reg add "$RUN_KEY" /v "$PRODUCT_NAME" /d '"C:\Tools\Daygild\daygild.exe"' /f >/dev/null
msiexec_quiet uninstall-again /x "$(windows_path "$MSI_FILE")"
run_value | grep -q -F '"C:\Tools\Daygild\daygild.exe"' ||
    installer_fail "the uninstall removed a Run value naming another copy"
[ ! -e "$install_dir" ] || installer_fail "the second uninstall left $install_dir"
echo "daygild: a Run value naming another copy outlives the uninstall"
