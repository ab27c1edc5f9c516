// Note scores: a small music macro language, one text file per piece.
//
//   tempo 150                 beats per minute
//   loop yes                  the piece loops: what rings past its end is
//                             folded back onto its start
//   echo 0.3 0.35 0.3         delay in seconds, feedback, mix (tracks with echo=1)
//   track NAME key=value ...  a part; its notes follow on the next lines
//
// Part keys: wave=pulse|triangle|saw|sine|noise|drums, duty, vol, attack,
// decay, sustain, release, gate, vibrato (semitones), lowpass (Hz), echo.
// Notes: c d e f g a b with + or # (sharp) and - (flat), then an optional
// length (1, 2, 4, 8, 16, 32) and dots; r rest; ^len ties onto the last note;
// o4 sets the octave, > and < step it; l8 sets the default length; v0..v15
// the loudness; q1..q8 the part of a length that sounds; [ ... ]3 repeats;
// | is a bar line for the reader. Drum parts use k (kick), s (snare),
// h (hat), t (open hat) and x (crash).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "sound.h"

namespace {

// Turns a score text into float samples in two passes. RenderScore first reads the whole file into
// parts, and ParseNotes makes timed events of their notes, counted in whole ticks so that the
// parts stay in step. Once all parts are parsed and the longest has set the song length, each one
// is synthesised into its own track, given its echo and added to the mix. The end is then either
// folded onto the start or faded out. A whole note has 192 ticks, so a quarter has 48 and a 32nd
// has 6.
constexpr int kTicksPerWhole = 192;
// Semitones above the c of the same octave, indexed by letter minus 'a'. The letter a gives 9
// because octaves start at c.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g

struct Part {
    std::string name;
    std::map<std::string, std::string> settings;
    // All note lines of the part joined with spaces, so repeats and ties may run across line ends.
    std::string notes;
};

struct NoteEvent {
    long tick = 0, length = 0;
    int midi = 0; // -1 for drums
    char drum = 0;
    float velocity = 1.0f;
    // Share of the length that sounds before the release begins.
    float gate = 0.875f;
};

// Unrolls repeats from the inside out. The first ']' and the nearest '[' before it enclose no
// other bracket, so each pass removes exactly one pair and the loop ends. "[c [d]2]3" first
// becomes "[c d d ]3" and then three copies of that body.
std::string ExpandRepeats(std::string text, std::string& error) {
    for (;;) {
        const size_t close = text.find(']');
        if (close == std::string::npos) break;
        const size_t open = text.rfind('[', close);
        if (open == std::string::npos) {
            error = "']' without '['";
            return text;
        }
        size_t end = close + 1;
        int times = 0;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            times = times * 10 + (text[end++] - '0');
        // A bracket without a count plays twice.
        if (times == 0) times = 2;
        std::string body = text.substr(open + 1, close - open - 1), expanded;
        // The space keeps the end of one copy from joining the start of the next.
        for (int k = 0; k < times; ++k) expanded += body + " ";
        text = text.substr(0, open) + expanded + text.substr(end);
    }
    // No ']' is left at this point, so a remaining '[' was never closed.
    if (text.find('[') != std::string::npos) error = "'[' without ']'";
    return text;
}

// Moves i past the digits it reads. Without a digit it returns -1 and leaves i where it was.
int ReadNumber(const std::string& s, size_t& i) {
    int v = -1;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) v = (v < 0 ? 0 : v * 10) + (s[i++] - '0');
    return v;
}

// Without a number the fallback is used, and dots apply to that too. Each dot adds half of what
// the one before added: "4." is 48 + 24 = 72 ticks and "4.." is 84. The division drops any
// remainder, so lengths that divide 192 stay exact.
long ReadLength(const std::string& s, size_t& i, long fallback) {
    const int n = ReadNumber(s, i);
    long ticks = n > 0 ? kTicksPerWhole / n : fallback;
    long add = ticks / 2;
    while (i < s.size() && s[i] == '.') {
        ticks += add;
        add /= 2;
        ++i;
    }
    return ticks;
}

