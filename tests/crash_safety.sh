#!/usr/bin/env bash
# Crash safety: the real launcher is killed (kill -9) in the middle of an editor save of a
# 400-item window and in the middle of the first-run creation; what is stored afterwards must
# pass SQLite's integrity check and hold the old window or the new one, whole.
# Usage: crash_safety.sh path/to/vondrelaskit
set -euo pipefail
app=$1
work=$(mktemp -d)
xvfb_pid=""
xev_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null || true
    [ -n "$xev_pid" ] && kill "$xev_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/app.log" ] && sed 's/^/app: /' "$work/app.log"; exit 1; }
pass() { echo "ok: $*"; }
# Waits up to 30 s for a command to succeed.
wait_for() { for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done; return 1; }

# A virtual screen of our own, on the first free display number; a client listening to the
# root window makes the server track the modifier keys that xdotool presses.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
xev -root > /dev/null 2>&1 &
xev_pid=$!

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$work/data"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/Vondrelaskit" "$XDG_DATA_HOME" "$XDG_DATA_DIRS/applications" \
    "$XDG_RUNTIME_DIR" "$work/items"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
folder="$XDG_CONFIG_HOME/Vondrelaskit"
db="$folder/VondrelaskitDB.rdb"
# English chosen, Super+Alt as the activation key, transparency 20: no language dialog.
printf '\001\001\000\000\000\024\007english' > "$folder/VondrelaskitPref"

start_app() {
    "$app" > "$work/app.log" 2>&1 &
    app_pid=$!
}
kill_app() {
    kill -9 "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}
integrity() { sqlite3 "$db" 'pragma integrity_check'; }
# What became of the last start, for a failure's message.
app_state() {
    if kill -0 "$app_pid" 2>/dev/null; then echo "it still runs"; else
        wait "$app_pid"
        echo "it exited with status $?"
    fi
}

# --- An editor save of a 400-item window, killed at several moments after OK.
{
    cat <<'SQL'
Create Table VersionList(Version varchar not null, Primary key(Version));
Insert Into VersionList(Version) Values ('1.0');
Create Table LauncherWinList(LauncherWinUID Integer not null, LauncherWinName varchar not null, Width Integer, Left Integer, Top Integer, IconSize Integer, ViewName Boolean, ViewTitleMenu Boolean, ViewBackPanel Boolean, TitleTextSize Integer, TransparentValue Integer, WinColor Integer not null, Primary Key(LauncherWinUID));
Create Table LauncherList(LauncherWinUID Varchar not null, AppUID integer not null, AppSEQ integer not null, AppName Varchar, AppPath String, Icon Text, IconMask Text, Primary Key(LauncherWinUID, AppUID));
Insert Into LauncherWinList Values (5, 'b', 640, 10, 40, 32, 1, 1, 1, 14, 0, 3355596);
SQL
    echo "Begin;"
    for i in $(seq 0 399); do
        echo "item $i" > "$work/items/item$i.txt"
        echo "Insert Into LauncherList Values (5, $((1000 + i)), $((1000 + i)), 'item $i', '$work/items/item$i.txt', '', '');"
    done
    echo "Commit;"
} | sqlite3 "$work/fixture.rdb"

# The window as stored: its name, its item count, and whether its items are all old
# (numbered from 1000) or all rewritten (AppSEQ 1 to 400).
state() {
    sqlite3 "$db" "select LauncherWinName, count(*), min(AppSEQ), max(AppSEQ) from LauncherWinList join LauncherList using (LauncherWinUID)"
}
# The launcher window is mapped at its stored place (10, 40), 640 wide.
shown() {
    local w
    for w in $(xdotool search --onlyvisible --class vondrelaskit 2>/dev/null); do
        xwininfo -id "$w" | grep -q 'Width: 640' && return 0
    done
    return 1
}
editor() { xdotool search --onlyvisible --name '^Setting$' 2>/dev/null | sed -n 1p; }
has_editor() { [ -n "$(editor)" ]; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Opens the editor from the window's settings icon and renames the window, as a person does,
# then presses Return (OK).
save_as_after() {
    cp "$work/fixture.rdb" "$db"
    start_app
    xdotool keydown super alt
    wait_for shown || fail "the 400-item window did not show while Super+Alt was held"
    # The settings icon follows the name "b" in the title band; the press goes on its ring,
    # not on the hole in its middle. A press that comes with the pointer's arrival may go
    # astray, so the click is repeated until the editor shows.
    xdotool mousemove 58 48
    for _ in $(seq 10); do
        xdotool mousedown 1
        sleep 0.05
        xdotool mouseup 1
        for _ in 1 2 3 4 5; do has_editor && break 2; sleep 0.1; done
    done
    has_editor || fail "a click on the settings icon did not open the editor"
    xdotool keyup super alt
    local e
    e=$(editor)
    # The keys are pressed as a person presses them, once the editor has the keyboard focus.
    # xdotool makes a key sent to a window (--window) a real key only while that window has
    # the focus: the release of a Return that has closed the editor would not be real, and
    # the server would keep the key held.
    xdotool windowfocus "$e" 2>/dev/null || true
    wait_for has_focus "$e" || fail "the editor did not take the keyboard focus"
    xdotool key ctrl+a
    xdotool type after
    xdotool key Return
}

outcomes=""
for delay in 0.03 0.06 0.09 0.12 0.16 0.25; do
    save_as_after
    sleep "$delay"
    kill_app
    [ "$(integrity)" = ok ] || fail "integrity check after a kill $delay s into a save: $(integrity)"
    s=$(state)
    case "$s" in
        "b|400|1000|1399") outcomes="$outcomes old" ;;
        "after|400|1|400") outcomes="$outcomes new" ;;
        *) fail "a kill $delay s into a save left a part of a window: $s" ;;
    esac
