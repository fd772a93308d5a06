#!/usr/bin/env bash
# Measures the real program on an X server (Xvfb, Mesa's llvmpipe) side by side with a peer engine
# (ONScripter, from Debian) in the same run, and prints the table of docs/PERFORMANCE.md with the
# ratios and each target's pass or fail:
#   - CPU (% of one core) while the title waits, while a fully shown story page waits for a click,
#     and while a page reveals its letters (and the program's CPU per 16 ms frame of it);
#   - a screen-exchange transition's and the memory effect's CPU per frame (the road benchmarks
#     on the X11 driver; the peer's figure is its cross-fade's CPU per 16 ms);
#   - resident memory at the title, after five minutes of play and at the peak, and its growth;
#   - the wall time from exec to the first frame (the median of a few starts).
# Every figure of the programs comes from /proc: utime + stime (or, where every thread lives through
# the window, the threads' schedstat run time) over a window, VmRSS and VmHWM. Both programs run on
# the same display with dummy audio, one after the other.
#
# The peer plays a game folder made here: a 0.txt in CP932 that shows the same background, two
# character pictures cut from the demo's sheets and the demo's first pages of text at the same
# letter speed (100 ms a letter), with ipag.ttf as its default.ttf.
#
#   bash scripts/measure-x.sh                       short: one minute of play (about 5 minutes in all)
#   HLC_MEASURE_LONG=1 bash scripts/measure-x.sh    long: 30 minutes of play each, the play row at 5
#
# HLC_MEASURE_PLAY_MINUTES overrides the minutes of play (the program's growth needs two laps of
# the story, about 5.5 minutes); HLC_MEASURE_DISPLAY the X display number (default: the first free
# one from 90); HLC_MEASURE_BENCH=0 leaves the benchmark rows out; HLC_MEASURE_SHOTS=1 with
# HLC_MEASURE_KEEP=1 keeps a picture of each measured screen in the run's temporary folder.
# Installs onscripter, xdotool, Xvfb and the IPA font when missing (apt-get; sudo when not root):
# this script alone needs the peer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

