// Writes the program's event sounds as small PCM wave files: the activity's
// start, answering opening and closing, and the confirmation of a remote ID.
// Usage: bunto-mkwav FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// One stretch of sound; a tune is a list of these played back to back, with silences as entries of
// their own.
struct Note
{
    double hertz; // 0: silence
    double seconds;
    double decay; // how fast the note fades (0: held, with short edges)
};

// Turns the notes into one run of samples. Time restarts at zero for each note, so every sine
// begins at phase zero, and the edges below bring the level down at the joins.
std::vector<int16_t> Render(const std::vector<Note>& notes)
{
    std::vector<int16_t> samples;
    for (const Note& note : notes)
    {
        // A part of a sample is dropped: 0.25 s * 22050 = 5512.5 gives 5512 samples. So t stays
        // below note.seconds and the closing edge never goes negative.
        const int count = static_cast<int>(note.seconds * kRate);
        for (int i = 0; i < count; ++i)
        {
            const double t = static_cast<double>(i) / kRate;
            // With a decay of 7, a note of half a second ends near exp(-3.5), about 3 % of its
            // starting level.
            double level = note.decay > 0 ? std::exp(-note.decay * t) : 1.0;
            // Short edges keep the speaker from clicking.
            const double edge = 0.005;
            // The smallest factor wins: 0 at the first sample, one half after 2.5 ms, 1 from 5 ms
            // on, and falling the same way at the end.
            level *= std::min({1.0, t / edge, (note.seconds - t) / edge});
            const double value =
                note.hertz > 0 ? 0.5 * level * std::sin(2 * kPi * note.hertz * t) : 0.0;
            // The factor 0.5 above keeps peaks within about 16383, half of the 16-bit range, so
            // the cast cannot overflow.
            samples.push_back(static_cast<int16_t>(value * 32767));
        }
    }
    return samples;
}

// Wave files hold numbers low byte first; shifting gives that order on any machine. 22050 is
// 0x5622 and goes out as 22 56 00 00.
void Put32(std::ofstream& out, uint32_t v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                       char((v >> 24) & 0xFF)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, uint16_t v)
{
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    out.write(b, 2);
}

bool Write(const std::filesystem::path& path, const std::vector<int16_t>& samples)
{
    // Written beside the target and then renamed over it, so that an existing sound is not cut
    // short by a run that stops halfway.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data header make 36. With 5512 samples, data is 11024 and this field
        // 11060.
        Put32(out, 36 + data);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1); // PCM
        Put16(out, 1); // mono
        Put32(out, kRate);
        // Bytes per second, then below bytes per sample frame and bits per sample; all three must
        // change together with the sample type or the channel count.
        Put32(out, kRate * 2);
        Put16(out, 2);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, data);
        for (int16_t s : samples)
            Put16(out, static_cast<uint16_t>(s));
        if (!out)
            return false;
    }
    // The block above has closed the stream by now, so the whole content is handed over before the
    // file gets its final name.
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: bunto-mkwav FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const struct
    {
        const char* name;
        std::vector<Note> notes;
    } sounds[] = {
        {"BEGIN.WAV", {{523.25, 0.18, 4}, {659.25, 0.18, 4}, {783.99, 0.45, 5}}},
        {"START.WAV", {{880, 0.25, 0}}},
        {"WARNING.WAV",
         {{660, 0.12, 0}, {0, 0.08, 0}, {660, 0.12, 0}, {0, 0.08, 0}, {660, 0.2, 0}}},
        {"DING.WAV", {{1318.5, 0.5, 7}}},
    };
    for (const auto& sound : sounds)
        if (!Write(folder / sound.name, Render(sound.notes)))
        {
            std::fprintf(stderr, "bunto-mkwav: cannot write %s\n", sound.name);
            return 1;
        }
    return 0;
}