done
pass "kill -9 during an editor save left the old or the new window, whole:$outcomes"

# Without a kill the save completes: the driving above really saves.
save_as_after
saved() { [ "$(state)" = "after|400|1|400" ]; }
wait_for saved || fail "the editor save did not complete: $(state)"
kill_app
pass "an editor save of 400 items completes"

# --- The first run with a few hundred applications, killed at several moments.
for i in $(seq 1 300); do
    printf '[Desktop Entry]\nType=Application\nName=App %s\nExec=/bin/true\n' "$i" \
        > "$XDG_DATA_DIRS/applications/app$i.desktop"
done
whole_first_run() {
    [ "$(integrity)" = ok ] &&
        [ "$(sqlite3 "$db" "select LauncherWinUID, LauncherWinName from LauncherWinList")" = "0|apple" ] &&
        [ "$(sqlite3 "$db" "select count(*) from LauncherList where LauncherWinUID=0")" = 300 ] &&
        [ "$(sqlite3 "$db" "select count(*) from VersionList")" = 1 ]
}
outcomes=""
for delay in 0.2 0.5 1 1.5; do
    rm -f "$folder"/VondrelaskitDB.rdb*
    start_app
    sleep "$delay"
    kill_app
    if [ -e "$db" ]; then
        whole_first_run || fail "a kill $delay s into the first run left a partial database"
        outcomes="$outcomes whole"
    else
        outcomes="$outcomes none"
    fi
    # The next start creates the whole database again.
    start_app
    wait_for test -e "$db" ||
        fail "the start after a kill $delay s into the first run made no database: $(app_state)"
    whole_first_run || fail "the database appeared incomplete after a kill $delay s into the first run"
    kill_app
done
pass "kill -9 during the first run left nothing or the whole database:$outcomes"

# --- Logout: the X server goes away under the running launcher, after a change was stored
# (the database then runs with a write-ahead log). The launcher ends by itself, not by a
# signal, with the database closed: whole, the change kept, back in rollback-journal mode.
rm -f "$folder"/VondrelaskitDB.rdb*
cp "$work/fixture.rdb" "$db"
start_app
xdotool keydown super alt
wait_for shown || fail "the window did not show before the logout"
xdotool mousemove 30 90 mousedown 1
for step in 10 20 30 40; do xdotool mousemove $((30 + step)) $((90 + step)); sleep 0.05; done
xdotool mouseup 1
moved() { [ "$(sqlite3 "$db" 'select Left, Top from LauncherWinList')" = "50|80" ]; }
wait_for moved || fail "dragging the window did not store its place: $(sqlite3 "$db" 'select Left, Top from LauncherWinList')"
xdotool keyup super alt
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for ended || fail "the launcher did not end when the X server went away"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -lt 128 ] || fail "the launcher ended by signal $((status - 128)) when the X server went away"
[ "$(integrity)" = ok ] || fail "integrity check after the logout: $(integrity)"
moved || fail "the stored place was lost at the logout"
[ "$(od -An -tu1 -j18 -N1 "$db" | tr -d ' ')" = 1 ] || fail "the database was left in write-ahead-log mode"
[ ! -e "$db-wal" ] || fail "the database's log was left beside it"
pass "when the X server goes away the launcher ends cleanly (status $status) with its database closed"
