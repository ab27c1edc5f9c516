/*
 * Mixes notes and drum hits by adding them into one growing float buffer, then scales the result
 * and writes it as WAV or MP3. Overlapping sounds simply sum and may pass 1.0, so scaling to a
 * peak belongs after the last sound and before writing. Noise is seeded from the arguments of each
 * call, so the same calls give the same samples.
 */
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "sound.h"

namespace {

constexpr float kTwoPi = 6.28318531f;

// Correction that rounds off a waveform's jump to avoid aliasing. `t` is the phase from 0 to 1 and
// `dt` the phase step per sample; only the sample on each side of the jump is changed. With dt
// 0.01, t 0.995 gives 0.25, t 0.005 gives -0.25, and t 0.5 gives 0.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A small noise source with its own state, seeded per sound for reproducibility.
struct NoiseSource {
    uint32_t state;
    // A state of zero would stay zero under the shifts in Next, and the added constant keeps seed
    // 0 from giving that.
    explicit NoiseSource(uint32_t seed) : state(seed * 747796405u + 2891336453u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 16 bits map to -1 up to just under 1: 0 gives -1 and 32768 gives 0.
        return static_cast<float>(state & 0xffff) / 32768.0f - 1.0f;
    }
};

// The release fades from the level reached at the gate's end, so a note cut short in its attack
// doesn't jump. With attack 0.1, gate 0.05 and release 0.2, the level at the gate is 0.5, and at t
// 0.15 it is 0.25. Stages of zero length are passed over before their division is reached.
float Envelope(const Voice& v, float t, float gate) {
    auto held = [&](float u) {
        if (u < v.attack) return u / v.attack;
        const float d = u - v.attack;
        if (d < v.decay) return 1.0f - (1.0f - v.sustain) * (d / v.decay);
        return v.sustain;
    };
    if (t < gate) return held(t);
    const float r = t - gate;
    if (r >= v.release) return 0.0f;
    return held(gate) * (1.0f - r / v.release);
}

void Store(std::vector<float>& out, size_t index, float value) {
    if (index >= out.size()) out.resize(index + 1, 0.0f);
    out[index] += value;
}

} // namespace

void AddNote(std::vector<float>& out, size_t at, const Voice& voice, float freq0, float freq1, float gate_s,
             float level) {
    // The extra sample makes up for the fraction lost in the cast. The buffer is grown once here,
    // so the loop can index it directly.
    const size_t length = static_cast<size_t>((gate_s + voice.release) * kSampleRate) + 1;
    if (out.size() < at + length) out.resize(at + length, 0.0f);
    NoiseSource noise(static_cast<uint32_t>(at) ^ static_cast<uint32_t>(freq0 * 16));
    float phase = 0.0f, held_noise = 0.0f, lp = 0.0f;
    // One-pole low-pass factor. A cutoff of zero or less gives 1, which makes `lp` equal to the
    // input and so turns the filter off.
    const float lp_a = voice.lowpass > 0 ? 1.0f - std::exp(-kTwoPi * voice.lowpass / kSampleRate) : 1.0f;
    for (size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float glide = gate_s > 0 ? std::min(1.0f, t / gate_s) : 1.0f;
        // The pitch glides by ratio, not by difference: from 220 to 880 it is 440 halfway through
        // the gate, and it stays at `freq1` during the release. `freq0` is a divisor, so it must
        // not be zero.
        float freq = freq0 * std::pow(freq1 / freq0, glide);
        if (voice.vibrato_depth > 0 && t > voice.vibrato_delay) {
            // Vibrato fades in over 0.2 seconds after its delay. The depth is in semitones: a
            // depth of 1 moves the pitch by at most a factor of 2^(1/12), about 1.06, each way.
            const float ramp = std::min(1.0f, (t - voice.vibrato_delay) / 0.2f);
            freq *= std::pow(2.0f, ramp * voice.vibrato_depth / 12.0f * std::sin(kTwoPi * voice.vibrato_rate * t));
        }
        const float dt = freq / kSampleRate;
        float s = 0.0f;
        switch (voice.wave) {
        case Wave::Pulse: {
            // A pulse jumps up at phase 0 and down at `duty`. The second correction shifts the
            // phase so that `duty` lands on 0, and is subtracted because that jump goes down.
            s = (phase < voice.duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                PolyBlep(std::fmod(phase + 1.0f - voice.duty, 1.0f), dt);
            // The mean of the raw pulse is 2 * duty - 1, so a duty of 0.25 would sit at -0.5
            // without this.
            s -= 2.0f * voice.duty - 1.0f; // no DC
            break;
        }
        case Wave::Triangle:
            // A triangle has corners but no jumps, so it needs no PolyBlep.
            s = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
            break;
        case Wave::Saw:
            s = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
            break;
        case Wave::Sine:
            s = std::sin(kTwoPi * phase);
            break;
        case Wave::Noise:
            // One random value is held for a whole cycle, so the frequency sets how coarse the
            // noise is. The first sample draws one too, or the note would begin with silence.
            if (phase + dt >= 1.0f || i == 0) held_noise = noise.Next();
            s = held_noise;
            break;
        }
        phase += dt;
        // Taking off the floor, not just 1, keeps the phase in range even when a step is longer
        // than a cycle.
        if (phase >= 1.0f) phase -= std::floor(phase);
        lp += lp_a * (s - lp);
        out[at + i] += lp * level * Envelope(voice, t, gate_s);
    }
}

// Adds one drum hit; a `kind` that matches no branch adds nothing. Names of equal length at the
// same position share a noise sequence, as "snare" and "crash" would.
void AddDrum(std::vector<float>& out, size_t at, const std::string& kind, float level) {
    NoiseSource noise(static_cast<uint32_t>(at) * 31u + static_cast<uint32_t>(kind.size()));
    if (kind == "kick") {
        const size_t n = static_cast<size_t>(0.22f * kSampleRate);
        float phase = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // The pitch falls from 170 Hz towards 50 Hz. The phase is summed step by step because
            // the frequency changes with each sample.
            const float f = 50.0f + 120.0f * std::exp(-t * 30.0f);
            phase += f / kSampleRate;
            // The short rise, 1.25 ms here, keeps the hit from starting with a click.
            const float env = std::min(1.0f, t * 800.0f) * std::exp(-t * 14.0f);
            Store(out, at + i, level * env * std::sin(kTwoPi * phase));
        }
    } else if (kind == "snare") {
        const size_t n = static_cast<size_t>(0.18f * kSampleRate);
        float lp = 0.0f, phase = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            lp += 0.55f * (noise.Next() - lp);
            phase += 190.0f / kSampleRate;
            const float env = std::min(1.0f, t * 1000.0f) * std::exp(-t * 22.0f);
            Store(out, at + i, level * env * (0.75f * lp + 0.35f * std::sin(kTwoPi * phase) * std::exp(-t * 30.0f)));
        }
    } else if (kind == "hat" || kind == "openhat" || kind == "crash") {
        const float decay = kind == "hat" ? 70.0f : (kind == "openhat" ? 14.0f : 3.5f);
        const float seconds = kind == "hat" ? 0.06f : (kind == "openhat" ? 0.3f : 1.2f);
        const size_t n = static_cast<size_t>(seconds * kSampleRate);
        float prev = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float x = noise.Next();
            const float hp = x - prev; // bright: a first difference
            prev = x;
            // The decay alone would leave exp(-4.2), about 1.5 percent, at the cut for all three
            // kinds. The last factor brings it down to zero.
            const float env = std::min(1.0f, t * 2000.0f) * std::exp(-t * decay) * (1.0f - t / seconds);
            Store(out, at + i, level * 0.5f * env * hp);
        }
    }
}