need=()
[ -x /usr/games/onscripter ] || need+=(onscripter)
command -v xdotool >/dev/null || need+=(xdotool)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xwininfo >/dev/null || need+=(x11-utils)
[ -f /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf ] || need+=(fonts-ipafont-gothic)
if [ ${#need[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHLC_TESTS=OFF -DHLC_BENCH=ON >/dev/null
cmake --build build/release -j"${HLC_JOBS:-5}" >/dev/null

display=${HLC_MEASURE_DISPLAY:-}
if [ -z "$display" ]; then
  display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
fi
Xvfb ":$display" -screen 0 1280x800x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  DISPLAY=":$display" xwininfo -root >/dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY=":$display"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

# The per-frame figures of the transition and the effects: the road benchmarks on the X11 driver.
bench_out=$(mktemp)
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$bench_out"' EXIT
[ "${HLC_MEASURE_BENCH:-1}" = 0 ] || SDL_VIDEODRIVER=x11 build/release/bench/demo_road_bench \
  --benchmark_filter='^(BM_TransitionFrames|BM_EffectFrames|BM_RevealFrame)/' \
  --benchmark_format=json >"$bench_out" 2>/dev/null || echo "demo_road_bench failed" >&2

python3 - "$root" "$bench_out" <<'EOF'
import ctypes, json, os, queue, re, shutil, signal, statistics, struct, subprocess, sys, tempfile
import threading, time, zlib

root, bench_file = sys.argv[1], sys.argv[2]
LONG = os.environ.get("HLC_MEASURE_LONG") == "1"
PLAY_MINUTES = float(os.environ.get("HLC_MEASURE_PLAY_MINUTES") or (30 if LONG else 1))
ROW_MINUTES = min(5.0, PLAY_MINUTES)     # the table's play row: five minutes (less when shorter)
STARTS = 5 if LONG else 3                # starts for exec -> first frame (after one not counted)
WINDOW = 10.0                            # seconds of a still screen
CLICK_EVERY = 1.5                        # seconds between clicks in play
TICK = os.sysconf("SC_CLK_TCK")
FRAME_MS = 16.0                          # the program's frame
PROGRAM = os.path.join(root, "build/release/game/bin/HLC")
PEER = "/usr/games/onscripter"
demo = os.path.join(root, "build/release/demo_src/texture")

def log(text):
    print(text, file=sys.stderr, flush=True)

tmp = tempfile.mkdtemp(prefix="hlc-measure-x-")
# A SIGTERM ends the run through its finally blocks, which stop the program being measured.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))

# ---- /proc
class Cpu:
    """A process's CPU time: the thread group's utime + stime, and each thread's run time."""
    def __init__(self, pid):
        self.at = time.monotonic()
        f = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
        self.stat = (int(f[11]) + int(f[12])) / TICK
        self.tasks = {}
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                self.tasks[task] = int(open(f"/proc/{pid}/task/{task}/schedstat").read().split()[0]) / 1e9
            except OSError:
                pass

def share(a, b):
    """CPU seconds between two samples: the threads' run time when every thread lived through the
    window (nanoseconds), else utime + stime (ticks)."""
    if a.tasks.keys() == b.tasks.keys():
        used = sum(b.tasks[t] - a.tasks[t] for t in a.tasks)
    else:
        used = b.stat - a.stat
    return used, b.at - a.at

def status(pid, key):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith(key + ":"):
            return int(line.split()[1]) / 1024.0
    return 0.0

# ---- X: the root window's pixels, the programs' windows, the pointer and keys
X = ctypes.CDLL("libX11.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XGetImage.restype = ctypes.c_void_p
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XGetPixel.restype = ctypes.c_ulong
X.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
X.XDestroyImage.argtypes = [ctypes.c_void_p]
xdisplay = X.XOpenDisplay(None)
xroot = X.XDefaultRootWindow(xdisplay)

def pixel(x, y):
    image = X.XGetImage(xdisplay, xroot, x, y, 1, 1, 0xFFFFFFFF, 2)
    value = X.XGetPixel(image, 0, 0) & 0xFFFFFF
    X.XDestroyImage(image)
    return value

def shot(name):
    """With HLC_MEASURE_SHOTS=1: the window's picture, as PNG in the kept temporary folder."""
    if os.environ.get("HLC_MEASURE_SHOTS") != "1":
        return
    ox, oy = origin()
    image = X.XGetImage(xdisplay, xroot, ox, oy, 1024, 576, 0xFFFFFFFF, 2)
    rows = []
    for y in range(576):
        row = bytearray()
        for x in range(1024):
            p = X.XGetPixel(image, x, y)
            row += bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255))
        rows.append(bytes(row))
    X.XDestroyImage(image)
    write_png(os.path.join(tmp, name + ".png"), 1024, 576, 3, rows)
    log(f"  picture {os.path.join(tmp, name + '.png')}")

def origin():
    """Top-left corner of the mapped 1024 x 576 window."""
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    for m in re.finditer(r"1024x576\+(-?\d+)\+(-?\d+)", out):
        return int(m.group(1)), int(m.group(2))
    return 128, 112

def click(x, y):
    ox, oy = origin()
    subprocess.run(["xdotool", "mousemove", str(ox + x), str(oy + y), "click", "1"], check=True, timeout=20)

def move(x, y):
    ox, oy = origin()
    subprocess.run(["xdotool", "mousemove", str(ox + x), str(oy + y)], check=True, timeout=20)

def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True, timeout=20)

def key(name):
    subprocess.run(["xdotool", "key", name], check=True, timeout=20)

