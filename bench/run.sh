#!/usr/bin/env bash
# Measures Zone Painter on generated 16K and 4K maps against the fastest
# tools here (vips for PNG, one memcpy for the fill, the 4K map for painting
# and zooming), side by side in one run, and prints one table.
#
# Opening is measured on three files of the same 16K map: as this program
# saves it (no row filters), and with filtered rows as vips and wxWidgets
# write them, each against vips decoding that same file (`vips avg`, which
# writes nothing), first in a fresh process and then again in it.
#
# The command-line check of a 16K map (as each program writes it, and a map
# of tens of millions of specks with rules) is held against `vips avg` of
# the same file and its peak memory against 128 MiB; the masks of a 16K map
# against 4 s and 256 MiB. The command-line comparison of two 16K maps (the
# same pixels as two programs write them, a few strokes, half the map
# replaced) is held against `vips avg` of both files and 128 MiB.
#
# The whole-map checks (overview, Biome Coverage, Find and Snap Off-Palette
# Pixels) are held against their time limits, and the overview's upkeep
# against the same drag without it.
#
# The recovery journal's delay, how long after each of 50 steps' release
# the step is written and flushed, is measured with two endless loops at
# normal priority beside the program, as other programs keep every core of
# a two-core machine busy, and held against 100 ms.
#
#   bench/run.sh [PNG_RUNS [PIXEL_RUNS]]     (default 3 and 5)
#   ZP_BENCH_ONLY=open bench/run.sh [RUNS]   only the open rows
#   ZP_BENCH_ONLY=check bench/run.sh [RUNS]  only the command-line check and mask rows
#   ZP_BENCH_ONLY=journal bench/run.sh       only the recovery journal rows
#   ZP_BENCH_ONLY=smooth bench/run.sh [RUNS] only the Smooth Borders rows
#   ZP_BENCH_ONLY=display bench/run.sh [RUNS] only the reference picture and display option rows
#   ZP_BENCH_ONLY=diff bench/run.sh [RUNS]   only the command-line comparison rows
#   ZP_BENCH_ONLY=save bench/run.sh [RUNS]   only the save rows (with the GUI session)
#
# Times are medians over the runs. This program's times are the operation's
# own time inside its process; the peers' are whole-process wall times.
# Peak memory is the maximum resident set size of the process that did the
# operation.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZP_BENCH_BUILD_DIR:-$root/build-bench}
work=$build/work
png_runs=${1:-3}
pixel_runs=${2:-5}
map_mib=768
xvfb=(xvfb-run -a -s "-screen 0 2560x1440x24")

install_peers() {
  "$root/scripts/setup.sh" --bench
  local missing=() package
  for package in libvips-tools pngcheck time; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_release() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZP_BUILD_TESTS=OFF -DZP_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" --target zp_measure zp_gui_session zp_without_huge_pages zone_painter -j"$(nproc)" \
    >/dev/null
}

measure=$build/bench/zp_measure
failures=()

fail() {
  failures+=("$1")
  echo "FAILED: $1" >&2
}

# Runs a command under /usr/bin/time; appends its wall seconds to $1.wall,
# its peak KiB to $1.rss, any "seconds N" it prints to $1.own and any
# "seconds_again N" to $1.again.
timed() {
  local name=$1
  shift
  local log=$work/$name.log
  if /usr/bin/time -f "%e %M" -o "$work/time.out" "$@" >"$log" 2>&1; then
    read -r wall rss <"$work/time.out"
    echo "$wall" >>"$work/$name.wall"
    echo "$rss" >>"$work/$name.rss"
    awk '$1 == "seconds" { print $2 }' "$log" >>"$work/$name.own"
    awk '$1 == "seconds_again" { print $2 }' "$log" >>"$work/$name.again"
  else
    fail "$name: $* (see $log)"
  fi
}

