#!/usr/bin/env python3
"""Writes each 16-bit WAV of SRC_DIR into DST_DIR at half its sample rate (the page's download:
the sounds are most of it, and 22 kHz keeps what a phone speaker plays). A [1 2 1] low-pass before
dropping every other sample keeps the top octave from folding back.

    halve-sounds.py SRC_DIR DST_DIR
"""
import array
import os
import sys
import wave


def halve(src, dst):
    with wave.open(src, "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        frames = w.readframes(w.getnframes())
    if width != 2 or rate < 32000:
        with open(src, "rb") as a, open(dst, "wb") as b:
            b.write(a.read())
        return
    samples = array.array("h", frames)
    if sys.byteorder == "big":
        samples.byteswap()
    out = array.array("h")
    n = len(samples) // channels
    for i in range(0, n - 1, 2):
        for c in range(channels):
            prev = samples[(i - 1) * channels + c] if i > 0 else samples[i * channels + c]
            v = (prev + 2 * samples[i * channels + c] + samples[(i + 1) * channels + c]) // 4
            out.append(max(-32768, min(32767, v)))
    if sys.byteorder == "big":
        out.byteswap()
    with wave.open(dst, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate // 2)
        w.writeframes(out.tobytes())


def main():
    src, dst = sys.argv[1], sys.argv[2]
    os.makedirs(dst, exist_ok=True)
    for name in sorted(os.listdir(src)):
        if name.endswith(".wav"):
            halve(os.path.join(src, name), os.path.join(dst, name))


if __name__ == "__main__":
    main()