# ---- the programs
class Run:
    def __init__(self, argv, env, cwd=None, report=False):
        self.errors = open(os.path.join(tmp, os.path.basename(argv[0]) + ".log"), "a")
        self.lines = queue.Queue()
        self.screens = []
        self.start = time.monotonic()
        self.proc = subprocess.Popen(argv, env=env, cwd=cwd, stdout=subprocess.PIPE if report else subprocess.DEVNULL,
                                     stderr=self.errors, text=True)
        self.pid = self.proc.pid
        if report:
            threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            now = time.monotonic()
            if line.startswith("HLC: screen "):
                self.screens.append((now, line.split()[2]))
            self.lines.put((now, line.strip()))

    def wait_line(self, prefix, timeout):
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"no '{prefix}' within {timeout} s")
            try:
                at, line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line.startswith(prefix):
                return at

    def window(self, seconds):
        a = Cpu(self.pid)
        time.sleep(seconds)
        return share(a, Cpu(self.pid))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

def pct(used_span):
    used, span = used_span
    return used / span * 100.0

def hlc_env():
    data = tempfile.mkdtemp(dir=tmp)
    runtime = tempfile.mkdtemp(dir=tmp)
    env = {k: v for k, v in os.environ.items() if not k.startswith("HLC_TEST_") and k != "SDL_VIDEODRIVER"}
    env.update(XDG_DATA_HOME=data, XDG_RUNTIME_DIR=runtime, HLC_TEST_REPORT="1", SDL_AUDIODRIVER="dummy")
    return env

# ---- the peer's game folder
def read_png(path):
    d = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(d):
        n, kind = struct.unpack(">I4s", d[pos:pos + 8])
        body = d[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, lace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    assert depth == 8 and lace == 0 and ctype in (2, 6), path
    bpp = 3 if ctype == 2 else 4
    stride, raw = w * bpp, zlib.decompress(idat)
    rows, prior = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            if f == 1:
                row[i] = (row[i] + a) & 255
            elif f == 2:
                row[i] = (row[i] + b) & 255
            elif f == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(row))
        prior = row
    return w, h, bpp, rows

def write_png(path, w, h, bpp, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", w, h, 8, 6 if bpp == 4 else 2, 0, 0, 0)
    data = zlib.compress(b"".join(b"\0" + r for r in rows), 6)
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b""))

def crop(src, dst, x, y, w, h):
    _, _, bpp, rows = read_png(src)
    write_png(dst, w, h, bpp, [r[x * bpp:(x + w) * bpp] for r in rows[y:y + h]])

# The demo's first page and the pages after it, as the program shows them with the names typed here.
FAMILY, GIVEN = "Aki", "Hana"
PAGES = [
    "港町に朝が来た。",
    "今日から、ここで暮らすんだ。",
    f"ようこそ、{GIVEN}。どこから見て回る？",
    "この港には、藍色の旗が似合うんだ。",
    "朝の朝市はとてもにぎやかだよ。",
]
REVEAL_PAGES = PAGES[1:]   # turned to one after another; each reveals for over a second

peer_dir = os.path.join(tmp, "peer")
os.makedirs(peer_dir)
shutil.copy(os.path.join(demo, "Background/bg_stage_01.png"), os.path.join(peer_dir, "bg.png"))
shutil.copy(os.path.join(demo, "Background/bg_story_pier.png"), os.path.join(peer_dir, "bg2.png"))
crop(os.path.join(demo, "Character/ch01_00.png"), os.path.join(peer_dir, "ch1.png"), 0, 0, 280, 576)
crop(os.path.join(demo, "Character/ch02_00.png"), os.path.join(peer_dir, "ch2.png"), 0, 0, 360, 576)
os.symlink("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", os.path.join(peer_dir, "default.ttf"))
script = [
    ";$V2000G200S1024,576",
    "*define",
    'caption "peer"',
    # Its default text window: a setwindow of our own crashes this build.
    "game",
    "*start",
    'bg "bg.png",1',
    "click",                                   # the still title
    'ld l,"ch1.png",1',
    'ld r,"ch2.png",1',
    "!s100",
]
script += [page + "\\" for page in PAGES]     # the first page waits shown, then the pages reveal
script += [
    'bg "bg2.png",10,2000',                     # the cross-fade
    "click",
    "*play",
    'bg "bg.png",1',
    'ld l,"ch1.png",1',
    'ld r,"ch2.png",1',
]
script += [page + "\\" for page in PAGES]
script += ['bg "bg2.png",10,1000', "goto *play"]
open(os.path.join(peer_dir, "0.txt"), "wb").write(("\r\n".join(script) + "\r\n").encode("cp932"))