median_of() {
  [ -s "$1" ] || { echo nan; return; }
  sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# A figure printed by a zp_measure run, by name.
figure() {
  awk -v key="$2" '$1 == key { print $2 }' "$work/$1.log"
}

# Every saved PNG must be valid and read back, by another decoder, to
# exactly the pixels that were saved.
check_png() {
  local file=$1 side=$2 mode=${3:-}
  pngcheck -q "$file" >/dev/null || fail "pngcheck refuses $file"
  "$measure" check "$side" "$file" ${mode:+"$mode"} >/dev/null || fail "$file does not read back to the saved pixels"
}

# The opened files, by the name of the program that wrote them.
writers=(zp vips wx)

make_maps() {
  timed make-map "$measure" make-map 16384 "$work/map-zp.png"
  check_png "$work/map-zp.png" 16384
  # The other writers' files are for the open and check rows.
  wanted open || wanted check || wanted diff || return 0
  vips copy "$work/map-zp.png" "$work/map-vips.png[filter=all]" || fail "vips cannot write map-vips.png"
  "$measure" save-wx "$work/map-zp.png" "$work/map-wx.png" >/dev/null || fail "wxWidgets cannot write map-wx.png"
  vips copy "$work/map-zp.png" "$work/map.v" || fail "vips cannot write map.v"
  local writer
  for writer in "${writers[@]}"; do
    # Each must open, as this program opens it, to the map's pixels.
    "$measure" check-open 16384 "$work/map-$writer.png" >/dev/null || fail "map-$writer.png opens wrong"
  done
}

# On this kind of machine memory costs most the first time after it has
# lain free for a few seconds (the host takes it back): each first open
# comes after such a pause, and each program opens its file a second time
# once the first map is gone, as a user opens another map. The memory's
# own cost is measured alone after the same pause.
settle() {
  sleep 3
}

measure_open() {
  local writer
  for ((run = 1; run <= png_runs; run++)); do
    echo "open run $run of $png_runs" >&2
    for writer in "${writers[@]}"; do
      timed "vips-avg-$writer" vips avg "$work/map-$writer.png"
      settle
      timed "open-$writer" "$measure" open "$work/map-$writer.png"
      settle
      timed "gui-open-$writer" "${xvfb[@]}" "$build/bench/zp_gui_session" "$work/map-$writer.png"
    done
    settle
    timed fresh-memory "$measure" fresh-memory 4k
    settle
    timed fresh-memory-huge "$measure" fresh-memory
    timed loadfile-wx "$measure" open-wx "$work/map-zp.png"
  done
}

# The huge page advice must cost the first open nothing: five first opens
# through the windows as the program is, each beside one with transparent
# huge pages turned off for the process, in turns.
measure_open_huge_pages() {
  local run
  for ((run = 1; run <= 5; run++)); do
    echo "first open with and without huge pages, run $run of 5" >&2
    settle
    timed gui-first-open "${xvfb[@]}" "$build/bench/zp_gui_session" "$work/map-zp.png"
    settle
    timed gui-first-open-plain "${xvfb[@]}" "$build/bench/zp_without_huge_pages" "$build/bench/zp_gui_session" \
      "$work/map-zp.png"
  done
}

# A check exits 1 for a map with problems, and the masks for pixels in no
# mask (the test map's colours are not the palette's); only 2 (unreadable)
# is a failure.
check_maps=(bash -c '"$0" --check "$@" >/dev/null; [ $? -le 1 ]' "$build/zone_painter")
write_masks=(bash -c '"$0" --masks "$@" >/dev/null 2>&1; [ $? -le 1 ]' "$build/zone_painter")

measure_command_line() {
  "$measure" make-speckled-map 16384 "$work/map-speckled.png" || fail "cannot write map-speckled.png"
  printf 'smallest region = 64 not counting Unpainted\nnever touching = Snow | Burnt\n' >"$work/pipeline.rules"
  local writer
  for ((run = 1; run <= png_runs; run++)); do
    echo "command-line check run $run of $png_runs" >&2
    for writer in "${writers[@]}"; do
      [ -s "$work/vips-avg-$writer.wall" ] || timed "vips-avg-$writer" vips avg "$work/map-$writer.png"
      timed "cli-check-$writer" "${check_maps[@]}" "$work/map-$writer.png"
    done
    timed vips-avg-speckled vips avg "$work/map-speckled.png"
    timed cli-check-speckled "${check_maps[@]}" --rules "$work/pipeline.rules" "$work/map-speckled.png"
    rm -rf "$work/masks"
    timed cli-masks "${write_masks[@]}" "$work/masks" "$work/map-zp.png"
  done
}

command_line_rows() {
  local writer
  for writer in "${writers[@]}"; do
    row "check 16K written by $writer (command line)" "$(median_of "$work/cli-check-$writer.wall")" \
      "vips avg map-$writer.png" "$(median_of "$work/vips-avg-$writer.wall")" 0.35 \
      "$(mib "$work/cli-check-$writer.rss") / $(mib "$work/vips-avg-$writer.rss")"
  done
  row "check 16K of 3 x 3 specks, regions and pairs" "$(median_of "$work/cli-check-speckled.wall")" \
    "vips avg map-speckled.png" "$(median_of "$work/vips-avg-speckled.wall")" 1.1 \
    "$(mib "$work/cli-check-speckled.rss") / $(mib "$work/vips-avg-speckled.rss")"
  mib_row "  its peak memory" "$(mib "$work/cli-check-speckled.rss")" "allowed" 128 1.0
  row "masks of 16K, 5 entries + unpainted (command line)" "$(median_of "$work/cli-masks.wall")" "the limit" 4 1 \
    "$(mib "$work/cli-masks.rss")"
  mib_row "  its peak memory" "$(mib "$work/cli-masks.rss")" "allowed" 256 1.0
}

# The pairs compared, as "old new name": the same pixels as two programs
# write them (exit 0), a few strokes and half the map replaced (exit 1).
diff_pairs=("map-zp map-vips unchanged" "map-zp map-strokes strokes" "map-zp map-replaced replaced")

measure_diffs() {
  "$measure" make-diff-maps 16384 "$work/map-strokes.png" "$work/map-replaced.png" || fail "cannot write the versions"
  local pair old new name expected map
  for ((run = 1; run <= png_runs; run++)); do
    echo "command-line comparison run $run of $png_runs" >&2
    for pair in "${diff_pairs[@]}"; do
      read -r old new name <<<"$pair"
      expected=1
      [ "$name" = unchanged ] && expected=0
      for map in "$old" "$new"; do
        timed "vips-avg-$map-$name" vips avg "$work/$map.png"
      done
      timed "cli-diff-$name" bash -c '"$0" --diff "$1" "$2" >"$3"; [ $? -eq "$4" ]' "$build/zone_painter" \
        "$work/$old.png" "$work/$new.png" "$work/diff-$name.txt" "$expected"
    done
    timed cli-diff-image bash -c '"$0" --diff --image "$1" --scale 16 "$2" "$3" >/dev/null; [ $? -eq 1 ]' \
      "$build/zone_painter" "$work/diff-image.png" "$work/map-zp.png" "$work/map-replaced.png"
  done
}

# The peer of a comparison is vips reading both files: the sum of the
# medians of each.
diff_rows() {
  local pair old new name both
  for pair in "${diff_pairs[@]}"; do
    read -r old new name <<<"$pair"
    both=$(awk -v a="$(median_of "$work/vips-avg-$old-$name.wall")" -v b="$(median_of "$work/vips-avg-$new-$name.wall")" \
      'BEGIN { print a + b }')
    row "diff 16K, $name (command line)" "$(median_of "$work/cli-diff-$name.wall")" \
      "vips avg $old.png + $new.png" "$both" 1 \
      "$(mib "$work/cli-diff-$name.rss") / $(mib "$work/vips-avg-$new-$name.rss")"
    mib_row "  its peak memory" "$(mib "$work/cli-diff-$name.rss")" "allowed" 128 1.0
  done
  row "  half replaced, with --image --scale 16" "$(median_of "$work/cli-diff-image.wall")" "the same without" \
    "$(median_of "$work/cli-diff-replaced.wall")" - "$(mib "$work/cli-diff-image.rss")"
}

measure_save() {
  for ((run = 1; run <= png_runs; run++)); do
    echo "save run $run of $png_runs" >&2
    timed save "$measure" save "$work/map-zp.png" "$work/saved.png"
    check_png "$work/saved.png" 16384
    timed save-vips vips copy "$work/map.v" "$work/saved-vips.png[compression=9]"
    check_png "$work/saved-vips.png" 16384
    timed save-wx "$measure" save-wx "$work/map-zp.png" "$work/saved-wx.png"
    check_png "$work/saved-wx.png" 16384
  done
}

measure_pixels() {
  echo "fill, paint and zoom" >&2
  timed fill "$measure" fill 16384 "$pixel_runs"
  timed paint "$measure" paint $((pixel_runs * 4))
  timed zoom "$measure" zoom $((pixel_runs * 4))
  timed levels "$measure" levels $((pixel_runs * 2))
  echo "strokes and undo" >&2
  timed strokes "$measure" strokes $((pixel_runs * 2))
  timed history-memory "$measure" history-memory
  echo "painting moves" >&2
  timed moves "$measure" moves "$pixel_runs"
  echo "bucket fill and replace colour" >&2
  timed fills "$measure" fills "$pixel_runs"
}

# Endless loops at normal priority, one for each of two cores, until
# stop_busy: what other programs do to a busy machine.
busy_pids=()
start_busy() {
  local i
  for i in 1 2; do
    sh -c 'while :; do :; done' &
    busy_pids+=($!)
  done
}

stop_busy() {
  local pid
  for pid in "${busy_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  busy_pids=()
}
trap stop_busy EXIT

measure_journal() {
  echo "recovery journals" >&2
  mkdir -p "$work/journals"
  timed recovery "$measure" recovery "$pixel_runs" "$work/map-zp.png" "$work/journals"
  echo "recovery journal beside two busy processes" >&2
  start_busy
  timed journal-delay "$measure" journal-delay 50 "$work/journals"
  stop_busy
}

# Reference pictures for a 16K map: a 16K JPEG and a 4K one loaded, the
# memory each keeps, and a full redraw of a 1920 x 1080 view at every level
# with each display option.
measure_display() {
  echo "reference pictures and display options" >&2
  timed make-reference-16k "$measure" make-reference 16384 "$work/reference-16k.jpg"
  timed make-reference-4k "$measure" make-reference 4096 "$work/reference-4k.jpg"
  for ((run = 1; run <= png_runs; run++)); do
    settle
    timed reference-load-16k "$measure" reference-load "$work/reference-16k.jpg"
    timed reference-load-4k "$measure" reference-load "$work/reference-4k.jpg"
  done
  timed display "$measure" display "$pixel_runs" "$work/reference-16k.jpg"
}

measure_checks() {
  echo "overview, coverage, find and snap" >&2
  timed checks "$measure" checks "$pixel_runs"
}

measure_smooth() {
  echo "smooth borders" >&2
  timed smooth "$measure" smooth "$png_runs"
}

measure_sessions() {
  echo "sessions" >&2
  timed session "$measure" session "$work/map-zp.png" "$work/session.png"
  check_png "$work/session.png" 16384 session
  measure_gui_session
}

measure_gui_session() {
  # A user's screen, the main window maximised on it.
  timed gui-session xvfb-run -a -s "-screen 0 1920x1200x24" /usr/bin/time -f "%M" -o "$work/gui-rss.out" \
    "$build/bench/zp_gui_session" "$work/map-zp.png" "$work/gui-session.png"
  check_png "$work/gui-session.png" 16384 session
}

moves_rows() {
  row "drag 16K, Paint Only On in force" "$(figure moves drag_only_on)" "the same drag without it" \
    "$(figure moves drag)" 1.2 ""
  row "1000-pixel segment 16K, Paint Only On in force" "$(figure moves segment_only_on)" "the same without it" \
    "$(figure moves segment)" 1.2 ""
  local shape
  for shape in ellipse polygon lasso; do
    row "$shape over most of 16K, filled as one step" "$(figure moves "$shape")" "300 ms allowed" 0.300 1.0 \
      "record $(figure moves "${shape}_record_mib" | cut -d. -f1) MiB"
    mib_row "  its working memory beyond the map and record" "$(figure moves "${shape}_working_mib")" \
      "64 MiB allowed" 64 1.0
  done
  row "shape outline per motion: 16K ellipse at 1/8" "$(figure moves outline_ellipse)" "2 ms allowed" 0.002 1.0 ""
  row "  the same, lasso of 10 000 points" "$(figure moves outline_lasso)" "2 ms allowed" 0.002 1.0 ""
}

# The table's columns, as printf formats and widths.
format="| %-48s | %10s | %-40s | %10s | %5s | %-7s | %-6s | %-18s |\n"
widths=(48 10 40 10 5 7 6 18)

separator() {
  local width
  printf "|"
  for width in "${widths[@]}"; do
    printf -- "-%.0s" $(seq 1 $((width + 2)))
    printf "|"
  done
  printf "\n"
}

# One row: operation, this program's seconds, peer, peer's seconds, goal
# (the largest ratio allowed, or - when there is none), peak memory text.
row() {
  local operation=$1 ours=$2 peer=$3 theirs=$4 goal=$5 memory=$6
  awk -v format="$format" -v op="$operation" -v ours="$ours" -v peer="$peer" -v theirs="$theirs" -v goal="$goal" \
      -v mem="$memory" '
    function known(s) { return s != "" && s != "nan" }
    function show(s) { return !known(s) ? "?" : (s < 0.01 ? sprintf("%.2f ms", s * 1000) : sprintf("%.3f s", s)) }
    BEGIN {
      measured = known(ours) && known(theirs) && theirs + 0 > 0
      ratio = measured ? ours / theirs : 0
      verdict = goal == "-" ? "" : !measured ? "?" : ratio <= goal + 0 ? "met" : "MISSED"
      printf format, op, show(ours), peer, show(theirs), measured ? sprintf("%.2f", ratio) : "?",
             goal == "-" ? "" : "<= " goal, verdict, mem
    }'
}

mib() {
  awk -v kib="$(median_of "$1")" 'BEGIN { printf "%.0f", kib / 1024 }'
}

# A row of memory: operation, this program's MiB, what it is held against,
# that many MiB, and the largest ratio allowed.
mib_row() {
  local operation=$1 ours=$2 peer=$3 theirs=$4 goal=$5
  awk -v format="$format" -v op="$operation" -v ours="$ours" -v peer="$peer" -v theirs="$theirs" -v goal="$goal" '
    BEGIN {
      measured = ours != ""
      ratio = measured ? ours / theirs : 0
      printf format, op, measured ? sprintf("%.1f MiB", ours) : "?", peer, theirs " MiB",
             measured ? sprintf("%.2f", ratio) : "?", goal == "-" ? "" : "<= " goal,
             goal == "-" ? "" : !measured ? "?" : ratio <= goal ? "met" : "MISSED", ""
    }'
}

memory_row() {
  mib_row "$1" "$2" "the map itself" "$map_mib" 1.10
}

# The whole-map checks have time limits of their own, shown as the peer.
check_rows() {
  row "overview 16K, built" "$(figure checks overview_16k)" "the limit" 0.2 1 ""
  row "  after Flood Fill, from the fill's record" "$(figure checks overview_fill_16k)" \
    "every block computed again" "$(figure checks overview_whole_16k)" - ""
  row "Biome Coverage 16K" "$(figure checks coverage_16k)" "the limit" 0.5 1 ""
  row "Find Off-Palette Pixels 16K ($(figure checks off_palette_pixels | cut -d. -f1) px)" \
    "$(figure checks find_16k)" "the limit" 0.5 1 ""
  row "Snap Off-Palette Pixels 16K" "$(figure checks snap_16k)" "the limit" 0.5 1 ""
  row "  undone" "$(figure checks snap_undo_16k)" "the snap" "$(figure checks snap_16k)" - ""
  row "drag 16K, overview following (GUI)" "$(figure gui-session drag_overview_seconds)" \
    "the same drag, overview not following" "$(figure gui-session drag_bare_seconds)" 1.1 ""
  row "  headless: stamps, their rects, overview blocks" "$(figure checks drag_overview_16k)" \
    "the same, no overview" "$(figure checks drag_16k)" - ""
}

open_rows() {
  local writer peer theirs
  for writer in "${writers[@]}"; do
    peer="vips avg map-$writer.png"
    theirs=$(median_of "$work/vips-avg-$writer.wall")
    row "open 16K written by $writer, headless" "$(median_of "$work/open-$writer.own")" "$peer" "$theirs" 0.2 \
      "$(mib "$work/open-$writer.rss") / $(mib "$work/vips-avg-$writer.rss")"
    row "  again in the same process" "$(median_of "$work/open-$writer.again")" "$peer" "$theirs" 0.2 ""
    row "  the same in the real windows (GUI)" "$(median_of "$work/gui-open-$writer.own")" "$peer" "$theirs" 0.6 ""
    row "  again in the same windows" "$(median_of "$work/gui-open-$writer.again")" "$peer" "$theirs" 0.6 ""
  done
  row "first open 16K in the real windows, 5 runs (GUI)" "$(median_of "$work/gui-first-open.own")" \
    "vips avg map-zp.png" "$(median_of "$work/vips-avg-zp.wall")" 0.6 ""
  row "  huge pages asked for once the map is whole" "$(median_of "$work/gui-first-open.own")" \
    "the same, huge pages turned off" "$(median_of "$work/gui-first-open-plain.own")" 1.05 ""
  row "  floor: 768 MiB taken and written, 4 KiB pages" "$(median_of "$work/fresh-memory.own")" "vips avg map-zp.png" \
    "$(median_of "$work/vips-avg-zp.wall")" - "$(mib "$work/fresh-memory.rss")"
  row "    the same, huge pages asked for first" "$(median_of "$work/fresh-memory-huge.own")" "the floor in 4 KiB pages" \
    "$(median_of "$work/fresh-memory.own")" - "$(mib "$work/fresh-memory-huge.rss")"
  row "  before: wxImage::LoadFile (map-zp.png)" "$(median_of "$work/loadfile-wx.own")" "vips avg map-zp.png" \
    "$(median_of "$work/vips-avg-zp.wall")" - "$(mib "$work/loadfile-wx.rss")"
}

# Bucket Fill and Replace Colour on 16K, each beside its time limit, and
# its undo and redo beside it.
fill_tool_rows() {
  local name
  for name in bucket_half replace bucket_1000; do
    case $name in
      bucket_half) row "Bucket Fill 16K, region of half the map" "$(figure fills $name)" "0.3 s allowed" 0.3 1.0 "" ;;
      replace) row "Replace Colour 16K, half the map's colour" "$(figure fills $name)" "0.3 s allowed" 0.3 1.0 "" ;;
      bucket_1000) row "Bucket Fill 16K, region of 1000 pixels" "$(figure fills $name)" "1 ms allowed" 0.001 1.0 "" ;;
    esac
    row "  undone" "$(figure fills ${name}_undo)" "the fill" "$(figure fills $name)" 2 ""
    row "  redone" "$(figure fills ${name}_redo)" "the fill" "$(figure fills $name)" 2 ""
    mib_row "  its undo record" "$(figure fills ${name}_record_mib)" "a bit per pixel" 32 1.0
  done
  mib_row "  memory of the half-map fill beyond the map" "$(figure fills bucket_half_peak_mib)" "allowed" 64 1.0
}

