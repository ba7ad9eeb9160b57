// silentmp3 OUT.mp3: half a second of silence as MPEG-1 Layer III frames (128 kbit/s,
// 44.1 kHz, mono). A frame of zero side information and zero main data decodes to silence.

#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: silentmp3 OUT.mp3\n");
        return 64;
    }
    // Sync, MPEG-1, Layer III, no CRC | 128 kbit/s, 44.1 kHz, no padding | mono, original.
    constexpr std::array<unsigned char, 4> header = {0xFF, 0xFB, 0x90, 0xC4};
    // 144 * 128000 / 44100 bytes per frame, rounded down (no padding).
    constexpr int frameBytes = 417;
    // 1152 samples per frame: 19 frames are about half a second.
    constexpr int frames = 19;
    std::vector<char> frame(frameBytes, 0);
    std::copy(header.begin(), header.end(), frame.begin());
    std::ofstream out(argv[1], std::ios::binary);
    for (int i = 0; i < frames && out; ++i) {
        out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "silentmp3: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
