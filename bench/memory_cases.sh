#!/usr/bin/env bash
# Peak memory of the heavy media cases, through the command line: each
# prints the largest resident set of the step that holds the most. Every one
# must stay under 1 GB, or the backdrop be refused when it is set.
# Usage: bench/memory_cases.sh [build folder (default build)] [all | backdrops | untrusted | metadata (default all)];
# "backdrops" measures the default project and the backdrops only,
# "untrusted" the crafted stills, the damaged picture and the playlists only,
# "metadata" the songs and clips with oversized metadata and the animated GIF
# of 1000 frames only.
# The media are made once in $MEMORY_CASES_DIR (default /tmp/sorvel-memory-cases).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$PWD/${1:-build}/sorvel
media=${MEMORY_CASES_DIR:-/tmp/sorvel-memory-cases}
mkdir -p "$media"
export BRUMEL_STORE_DIR="$media/library"
rm -rf "$BRUMEL_STORE_DIR"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

make_media() {
  cd "$media"
  [ -f big.png ] || ff -f lavfi -i color=c=0x336699:s=11000x11000 -frames:v 1 big.png
  [ -f song.wav ] || ff -f lavfi -i sine=d=3 song.wav
  # Eight video streams of the same 11000² picture.
  [ -f streams.mkv ] || ff -i big.png $(for _ in 1 2 3 4 5 6 7 8; do printf -- '-map 0:v '; done) -c copy streams.mkv
  # A song with twelve cover pictures of 11000².
  [ -f covers.mp3 ] || ff -i song.wav -i big.png $(for _ in $(seq 12); do printf -- '-map 1:v '; done) -map 0:a \
      -c:v copy -c:a libmp3lame -disposition:v attached_pic -id3v2_version 3 covers.mp3
  # Animated GIFs of 121 and 64 megapixels a frame: the first is refused at
  # import, the second drawn by fewer workers.
  [ -f big.gif ] || ff -f lavfi -i "testsrc=s=11000x11000:r=2:d=2,format=rgb8" -c:v gif big.gif
  [ -f mid.gif ] || ff -f lavfi -i "testsrc=s=8000x8000:r=2:d=2,format=rgb8" -c:v gif mid.gif
  # A clip whose header says 64 × 64 while its frames are 11000²: half a
  # second of 64² pictures, then 11000² ones, joined without re-encoding
  # (the library stores it as 64x64).
  if [ ! -f lying.mov ]; then
    ff -f lavfi -i "color=c=0x993366:s=64x64:r=2:d=0.5" -c:v png lying-head.mov
    ff -f lavfi -i "color=c=0x993366:s=11000x11000:r=2:d=2" -c:v png lying-tail.mov
    printf "file '%s'\nfile '%s'\n" "$PWD/lying-head.mov" "$PWD/lying-tail.mov" > lying.txt
    ff -f concat -safe 0 -i lying.txt -c copy lying.mov
  fi
  # The largest lyrics allowed: 10,000 lines of 4096 bytes.
  [ -f lyrics.txt ] || python3 -c "
import sys
line = ('la ' * 1366)[:4096]
sys.stdout.write('\n'.join(line for _ in range(10000)) + '\n')" > lyrics.txt
  # Backdrops whose decoders hold more than four bytes a pixel, one picture a thread.
  [ -f clip444.mp4 ] || ff -f lavfi -i "testsrc2=s=4096x4096:r=24:d=3" -c:v libx264 -preset veryfast -crf 32 \
      -pix_fmt yuv444p10le -x264-params ref=16 clip444.mp4
  [ -f clip420.mp4 ] || ff -f lavfi -i "testsrc2=s=4096x4096:r=24:d=3" -c:v libx264 -preset veryfast -crf 32 \
      -pix_fmt yuv420p -x264-params ref=16 clip420.mp4
  [ -f apng9000.apng ] || ff -f lavfi -i "testsrc=s=9000x9000:r=2:d=1" -f apng -pix_fmt rgba64be apng9000.apng
  [ -f apng8000.apng ] || ff -f lavfi -i "testsrc=s=8000x8000:r=2:d=1" -f apng -pix_fmt rgba64be apng8000.apng
  [ -f prores8000.mov ] || ff -f lavfi -i "testsrc=s=8000x8000:r=2:d=1" -c:v prores_ks -profile:v 5 \
      -pix_fmt yuva444p10le prores8000.mov
  [ -f still48.png ] || ff -f lavfi -i "testsrc=s=11264x11360" -frames:v 1 -pix_fmt rgb48be still48.png
  [ -f clip4k.mp4 ] || ff -f lavfi -i "testsrc2=s=3840x2160:r=30:d=3" -c:v libx264 -preset veryfast -pix_fmt yuv420p \
      clip4k.mp4
  # Clips whose decoders keep tables beside their pictures, or pictures of their own.
  [ -f clip4k-hevc10.mp4 ] || ff -f lavfi -i "testsrc2=s=3840x2160:r=30:d=2" -c:v libx265 -preset ultrafast \
      -x265-params log-level=error -pix_fmt yuv420p10le clip4k-hevc10.mp4
  [ -f clip4k-vp9.webm ] || ff -f lavfi -i "testsrc2=s=3840x2160:r=30:d=2" -c:v libvpx-vp9 -deadline realtime \
      -cpu-used 8 -row-mt 1 -b:v 8M clip4k-vp9.webm
  [ -f clip4k-av1.mp4 ] || ff -f lavfi -i "testsrc2=s=3840x2160:r=30:d=2" -c:v libsvtav1 -preset 12 clip4k-av1.mp4
  [ -f clip8k.mp4 ] || ff -f lavfi -i "testsrc2=s=7680x4320:r=30:d=2" -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
      clip8k.mp4
  [ -f photo6000.jpg ] || ff -f lavfi -i "testsrc2=s=6000x6000" -frames:v 1 -q:v 2 photo6000.jpg
  cd - >/dev/null
  make_untrusted_media
}