# Every zoom level of a 1920 x 1080 view on 16K, against the time allowed:
# headless (the rendering) and in the real windows (up to the end of the
# repaint).
level_rows() {
  local level name
  for level in 1/32 1/16 1/8 1/4 1/2 1 8 32; do
    name=${level/\//_}
    row "redraw 16K at $level, 1920 x 1080 view" "$(figure levels "redraw_$name")" "30 ms allowed" 0.030 1.0 ""
    row "  the same in the real windows (GUI)" "$(figure gui-session "redraw_${name}_seconds")" "30 ms allowed" 0.030 \
      1.0 ""
    row "  brush outline, one motion (GUI)" "$(figure gui-session "outline_${name}_seconds")" "2 ms allowed" 0.002 1.0 ""
  done
  row "  brush outline worked out, 1/32 .. 32 (worst)" "$(figure levels outline_worst)" "2 ms allowed" 0.002 1.0 ""
  local kept
  for kept in 1_8 1_16 1_32; do
    row "  first view at ${kept/_//}: its reduced copy made" "$(figure levels "first_redraw_$kept")" "-" "" - ""
  done
  row "stamp repainted at 1/16, 16K" "$(figure levels stamp_1_16)" "5 ms allowed" 0.005 1.0 ""
  mib_row "reduced copies of a 16K map (1/8, 1/16, 1/32)" "$(figure levels reduced_mib)" "5 % of the map" 38.4 1.0
}

display_rows() {
  row "load a 16K JPEG reference for a 16K map" "$(median_of "$work/reference-load-16k.own")" "2 s allowed" 2 1.0 \
    "$(mib "$work/reference-load-16k.rss")"
  mib_row "  the memory it keeps" "$(figure reference-load-16k reference_mib)" "its pixels at the map's size" 768 1.0
  row "load a 4K JPEG reference for a 16K map" "$(median_of "$work/reference-load-4k.own")" "2 s allowed" 2 1.0 \
    "$(mib "$work/reference-load-4k.rss")"
  mib_row "  the memory it keeps" "$(figure reference-load-4k reference_mib)" "its pixels" 48 1.0
  local level name option
  for level in 1/32 1/16 1/8 1/4 1/2 1 2 8 32; do
    name=${level/\//_}
    row "redraw 16K at $level with a 16K reference" "$(figure display "reference_$name")" "30 ms allowed" 0.030 1.0 ""
    row "  the same view without any option" "$(figure display "plain_$name")" "-" "" - ""
    row "  and every display option together" "$(figure display "all_$name")" "30 ms allowed" 0.030 1.0 ""
  done
  for option in highlight borders safe; do
    case $option in
      highlight) name="Highlight Biome" ;;
      borders) name="Show Borders" ;;
      safe) name="Colour-Blind-Safe Colours" ;;
    esac
    row "redraw 16K, $name, worst of 1/32 .. 32" "$(figure display "${option}_worst")" "30 ms allowed" 0.030 1.0 ""
  done
}

