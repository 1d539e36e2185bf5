#!/usr/bin/env bash
# The installed game: installs the build into a scratch prefix, then, from
# another folder and with no content folder named, the installed program
# tells its version, wins mission 1 headless, and refuses with exit 3 once
# its content is gone. The desktop entry and the AppStream metadata pass
# their validators, the icons are at their sizes, the manual page reads.
#   installed_game_test.sh BUILD_DIR WINDOW(0|1)
set -euo pipefail
build="$1"
window="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/sniper-install.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "installed game: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
program="$scratch/prefix/bin/sniper"
[ -x "$program" ] || fail "no program at $program"
[ -f "$scratch/prefix/share/sniper/content/game.json" ] || fail "no content under share/sniper/content"

cd /
unset SNIPER_CONTENT_DIR
version="$("$program" --version)"
[[ "$version" =~ ^sniper\ [0-9]+\.[0-9]+\.[0-9]+ ]] || fail "--version printed '$version'"

result="$("$program" --headless --level 0 --autoplay --data-dir "$scratch/data")" || fail "mission 1 exited $?: $result"
[[ "$result" == *'"result":"complete"'* ]] || fail "mission 1: $result"

gzip -dc "$scratch/prefix/share/man/man6/sniper.6.gz" | grep -qF '\-\-content\-dir' ||
  fail "the manual page does not list the options"

if [ "$window" = 1 ]; then
  desktop-file-validate "$scratch/prefix/share/applications/com.vuskel.sniper.desktop"
  appstreamcli validate --no-net "$scratch/prefix/share/metainfo/com.vuskel.sniper.metainfo.xml" >/dev/null
  for size in 48 128 256; do
    icon="$scratch/prefix/share/icons/hicolor/${size}x${size}/apps/com.vuskel.sniper.png"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3*256+$4, $7*256+$8 }')
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$icon is ${width}x${height}"
  done
  [ -f "$scratch/prefix/share/icons/hicolor/scalable/apps/com.vuskel.sniper.svg" ] || fail "no scalable icon"
fi

mv "$scratch/prefix/share/sniper/content" "$scratch/prefix/share/sniper/moved"
set +e
message="$("$program" --headless --level 0 --data-dir "$scratch/data" 2>&1)"
code=$?
set -e
[ "$code" = 3 ] || fail "without its content the program exited $code: $message"
[[ "$message" == *"$scratch/prefix/share/sniper/content (missing)"* ]] || fail "the error does not name the path: $message"
echo "installed game: ok ($version)"
