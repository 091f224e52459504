// qlsynth: makes every music loop and effect of the game from code, and checks the ones in a folder.
//
//   qlsynth --out data/audio          writes the clips (the same bytes on every run)
//   qlsynth --check data              decodes the clips named by data/screens/audio.json and checks
//                                     them: peak, loudness, loop joins; prints one line per clip
//   qlsynth --compare DIR1 DIR2       the clips of two folders sound alike (a fresh run against the
//                                     committed ones)
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "clips.h"

namespace fs = std::filesystem;
using synth::Clip;
using synth::Stereo;

namespace {

// ---- measuring ----

struct Figures {
    // -200 stands for silence here, the same value `ToDb` gives for zero.
    double peakDb = -200;
    double loudnessDb = -200;  // the loudest 50 ms window's RMS, of the louder side
    double joinStep = 0;       // |first − last| sample across the loop point, of the larger side
    double largestStep = 0;    // the largest step between neighbours inside the clip
    double seconds = 0;
};

double ToDb(double v) {
    // The logarithm of zero is minus infinity, which would spoil the gain sums in `Normalise`.
    return v > 0 ? 20 * std::log10(v) : -200;
}

Figures Measure(const Stereo& s) {
    Figures f;
    std::size_t n = s.size();
    f.seconds = static_cast<double>(n) / synth::kRate;
    // 2205 samples. The windows do not overlap and a shorter remainder is left out, so a clip
    // under 50 ms keeps the loudness of -200 dB.
    const std::size_t window = synth::kRate / 20;
    double peak = 0, loud = 0;
    for (const std::vector<double>* side : {&s.l, &s.r}) {
        const auto& x = *side;
        for (std::size_t i = 0; i < n; ++i) {
            peak = std::max(peak, std::fabs(x[i]));
            if (i + 1 < n) f.largestStep = std::max(f.largestStep, std::fabs(x[i + 1] - x[i]));
        }
        for (std::size_t start = 0; start + window <= n; start += window) {
            double sum = 0;
            for (std::size_t i = start; i < start + window; ++i) sum += x[i] * x[i];
            loud = std::max(loud, std::sqrt(sum / static_cast<double>(window)));
        }
        if (n > 1) f.joinStep = std::max(f.joinStep, std::fabs(x[0] - x[n - 1]));
    }
    f.peakDb = ToDb(peak);
    f.loudnessDb = ToDb(loud);
    return f;
}

// Scales a clip to its loudness target, then lower if its peak would pass the ceiling.
void Normalise(Clip& clip) {
    // Example: an effect at -20 dB loudness with a peak of -5 dBFS wants +6 dB, but the ceiling
    // allows only +3, so it ends at -17 dB. The same limit holds clips too short for a loudness
    // figure, whose wanted gain would be 186 dB. One gain serves both sides, which keeps the
    // stereo balance.
    Figures f = Measure(clip.samples);
    double target = clip.music ? synth::kMusicLoudnessDb : synth::kEffectLoudnessDb;
    double gainDb = target - f.loudnessDb;
    gainDb = std::min(gainDb, synth::kPeakCeilingDb - f.peakDb);
    double g = synth::DbToGain(gainDb);
    for (auto* side : {&clip.samples.l, &clip.samples.r}) {
        for (double& v : *side) v *= g;
    }
    // A mono clip is written from its left side alone; the copy makes later measurements describe
    // what the file holds.
    if (!clip.stereo) clip.samples.r = clip.samples.l;
}

// ---- writing ----

void Put16(std::string& out, std::uint16_t v) {
    // Low byte first, as WAV requires, whatever the byte order of the machine.
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::int16_t ToPcm(double v) {
    // The upper limit is one step below 1, because 1.0 * 32768 = 32768 does not fit a signed
    // 16-bit value; -1 gives -32768, which does.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 32767.0 / 32768.0) * 32768.0));
}

std::string Wav(const Clip& clip) {
    std::uint16_t channels = clip.stereo ? 2 : 1;
    auto frames = static_cast<std::uint32_t>(clip.samples.size());
    std::uint32_t data = frames * channels * 2;
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: of the 44-byte header 36 remain, plus the
    // samples.
    Put32(out, 36 + data);
    out += "WAVEfmt ";
    Put32(out, 16);
    // Format 1 is plain PCM. After the channels and the rate come the bytes per second (176400 for
    // stereo), the bytes per frame and the bits per sample.
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, synth::kRate);
    Put32(out, synth::kRate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, data);
    for (std::uint32_t i = 0; i < frames; ++i) {
        Put16(out, static_cast<std::uint16_t>(ToPcm(clip.samples.l[i])));
        if (clip.stereo) Put16(out, static_cast<std::uint16_t>(ToPcm(clip.samples.r[i])));
    }
    return out;
}

// Ogg Vorbis at a modest quality; the stream's serial number is fixed so that the bytes are too.
std::string Ogg(const Clip& clip, const std::string& title) {
    int channels = clip.stereo ? 2 : 1;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // An empty string means failure; `Make` reports it as a file it cannot write.
    if (vorbis_encode_init_vbr(&vi, channels, synth::kRate, clip.music ? 0.1f : 0.3f) != 0) return {};
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x514c);
    std::string out;
    ogg_page page;
    auto flushPages = [&](bool all) {
        // `ogg_stream_pageout` gives a page only when enough data has gathered, while
        // `ogg_stream_flush` also forces out a part-filled one.
        while ((all ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) != 0) {
            out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Vorbis in Ogg needs the first audio packet to begin a new page, so the header pages are
    // forced out here.
    flushPages(true);
    const std::size_t n = clip.samples.size();
    const std::size_t chunk = 4096;
    // The loop runs once more after the last samples: 10000 frames go in as 4096, 4096, 1808 and
    // then 0. That zero tells the encoder the stream has ended, and the blocks it still held are
    // drained before the break.
    for (std::size_t at = 0;; at += chunk) {
        std::size_t count = at < n ? std::min(chunk, n - at) : 0;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) {
                buffer[0][i] = static_cast<float>(clip.samples.l[at + i]);
                if (channels == 2) buffer[1][i] = static_cast<float>(clip.samples.r[at + i]);
            }
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(count));
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is asked for here because the packets come from the bitrate manager,
            // through the two calls that follow.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                flushPages(false);
            }
        }
        if (count == 0) break;
    }
    flushPages(true);
    // The encoder state refers to `vi`, so `vi` is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test matters: buffered bytes may be written only now, and a full disk
    // would show up here. A failed open is caught by the same test.
    out.close();
    return static_cast<bool>(out);
}

