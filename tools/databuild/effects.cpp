// The nine sound effects, each a few synthesiser notes.
#include <cmath>

#include "media/asset_files.h"
#include "sound.h"

namespace {

// Turns a time into a sample index, dropping any fraction; used for the start positions of notes.
size_t At(float seconds) { return static_cast<size_t>(seconds * kSampleRate); }

// Equal temperament around note 69 at 440 Hz. Twelve steps double the frequency, so 81 gives 880
// and 57 gives 220.
float Hz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// A pulse voice with a 3 ms attack. Fields not set here keep the defaults of Voice, and callers
// adjust the returned copy.
Voice Blip(float duty, float decay, float sustain, float release) {
    Voice v;
    v.wave = Wave::Pulse;
    v.duty = duty;
    v.attack = 0.003f;
    v.decay = decay;
    v.sustain = sustain;
    v.release = release;
    return v;
}

} // namespace

// Every branch adds its notes to the one sample buffer at positions in seconds, so the calls need
// not be in order of time. A name that matches no branch yields only the short closing silence.
Pcm MakeEffect(const std::string& name) {
    Pcm pcm;
    auto& s = pcm.samples;
    if (name == CursorMoveEffectFile) {
        // A short high tick.
        Voice v = Blip(0.25f, 0.04f, 0.3f, 0.03f);
        AddNote(s, 0, v, Hz(84), Hz(84), 0.035f, 0.5f);
        // Starts at 0.035 s, the length given to the first tick, and lies seven semitones higher.
        AddNote(s, At(0.035f), v, Hz(91), Hz(91), 0.03f, 0.35f);
    } else if (name == CursorConfirmEffectFile) {
        // Two rising notes, bright.
        Voice v = Blip(0.5f, 0.08f, 0.5f, 0.08f);
        AddNote(s, 0, v, Hz(79), Hz(79), 0.06f, 0.45f);
        AddNote(s, At(0.06f), v, Hz(86), Hz(86), 0.14f, 0.45f);
        Voice t = v;
        t.wave = Wave::Triangle;
        // Starts together with the second pulse note and doubles it an octave lower, 74 against
        // 86.
        AddNote(s, At(0.06f), t, Hz(74), Hz(74), 0.14f, 0.4f);
    } else if (name == JumpEffectFile) {
        // A quick upward sweep.
        Voice v = Blip(0.25f, 0.12f, 0.4f, 0.05f);
        v.lowpass = 5000.0f;
        // The two pitches differ here, 17 semitones apart, where a steady note passes the same one
        // twice.
        AddNote(s, 0, v, Hz(58), Hz(75), 0.13f, 0.55f);
    } else if (name == QuestionBlockEffectFile) {
        // A coin-like ding: a short note then a ringing fifth above.
        Voice v = Blip(0.5f, 0.35f, 0.0f, 0.05f);
        v.decay = 0.05f;
        v.sustain = 0.8f;
        AddNote(s, 0, v, Hz(83), Hz(83), 0.07f, 0.45f);
        Voice ring = Blip(0.5f, 0.45f, 0.0f, 0.05f);
        // Five semitones above the first note and starting where that note's 0.07 s are over.
        AddNote(s, At(0.07f), ring, Hz(88), Hz(88), 0.45f, 0.45f);
    } else if (name == ItemGetEffectFile) {
        // A sparkling arpeggio.
        Voice v = Blip(0.125f, 0.12f, 0.3f, 0.12f);
        Voice t = v;
        t.wave = Wave::Triangle;
        const int notes[] = {72, 76, 79, 84, 88, 91};
        for (int k = 0; k < 6; ++k) {
            // Notes start 0.055 s apart but are given 0.09 s, so neighbours overlap. The triangle
            // copy plays an octave below.
            AddNote(s, At(0.055f * k), v, Hz(notes[k]), Hz(notes[k]), 0.09f, 0.35f);
            AddNote(s, At(0.055f * k), t, Hz(notes[k] - 12), Hz(notes[k] - 12), 0.09f, 0.35f);
        }
        // 0.33 is 6 * 0.055, so the top note falls on the next beat of the run.
        AddNote(s, At(0.33f), v, Hz(96), Hz(96), 0.2f, 0.25f);
    } else if (name == BalloonGetEffectFile) {
        // A round "fwoop" up with a wobble, then a little bubble.
        Voice v;
        v.wave = Wave::Sine;
        v.attack = 0.01f;
        v.decay = 0.25f;
        v.sustain = 0.6f;
        v.release = 0.1f;
        v.vibrato_depth = 0.8f;
        v.vibrato_rate = 14.0f;
        v.vibrato_delay = 0.0f;
        AddNote(s, 0, v, Hz(60), Hz(79), 0.28f, 0.7f);
        Voice t = v;
        t.wave = Wave::Triangle;
        t.vibrato_depth = 0.0f;
        // Begins at 0.2 s, before the 0.28 s of the sweep are over, so the two overlap. The copied
        // voice has its vibrato depth set to 0.
        AddNote(s, At(0.2f), t, Hz(84), Hz(91), 0.12f, 0.35f);
    } else if (name == BlockBreakEffectFile) {
        // A crunch of noise over a dull thud.
        Voice n;
        n.wave = Wave::Noise;
        n.attack = 0.002f;
        n.decay = 0.22f;
        n.sustain = 0.0f;
        n.release = 0.02f;
        n.lowpass = 3500.0f;
        // The noise gets plain frequencies in hertz, not note numbers passed through Hz.
        AddNote(s, 0, n, 3000.0f, 800.0f, 0.24f, 0.9f);
        AddDrum(s, 0, "kick", 0.8f);
        // The copy keeps the noise wave and the 3500 lowpass; only the decay is shorter. Both
        // crumbs start within the 0.24 s of the main burst.
        Voice crumb = n;
        crumb.decay = 0.06f;
        AddNote(s, At(0.09f), crumb, 5000.0f, 2000.0f, 0.06f, 0.5f);
        AddNote(s, At(0.16f), crumb, 4000.0f, 1500.0f, 0.06f, 0.35f);
    } else if (name == GameOverEffectFile) {
        // A little falling lament.
        Voice v = Blip(0.5f, 0.1f, 0.6f, 0.15f);
        v.vibrato_depth = 0.25f;
        v.lowpass = 3000.0f;
        Voice bass;
        bass.wave = Wave::Triangle;
        bass.attack = 0.005f;
        bass.decay = 0.2f;
        bass.sustain = 0.7f;
        bass.release = 0.2f;
        const int lead[] = {71, 70, 69, 68};
        // Falls a semitone every 0.2 s, so the long note 67 at 0.8 s is the fifth step of the same
        // descent.
        for (int k = 0; k < 4; ++k) AddNote(s, At(0.2f * k), v, Hz(lead[k]), Hz(lead[k]), 0.17f, 0.35f);
        AddNote(s, At(0.8f), v, Hz(67), Hz(67), 0.7f, 0.35f);
        AddNote(s, At(0.8f), bass, Hz(43), Hz(43), 0.7f, 0.55f);
        // Lies under the four falling notes; its 0.75 s run out before the lower bass note enters
        // at 0.8 s.
        AddNote(s, 0, bass, Hz(50), Hz(50), 0.75f, 0.45f);
    } else if (name == StageClearEffectFile) {
        // A short fanfare ending on a bright major chord.
        Voice v = Blip(0.25f, 0.08f, 0.7f, 0.2f);
        v.vibrato_depth = 0.15f;
        Voice harm = Blip(0.5f, 0.1f, 0.6f, 0.2f);
        harm.lowpass = 2500.0f;
        Voice bass;
        bass.wave = Wave::Triangle;
        bass.decay = 0.2f;
        bass.sustain = 0.8f;
        bass.release = 0.25f;
        const int run[] = {72, 76, 79};
        // Starts at 0, 0.11 and 0.22 s, so the note at 0.33 s continues the beat.
        for (int k = 0; k < 3; ++k) AddNote(s, At(0.11f * k), v, Hz(run[k]), Hz(run[k]), 0.09f, 0.32f);
        AddNote(s, At(0.33f), v, Hz(84), Hz(84), 0.3f, 0.32f);
        AddNote(s, At(0.66f), v, Hz(82), Hz(82), 0.14f, 0.32f);
        // The last chord begins at 0.82 s in all parts: 84 here, 79 and 76 in harm and 48 in the
        // bass, which is C major. Moving it means changing all four calls.
        AddNote(s, At(0.82f), v, Hz(84), Hz(84), 0.75f, 0.34f);
        AddNote(s, At(0.33f), harm, Hz(76), Hz(76), 0.3f, 0.18f);
        AddNote(s, At(0.66f), harm, Hz(74), Hz(74), 0.14f, 0.18f);
        AddNote(s, At(0.82f), harm, Hz(79), Hz(79), 0.75f, 0.2f);
        AddNote(s, At(0.82f), harm, Hz(76), Hz(76), 0.75f, 0.16f);
        AddNote(s, 0, bass, Hz(48), Hz(48), 0.3f, 0.5f);
        AddNote(s, At(0.33f), bass, Hz(53), Hz(53), 0.3f, 0.5f);
        AddNote(s, At(0.66f), bass, Hz(55), Hz(55), 0.14f, 0.5f);
        AddNote(s, At(0.82f), bass, Hz(48), Hz(48), 0.75f, 0.55f);
    }
    // A few milliseconds of silence at the end so the decoder's last frame is clean.
    s.resize(s.size() + At(0.02f), 0.0f);
    return pcm;
}