# Painting and undo on 16K: the history's cost beside the work it records.
undo_rows() {
  row "drag 16K: 200 stamps joined, recorded for undo" "$(figure strokes drag_recorded)" \
    "the same drag not recorded" "$(figure strokes drag_plain)" 1.2 ""
  row "1000-pixel segment 16K, built-in brush" "$(figure strokes segment_builtin)" "10 ms allowed" 0.010 1.0 ""
  row "  the same, 256 x 256 disk brush" "$(figure strokes segment_disk256)" "100 ms allowed" 0.100 1.0 ""
  row "  the same, 256 x 256 speckled brush" "$(figure strokes segment_speckled256)" "100 ms allowed" 0.100 1.0 ""
  row "Flood Fill 16K recorded for undo (the program's)" "$(figure strokes fill_recorded)" \
    "the same fill not recorded" "$(figure strokes fill_plain)" - ""
  row "  undo of that Flood Fill" "$(figure strokes fill_undo)" "the recorded fill" \
    "$(figure strokes fill_recorded)" 2 ""
  row "  redo of that Flood Fill" "$(figure strokes fill_redo)" "the recorded fill" \
    "$(figure strokes fill_recorded)" 2 ""
  mib_row "  its undo record" "$(figure strokes fill_record_mib)" "a bit per pixel" 32 1.0
  moves_rows
  mib_row "undo history of 100 strokes of 200 stamps, 16K" "$(figure history-memory history_mib)" \
    "allowed" 64 1.0
}