// ---- reading back ----

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Only a file that cannot be opened gives no value; an empty one gives an empty string, which
    // `DecodeWav` turns down by its length.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<Stereo> DecodeWav(const std::string& bytes) {
    auto u16 = [&](std::size_t at) {
        // A plain char may be signed, and a byte such as 0xff would then fill the upper bits with
        // ones, hence the casts.
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    // The 44-byte minimum covers the fixed offsets read next. They assume that the format chunk
    // comes first, as in the files `Wav` writes; the data chunk is searched for.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
    std::uint16_t channels = u16(22), bits = u16(34);
    if (bits != 16 || channels < 1 || channels > 2 || u32(24) != synth::kRate) return {};
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = u32(at + 4);
        if (bytes.compare(at, 4, "data") == 0) {
            std::size_t frames =
                std::min<std::size_t>(size, bytes.size() - at - 8) / (std::size_t{2} * channels);
            Stereo s(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                std::size_t p = at + 8 + i * 2 * channels;
                s.l[i] = static_cast<std::int16_t>(u16(p)) / 32768.0;
                // Mono is copied to both sides, so `Measure` and `Compare` need no special case.
                s.r[i] = channels == 2 ? static_cast<std::int16_t>(u16(p + 2)) / 32768.0 : s.l[i];
            }
            return s;
        }
        // RIFF pads chunks to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

std::optional<Stereo> DecodeOgg(const fs::path& file) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return {};
    vorbis_info* info = ov_info(&vf, -1);
    int channels = info != nullptr ? info->channels : 0;
    Stereo s;
    // Without stream info `channels` is 0, so the test stops before it touches `info`.
    bool ok = channels >= 1 && channels <= 2 && info->rate == synth::kRate;
    for (int section = 0; ok;) {
        float** pcm = nullptr;
        // Returns the frames read, 0 at the end and a negative number on an error. Any error
        // rejects the whole file, so a damaged clip is not measured as a shorter one.
        long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got < 0) ok = false;
        if (got <= 0) break;
        for (long i = 0; i < got; ++i) {
            s.l.push_back(pcm[0][i]);
            // With one channel this index is 0, so mono fills both sides here too.
            s.r.push_back(pcm[channels - 1][i]);
        }
    }
    ov_clear(&vf);
    if (!ok) return {};
    return s;
}