def peer_env():
    home = tempfile.mkdtemp(dir=tmp)
    env = {k: v for k, v in os.environ.items() if k != "SDL_VIDEODRIVER"}
    env.update(HOME=home, SDL_AUDIODRIVER="dummy", SDL_VIDEO_CENTERED="1")
    return env

def start_peer():
    for name in os.listdir(peer_dir):
        if name not in ("0.txt", "bg.png", "bg2.png", "ch1.png", "ch2.png", "default.ttf"):
            os.remove(os.path.join(peer_dir, name))   # its saved settings of an earlier run
    return Run([PEER, "-r", peer_dir], peer_env(), cwd=peer_dir)

# ---- exec -> first frame
BLACK = 0x000000
CENTRE = (640, 400)

def peer_first_frame():
    """Until the middle of the display stops being the empty root's black (the window's first picture)."""
    run = start_peer()
    while pixel(*CENTRE) == BLACK:
        if time.monotonic() - run.start > 30:
            raise RuntimeError("the peer showed nothing")
        time.sleep(0.0005)
    took = time.monotonic() - run.start
    run.stop()
    return took

def hlc_first_frame():
    run = Run([PROGRAM], hlc_env(), report=True)
    took = run.wait_line("HLC: running", 30) - run.start
    run.stop()
    return took

def starts(first_frame):
    first_frame()   # caches warm
    return statistics.median(first_frame() for _ in range(STARTS)) * 1000

# ---- a session of each program
def reveal(run, click_at, hlc):
    """The pages after the first, each turned and sampled while its letters come out."""
    used = span = 0.0
    for page in REVEAL_PAGES:
        if hlc and page == PAGES[3]:
            click(*click_at)   # the program's choice comes after the third page: its first case
            time.sleep(2.5)
        click(*click_at)
        turned = time.monotonic()
        time.sleep(0.25)   # the last page cleared, the new one begun
        # Letters come out every 112 ms (a 100 ms interval on 16 ms frames); the window ends
        # before the page's last.
        u, s = run.window(max(0.3, len(page) * 0.112 - 0.45))
        used += u
        span += s
        shot(f"{'hlc' if hlc else 'peer'}-reveal-{REVEAL_PAGES.index(page)}")
        time.sleep(max(0.0, turned + len(page) * 0.112 + 0.5 - time.monotonic()))
    return used, span

PLAY_CLICKS = [(560, 184), (560, 184), (950, 84), (572, 320)]

