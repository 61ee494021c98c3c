#pragma once
// Deterministic randomness for the pictures: the same program draws the same
// pictures on every machine, so no standard library distributions are used.

#include <cmath>
#include <cstdint>

// A small xorshift generator.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ULL + 1) {}

    std::uint64_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }

    // Uniform in [0, 1).
    double Unit() { return double(Next() >> 11) / double(1ULL << 53); }

    double Between(double low, double high) { return low + (high - low) * Unit(); }

private:
    std::uint64_t state;
};

// A fixed pseudo-random value in [0, 1) for each integer lattice point.
inline double Lattice(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xFFFFFF) / double(0x1000000);
}

inline double Smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise in [0, 1), smooth between lattice points.
inline double ValueNoise(double x, double y, std::uint32_t seed)
{
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = Smooth(x - x0);
    const double fy = Smooth(y - y0);
    const double top = Lattice(x0, y0, seed) * (1 - fx) + Lattice(x0 + 1, y0, seed) * fx;
    const double bottom = Lattice(x0, y0 + 1, seed) * (1 - fx) + Lattice(x0 + 1, y0 + 1, seed) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Fractal sum of octaves of value noise, roughly in [0, 1).
inline double Fractal(double x, double y, std::uint32_t seed, int octaves = 5)
{
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * ValueNoise(x, y, seed + std::uint32_t(i) * 101u);
        total += weight;
        weight *= 0.5;
        x *= 2;
        y *= 2;
    }
    return sum / total;
}