std::optional<Stereo> Decode(const fs::path& file) {
    if (file.extension() == ".ogg") return DecodeOgg(file);
    auto bytes = ReadFile(file);
    return bytes ? DecodeWav(*bytes) : std::nullopt;
}

// ---- the commands ----

int Make(const fs::path& folder) {
    std::error_code error;
    // The error is not tested, since a folder that could not be made shows up when the first clip
    // fails to write.
    fs::create_directories(folder, error);
    std::vector<Clip> clips = synth::MakeClips();
    for (Clip& clip : clips) {
        // This must come before encoding, as it scales the samples in place.
        Normalise(clip);
        std::string title = fs::path(clip.file).stem().string();
        std::string bytes = clip.format == synth::Format::Ogg ? Ogg(clip, title) : Wav(clip);
        if (bytes.empty() || !WriteFile(folder / clip.file, bytes)) {
            std::cerr << "qlsynth: cannot write " << (folder / clip.file) << "\n";
            return 1;
        }
        // The figures are those of the samples before encoding; `Check` measures what the decoded
        // file really holds.
        Figures f = Measure(clip.samples);
        std::printf("%-24s %6.2f s  %7zu bytes  peak %6.2f dBFS  loudness %6.2f dB\n", clip.file.c_str(),
                    f.seconds, bytes.size(), f.peakDb, f.loudnessDb);
    }
    return 0;
}

// The files screen data names, by group ("music", "buttons", "effects").
std::optional<std::map<std::string, std::vector<std::string>>> NamedFiles(const fs::path& screenData) {
    auto text = ReadFile(screenData);
    // With exceptions turned off, bad JSON gives a discarded value and a missing file gives null.
    // Neither is an object, so both end in the same empty result.
    auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object()) return {};
    std::map<std::string, std::vector<std::string>> groups;
    for (const char* group : {"music", "buttons", "effects"}) {
        auto it = json.find(group);
        if (it == json.end() || !it->is_object()) return {};
        for (auto& [name, file] : it->items()) {
            if (!file.is_string()) return {};
            // A group gets its entry with its first file, so an empty group passes here and is
            // simply absent from the result.
            groups[group].push_back(file.get<std::string>());
        }
    }
    return groups;
}