def play(run, minutes, hlc):
    """Clicks every CLICK_EVERY s; the story begun again at its end. RSS every second."""
    samples, end, row_rss, row_peak = [], time.monotonic() + minutes * 60, None, None
    start = time.monotonic()
    next_click = start
    seen, clicks, laps = len(run.screens), 0, []
    while time.monotonic() < end:
        now = time.monotonic()
        if hlc and run.screens and run.screens[-1][1] == "Scenes::TitleScene" and now - run.screens[-1][0] > 4:
            laps.append(status(run.pid, "VmRSS"))   # back at the title after the ending
            log(f"  play {now - start:.0f} s: lap {len(laps)} ended, {laps[-1]:.0f} MB")
            begin_story(run)
            continue
        if now >= next_click:
            # A page turn or the first of the choices, twice; the touch scene's decline; the save
            # question's no. The peer turns its page at each.
            click(*PLAY_CLICKS[clicks % len(PLAY_CLICKS)])
            clicks += 1
            next_click = now + CLICK_EVERY
        samples.append((now - start, status(run.pid, "VmRSS")))
        if hlc and len(run.screens) > seen:
            for _, name in run.screens[seen:]:
                log(f"  play {now - start:.0f} s: {name}, {samples[-1][1]:.0f} MB")
            seen = len(run.screens)
        if row_rss is None and now - start >= ROW_MINUTES * 60 - 1:
            row_rss, row_peak = samples[-1][1], status(run.pid, "VmHWM")
        time.sleep(0.25)
    if row_rss is None:
        row_rss, row_peak = samples[-1][1], status(run.pid, "VmHWM")
    # Growth. The program: its resident memory back at the title after the last lap of the story
    # against after the first (the same point of the story, the first lap's loading done); None
    # before two laps. The peer, which plays the same pages over and over: the last tenth of the
    # play against the tenth that follows its first fifth.
    if hlc:
        growth = laps[-1] - laps[0] if len(laps) >= 2 else None
    else:
        n = len(samples)
        early = statistics.median(r for _, r in samples[n // 5:n // 5 + max(1, n // 10)])
        late = statistics.median(r for _, r in samples[n - max(1, n // 10):])
        growth = late - early
    return row_rss, row_peak, growth, status(run.pid, "VmHWM"), len(laps)

def begin_story(run):
    for attempt in range(3):
        click(612, 400)   # Start, on the left side of its panel
        try:
            run.wait_line("HLC: screen Scenes::NameEntryScene", 8)
            break
        except RuntimeError:
            if attempt == 2:
                raise
    time.sleep(2.0)
    move(400, 240)
    type_text(FAMILY)
    time.sleep(0.3)
    key("Return")
    time.sleep(0.5)   # the focus on the given name's field
    type_text(GIVEN)
    time.sleep(0.3)
    click(509, 362)   # Decide
    run.wait_line("HLC: screen Scenes::ScenarioScene", 20)

figures = {}
log("exec -> first frame ...")
figures["start"] = (starts(hlc_first_frame), starts(peer_first_frame))

log("program: title, page, reveal, play ...")
run = Run([PROGRAM], hlc_env(), report=True)
try:
    run.wait_line("HLC: screen Scenes::TitleScene", 90)
    move(1000, 20)
    time.sleep(4)   # the menu's slide-in and reveal
    hlc_title = pct(run.window(WINDOW))
    hlc_title_rss = status(run.pid, "VmRSS")
    shot("hlc-title")
    begin_story(run)
    move(560, 184)
    time.sleep(4)   # the first page's fade-in and letters
    hlc_page = pct(run.window(WINDOW))
    shot("hlc-page")
    hlc_reveal = pct(reveal(run, (560, 184), True))
    hlc_play = play(run, PLAY_MINUTES, True)
    hlc_screens = sorted({name for _, name in run.screens})
finally:
    run.stop()

log("peer: title, page, reveal, cross-fade, play ...")
run = start_peer()
try:
    while pixel(*CENTRE) == BLACK:
        time.sleep(0.01)
    move(1000, 20)
    time.sleep(4)
    peer_title = pct(run.window(WINDOW))
    peer_title_rss = status(run.pid, "VmRSS")
    shot("peer-title")
    click(560, 184)   # on to the first page
    time.sleep(len(PAGES[0]) * 0.1 + 3)
    peer_page = pct(run.window(WINDOW))
    shot("peer-page")
    peer_reveal = pct(reveal(run, (560, 184), False))
    click(560, 184)   # the last page turned: the cross-fade of 2 s
    time.sleep(0.3)
    used, span = run.window(1.4)
    peer_fade_ms = used / span * FRAME_MS   # CPU per 16 ms of the fade
    shot("peer-fade")
    time.sleep(1.0)
    click(560, 184)
    peer_play = play(run, PLAY_MINUTES, False)
finally:
    run.stop()

# ---- the benchmarks on the X11 driver
bench = {}
try:
    # The first of a family: BM_TransitionFrames/0 is the screen exchange.
    for b in json.load(open(bench_file))["benchmarks"]:
        bench.setdefault(b["name"].split("/")[0], b)
except (OSError, ValueError, KeyError):
    pass
def counter(name, key):
    return bench.get(name, {}).get(key)

transition_ms = counter("BM_TransitionFrames", "cpu_ms")
memory_ms = counter("BM_EffectFrames", "memory_cpu_ms")
heaviest_ms = counter("BM_EffectFrames", "cpu_ms")
heaviest = bench.get("BM_EffectFrames", {}).get("label", "?")
bench_reveal_ms = counter("BM_RevealFrame", "cpu_ms")

# ---- the table
def fmt(v, unit=""):
    return "-" if v is None else f"{v:.2f}{unit}" if abs(v) < 10 else f"{v:.1f}{unit}" if abs(v) < 100 else f"{v:.0f}{unit}"

def ratio(a, b):
    return "-" if a is None or b is None or b <= 0 else f"{a / b:.2f}"

def verdict(ok):
    return "-" if ok is None else "pass" if ok else "FAIL"

hlc_reveal_frame = hlc_reveal / 100.0 * FRAME_MS
rows = [
    ("still title, % of a core", hlc_title, peer_title, None, ""),
    ("shown page waiting for a click, % of a core", hlc_page, peer_page, hlc_page <= peer_page,
     "no more than the peer"),
    ("page revealing, % of a core", hlc_reveal, peer_reveal, hlc_reveal <= 3 * peer_reveal, "at most 3x the peer"),
    ("page revealing, ms of process CPU per 16 ms frame", hlc_reveal_frame, peer_reveal / 100.0 * FRAME_MS,
     hlc_reveal_frame < 1.5, "under 1.5 ms"),
    ("screen-exchange transition, ms per frame (peer: cross-fade per 16 ms)", transition_ms, peer_fade_ms,
     None if transition_ms is None else transition_ms < 8, "under 8 ms"),
    ("memory effect, ms per frame", memory_ms, None, None if memory_ms is None else memory_ms < 12, "under 12 ms"),
    (f"heaviest effect ({heaviest}), ms per frame", heaviest_ms, None,
     None if heaviest_ms is None else heaviest_ms < 12, "every effect under 12 ms"),
    ("resident memory at the title, MB", hlc_title_rss, peer_title_rss, hlc_title_rss < 110, "under 110 MB"),
    (f"{ROW_MINUTES:g} min of play, resident MB", hlc_play[0], peer_play[0], None, ""),
    (f"{ROW_MINUTES:g} min of play, peak MB", hlc_play[1], peer_play[1], None, ""),
    (f"growth over {PLAY_MINUTES:g} min of play ({hlc_play[4]} laps of the story), MB", hlc_play[2], peer_play[2],
     None if hlc_play[2] is None else hlc_play[2] <= 2.0, "no growth (2 MB of allocator noise)"),
    ("exec to first frame, ms (median of %d)" % STARTS, figures["start"][0], figures["start"][1],
     figures["start"][0] <= 1.3 * figures["start"][1], "within 1.3x the peer"),
]
print(f"Xvfb {os.environ.get('DISPLAY')} 1280x800x24, llvmpipe; {PLAY_MINUTES:g} min of play; "
      f"{time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}")
print()
print("| figure | HLC | peer | HLC / peer | target | |")
print("| --- | ---: | ---: | ---: | --- | --- |")
for name, ours, theirs, ok, target in rows:
    print(f"| {name} | {fmt(ours)} | {fmt(theirs)} | {ratio(ours, theirs)} | {target} | {verdict(ok)} |")
print()
print(f"benchmark on the X11 driver: a reveal frame {fmt(bench_reveal_ms)} ms of process CPU (BM_RevealFrame)")
print(f"program's screens in play: {', '.join(s.replace('Scenes::', '') for s in hlc_screens)}")
print(f"peak memory at the end of play: HLC {fmt(hlc_play[3])} MB, peer {fmt(peer_play[3])} MB")
if os.environ.get("HLC_MEASURE_KEEP") != "1":
    shutil.rmtree(tmp, ignore_errors=True)
EOF
