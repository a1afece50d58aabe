#!/usr/bin/env python3
"""Writes the game's seven sounds under content/sounds/ as 16-bit mono WAV files.

Each file is named after the sound the game plays: a button click, a looping tyre squeal over
an engine for "Drift", a parking chime, a coin ping, a fail sting, a crash thud and a win
fanfare. Everything is made from
sine, noise and simple envelopes with a fixed random seed, so the files come out the same on
every run. Run from the repository root: python3 tools/content/make_sounds.py
"""
import math
import os
import random
import struct
import wave

OUT = os.path.join("content", "sounds")
RATE = 44100


def seconds(n):
    return int(round(n * RATE))


def tone(freq, t, harmonics=((1, 1.0),)):
    return sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in harmonics)


def decay(t, rate):
    return math.exp(-t * rate)


def attack(t, length):
    return min(1.0, t / length) if length > 0 else 1.0


class Lowpass:
    """One-pole low-pass filter; `cutoff` in Hz."""

    def __init__(self, cutoff):
        self.alpha = 1 - math.exp(-2 * math.pi * cutoff / RATE)
        self.state = 0.0

    def __call__(self, x):
        self.state += self.alpha * (x - self.state)
        return self.state


def normalise(samples, peak=0.85):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def fade_edges(samples, length=0.004):
    n = min(seconds(length), len(samples) // 2)
    for i in range(n):
        g = i / n
        samples[i] *= g
        samples[-1 - i] *= g
    return samples


def click():
    # A firm tap: a woody knock under the bright tick, so it carries on a phone speaker.
    rng = random.Random(1)
    out = []
    for i in range(seconds(0.07)):
        t = i / RATE
        knock = tone(760, t, ((1, 1.0), (2, 0.3))) * decay(t, 75)
        body = tone(2100, t) * decay(t, 140) + 0.5 * tone(3400, t) * decay(t, 240)
        snap = rng.uniform(-1, 1) * decay(t, 700) * 0.7
        out.append(0.9 * knock + body + snap)
    return fade_edges(normalise(out, 0.97))


def drift():
    # Every periodic part repeats a whole number of times per loop and the noise's end is
    # blended into its start, so the loop point cannot be heard.
    length = 1.2  # seconds; 1150 Hz gives 1380 whole cycles
    n = seconds(length)
    rng = random.Random(2)
    noise_filter = Lowpass(3200)
    blend = seconds(0.2)
    noise = [noise_filter(rng.uniform(-1, 1)) for _ in range(n + blend)]
    for i in range(blend):
        g = i / blend
        noise[i] = noise[i] * g + noise[n + i] * (1 - g)
    base, swing, wobbles, tread = 1150.0, 70.0, 6, 44  # Hz, Hz, per loop, per loop
    # The engine under the squeal: a 55 Hz rumble (66 whole cycles a loop) with its firing
    # pulses at twice that, softened so it sits under the tyres instead of over them.
    engine_filter = Lowpass(900)
    engine = []
    for i in range(n):
        t = i / RATE
        hum = tone(55, t, ((1, 1.0), (2, 0.7), (3, 0.45), (4, 0.3), (6, 0.15)))
        pulse = max(0.0, math.sin(2 * math.pi * 110 * t)) ** 3
        engine.append(0.34 * (hum + 0.8 * pulse))
    for x in engine:  # one loop to settle the filter, so the loop's start matches its end
        engine_filter(x)
    engine = [1.6 * engine_filter(x) for x in engine]
    out = []
    for i in range(n):
        t = i / RATE
        w = 2 * math.pi * wobbles / length
        # Phase of a tone whose pitch wobbles as base + swing * sin(w t).
        phase = 2 * math.pi * base * t + 2 * math.pi * swing * (1 - math.cos(w * t)) / w
        squeal = math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.15 * math.sin(3 * phase)
        grit = 1 + 0.25 * math.sin(2 * math.pi * tread * t / length)
        out.append(0.55 * squeal * grit + 1.4 * noise[i] + engine[i])
    return normalise(out, 0.62)


def bell(freq, t):
    partials = ((1, 1.0), (2.0, 0.45), (3.0, 0.2), (4.2, 0.12))
    return sum(a * math.sin(2 * math.pi * freq * k * t) * decay(t, 3.5 + 2.2 * k) for k, a in partials)


def car_goal():
    notes = ((0.0, 1046.5), (0.11, 1318.5), (0.22, 1568.0), (0.33, 2093.0))  # C6 E6 G6 C7
    out = []
    for i in range(seconds(1.1)):
        t = i / RATE
        s = 0.0
        for start, freq in notes:
            if t >= start:
                s += bell(freq, t - start) * attack(t - start, 0.004)
        out.append(s)
    return fade_edges(normalise(out, 0.8))


def coin_get():
    out = []
    for i in range(seconds(0.32)):
        t = i / RATE
        freq = 987.8 if t < 0.07 else 1318.5  # B5 then E6
        local = t if t < 0.07 else t - 0.07
        square_ish = tone(freq, t, ((1, 1.0), (3, 0.28), (5, 0.12)))
        env = attack(local, 0.003) * (decay(local, 30) if t < 0.07 else decay(local, 11))
        out.append(square_ish * env)
    return fade_edges(normalise(out, 0.7))


def sequence(notes, length, voice):
    """Sums `voice(freq, local, hold)` of every (start, freq, hold) note that has begun."""
    out = []
    for i in range(seconds(length)):
        t = i / RATE
        s = 0.0
        for start, freq, hold in notes:
            local = t - start
            if local < 0:
                continue
            s += voice(freq, local, hold)
        out.append(s)
    return out


def level_fail():
    notes = ((0.0, 392.0, 0.22), (0.2, 329.6, 0.22), (0.4, 261.6, 0.7))  # G4 E4 C4, falling

    def voice(freq, local, hold):
        bend = 1 - 0.04 * max(0.0, local - hold * 0.5) if hold > 0.5 else 1.0  # sag on the last
        env = attack(local, 0.01) * (1.0 if local < hold else decay(local - hold, 9))
        return tone(freq * bend, local, ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2))) * env

    lowpass = Lowpass(2400)
    return fade_edges(normalise([lowpass(s) for s in sequence(notes, 1.25, voice)], 0.75))