make_untrusted_media() {
  cd "$media"
  [ -f song.wav ] || ff -f lavfi -i sine=d=3 song.wav
  [ -f still48.png ] || ff -f lavfi -i "testsrc=s=11264x11360" -frames:v 1 -pix_fmt rgb48be still48.png
  # Stills a few kilobytes long whose decoders take and free their work
  # buffers inside one call: 16-bit JPEG 2000 (one renamed as a PNG) and
  # 16-bit deflate TIFF.
  [ -f j2k8000.jp2 ] || ff -f lavfi -i "color=c=0x336699:s=8000x8000" -frames:v 1 -c:v jpeg2000 -pix_fmt rgb48le \
      -f image2 j2k8000.jp2
  [ -f j2k9000.jp2 ] || ff -f lavfi -i "color=c=0x336699:s=9000x9000" -frames:v 1 -c:v jpeg2000 -pix_fmt rgba64le \
      -f image2 j2k9000.jp2
  [ -f j2k-photo.png ] || cp j2k8000.jp2 j2k-photo.png
  [ -f tiff9600.tiff ] || ff -f lavfi -i "testsrc=s=9600x9600" -frames:v 1 -c:v tiff -compression_algo deflate \
      -pix_fmt rgb48le tiff9600.tiff
  [ -f tiff11264.tiff ] || ff -f lavfi -i "testsrc=s=11264x11360" -frames:v 1 -c:v tiff -compression_algo deflate \
      -pix_fmt rgb48le tiff11264.tiff
  # A 16-bit PNG of 9600² cut short after 833 bytes.
  if [ ! -f cut9600.png ]; then
    ff -f lavfi -i "color=c=0x336699:s=9600x9600" -frames:v 1 -pix_fmt rgb48be whole9600.png
    head -c 833 whole9600.png > cut9600.png
  fi
  # HLS playlists named like clips: a live one (no end tag) and a finished one.
  [ -f seg.ts ] || ff -f lavfi -i "testsrc=s=320x240:d=1" -c:v libx264 -f mpegts seg.ts
  printf '#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:1.0,\nseg.ts\n' \
      > live_as.mp4
  { cat live_as.mp4; printf '#EXT-X-ENDLIST\n'; } > finished_as.mp4
  cd - >/dev/null
}

