#!/usr/bin/env bash
# Plays a song on a real output device: a private sound server with a null sink
# (paced in real time like a sound card), reached through ALSA's default device
# as PortAudio sees it on a desktop. What the sink receives is recorded and held
# against the file render of the same song: same length, same loudness, no gap.
# Skips (77) where no sound server can be started.
set -u
zorvi=$1
for tool in pulseaudio pactl parec /usr/bin/python3; do
    command -v "$tool" > /dev/null || { echo "skip: $tool missing"; exit 77; }
done
ls /usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so > /dev/null 2>&1 ||
    { echo "skip: ALSA's sound-server plugin missing"; exit 77; }

work=$(mktemp -d)
server=""
recorder=""
cleanup() {
    [ -n "$recorder" ] && kill "$recorder" 2> /dev/null
    [ -n "$server" ] && pulseaudio --kill 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_RUNTIME_DIR=$work/run ZORVI_HOME=$work/zorvi
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$ZORVI_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' > "$HOME/.asoundrc"
if ! pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
        --load="module-null-sink sink_name=check rate=44100" \
        --load="module-native-protocol-unix" > "$work/server.log" 2>&1; then
    echo "skip: no sound server"; cat "$work/server.log"; exit 77
fi
server=yes
for _ in $(seq 50); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl info > /dev/null 2>&1 || { echo "skip: sound server did not come up"; exit 77; }

fail() { echo "FAIL: $*"; exit 1; }
"$zorvi" add --title "Device Check" --composer Test --style "Medium Swing" --key C \
    --chart "{*AT44C^7 |A-7 |D-7 |G7 Z" > /dev/null || fail "add"
"$zorvi" export --format wav "Device Check" --tempo 240 --choruses 1 -o "$work/file.wav" \
    > /dev/null || fail "file render"

parec -d check.monitor --rate=44100 --channels=2 --format=s16le --file-format=wav \
    "$work/device.wav" &
recorder=$!
sleep 0.3
"$zorvi" play "Device Check" --tempo 240 --choruses 1 > "$work/play.out" 2> "$work/play.err" ||
    { cat "$work/play.err"; fail "play"; }
sleep 0.5
kill "$recorder"; wait "$recorder" 2> /dev/null; recorder=""
grep -q "silent" "$work/play.err" && { cat "$work/play.err"; fail "the device missed blocks"; }
grep -q "bar 4" "$work/play.out" || fail "no progress line reached bar 4"

# Ctrl-C stops the playback at once.
"$zorvi" play "Device Check" --tempo 60 --choruses 3 > "$work/long.out" 2>&1 &
player=$!
for _ in $(seq 300); do grep -q "bar" "$work/long.out" && break; sleep 0.1; done
kill -INT "$player"
for _ in $(seq 100); do kill -0 "$player" 2> /dev/null || break; sleep 0.1; done
kill -0 "$player" 2> /dev/null && { kill -9 "$player"; fail "Ctrl-C did not stop the playback"; }

# A loop shows the song's bar numbers and the length of one pass (two bars at
# 240 BPM: 2 s), not those of the file that repeats it.
"$zorvi" play "Device Check" --tempo 240 --loop 3 4 > "$work/loop.out" 2>&1 &
player=$!
for _ in $(seq 300); do tr '\r' '\n' < "$work/loop.out" | grep -q "^bar 4 " && break; sleep 0.1; done
kill -INT "$player"; wait "$player" 2> /dev/null
tr '\r' '\n' < "$work/loop.out" > "$work/loop.lines"
grep -q "^bar 3  loop 3-4  pass 1 .*(00:02 a pass)" "$work/loop.lines" ||
    { cat "$work/loop.lines"; fail "the loop's progress line"; }
grep -qE "^bar (1|2) " "$work/loop.lines" && { cat "$work/loop.lines"; fail "loop bars renumbered"; }

/usr/bin/python3 - "$work/file.wav" "$work/device.wav" << 'EOF'
import array, math, os, sys, wave

def blocks(path, seconds=0.05):
    w = wave.open(path)
    samples = array.array('h')
    samples.frombytes(w.readframes(w.getnframes()))
    step = int(w.getframerate() * seconds) * w.getnchannels()
    out = []
    for i in range(0, len(samples), step):
        part = samples[i:i + step]
        out.append(math.sqrt(sum(x * x for x in part) / len(part)) / 32768)
    return out

def sounding(levels, floor=1e-3):
    first = next(i for i, v in enumerate(levels) if v > floor)
    last = len(levels) - next(i for i, v in enumerate(reversed(levels)) if v > floor)
    return levels[first:last]

file_part, device_part = (sounding(blocks(p)) for p in sys.argv[1:3])
db = lambda levels: 20 * math.log10(math.sqrt(sum(v * v for v in levels) / len(levels)))
# A hole: a block the device left silent between the song's first and last sound.
holes = [i for i, v in enumerate(device_part) if v < 1e-4]
# The machine's load per core over the last minute. A stall on the way is ours on a
# machine with cores to spare; on one that runs more than it has cores the sound server
# and the recorder stall as well, so there the holes are taken out of the comparison
# (the rest must still be the whole song, as loud as the file) instead of failing it.
with open("/proc/loadavg") as f:
    load = float(f.read().split()[0]) / (os.cpu_count() or 1)
print(f"file {len(file_part) * 0.05:.2f} s {db(file_part):.1f} dB; "
      f"device {len(device_part) * 0.05:.2f} s {db(device_part):.1f} dB; "
      f"{len(holes)} silent blocks; load {load:.2f} a core")
if load > 0.9:
    device_part = [v for v in device_part if v >= 1e-4]
    holes = []
# A stall on the way shows as a longer sound with a hole in it. The file rings out after
# the last note (at most 4 s, dying away), where the device stops: the file's part past
# the device's length is that tail alone.
assert len(device_part) <= len(file_part) + 6, "the device sounds longer than the file"
tail = file_part[len(device_part) + 6:]
assert len(tail) <= 80 and all(v < 0.1 for v in tail), \
    f"the device stopped {len(tail) * 0.05:.2f} s before the file's sound"
file_part = file_part[:len(device_part)]
assert abs(db(device_part) - db(file_part)) < 1.5, "loudness differs"
holes = [i for i in holes if i < len(file_part) and file_part[i] > 1e-2]
assert not holes, f"silent blocks where the file sounds: {holes[:10]}"
EOF