# Recovery journals: what they add to painting, their size, recovering.
recovery_rows() {
  row "drag 16K: 200 stamps, recorded and journalled" "$(figure recovery drag_journalled)" \
    "the same drag recorded only" "$(figure recovery drag_recorded)" 1.1 ""
  mib_row "journal of 100 strokes of 200 stamps, 16K" "$(figure recovery journal_mib)" \
    "their undo history" "$(figure recovery history_mib)" 2.0
  row "recover 16K after 100 strokes" "$(figure recovery recover)" "opening the map" "$(figure recovery open)" 2 ""
  row "step journalled after its release, cores busy" "$(figure journal-delay delay)" "100 ms allowed" 0.100 1.0 ""
  row "  the worst of $(figure journal-delay steps | cut -d. -f1) steps" "$(figure journal-delay delay_worst)" \
    "100 ms allowed" 0.100 1.0 ""
}

# Smooth Borders on 16K, radius 2, one pass, through the map's document:
# its time and the memory it takes beyond the map and its undo record,
# against their goals, the record beside them; on the test map and on 3 x 3
# specks, where every pixel is near a border.
smooth_rows() {
  local name
  for name in smooth_16k smooth_specks_16k; do
    case $name in
      smooth_16k) row "Smooth Borders 16K, radius 2, one pass" "$(figure smooth $name)" "2 s allowed" 2 1.0 "" ;;
      smooth_specks_16k) row "  the same on 3 x 3 specks (worst case)" "$(figure smooth $name)" "2 s allowed" 2 - "" ;;
    esac
    mib_row "  memory beyond the map and its undo record" "$(figure smooth ${name}_beyond_mib)" "allowed" 64 1.0
    mib_row "  its undo record, $(figure smooth ${name}_pixels | cut -d. -f1) px changed" \
      "$(figure smooth ${name}_record_mib)" "the map itself" "$map_mib" -
    mib_row "  peak memory beyond the map, record included" "$(figure smooth ${name}_taken_mib)" \
      "the map itself" "$map_mib" -
  done
}

