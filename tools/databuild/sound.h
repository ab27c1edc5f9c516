// The data build's sounds: a small synthesiser, the note scores of
// data/music, the sound effects, and WAV and MP3 output.
#pragma once

#include <string>
#include <vector>

constexpr int kSampleRate = 44100;

// One channel of float samples at kSampleRate.
struct Pcm {
    std::vector<float> samples;
    double Seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// Waveforms of the synthesiser.
enum class Wave { Pulse, Triangle, Saw, Sine, Noise };

struct Voice {
    Wave wave = Wave::Pulse;
    float duty = 0.5f;                                                      // pulse width
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.05f;   // seconds / level
    float vibrato_depth = 0.0f, vibrato_rate = 5.5f, vibrato_delay = 0.15f; // semitones, Hz, s
    float lowpass = 0.0f;                                                   // one-pole cutoff in Hz, 0 = off
};

// Adds one note to `out` starting at sample `at`: frequency glides from
// `freq0` to `freq1` over the gate; the release follows the gate.
void AddNote(std::vector<float>& out, size_t at, const Voice& voice, float freq0, float freq1, float gate_s,
             float level);
// A drum hit: "kick", "snare", "hat", "openhat", "crash".
void AddDrum(std::vector<float>& out, size_t at, const std::string& kind, float level);

// A score (data/music/*.mml) rendered to one channel; looping scores fold
// the sound that rings past the end back onto the start.
bool RenderScore(const std::string& path, Pcm& out, std::string& error);

// The nine effects by file name.
Pcm MakeEffect(const std::string& name);

void Normalise(Pcm& pcm, float peak);
bool WriteWav(const std::string& path, const Pcm& pcm);
bool WriteMp3(const std::string& path, const Pcm& pcm, int kbps);