def car_contact():
    rng = random.Random(3)
    rumble = Lowpass(380)
    crunch = Lowpass(2600)
    out = []
    phase = 0.0
    for i in range(seconds(0.5)):
        t = i / RATE
        freq = 40 + 85 * decay(t, 14)  # the thump drops in pitch
        phase += 2 * math.pi * freq / RATE
        thump = math.sin(phase) * decay(t, 9) * attack(t, 0.002)
        noise = rng.uniform(-1, 1)
        body = rumble(noise) * decay(t, 7) * 2.5
        debris = crunch(noise) * decay(t, 28) * 0.5
        out.append(thump + body + debris)
    return fade_edges(normalise(out, 0.9))


def level_complete():
    # A brass-like fanfare: a rising G4 C5 E5 and a held C6 chord, with a little vibrato.
    notes = ((0.0, 392.0, 0.12), (0.13, 523.3, 0.12), (0.26, 659.3, 0.12),
             (0.42, 1046.5, 0.75), (0.42, 784.0, 0.75), (0.42, 659.3, 0.75))
    brass = ((1, 1.0), (2, 0.65), (3, 0.45), (4, 0.3), (5, 0.18), (6, 0.1))

    def voice(freq, local, hold):
        vibrato = 1 + 0.006 * math.sin(2 * math.pi * 5.5 * local) * min(1.0, local / 0.3)
        env = attack(local, 0.025) * (1.0 if local < hold else decay(local - hold, 7))
        return tone(freq * vibrato, local, brass) * env

    lowpass = Lowpass(3800)
    return fade_edges(normalise([lowpass(s) for s in sequence(notes, 1.55, voice)], 0.8))


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))
    print("wrote", path, f"{len(samples) / RATE:.2f} s")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("common_click", click())
    write("Drift", drift())
    write("car_goal", car_goal())
    write("coin_get", coin_get())
    write("level_fail", level_fail())
    write("car_contact", car_contact())
    write("level_complete", level_complete())


if __name__ == "__main__":
    main()
