#!/usr/bin/env bash
# Synthesises the game's sound effects with sox and speaks the praise words
# with espeak-ng, then encodes everything to short mono MP3 with lame.
#
# usage: gen_sounds.sh OUT_DIR BUILD_DIR
#
# sox runs with -R (repeatable noise and dither), so a rerun gives the same
# files. Every sound is normalised to a -6 dBFS peak, but for the two that a
# finished room plays together: the praise voice is pressed (compressed) to
# a -3 dBFS peak and the chime ("completion.mp3") sits at -13, so the word
# stands some 10 dB above it, and the two at once stay under full scale
# where nothing limits the mix (the browser).
set -euo pipefail

OUT=$1
TMP=$2/sound
mkdir -p "$OUT" "$TMP"
rm -f "$TMP"/*.wav

SR=44100
SOX="sox -R -V1"
NEW="$SOX -n -r $SR -c 1 -b 16"

# finish IN.wav NAME.mp3 [kbps] [rate] [peak]: peak -6 dBFS (or as given), MP3.
finish() {
    local in=$1 name=$2 kbps=${3:-80} rate=${4:-44100} peak=${5:--6}
    $SOX "$in" -r "$rate" "$TMP/final.wav" norm "$peak"
    lame --silent --noreplaygain -m m -b "$kbps" -q 2 "$TMP/final.wav" "$OUT/$name"
}

# ------------------------------------------------------------------ buttons
# title play button: a bright rising two-note chime
$NEW "$TMP/a.wav" synth 0.16 pluck C6 fade q 0.002 0.16 0.12
$NEW "$TMP/b.wav" synth 0.32 pluck G6 fade q 0.002 0.32 0.25
$NEW "$TMP/c.wav" synth 0.32 sine G5 fade q 0.002 0.32 0.28 vol 0.5
$SOX -m "$TMP/b.wav" "$TMP/c.wav" "$TMP/bc.wav"
$SOX "$TMP/a.wav" "$TMP/bc.wav" "$TMP/play.wav" reverb 20 50 30
finish "$TMP/play.wav" play_btn_click.mp3

# round menu buttons: a soft bubbly "pop"
$NEW "$TMP/pop.wav" synth 0.10 sine 520-1250 fade q 0.003 0.10 0.07
finish "$TMP/pop.wav" Button_Click.mp3

# room pictures: a springy "boing" up
$NEW "$TMP/boing.wav" synth 0.32 sine 260-720 tremolo 28 35 fade q 0.004 0.32 0.2
$NEW "$TMP/boing2.wav" synth 0.32 triangle 520-1440 fade q 0.004 0.32 0.22 vol 0.35
$SOX -m "$TMP/boing.wav" "$TMP/boing2.wav" "$TMP/lvl.wav"
finish "$TMP/lvl.wav" levelButtonClick.mp3

# settings row: a light tick
$NEW "$TMP/t1.wav" synth 0.05 sine 1800 fade q 0.001 0.05 0.045
$NEW "$TMP/t2.wav" synth 0.05 pinknoise fade q 0.001 0.05 0.048 highpass 2500 vol 0.4
$SOX -m "$TMP/t1.wav" "$TMP/t2.wav" "$TMP/tick.wav"
finish "$TMP/tick.wav" menu-item-click.mp3

# tool icon on the panel: a wooden "tok" and a tiny chime
$NEW "$TMP/k1.wav" synth 0.08 sine 900-500 fade q 0.001 0.08 0.07
$NEW "$TMP/k2.wav" synth 0.18 pluck E6 fade q 0.001 0.18 0.15 vol 0.5
$SOX "$TMP/k1.wav" "$TMP/k2.wav" "$TMP/k.wav" splice -q 0.06,0.02
finish "$TMP/k.wav" btnClick.mp3

# --------------------------------------------------------------- room kit
# picking a tool up: a quick upward swish and a plink
$NEW "$TMP/p1.wav" synth 0.16 pinknoise fade q 0.02 0.16 0.1 bandpass 1800 1.2q vol 0.6
$NEW "$TMP/p2.wav" synth 0.16 sine 600-1500 fade q 0.003 0.16 0.1
$SOX -m "$TMP/p1.wav" "$TMP/p2.wav" "$TMP/pick.wav"
finish "$TMP/pick.wav" tool_pick_up.mp3

# a target done: a sparkly major arpeggio
for n in C6 E6 G6 C7; do
    $NEW "$TMP/n_$n.wav" synth 0.5 pluck $n fade q 0.002 0.5 0.45
done
$SOX "$TMP/n_C6.wav" "$TMP/c0.wav" trim 0 0.07
$SOX "$TMP/n_E6.wav" "$TMP/c1.wav" trim 0 0.07
$SOX "$TMP/n_G6.wav" "$TMP/c2.wav" trim 0 0.07
$SOX "$TMP/c0.wav" "$TMP/c1.wav" "$TMP/c2.wav" "$TMP/n_C7.wav" "$TMP/arp.wav"
$NEW "$TMP/shine.wav" synth 0.71 sine 2093 sine 3136 tremolo 18 60 fade q 0.1 0.71 0.5 vol 0.2
$SOX -m "$TMP/arp.wav" "$TMP/shine.wav" "$TMP/done.wav" reverb 30 50 40
finish "$TMP/done.wav" completion.mp3 80 44100 -13

# junk lands in the bin: a soft thud with a rustle
$NEW "$TMP/d1.wav" synth 0.22 sine 140-55 fade q 0.002 0.22 0.18
$NEW "$TMP/d2.wav" synth 0.22 brownnoise fade q 0.002 0.22 0.2 lowpass 900 vol 0.7
$SOX -m "$TMP/d1.wav" "$TMP/d2.wav" "$TMP/dust.wav"
finish "$TMP/dust.wav" dust.mp3

# scrubbing with the wiper or the shower head: brisk back-and-forth
$NEW "$TMP/rub.wav" synth 0.6 pinknoise bandpass 1500 0.9q tremolo 9 85 fade q 0.03 0.6 0.1
finish "$TMP/rub.wav" rub.mp3

# the long brush on the wall: rustle with a squeak
$NEW "$TMP/w1.wav" synth 0.55 whitenoise bandpass 3000 1q tremolo 7 80
$NEW "$TMP/w2.wav" synth 0.55 sine 1700-2300 tremolo 7 90 vol 0.18
$SOX -m "$TMP/w1.wav" "$TMP/w2.wav" "$TMP/wiper.wav" fade q 0.03 0.55 0.1
finish "$TMP/wiper.wav" tool_10_wiper.mp3

# the welding torch: buzzing hum with crackles
$NEW "$TMP/b1.wav" synth 1.0 square 98 sawtooth 147 lowpass 1200 tremolo 30 40 vol 0.6
$NEW "$TMP/b2.wav" synth 1.0 whitenoise highpass 2500 tremolo 43 95 vol 0.45
$SOX -m "$TMP/b1.wav" "$TMP/b2.wav" "$TMP/weld.wav" fade q 0.04 1.0 0.15
finish "$TMP/weld.wav" tool_4_drill.mp3

# the spray bottle: "psssht"
$NEW "$TMP/spray.wav" synth 0.6 whitenoise highpass 2800 lowpass 9000 fade q 0.02 0.6 0.35
finish "$TMP/spray.wav" tool_6_spray.mp3

# the watering can: running water that loops without a seam. The tail of
# the noise is cross-faded into its own head, then the edges get 5 ms fades
# so encoder padding cannot click.
$NEW "$TMP/sh.wav" synth 3.5 pinknoise synth 3.5 whitenoise mix \
    bandpass 2200 0.6q tremolo 5 12 vol 0.9
$SOX "$TMP/sh.wav" "$TMP/sh_body.wav" trim 0.5 2.5
$SOX "$TMP/sh.wav" "$TMP/sh_tail.wav" trim 3.0 0.5 fade t 0 0.5 0.5
$SOX "$TMP/sh.wav" "$TMP/sh_head.wav" trim 0 0.5 fade t 0.5
$SOX -m "$TMP/sh_tail.wav" "$TMP/sh_head.wav" "$TMP/sh_x.wav"
$SOX "$TMP/sh_body.wav" "$TMP/sh_x.wav" "$TMP/shower.wav" fade t 0.005 3.0 0.005
finish "$TMP/shower.wav" shower.mp3

# the vacuum cleaner: motor spins up, runs, and winds down (long enough for
# a whole vacuuming stage; the room stops it when the stage is done)
$NEW "$TMP/v1.wav" synth 7 sawtooth 95 lowpass 700 vol 0.5
$NEW "$TMP/v2.wav" synth 7 brownnoise lowpass 1800 vol 0.8
$NEW "$TMP/v3.wav" synth 7 sine 700-1150 vol 0.12
$SOX -m "$TMP/v1.wav" "$TMP/v2.wav" "$TMP/v3.wav" "$TMP/vac.wav" fade t 0.5 7 0.8
finish "$TMP/vac.wav" "vacuum_cleaner_03 (1).mp3"

# ------------------------------------------------------------------ voices
# A cheerful, high, quick voice; silence trimmed, a touch of room, pressed
# (compressed) so that the whole word is loud, not just its first syllable.
say() {
    local text=$1 name=$2
    espeak-ng -v en-us+f4 -p 78 -s 150 -a 180 -w "$TMP/v_raw.wav" "$text"
    $SOX "$TMP/v_raw.wav" -r 22050 "$TMP/v_trim.wav" \
        silence 1 0.01 -40d reverse silence 1 0.01 -40d reverse \
        pitch 250 reverb 15 50 20 compand 0.003,0.1 6:-50,-32,-30,-13,-15,-6,0,-3 -1 -60 0.003 pad 0.02 0.05
    finish "$TMP/v_trim.wav" "$name" 64 22050 -3
}
say "Excellent!" excellent.mp3
say "Great!" great.mp3
say "Fantastic!" fantastic.mp3
say "Very nice!" very_nice.mp3
say "Well done!" well_done.mp3
say "Awesome!" awesome.mp3
say "Correct!" correct.mp3

echo "sounds: done"