// Walks the text once with a running tick, octave, loudness and gate, all of which start afresh
// for each part. Events come out in time order because the tick never moves back.
bool ParseNotes(const Part& part, bool drums, std::vector<NoteEvent>& events, long& end_tick, std::string& error) {
    const std::string text = ExpandRepeats(part.notes, error);
    // A non-empty error is the sign of failure, so the caller must pass in an empty string.
    if (!error.empty()) return false;
    int octave = 4, volume = 12;
    long default_length = kTicksPerWhole / 4, tick = 0;
    float gate = part.settings.count("gate") ? std::stof(part.settings.at("gate")) : 0.875f;
    for (size_t i = 0; i < text.size();) {
        const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        if (std::isspace(static_cast<unsigned char>(ch)) || ch == '|') {
            ++i;
            continue;
        }
        ++i;
        if (ch == 'o') {
            octave = ReadNumber(text, i);
            continue;
        }
        if (ch == '>') {
            ++octave;
            continue;
        }
        if (ch == '<') {
            --octave;
            continue;
        }
        if (ch == 'l') {
            default_length = ReadLength(text, i, default_length);
            continue;
        }
        if (ch == 'v') {
            volume = ReadNumber(text, i);
            continue;
        }
        if (ch == 'q') {
            gate = ReadNumber(text, i) / 8.0f;
            continue;
        }
        if (ch == 'r') {
            tick += ReadLength(text, i, default_length);
            continue;
        }
        if (ch == '^') {
            const long extra = ReadLength(text, i, default_length);
            // The tie lengthens the last note only if that note ends right here. After a rest it
            // just lets time pass, as "c4 r4 ^4" shows: the c keeps its 48 ticks and the part
            // lasts 144.
            if (!events.empty() && events.back().tick + events.back().length == tick) events.back().length += extra;
            tick += extra;
            continue;
        }
        NoteEvent e;
        e.tick = tick;
        e.velocity = volume / 15.0f;
        e.gate = gate;
        if (drums) {
            // Checking the letter here lets RenderScore look it up later without a test of its
            // own.
            if (std::string("kshtx").find(ch) == std::string::npos) {
                error = std::string("unknown drum '") + ch + "'";
                return false;
            }
            e.drum = ch;
            e.midi = -1;
        } else {
            if (ch < 'a' || ch > 'g') {
                error = std::string("unknown note '") + ch + "'";
                return false;
            }
            // MIDI numbering, where a in octave 4 is 12 * 5 + 9 = 69. Signs after the letter add
            // up, so "c++" sounds as d.
            int midi = 12 * (octave + 1) + kSemitone[ch - 'a'];
            while (i < text.size() && (text[i] == '+' || text[i] == '#' || text[i] == '-'))
                midi += text[i++] == '-' ? -1 : 1;
            e.midi = midi;
        }
        e.length = ReadLength(text, i, default_length);
        tick += e.length;
        events.push_back(e);
    }
    // The end counts trailing rests, which leave no event behind.
    end_tick = tick;
    return true;
}

// Any other name gives a pulse. That includes "drums", where it does no harm because drum hits do
// not use the voice.
Wave WaveNamed(const std::string& name) {
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "sine") return Wave::Sine;
    if (name == "noise") return Wave::Noise;
    return Wave::Pulse;
}

float Setting(const Part& p, const std::string& key, float fallback) {
    auto found = p.settings.find(key);
    return found == p.settings.end() ? fallback : std::stof(found->second);
}

} // namespace