# Songs and clips whose metadata is larger than their sound or pictures, and
# a GIF of 1000 small frames on a 4000² screen.
make_metadata_media() {
  cd "$media"
  [ -f song.wav ] || ff -f lavfi -i sine=d=3 song.wav
  [ -f song8.wav ] || ff -f lavfi -i sine=d=8 song8.wav
  [ -f song8.flac ] || ff -i song8.wav song8.flac
  [ -f song8.mp3 ] || ff -i song8.wav -c:a libmp3lame song8.mp3
  [ -f clip360.mp4 ] || ff -f lavfi -i "testsrc2=s=640x360:r=30:d=8" -c:v libx264 -preset veryfast -pix_fmt yuv420p \
      clip360.mp4
  [ -f gif1000.gif ] || ff -f lavfi -i "color=c=0x336699:s=4000x4000:r=25:d=40,format=rgb8" -c:v gif gif1000.gif
  python3 - <<'PY'
import os, struct
be32 = lambda v: struct.pack('>I', v)
le32 = lambda v: struct.pack('<I', v)
def write(name, make):
    if not os.path.exists(name):
        with open(name + '.part', 'wb') as out: make(out)
        os.rename(name + '.part', name)
# 128 PICTURE blocks of 16 MiB after the stream info: 2 GB of covers.
def flac(out):
    s = open('song8.flac', 'rb').read()
    last = s[4] & 0x80
    out.write(s[:4] + bytes([s[4] & 0x7f]) + s[5:42])
    data = (1 << 24) - 64
    body = be32(3) + be32(9) + b'image/png' + be32(0) + be32(64) * 2 + be32(32) + be32(0) + be32(data)
    chunk = b'\x55' * data
    for i in range(128):
        size = len(body) + data
        out.write(bytes([(last if i == 127 else 0) | 6]) + size.to_bytes(3, 'big') + body + chunk)
    out.write(s[42:])
write('covers2g.flac', flac)
# One unsynchronised ID3v2.3 tag holding a PRIV frame of 256 MB, before 8 s of sound.
def mp3(out):
    n = 256_000_000
    frame_size = 6 + n
    tag = 10 + frame_size
    syncsafe = bytes([tag >> 21 & 0x7f, tag >> 14 & 0x7f, tag >> 7 & 0x7f, tag & 0x7f])
    out.write(b'ID3\x03\x00\x80' + syncsafe + b'PRIV' + be32(frame_size) + b'\0\0' + b'owner\0')
    for _ in range(n // 16_000_000): out.write(b'\x37' * 16_000_000)
    out.write(open('song8.mp3', 'rb').read())
write('priv256m.mp3', mp3)
# An INFO comment of 256 MB before the sound.
def wav(out):
    s = open('song8.wav', 'rb').read()
    at = 12
    while s[at:at + 4] != b'fmt ': at += 8 + int.from_bytes(s[at + 4:at + 8], 'little')
    fmt = s[at:at + 8 + int.from_bytes(s[at + 4:at + 8], 'little')]
    while s[at:at + 4] != b'data': at += 8 + int.from_bytes(s[at + 4:at + 8], 'little')
    data = s[at:at + 8 + int.from_bytes(s[at + 4:at + 8], 'little')]
    n = 256_000_000
    out.write(b'RIFF' + le32(4 + len(fmt) + 20 + n + len(data)) + b'WAVE' + fmt)
    out.write(b'LIST' + le32(12 + n) + b'INFO' + b'ICMT' + le32(n))
    for _ in range(n // 16_000_000): out.write(b'c' * 16_000_000)
    out.write(data)
write('info256m.wav', wav)
# A comment tag of 128 MiB in the movie's user data (the movie box is last).
def mp4(out):
    s = open('clip360.mp4', 'rb').read()
    at = 0
    while s[at + 4:at + 8] != b'moov': at += int.from_bytes(s[at:at + 4], 'big')
    box = lambda t, b: be32(8 + len(b)) + t + b
    n = 128 << 20
    hdlr = box(b'hdlr', b'\0' * 8 + b'mdir' + b'appl' + b'\0' * 9)
    data_size = 16 + n
    cmt_size, ilst_size = 8 + data_size, 16 + data_size
    meta_size = 8 + 4 + len(hdlr) + ilst_size
    udta = be32(8 + meta_size) + b'udta' + be32(meta_size) + b'meta' + b'\0' * 4 + hdlr + be32(ilst_size) + b'ilst' + \
        be32(cmt_size) + b'\xa9cmt' + be32(data_size) + b'data' + be32(1) + be32(0)
    out.write(s[:at] + be32(len(s) - at + len(udta) + n) + s[at + 4:] + udta)
    for _ in range(8): out.write(b'm' * (n // 8))
write('comment128m.mp4', mp4)
# 1000 frames of 16 x 16 pixels on a 4000² screen, all from the 41st asking to be
# undone after they are shown (the decoder then sets a whole picture aside).
def restoring_gif(out):
    out.write(b'GIF89a' + struct.pack('<HH', 4000, 4000) + bytes([0xF1, 0, 0]))
    out.write(bytes([0x33, 0x66, 0x99, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff]))
    for f in range(1000):
        out.write(b'!\xf9\x04' + bytes([(3 if f >= 40 else 1) << 2]) + struct.pack('<H', 4) + b'\0\0')
        out.write(b',' + struct.pack('<HHHH', f * 37 % 3984, f * 91 % 3984, 16, 16) + b'\0')
        bits = held = 0
        data = bytearray()
        for code in [c for i in range(128) for c in (4, 1 + f % 3, 1 + f % 3)] + [5]:
            bits |= code << held
            held += 3
            while held >= 8:
                data.append(bits & 0xff)
                bits >>= 8
                held -= 8
        if held: data.append(bits & 0xff)
        out.write(bytes([2]) + b''.join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255)) + b'\0')
    out.write(b';')
write('restoring1000.gif', restoring_gif)
PY
  cd - >/dev/null
}

# Runs the command, prints "<label>: <peak MB> MB (exit <status>)"; leaves
# its status in last_status and what it printed on stderr in last_error.
peak() {
  local label=$1; shift
  local report status=0
  report=$(/usr/bin/time -v "$@" 2>&1 >/dev/null) || status=$?
  local kb
  kb=$(printf '%s\n' "$report" | awk -F': ' '/Maximum resident set size/ {print $2}')
  printf '%-40s %6d MB (exit %d)\n' "$label" $((kb / 1024)) "$status"
  last_status=$status
  last_error=$(printf '%s\n' "$report" | sed '/Command being timed/,$d')
}

new_project() { "$bin" cli project new --title "$1" --audio "$media/song.wav" | awk '/^created project/ {print $3}'; }

# Sets the backdrop (its peak too), then exports with the default codec,
# with AV1 at high quality and with HEVC; a refused backdrop is told and not exported.
# With a fourth word "stills", a backdrop taken is also drawn by thumbnail and render-frame.
backdrop_case() {
  local label=$1 file=$2 kind=$3 p
  p=$(new_project "$label")
  # No set may run on forever (a live playlist would): stopped after 150 s.
  peak "set: $label" timeout -s KILL 150 "$bin" cli backdrop set --project "$p" --file "$media/$file" --kind "$kind"
  if [ "$last_status" != 0 ]; then
    printf '    refused: %s\n' "$last_error"
    return
  fi
  local how
  for how in "" "--codec av1 --quality high" "--codec hevc"; do
    # shellcheck disable=SC2086
    peak "export ${how:-default}: $label" "$bin" cli export --project "$p" --out "$media/out.mp4" $how
    [ "$last_status" = 0 ] || printf '    failed: %s\n' "$last_error"
  done
  if [ "${4:-}" = stills ]; then
    peak "thumbnail: $label" "$bin" cli thumbnail --project "$p" --out "$media/thumb.png"
    [ "$last_status" = 0 ] || printf '    failed: %s\n' "$last_error"
    peak "render-frame: $label" "$bin" cli render-frame 0 --project "$p" --out "$media/frame.png"
    [ "$last_status" = 0 ] || printf '    failed: %s\n' "$last_error"
  fi
}

# Files made to hurt: every one refused when set, or drawn within the budget.
untrusted_cases() {
  backdrop_case "8000² 16-bit JPEG 2000" j2k8000.jp2 image stills
  backdrop_case "9000² 16-bit RGBA JPEG 2000" j2k9000.jp2 image stills
  backdrop_case "8000² JPEG 2000 named photo.png" j2k-photo.png image stills
  backdrop_case "9600² 16-bit deflate TIFF" tiff9600.tiff image stills
  backdrop_case "11264x11360 16-bit deflate TIFF" tiff11264.tiff image stills
  backdrop_case "11264x11360 16-bit PNG" still48.png image stills
  backdrop_case "9600² 16-bit PNG cut at 833 bytes" cut9600.png image stills
  backdrop_case "live HLS playlist named .mp4" live_as.mp4 video
  backdrop_case "finished HLS playlist named .mp4" finished_as.mp4 video
  # The finished playlist as a song.
  peak "project new: HLS playlist as song" "$bin" cli project new --title hls --audio "$media/finished_as.mp4"
  [ "$last_status" != 0 ] && printf '    refused: %s\n' "$last_error"
  local left
  left=$(find "$BRUMEL_STORE_DIR" -name '.importing-*' | wc -l)
  printf 'copies of refused imports left in the library: %d\n' "$left"
}

# Songs and clips with oversized metadata: taken, and exported within the
# budget as any other; the GIF exported within it or refused when set.
metadata_cases() {
  local label file p
  for pair in "FLAC with 2 GB of cover pictures:covers2g.flac" "MP3 with a 256 MB ID3 PRIV frame:priv256m.mp3" \
      "WAV with a 256 MB INFO comment:info256m.wav"; do
    label=${pair%%:*} file=${pair##*:}
    peak "project new: $label" "$bin" cli project new --title "$file" --audio "$media/$file"
    if [ "$last_status" != 0 ]; then
      printf '    refused: %s\n' "$last_error"
      continue
    fi
    p=$("$bin" cli project list | awk -v t="$file" '$2 == t {print $1}' | tail -1)
    peak "export av1 high: $label" "$bin" cli export --project "$p" --out "$media/meta.mp4" --codec av1 --quality high
    [ "$last_status" = 0 ] || printf '    failed: %s\n' "$last_error"
  done
  backdrop_case "640x360 clip with a 128 MiB comment tag" comment128m.mp4 video
  backdrop_case "4000² GIF of 1000 frames" gif1000.gif video
  backdrop_case "4000² GIF of 1000 frames set aside late" restoring1000.gif video
}

backdrop_cases() {
  backdrop_case "4096² H.264 4:4:4 10-bit ref 16" clip444.mp4 video
  backdrop_case "4096² H.264 4:2:0 8-bit ref 16" clip420.mp4 video
  backdrop_case "9000² 16-bit RGBA APNG" apng9000.apng video
  backdrop_case "8000² 16-bit RGBA APNG" apng8000.apng video
  backdrop_case "8000² ProRes 4444 XQ" prores8000.mov video
  backdrop_case "11264x11360 16-bit PNG still" still48.png image
  backdrop_case "3840x2160 H.264 clip" clip4k.mp4 video
  backdrop_case "3840x2160 HEVC 10-bit clip" clip4k-hevc10.mp4 video
  backdrop_case "3840x2160 VP9 clip" clip4k-vp9.webm video
  backdrop_case "3840x2160 AV1 clip" clip4k-av1.mp4 video
  backdrop_case "7680x4320 H.264 clip" clip8k.mp4 video
  backdrop_case "6000² JPEG still" photo6000.jpg image
}

# The default project, no backdrop, at each codec.
plain_cases() {
  local p how
  p=$(new_project plain)
  for how in "" "--codec av1 --quality high" "--codec hevc"; do
    # shellcheck disable=SC2086
    peak "export ${how:-default}: no backdrop" "$bin" cli export --project "$p" --out "$media/plain.mp4" $how
  done
}

if [ "${2:-all}" = metadata ]; then
  make_metadata_media
  metadata_cases
  exit 0
fi
if [ "${2:-all}" = untrusted ]; then
  make_untrusted_media
  untrusted_cases
  exit 0
fi
make_media
if [ "${2:-all}" = backdrops ]; then
  plain_cases
  backdrop_cases
  exit 0
fi
p=$(new_project streams)
peak "backdrop set: 8-stream MKV" "$bin" cli backdrop set --project "$p" --file "$media/streams.mkv"
peak "project new: 12-cover MP3" "$bin" cli project new --title covers --audio "$media/covers.mp3"
p=$(new_project gif)
"$bin" cli backdrop set --project "$p" --file "$media/big.gif" || true
peak "export: 121 MP animated GIF" "$bin" cli export --project "$p" --out "$media/gif.mp4"
p=$(new_project mid-gif)
"$bin" cli backdrop set --project "$p" --file "$media/mid.gif" >/dev/null
peak "export: 64 MP animated GIF" "$bin" cli export --project "$p" --out "$media/mid-gif.mp4"
p=$(new_project mov)
"$bin" cli backdrop set --project "$p" --file "$media/lying.mov" || true
peak "export: MOV saying 64x64, frames 11000²" "$bin" cli export --project "$p" --out "$media/mov.mp4"
p=$(new_project lyrics)
"$bin" cli lyrics import --project "$p" --file "$media/lyrics.txt" >/dev/null
peak "export: 10,000 lines of 4096 bytes" "$bin" cli export --project "$p" --out "$media/lyrics.mp4"
plain_cases
backdrop_cases
untrusted_cases
make_metadata_media
metadata_cases