print_header() {
  echo
  echo "Zone Painter against its peers, $(date -u +%Y-%m-%d), $(nproc) cores, $png_runs PNG runs, medians"
  # shellcheck disable=SC2059
  printf "$format" operation "this" peer "peer" ratio goal "" "peak MiB this/peer"
  separator
}

# Saving: the encoder alone, and Save in the windows, which gives the
# window back at once and writes the file beside twenty strokes.
save_rows() {
  local save_vips save_own
  save_vips=$(median_of "$work/save-vips.wall")
  save_own=$(median_of "$work/save.own")
  row "save 16K, zlib 9" "$save_own" "vips copy map.v out.png[compression=9]" "$save_vips" 0.6 \
    "$(mib "$work/save.rss") / $(mib "$work/save-vips.rss")"
  row "  before: wxImage::SaveFile (PngZL/ZM 9, ZS 0)" "$(median_of "$work/save-wx.own")" \
    "vips copy map.v out.png[compression=9]" "$save_vips" - "$(mib "$work/save-wx.rss")"
  row "Save 16K in the windows: the window back (GUI)" "$(figure gui-session save_back_seconds)" "100 ms allowed" 0.1 \
    1.0 ""
  row "  whole save, 20 strokes painted beside it (GUI)" "$(figure gui-session save_whole_seconds)" \
    "save 16K, zlib 9, headless" "$save_own" 1.0 ""
  [ "$(figure gui-session save_strokes_during | cut -d. -f1)" = 1 ] || fail "the save ended before the 20 strokes did"
  mib_row "  tiles kept for those strokes" "$(figure gui-session save_copied_mib)" "5 % of the map" 38.4 1.0
}

