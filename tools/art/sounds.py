"""The game's sounds: short synthesised cues, each of its own shape, and one seamless music loop.
Mono 16-bit WAV."""

import math
import random
import struct
import wave

CUE_RATE = 16000
MUSIC_RATE = 11025


def silence(seconds, rate=CUE_RATE):
    return [0.0] * int(seconds * rate)


def add(buf, start, samples):
    i0 = int(start * CUE_RATE)
    need = i0 + len(samples) - len(buf)
    if need > 0:
        buf.extend([0.0] * need)
    for i, s in enumerate(samples):
        buf[i0 + i] += s


def tone(freq, seconds, volume=0.5, decay=8.0, attack=0.004, rate=CUE_RATE, end_freq=None):
    out, phase = [], 0.0
    n = int(seconds * rate)
    for i in range(n):
        t = i / rate
        f = freq if end_freq is None else freq + (end_freq - freq) * i / n
        phase += 2 * math.pi * f / rate
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(volume * env * (math.sin(phase) + 0.25 * math.sin(2 * phase)))
    return out


def noise(seconds, volume, seed, smooth=0.0, decay=6.0, rise=0.0):
    rng = random.Random(seed)
    out, low = [], 0.0
    n = int(seconds * CUE_RATE)
    for i in range(n):
        t = i / CUE_RATE
        low = smooth * low + (1 - smooth) * rng.uniform(-1, 1)
        env = (min(1.0, t / rise) if rise else 1.0) * math.exp(-decay * t)
        out.append(volume * env * low)
    return out


def tap():
    return tone(1200, 0.07, 0.35, decay=60)


def key_press():
    return tone(2000, 0.05, 0.3, decay=90)


def unmute():
    buf = silence(0.2)
    add(buf, 0, tone(660, 0.08, 0.35, decay=30))
    add(buf, 0.07, tone(990, 0.12, 0.35, decay=25))
    return buf


def pickup():
    buf = silence(0.45)
    for k, f in enumerate((880, 1108.7, 1318.5)):
        add(buf, k * 0.07, tone(f, 0.25, 0.3, decay=14))
    return buf


def back():
    return tone(660, 0.16, 0.35, decay=18, end_freq=420)


def drawer():
    buf = noise(0.34, 0.5, seed=3, smooth=0.93, decay=3, rise=0.12)
    add(buf, 0.3, tone(110, 0.16, 0.6, decay=25))
    return buf


def rustle():
    buf = silence(0.32)
    for k in range(4):
        add(buf, k * 0.07, noise(0.09, 0.35, seed=10 + k, smooth=0.2, decay=30))
    return buf


def unlock():
    buf = noise(0.02, 0.6, seed=7, decay=100)
    add(buf, 0.06, tone(2100, 0.06, 0.4, decay=80))
    add(buf, 0.12, tone(1568, 0.5, 0.35, decay=7))
    add(buf, 0.12, tone(2349, 0.5, 0.15, decay=9))
    return buf


def celebration():
    buf = silence(1.3)
    for k, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        add(buf, k * 0.12, tone(f, 0.3, 0.3, decay=9))
    for f in (523.25, 659.25, 783.99, 1046.5):
        add(buf, 0.5, tone(f, 0.8, 0.16, decay=3.5))
    return buf


def music():
    # Every frequency fits a whole number of cycles into the four seconds: the loop is seamless.
    seconds, out = 4, []
    chord = ((110, 0.18), (220, 0.12), (261.5, 0.09), (329.5, 0.08), (659, 0.02))
    for i in range(seconds * MUSIC_RATE):
        t = i / MUSIC_RATE
        swell = 0.75 + 0.25 * math.sin(2 * math.pi * 0.5 * t)
        s = sum(a * math.sin(2 * math.pi * f * t) for f, a in chord)
        out.append(0.8 * swell * s)
    return out


def chime():
    # The success chime: a bright rising major arpeggio that rings on.
    buf = silence(1.1)
    for k, f in enumerate((784.0, 987.8, 1174.7, 1568.0)):
        add(buf, k * 0.08, tone(f, 0.9, 0.26, decay=4.5))
    return buf


def place():
    buf = tone(520, 0.12, 0.4, decay=25)
    add(buf, 0.05, tone(780, 0.18, 0.3, decay=18))
    return buf


def accept():
    buf = tone(440, 0.14, 0.35, decay=16)
    add(buf, 0.1, tone(660, 0.25, 0.35, decay=10))
    return buf


def wrong():
    return tone(220, 0.3, 0.4, decay=9, end_freq=160)


def settings():
    buf = tone(880, 0.1, 0.3, decay=30)
    add(buf, 0.09, tone(1320, 0.16, 0.25, decay=20))
    return buf


def whoosh():
    return noise(0.5, 0.4, seed=21, smooth=0.96, decay=5, rise=0.2)


def bell():
    buf = tone(1046.5, 0.9, 0.35, decay=4)
    add(buf, 0, tone(2093, 0.6, 0.1, decay=6))
    return buf


def save_wav(path, samples, rate):
    data = bytearray()
    for s in samples:
        data.extend(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(data))


# Resource path -> (synthesiser, sample rate).
SOUNDS = {
    "sounds/tap": (tap, CUE_RATE),
    "sounds/key_press": (key_press, CUE_RATE),
    "sounds/unmute": (unmute, CUE_RATE),
    "sounds/pickup": (pickup, CUE_RATE),
    "sounds/back": (back, CUE_RATE),
    "sounds/drawer": (drawer, CUE_RATE),
    "sounds/rustle": (rustle, CUE_RATE),
    "sounds/unlock": (unlock, CUE_RATE),
    "sounds/celebration": (celebration, CUE_RATE),
    "sounds/chime": (chime, CUE_RATE),
    "sounds/place": (place, CUE_RATE),
    "sounds/accept": (accept, CUE_RATE),
    "sounds/wrong": (wrong, CUE_RATE),
    "sounds/settings": (settings, CUE_RATE),
    "sounds/whoosh": (whoosh, CUE_RATE),
    "sounds/bell": (bell, CUE_RATE),
    "sounds/music": (music, MUSIC_RATE),
}
