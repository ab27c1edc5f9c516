#!/usr/bin/env bash
# The game as a system install gives it to a player: installed into a
# temporary DESTDIR, checked by the desktop's own validators, made read-only
# and started headless with a fresh HOME, which must then hold the save.
#   bash install_check.sh BUILD_DIR
set -euo pipefail
build="$1"

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

root="$work/root"
prefix=/usr
DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >/dev/null
usr="$root$prefix"
data="$usr/share/games/porunka"
id=jp.porunka.Porunka

for f in games/porunka share/games/porunka/Data/アイコン.png share/games/porunka/Data/マップデータ/ステージ30.fmf \
    share/games/porunka/サンプルステージ.pnksd "share/games/porunka/ポルンカ!!説明書.html" \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/porunka.xml; do
    [ -e "$usr/$f" ] || fail "not installed: $f"
done

# Icons in the hicolor theme, each PNG as large as its folder says.
for size in 16 32 48 64 128 256; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no ${size}px icon"
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$w $h" = "$size $size" ] || fail "${size}px icon is ${w}x${h}"
done

entry="$usr/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refused the menu entry"
grep -qx "Exec=$prefix/games/porunka %f" "$entry" || fail "menu entry does not start the installed program"
grep -qx "MimeType=application/x-porunka-stage-set;" "$entry" || fail "menu entry does not take stage sets"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "appstreamcli refused the metainfo: $(appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml")"
# The file type: the MIME database built from it knows *.pnksd.
cp -r "$usr/share/mime" "$work/mime"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database refused the file type"
grep -q '^50:application/x-porunka-stage-set:\*\.pnksd$' "$work/mime/globs2" || fail "*.pnksd is not a stage set"

# Played as an ordinary user (root writes through any file mode).
as_player() {
    if [ "$(id -u)" = 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
    else
        "$@"
    fi
}
# Title, menu, options, music off, back: the options screen writes the save.
cat >"$work/music-off.keys" <<'KEYS'
0 -
10 Enter
11 -
15 Down
16 -
20 Down
21 -
25 Down
26 -
30 Enter
31 -
35 Enter
36 -
40 Down
41 -
45 Down
46 -
50 Down
51 -
55 Down
56 -
60 Enter
61 -
KEYS
chmod 644 "$work/music-off.keys"
new_home() {
    mkdir -m 777 "$work/$1"
    echo "$work/$1"
}
play() { # HOME PROGRAM ARGS...
    local home="$1" program="$2"
    shift 2
    as_player env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$program" --headless "$@"
}
first_options() { sed -n 1p "$1" | grep -o '"options":\[[0-9,]*\]'; }

chmod -R a-w "$root"
[ "$("$usr/games/porunka" --version)" = "porunka $(sed -n 's/^project(porunka VERSION \([0-9.]*\).*/\1/p' \
    "$(dirname "$0")/../../CMakeLists.txt")" ] || fail "--version: $("$usr/games/porunka" --version)"

# The read-only install: the save goes to the player's data folder.
home=$(new_home home)
play "$home" "$usr/games/porunka" --frames 70 --input "$work/music-off.keys" >/dev/null 2>"$work/err" ||
    fail "the installed game did not start: $(cat "$work/err")"
save="$home/.local/share/porunka/save.dat"
[ -f "$save" ] || fail "no save in the data folder: $(cat "$work/err")"
[ "$(od -An -tu1 -j42 -N1 "$save" | tr -d ' ')" = 0 ] || fail "the save does not hold music off"
[ ! -e "$data/save.dat" ] || fail "a save appeared in the installed data"
play "$home" "$usr/games/porunka" --frames 1 --trace "$home/t.jsonl" 2>"$work/err" ||
    fail "second start: $(cat "$work/err")"
[ "$(first_options "$home/t.jsonl")" = '"options":[0,1,0,1]' ] ||
    fail "second start did not read the save back: $(first_options "$home/t.jsonl")"

# A stage set named on the command line (the file manager's way) opens on its select screen.
play "$home" "$usr/games/porunka" "$data/サンプルステージ.pnksd" --frames 30 --trace "$home/s.jsonl" 2>"$work/err" ||
    fail "opening the sample set: $(cat "$work/err")"
tail -n 1 "$home/s.jsonl" | grep -q '"scene":50,' || fail "the sample set's select screen did not show"

# A portable copy (program with Data/ beside it, writable) keeps its save beside it.
portable="$work/portable"
cp -r "$data" "$portable"
cp "$usr/games/porunka" "$portable/"
chmod -R a+w "$portable"
home=$(new_home home2)
play "$home" "$portable/porunka" --frames 70 --input "$work/music-off.keys" >/dev/null 2>"$work/err" ||
    fail "the portable copy did not start: $(cat "$work/err")"
[ -f "$portable/save.dat" ] || fail "the portable copy did not save beside itself"
[ ! -e "$home/.local/share/porunka" ] || fail "the portable copy saved in the data folder"
echo "installed game: files, validators, read-only start, save and reload, set opening, portable copy: ok"