// On failure it returns false with a message in error and leaves out untouched. Tempo, loop and
// echo lines hold for the whole piece wherever they stand, since nothing is rendered before the
// file is read to its end.
bool RenderScore(const std::string& path, Pcm& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    float tempo = 120.0f;
    bool loop = false;
    float echo_delay = 0.0f, echo_feedback = 0.0f, echo_mix = 0.0f;
    std::vector<Part> parts;
    std::string line;
    while (std::getline(in, line)) {
        const size_t hash = line.find('#');
        // The character before the first '#' decides: in "c#4" it is a letter, so the sign stays
        // as a sharp.
        if (hash != std::string::npos && (hash == 0 || std::isspace(static_cast<unsigned char>(line[hash - 1]))))
            line = line.substr(0, hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first == "tempo") {
            words >> tempo;
            continue;
        }
        if (first == "loop") {
            std::string v;
            words >> v;
            loop = v == "yes";
            continue;
        }
        if (first == "echo") {
            words >> echo_delay >> echo_feedback >> echo_mix;
            continue;
        }
        if (first == "track") {
            Part p;
            words >> p.name;
            std::string kv;
            while (words >> kv) {
                const size_t eq = kv.find('=');
                // A word without '=' is skipped, and a key given twice keeps its last value.
                if (eq != std::string::npos) p.settings[kv.substr(0, eq)] = kv.substr(eq + 1);
            }
            parts.push_back(p);
            continue;
        }
        // A line that starts with no known keyword counts as notes and needs a track to belong to.
        if (parts.empty()) {
            error = "notes before any track: " + line;
            return false;
        }
        parts.back().notes += line + " ";
    }
    // A beat is a quarter note of 48 ticks. At tempo 150 it lasts 0.4 s, which makes a tick about
    // 8.3 ms.
    const double seconds_per_tick = 60.0 / tempo / (kTicksPerWhole / 4);
    long song_ticks = 0;
    std::vector<std::vector<NoteEvent>> all(parts.size());
    for (size_t k = 0; k < parts.size(); ++k) {
        long end = 0;
        const bool drums = parts[k].settings["wave"] == "drums";
        if (!ParseNotes(parts[k], drums, all[k], end, error)) {
            error = parts[k].name + ": " + error;
            return false;
        }
        // Parts of unequal length bring a warning, not a failure, and the longest one sets the
        // song length.
        if (song_ticks != 0 && end != song_ticks)
            std::fprintf(stderr, "databuild: %s: part %s lasts %ld ticks, the others %ld\n", path.c_str(),
                         parts[k].name.c_str(), end, song_ticks);
        song_ticks = std::max(song_ticks, end);
    }
    const size_t song_samples = static_cast<size_t>(song_ticks * seconds_per_tick * kSampleRate);
    // Starting at the full song length keeps rests at the end, even if no track reaches that far.
    std::vector<float> mix(song_samples, 0.0f);
    for (size_t k = 0; k < parts.size(); ++k) {
        const Part& p = parts[k];
        std::vector<float> track;
        Voice v;
        v.wave = WaveNamed(p.settings.count("wave") ? p.settings.at("wave") : "pulse");
        v.duty = Setting(p, "duty", 0.5f);
        v.attack = Setting(p, "attack", 0.005f);
        v.decay = Setting(p, "decay", 0.1f);
        v.sustain = Setting(p, "sustain", 0.7f);
        v.release = Setting(p, "release", 0.05f);
        v.vibrato_depth = Setting(p, "vibrato", 0.0f);
        v.lowpass = Setting(p, "lowpass", 0.0f);
        const float volume = Setting(p, "vol", 0.3f);
        for (const NoteEvent& e : all[k]) {
            // Worked out from the song's start for each event, so rounding does not add up over a
            // long piece.
            const size_t at = static_cast<size_t>(e.tick * seconds_per_tick * kSampleRate);
            if (e.midi < 0) {
                const char* kinds[] = {"kick", "snare", "hat", "openhat", "crash"};
                // The letters stand in the same order as kinds: k is 0 and x is 4.
                const size_t which = std::string("kshtx").find(e.drum);
                AddDrum(track, at, kinds[which], e.velocity);
            } else {
                // Equal temperament around MIDI 69 at 440 Hz, with 12 steps doubling the pitch.
                // Passing hz twice below means no glide.
                const float hz = 440.0f * std::pow(2.0f, (e.midi - 69) / 12.0f);
                AddNote(track, at, v, hz, hz, static_cast<float>(e.length * seconds_per_tick * e.gate), e.velocity);
            }
        }
        if (Setting(p, "echo", 0.0f) > 0 && echo_delay > 0) {
            const size_t d = static_cast<size_t>(echo_delay * kSampleRate);
            // Makes room for six repeats after the last sound.
            track.resize(track.size() + d * 6, 0.0f);
            std::vector<float> wet(track.size(), 0.0f);
            // wet feeds on itself one delay back, so it must be filled from front to back. It also
            // has to be finished before the next loop changes track, or the echoes would be fed in
            // twice.
            for (size_t i = d; i < track.size(); ++i) wet[i] = (track[i - d] + wet[i - d]) * echo_feedback;
            // Dividing by the feedback makes the first repeat as loud as the mix setting. With
            // feedback 0.35 and mix 0.3 the repeats come at 0.3, 0.105 and so on.
            for (size_t i = 0; i < track.size(); ++i) track[i] += wet[i] * echo_mix / std::max(echo_feedback, 0.01f);
        }
        if (mix.size() < track.size()) mix.resize(track.size(), 0.0f);
        for (size_t i = 0; i < track.size(); ++i) mix[i] += track[i] * volume;
    }
    // The folded piece is exactly song_samples long, so it stays in time when it starts over. The
    // modulo also wraps a tail that is longer than the song itself.
    if (loop) {
        // What rings past the loop point sounds again over the start.
        for (size_t i = song_samples; i < mix.size(); ++i) mix[i % song_samples] += mix[i];
        mix.resize(song_samples);
    } else {
        // Let the last notes ring out, then end on silence.
        size_t last = mix.size();
        while (last > song_samples && std::fabs(mix[last - 1]) < 1e-4f) --last;
        // Trimming stopped at song_samples at the latest, so written rests at the end survive.
        mix.resize(last);
        const size_t fade = std::min<size_t>(mix.size(), kSampleRate / 50);
        // Runs back from the end over at most 882 samples, or 20 ms. The very last sample is
        // multiplied by 0, which avoids a click.
        for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    out.samples = std::move(mix);
    return true;
}
