// WAV reading for AudioClipData: RIFF chunks, 16-bit PCM only.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/audio/audio_clip_data.h"
#include "engine/audio/audio_error.h"
#include "engine/core/file_read.h"

namespace ss {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xfffe;

// WAV numbers are little-endian. Building them byte by byte works on any host and at any
// alignment: bytes 44 AC (hex) give 0xAC44, or 44100.
uint16_t U16(const std::byte* p) {
    return static_cast<uint16_t>(std::to_integer<unsigned>(p[0]) |
                                 (std::to_integer<unsigned>(p[1]) << 8));
}
uint32_t U32(const std::byte* p) {
    return static_cast<uint32_t>(U16(p)) | (static_cast<uint32_t>(U16(p + 2)) << 16);
}

// FromWav fills this by position, so the field order must match its initializer. The chunk's byte
// rate, at offset 8, is not kept.
struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// Never returns, so code after a failed check can rely on what was checked.
[[noreturn]] void Fail(std::string_view file, const std::string& what) {
    throw AudioError(std::string(file) + ": " + what);
}

std::string FormatName(uint16_t tag) {
    switch (tag) {
        case kFormatFloat:
            return "32-bit float";
        case 2:
            return "ADPCM";
        case 6:
            return "A-law";
        case 7:
            return "mu-law";
        case 0x55:
            return "MP3";
        default:
            return "format code " + std::to_string(tag);
    }
}

// Linear interpolation is enough here: game sounds are short and effects-like,
// and the rate change happens once, at load.
std::vector<float> Resample(const std::vector<float>& in, uint32_t fromRate, int toRate) {
    // The empty case must leave here, since `in.size() - 1` below would wrap around.
    if (fromRate == static_cast<uint32_t>(toRate) || in.empty()) return in;
    // Input samples per output sample: 22050 Hz to 44100 Hz gives 0.5, so 100 samples become 200.
    const double ratio = static_cast<double>(fromRate) / toRate;
    // A very short sound could round to nothing: one sample at 192000 Hz gives 0.23, which is
    // raised to 1.
    const size_t n = std::max<size_t>(1, static_cast<size_t>(std::llround(in.size() / ratio)));
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        // Computed from `i` each time, so rounding errors do not add up. With ratio 0.5, i = 3
        // gives 1.5, halfway between samples 1 and 2.
        const double pos = i * ratio;
        const size_t k = static_cast<size_t>(pos);
        const double frac = pos - k;
        const float a = in[std::min(k, in.size() - 1)];
        // The last positions have no right-hand neighbour, so the final sample is repeated.
        const float b = in[std::min(k + 1, in.size() - 1)];
        out[i] = static_cast<float>(a + (b - a) * frac);
    }
    return out;
}

}  // namespace

AudioClipData AudioClipData::FromWav(std::span<const std::byte> bytes, std::string_view fileName) {
    const size_t size = bytes.size();
    const std::byte* data = bytes.data();
    // The size test comes first so that both tag comparisons stay inside the buffer. The length
    // stored in the RIFF header is not used; the walk goes by the real byte count.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0)
        Fail(fileName, "not a WAV file (no RIFF header)");
    if (std::memcmp(data + 8, "WAVE", 4) != 0) Fail(fileName, "not a WAV file (RIFF but not WAVE)");

    std::optional<Format> format;
    const std::byte* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t at = 12;
    // A chunk needs its 8-byte header, so fewer leftover bytes at the end are ignored.
    while (at + 8 <= size) {
        const std::byte* chunk = data + at;
        const uint32_t length = U32(chunk + 4);
        const size_t bodyAt = at + 8;
        // The loop condition keeps `bodyAt` within `size`, so the subtraction cannot wrap, whereas
        // adding a huge `length` to `bodyAt` could where size_t is 32 bits.
        if (length > size - bodyAt) {
            Fail(fileName, "chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                               "\" at byte " + std::to_string(at) + " claims " +
                               std::to_string(length) + " bytes but only " +
                               std::to_string(size - bodyAt) + " remain (file cut short?)");
        }
        const std::byte* body = data + bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16)
                Fail(fileName, "\"fmt \" chunk too short (" + std::to_string(length) +
                                   " bytes, expected at least 16)");
            Format f{U16(body), U16(body + 2), U32(body + 4), U16(body + 12), U16(body + 14)};
            // The extensible header carries the real format in its sub-format GUID.
            if (f.tag == kFormatExtensible && length >= 26) f.tag = U16(body + 24);
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Only noted here and decoded after the walk, so "data" may come before "fmt ". If a
            // chunk type repeats, the last one counts.
            pcm = body;
            pcmBytes = length;
        }
        // Chunks are padded to even sizes.
        at = bodyAt + length + (length & 1u);
    }

    if (!format) Fail(fileName, "no \"fmt \" chunk: not a usable WAV file");
    if (!pcm) Fail(fileName, "no \"data\" chunk: the file holds no samples");
    if (format->tag != kFormatPcm)
        Fail(fileName,
             "unsupported sample format (" + FormatName(format->tag) + "); expected 16-bit PCM");
    if (format->bits != 16)
        Fail(fileName, "unsupported sample size (" + std::to_string(format->bits) +
                           "-bit PCM); expected 16-bit PCM");
    if (format->channels != 1 && format->channels != 2)
        Fail(fileName, "unsupported channel count (" + std::to_string(format->channels) +
                           "); expected mono or stereo");
    if (format->rate < 8000 || format->rate > 192000)
        Fail(fileName, "unsupported sample rate (" + std::to_string(format->rate) +
                           " Hz); expected 8000 to 192000 Hz");
    const size_t frameBytes = 2u * format->channels;
    if (format->blockAlign != frameBytes)
        Fail(fileName, "inconsistent \"fmt \" chunk: block size " +
                           std::to_string(format->blockAlign) + " for " +
                           std::to_string(format->channels) + " channel(s) of 16 bits");
    // Whole frames only: 10 bytes of stereo make 2 frames and the last 2 bytes are dropped.
    const size_t frames = pcmBytes / frameBytes;
    if (frames == 0) Fail(fileName, "the \"data\" chunk holds no samples");

    std::vector<float> mono(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (uint16_t c = 0; c < format->channels; ++c) {
            // The cast restores the sign: 0x8000 becomes -32768 and so -1.0, while the largest
            // value, 32767, stays just under 1.
            sum += static_cast<int16_t>(U16(pcm + i * frameBytes + 2u * c)) / 32768.0f;
        }
        // Averaging keeps stereo within -1..1: 0.8 and 0.6 give 0.7, where a plain sum would give
        // 1.4.
        mono[i] = sum / format->channels;
    }

    AudioClipData clip;
    // Folder and extension are dropped: "sounds/shot.wav" is named "shot".
    clip.name = std::filesystem::path(fileName).stem().string();
    clip.samples = Resample(mono, format->rate, kSampleRate);
    return clip;
}

AudioClipData AudioClipData::LoadWav(const std::filesystem::path& path) {
    // A minute of stereo at 48 kHz is 11 MB; a FIFO or a device named as a
    // sound costs an error line, never a hang or all the memory.
    constexpr size_t kMaxWavBytes = 32u << 20;
    std::string raw, why;
    if (file_read::ReadAll(path, kMaxWavBytes, raw, why) != file_read::Status::Ok)
        throw AudioError(path.string() + ": cannot open the sound file: " + why);
    return FromWav(std::as_bytes(std::span(raw)), path.string());
}

}  // namespace ss
