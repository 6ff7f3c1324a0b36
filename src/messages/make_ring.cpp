// Writes a short two-tone chime as 16-bit mono PCM WAV.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
// Writes the low `bytes` bytes of v, least significant first, as WAV fields need; put(f, 16, 4)
// writes 16, 0, 0, 0.
void put(std::FILE* f, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(int((v >> (8 * i)) & 0xFF), f);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const int rate = 22050;
    const double pi = 3.14159265358979323846;
    std::vector<std::int16_t> samples;
    for (double freq : {880.0, 660.0}) {
        // Each tone lasts a quarter second: 22050 / 4 = 5512 samples, 11024 for both tones.
        const int n = rate / 4;
        for (int i = 0; i < n; ++i) {
            const double fade = 1.0 - double(i) / n;
            samples.push_back(std::int16_t(12000.0 * fade * std::sin(2 * pi * freq * i / rate)));
        }
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    const std::uint32_t data = std::uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts what follows these eight bytes: 36 header bytes plus the data.
    put(f, 36 + data, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put(f, 16, 4);
    put(f, 1, 2);  // PCM
    put(f, 1, 2);  // mono
    put(f, rate, 4);
    // One 16-bit channel gives 44100 bytes a second and 2 bytes a frame.
    put(f, rate * 2, 4);
    put(f, 2, 2);
    put(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    put(f, data, 4);
    for (std::int16_t s : samples)
        put(f, std::uint16_t(s), 2);
    return std::fclose(f) == 0 ? 0 : 1;
}
