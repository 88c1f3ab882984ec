/*
 * Synthesises two short sounds as lists of doubles, nominally from -1 to 1, and stores them as WAV
 * files. Each generator fills its samples from a formula over time, wav() turns them into a
 * complete file image in memory, and writeSounds() writes the images out. No input or clock is
 * used, so the samples depend only on the constants here.
 */
#include "tools/assets/Sounds.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/ByteStream.h"
#include "tools/assets/PngOut.h"

namespace tbgen {

namespace {

constexpr int kRate = 22050;

std::vector<std::uint8_t> wav(const std::vector<double>& samples)
{
    std::vector<std::uint8_t> out;
    tb::ByteWriter w(out);
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    w.bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("RIFF"), 4));
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 gives 36.
    w.u32(36 + dataBytes);
    w.bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("WAVEfmt "), 8));
    w.u32(16);
    w.u16(1); // PCM
    w.u16(1); // mono
    w.u32(kRate);
    w.u32(kRate * 2);
    w.u16(2);
    w.u16(16);
    w.bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("data"), 4));
    w.u32(dataBytes);
    for (double s : samples) {
        // Clamping comes first because an overshoot would wrap round in 16 bits; full scale
        // becomes 32000, just under the limit of 32767.
        const double c = std::max(-1.0, std::min(1.0, s));
        w.u16(std::uint16_t(std::int16_t(std::lround(c * 32000))));
    }
    return out;
}

// A short dry click: a damped high tone with a little noise on the attack.
std::vector<double> click()
{
    std::vector<double> s(size_t(kRate * 0.018));
    std::uint32_t seed = 12345;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // The fixed seed gives the same noise on each run.
        seed = seed * 1664525u + 1013904223u;
        const double noise = (double(seed >> 8) / double(1u << 24)) * 2 - 1;
        const double tone = std::sin(2 * M_PI * 3200 * t) * 0.6 + std::sin(2 * M_PI * 1100 * t) * 0.4;
        s[i] = (tone * std::exp(-t * 420) + noise * std::exp(-t * 1400) * 0.5) * 0.7;
    }
    return s;
}

// A soft rising pop for a menu opening.
std::vector<double> menuPop()
{
    std::vector<double> s(size_t(kRate * 0.07));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = 520 + 900 * (t / 0.07);
        // Phase is summed step by step because the frequency slides from 520 towards 1420 Hz.
        phase += 2 * M_PI * f / kRate;
        const double env = std::min(1.0, t / 0.004) * std::exp(-t * 55);
        s[i] = std::sin(phase) * env * 0.6;
    }
    return s;
}

} // namespace

bool writeSounds(const QString& outDir)
{
    const bool ok = writeFile(outDir + QStringLiteral("/click.wav"), wav(click()))
        && writeFile(outDir + QStringLiteral("/menu_pop.wav"), wav(menuPop()));
    if (!ok)
        std::fprintf(stderr, "tb_assetgen: cannot write the sounds\n");
    return ok;
}

} // namespace tbgen