void Normalise(Pcm& pcm, float peak) {
    float top = 0.0f;
    for (float s : pcm.samples) top = std::max(top, std::fabs(s));
    // Silence has no peak to scale by and would divide by zero, so it is left as it is.
    if (top <= 0.0f) return;
    const float gain = peak / top;
    for (float& s : pcm.samples) s *= gain;
}

bool WriteWav(const std::string& path, const Pcm& pcm) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t data_bytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    // Values go out byte by byte, lowest first, as WAV needs, whatever the byte order of the
    // machine.
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) out.put(static_cast<char>((v >> (8 * k)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    // The size field leaves out its own four bytes and the "RIFF" before it: 44 header bytes less
    // 8 is 36.
    u32(36 + data_bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data_bytes);
    for (float s : pcm.samples) {
        // Samples beyond full scale are clamped, since they would wrap round in 16 bits. 1.0
        // becomes 32767 and -1.0 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return static_cast<bool>(out);
}

// The whole stream is gathered in memory before the file is opened, because the first frame can
// only be filled in after the last sample is encoded. Every return after lame_init succeeds has to
// close the encoder.
bool WriteMp3(const std::string& path, const Pcm& pcm, int kbps) {
    lame_t lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1); // the Info frame tells players the padding, for gapless loops
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<unsigned char> bytes;
    // LAME's worst case is 1.25 times the samples plus 7200 bytes, 17440 for a block of 8192, so
    // this buffer is large enough.
    std::vector<unsigned char> chunk(1 << 16);
    const size_t step = 8192;
    std::vector<float> block(step);
    for (size_t at = 0; at < pcm.samples.size(); at += step) {
        const size_t n = std::min(step, pcm.samples.size() - at);
        std::copy(pcm.samples.begin() + at, pcm.samples.begin() + at + n, block.begin());
        const int got = lame_encode_buffer_ieee_float(lame, block.data(), block.data(), static_cast<int>(n),
                                                      chunk.data(), static_cast<int>(chunk.size()));
        if (got < 0) {
            lame_close(lame);
            return false;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    // The encoder holds samples back between calls; without the flush the end of the sound would
    // be lost.
    const int tail = lame_encode_flush(lame, chunk.data(), static_cast<int>(chunk.size()));
    if (tail < 0) {
        lame_close(lame);
        return false;
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + tail);
    // LAME left room for the Info frame at the start; fill it in now.
    const size_t tag = lame_get_lametag_frame(lame, chunk.data(), chunk.size());
    if (tag > 0 && tag <= bytes.size()) std::copy(chunk.begin(), chunk.begin() + tag, bytes.begin());
    lame_close(lame);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
