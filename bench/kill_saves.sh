#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it plays, saves every ten seconds, goes to
# the background and quits, then checks what the next launch finds: no file it cannot read, no
# progress lost, no temporary file left behind.
#
#   bench/kill_saves.sh [ROUNDS] [GAME]     (defaults: 300, build/mekanova)
set -euo pipefail
ROUNDS=${1:-300}
GAME=${2:-build/mekanova}
DIR=$(mktemp -d /tmp/mekanova-kill-XXXXXX)
trap 'rm -rf "$DIR"' EXIT
mkdir -p "$DIR/Data"

cat > "$DIR/first.txt" <<'EOF'
tap ClsBtnClick.PanStartClick
wait 0.5
tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006
wait 1
quit
EOF
# Plays long enough to save many times; the kill comes somewhere inside.
cat > "$DIR/play.txt" <<'EOF'
tap ClsBtnClick.PanStartClick
wait 25
background 5
wait 25
background 5
wait 12
quit
EOF
cat > "$DIR/check.txt" <<EOF
dump $DIR/state.json
quit
EOF

field() { sed -n "s/.*\"$1\": *\"\{0,1\}\([0-9.]*\).*/\1/p" "$DIR/state.json" | head -n 1; }

"$GAME" --headless --data-dir "$DIR" --system-lang en --script "$DIR/first.txt" > /dev/null 2>&1
# How long one full play takes here, so that the kills fall all over it.
start=$(date +%s%N)
"$GAME" --headless --data-dir "$DIR" --system-lang en --script "$DIR/play.txt" > /dev/null 2>&1
span_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "one play: ${span_ms} ms"

unreadable=0 lost=0 leftovers=0 killed=0
last_money=0 last_play=0
for ((i = 1; i <= ROUNDS; i++)); do
  "$GAME" --headless --data-dir "$DIR" --system-lang en --script "$DIR/play.txt" > /dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v s="$span_ms" -v r="$RANDOM" 'BEGIN { printf "%.3f", (r / 32767) * s / 1000 }')"
  if kill -KILL "$pid" 2> /dev/null; then killed=$((killed + 1)); fi
  wait "$pid" 2> /dev/null || true
  temps_before=$(find "$DIR/Data" -name '*.tmp-*' | wc -l)
  rm -f "$DIR/Data/ErrorLog.log"
  "$GAME" --headless --data-dir "$DIR" --system-lang en --script "$DIR/check.txt" > /dev/null 2>&1
  if [ -s "$DIR/Data/ErrorLog.log" ] && grep -q "is damaged" "$DIR/Data/ErrorLog.log"; then
    unreadable=$((unreadable + 1))
    sed -n 1,3p "$DIR/Data/ErrorLog.log"
  fi
  if [ "$(find "$DIR/Data" -name '*.tmp-*' | wc -l)" -ne 0 ]; then leftovers=$((leftovers + 1)); fi
  money=$(field G_MoneyMax)
  play=$(field G_GameTotPlayTime)
  # Saved progress only grows: the highest money and the total play time never go back.
  if awk -v a="$money" -v b="$last_money" -v c="$play" -v d="$last_play" 'BEGIN { exit !(a < b || c < d) }'; then
    lost=$((lost + 1))
    echo "round $i: money $money after $last_money, play time $play after $last_play"
  fi
  last_money=$money last_play=$play
  if [ "$temps_before" -gt 0 ]; then echo "round $i: $temps_before temporary files left by the kill"; fi
done
echo "rounds $ROUNDS, killed while running $killed, unreadable $unreadable, lost launches $lost, temporary files after the next start $leftovers"
[ "$unreadable" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$leftovers" -eq 0 ]