other_rows() {
  save_rows
  row "Flood Fill 16K" "$(figure fill fill)" "one memcpy of the map" "$(figure fill memcpy)" 2 ""
  row "  through the windows: menu to repaint (GUI)" "$(figure gui-session fill_seconds)" "one memcpy of the map" \
    "$(figure fill memcpy)" 1.5 ""
  row "  with progress reported ($(figure fill fill_progress_calls | cut -d. -f1) calls)" \
    "$(figure fill fill_progress)" "one memcpy of the map" "$(figure fill memcpy)" 2 ""
  row "  before: per-pixel GetRed/SetRGB loop" "$(figure fill loop)" "one memcpy of the map" "$(figure fill memcpy)" - ""
  row "paint 16K: 200 stamps, each rect repainted" "$(figure paint paint_rect_16k)" "the same on 4K" \
    "$(figure paint paint_rect_4k)" 1.2 ""
  row "paint 16K: 200 stamps, each whole view" "$(figure paint paint_view_16k)" "the same on 4K" \
    "$(figure paint paint_view_4k)" 1.2 ""
  row "zoom change 16K, 1920 x 1080 view" "$(figure zoom zoom_16k)" "the same on 4K" "$(figure zoom zoom_4k)" 1.2 ""
  level_rows
  display_rows
  undo_rows
  fill_tool_rows
  smooth_rows
  recovery_rows
  check_rows
  memory_row "peak memory: open, paint, fill, save 16K" "$(figure session peak_mib | cut -d. -f1)"
  memory_row "  the same in the real windows, file dialogs shown (GUI)" "$(figure gui-session user_session_peak_mib | cut -d. -f1)"
  mib_row "    and then every zoom level drawn (GUI)" "$(awk '{ printf "%.0f", $1 / 1024 }' "$work/gui-rss.out")" \
    "the map itself" "$map_mib" -
  echo
  echo "GUI session, as the user meets it (file and progress dialogs shown, maximised on 1920 x 1200):" \
    "open $(figure gui-session open_seconds) s, 200-stamp drag $(figure gui-session paint_seconds) s," \
    "zoom $(figure gui-session zoom_seconds) s, fill $(figure gui-session fill_seconds) s," \
    "save (the window back) $(figure gui-session save_seconds) s"
}