// Every rule the clips keep: peaks under -1 dBFS; the effects within 6 dB of each other; the music 6 to
// 10 dB under them; loops of at least 20 s whose join steps no further than the loop does inside.
int Check(const fs::path& data) {
    fs::path screenData = data / "screens" / "audio.json";
    auto groups = NamedFiles(screenData);
    if (!groups) {
        std::cerr << "qlsynth: " << screenData << " does not name the clips\n";
        return 1;
    }
    int faults = 0;
    auto fault = [&](const std::string& what) {
        std::cout << "FAULT " << what << "\n";
        ++faults;
    };
    std::vector<double> effects, music;
    for (auto& [group, files] : *groups) {
        for (const std::string& name : files) {
            // The names in the JSON are taken relative to `data` itself.
            fs::path file = data / name;
            auto samples = Decode(file);
            if (!samples) {
                fault(name + ": missing or not decodable");
                continue;
            }
            Figures f = Measure(*samples);
            bool loop = group == "music";
            std::printf("%-30s %6.2f s  peak %6.2f dBFS  loudness %6.2f dB", name.c_str(), f.seconds,
                        f.peakDb, f.loudnessDb);
            if (loop) std::printf("  join step %.5f, largest step inside %.5f", f.joinStep, f.largestStep);
            std::printf("\n");
            // `Normalise` holds peaks to -2 dBFS before encoding, so a lossy clip may overshoot by
            // up to 1 dB before it fails.
            if (f.peakDb >= -1) fault(name + ": peak at or above -1 dBFS");
            if (loop) {
                music.push_back(f.loudnessDb);
                if (f.seconds < 20) fault(name + ": a loop shorter than 20 s");
                // The join is one more step between neighbours, last sample to first, so it should
                // not stand out from the steps inside.
                if (f.joinStep > f.largestStep) fault(name + ": a click at the loop point");
            } else {
                // The "buttons" group is counted with the effects.
                effects.push_back(f.loudnessDb);
            }
        }
    }
    // The music is judged against the mean of the effects, so without effects its level is not
    // tested.
    if (!effects.empty()) {
        auto [low, high] = std::minmax_element(effects.begin(), effects.end());
        double mean = 0;
        for (double e : effects) mean += e / static_cast<double>(effects.size());
        std::printf("effects: loudness %.2f to %.2f dB (spread %.2f dB, mean %.2f dB)\n", *low, *high,
                    *high - *low, mean);
        if (*high - *low > 6) fault("effects: loudness spread over 6 dB");
        for (double m : music) {
            std::printf("music: %.2f dB under the effects\n", mean - m);
            // At the targets `Normalise` aims for, -14 and -22 dB, the distance is 8 dB, the
            // middle of the range.
            if (mean - m < 6 || mean - m > 10) fault("music: not 6 to 10 dB under the effects");
        }
    }
    std::cout << (faults == 0 ? "clips ok\n" : "clips FAULTY\n");
    return faults == 0 ? 0 : 1;
}

// Two folders' clips sound alike: the same length, every sample within a small distance. A fresh run is
// bit-identical on one machine; across compilers the last bits of the maths may differ.
int Compare(const fs::path& a, const fs::path& b) {
    int faults = 0;
    // The clips are rendered again only for their file names; their samples play no part in the
    // comparison.
    for (const Clip& clip : synth::MakeClips()) {
        auto x = Decode(a / clip.file);
        auto y = Decode(b / clip.file);
        if (!x || !y || x->size() != y->size()) {
            std::cout << "DIFFERENT " << clip.file << ": missing or of another length\n";
            ++faults;
            continue;
        }
        double most = 0;
        for (std::size_t i = 0; i < x->size(); ++i)
            most = std::max({most, std::fabs(x->l[i] - y->l[i]), std::fabs(x->r[i] - y->r[i])});
        // 0.01 of full scale is about 328 steps of a 16-bit sample.
        if (most > 0.01) {
            std::cout << "DIFFERENT " << clip.file << ": samples differ by up to " << most << "\n";
            ++faults;
        }
    }
    std::cout << (faults == 0 ? "same clips\n" : "clips differ\n");
    return faults == 0 ? 0 : 1;
}

}  // namespace

// Exit codes: 0 for success, 1 for a failed command, faults found or an exception, 2 for wrong
// arguments.
int main(int argc, char** argv) try {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--out") return Make(args[1]);
    if (args.size() == 2 && args[0] == "--check") return Check(args[1]);
    if (args.size() == 3 && args[0] == "--compare") return Compare(args[1], args[2]);
    std::cerr << "usage: qlsynth --out DIR | --check DATA | --compare DIR DIR\n";
    return 2;
} catch (const std::exception& e) {
    std::cerr << "qlsynth: " << e.what() << "\n";
    return 1;
}