# Whether a group of rows is measured: all are unless ZP_BENCH_ONLY names one.
wanted() {
  [ -z "${ZP_BENCH_ONLY:-}" ] || [ "$ZP_BENCH_ONLY" = "$1" ]
}

# Whether the rows of that name are measured: all of them, or those that
# ZP_BENCH_ONLY names.
# Whether a group of rows is measured: every group without ZP_BENCH_ONLY,
# else the one it names ("all" is every group's).
wanted() {
  [ -z "${ZP_BENCH_ONLY:-}" ] || [ "$ZP_BENCH_ONLY" = "$1" ]
}

main() {
  install_peers
  echo "building Release into $build" >&2
  build_release
  rm -rf "$work"
  mkdir -p "$work"
  # The GUI sessions journal their maps here, not among the user's.
  export XDG_STATE_HOME="$work/state"
  # and start without the user's settings, as a first run does.
  export XDG_CONFIG_HOME="$work/config"
  if wanted open || wanted check || wanted journal || wanted diff || wanted save; then make_maps; fi
  if wanted open; then
    measure_open
    measure_open_huge_pages
  fi
  if wanted check; then measure_command_line; fi
  if wanted diff; then measure_diffs; fi
  if wanted save; then measure_save; fi
  if wanted all; then
    measure_pixels
  fi
  if wanted journal; then measure_journal; fi
  if wanted display; then measure_display; fi
  if wanted smooth; then measure_smooth; fi
  if wanted all; then
    measure_checks
    measure_sessions
  elif wanted save; then
    measure_gui_session
  fi
  print_header
  if wanted open; then open_rows; fi
  if wanted check; then command_line_rows; fi
  if wanted diff; then diff_rows; fi
  if wanted all; then other_rows; fi
  case "${ZP_BENCH_ONLY:-}" in
    journal) recovery_rows ;;
    smooth) smooth_rows ;;
    display) display_rows ;;
    save) save_rows ;;
  esac
  rm -f "$work"/*.png "$work"/*.v "$work"/*.jpg
  if [ ${#failures[@]} -gt 0 ]; then
    printf 'FAILED: %s\n' "${failures[@]}"
    exit 1
  fi
  echo "every saved PNG passed pngcheck and read back to the saved pixels; every map opened to its pixels"
}

main
