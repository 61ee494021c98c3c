/*
 * Renders two photographs pixel by pixel from value noise: hills at sunset, and a lake under the
 * moon. Each builds a list of ridge Layers from far to near, then for every pixel asks LayerAt
 * which layer covers it and colours it with LayerColour, falling back to a sky formula when none
 * does. Colours stay as doubles through Mix, which clamps its weight, and Add, which does not.
 * They are clamped to bytes only in ToRgb, after adding grain from a seeded Random drawn once per
 * pixel in raster order. Since every seed is fixed, the same size always yields the same picture.
 */
#include "Drawings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Noise.h"

namespace {

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t)
{
    // Clamping lets callers pass open-ended ramps such as (t − 0.55) × 2.2, which simply hold at
    // either end.
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Add(Colour a, Colour b, double t) { return {a.r + b.r * t, a.g + b.g * t, a.b + b.b * t}; }

QRgb ToRgb(Colour c, double grain)
{
    // Grain is added before rounding and clamping, so an Add that overshoots 255 just saturates.
    auto channel = [grain](double v) { return std::clamp(int(std::lround(v + grain)), 0, 255); };
    return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

// The height of a mountain ridge above the bottom, in pixels, at column x.
std::vector<double> Ridge(int width, double base, double amplitude, double roughness, std::uint32_t seed)
{
    std::vector<double> heights(width);
    for (int x = 0; x < width; ++x) {
        const double n = Fractal(x / roughness, 0.5, seed, 6);
        // Folding the noise with 1 − |2f − 1| peaks where f = 0.5, which gives sharper crests than
        // the plain noise n.
        const double peaks = 1 - std::abs(2 * Fractal(x / (roughness * 2.3), 3.5, seed + 7, 3) - 1);
        heights[x] = base + amplitude * (0.6 * n + 0.4 * peaks);
    }
    return heights;
}

struct Layer {
    std::vector<double> top;  // y of the ridge line for each column
    Colour near, far;         // colour at the foot and at the crest
};

Layer MakeLayer(QSize size, double crest, double amplitude, double roughness, std::uint32_t seed, Colour foot,
                Colour crestColour)
{
    Layer layer{Ridge(size.width(), 0, amplitude, roughness, seed), foot, crestColour};
    // Heights become y values: the ridge line lies from about crest − amplitude up to the crest
    // line itself.
    for (double& h : layer.top)
        h = crest - h;
    return layer;
}

// The first layer (nearest last) that covers pixel (x, y), or nullptr for sky.
const Layer* LayerAt(const std::vector<Layer>& layers, int x, double y)
{
    // Layers are pushed far first and near last, so walking backwards returns the nearest layer
    // whose ridge is at or above y. Precondition: x must lie within the layer's columns.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (y >= it->top[x])
            return &*it;
    return nullptr;
}

Colour LayerColour(const Layer& layer, int x, double y, double height, std::uint32_t seed)
{
    const double depth = (y - layer.top[x]) / height;
    const double texture = Fractal(x / 9.0, y / 5.0, seed, 4) - 0.5;
    // depth is the distance below the ridge as a fraction of image height. Times 3, the colour
    // reaches the foot colour a third of the image height below the ridge.
    Colour c = Mix(layer.far, layer.near, depth * 3);
    return Add(c, {40, 30, 30}, texture * 0.5);
}

}  // namespace

QImage RenderSunset(QSize size)
{
    const int w = size.width();
    const int h = size.height();
    QImage image(size, QImage::Format_RGB32);
    // horizon only scales the sky gradient; the hills decide where the sky actually ends.
    const double horizon = h * 0.62;
    const double sunX = w * 0.60;
    const double sunY = h * 0.55;
    const Colour zenith{42, 27, 84};
    const Colour glow{255, 154, 60};
    const Colour rose{236, 96, 110};
    std::vector<Layer> layers;
    layers.push_back(MakeLayer(size, h * 0.60, h * 0.16, 38, 11, {150, 84, 120}, {196, 110, 128}));
    layers.push_back(MakeLayer(size, h * 0.70, h * 0.14, 30, 23, {88, 44, 84}, {124, 60, 98}));
    layers.push_back(MakeLayer(size, h * 0.86, h * 0.12, 22, 37, {24, 14, 32}, {52, 26, 52}));
    Random grain(5);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            Colour c;
            const Layer* layer = LayerAt(layers, x, y);
            const double d = std::hypot(x - sunX, y - sunY);
            if (layer) {
                c = LayerColour(*layer, x, y, h, 91);
                // layers[0] is the farthest, highest ridge, and it takes the strongest sun glow.
                c = Add(c, {255, 170, 120}, std::exp(-d / 40.0) * (layer == &layers[0] ? 0.35 : 0.1));
            } else {
                const double t = y / horizon;
                c = Mix(zenith, rose, t * 1.2);
                // Together these two mixes ramp zenith to rose until t ≈ 0.83, then blend to the
                // glow from t = 0.55 until t ≈ 1.
                c = Mix(c, glow, (t - 0.55) * 2.2);
                const double cloud = Fractal(x / 70.0, y / 14.0, 3, 6);
                // Clouds appear only where the noise exceeds 0.52 and are at full strength at
                // 0.92; they fade lower down through the factor (1 − 0.6t).
                c = Mix(c, {255, 190, 170}, (cloud - 0.52) * 2.5 * (1 - t * 0.6));
                c = Add(c, {255, 210, 140}, std::exp(-d / 26.0) * 0.9);
                // The disc is fully on for d ≤ 13 px and off for d ≥ 15 px, ramping between the
                // two.
                c = Mix(c, {255, 244, 214}, (15 - d) / 2);  // the sun's disc, soft at the rim
            }
            line[x] = ToRgb(c, grain.Between(-4, 4));
        }
    }
    return image;
}

namespace {

Colour NightSky(int x, int y, double horizon)
{
    const double t = y / horizon;
    Colour c = Mix({5, 9, 30}, {27, 45, 90}, t * t);
    const double haze = Fractal(x / 90.0, y / 30.0, 17, 5);
    // Haze shows only where the noise exceeds 0.55.
    return Add(c, {30, 36, 70}, std::max(0.0, haze - 0.55) * 1.6);
}

void DrawStars(QImage& image, double horizon)
{
    Random random(77);
    // Cubing a uniform value makes most stars dim: the level v runs from 110 to 255. Taking the
    // max with the sky means a star never darkens its pixel.
    for (int i = 0; i < 260; ++i) {
        const int x = int(random.Between(0, image.width()));
        const int y = int(random.Between(0, horizon - 60));
        const double brightness = std::pow(random.Unit(), 3.0);
        const QColor base(image.pixel(x, y));
        const int v = int(110 + 145 * brightness);
        image.setPixel(x, y, qRgb(std::max(base.red(), v), std::max(base.green(), v), std::max(base.blue(), v + 10 > 255 ? 255 : v + 10)));
    }
}

}  // namespace

QImage RenderNightLake(QSize size)
{
    const int w = size.width();
    const int h = size.height();
    const double horizon = h * 0.60;
    const double moonX = w * 0.70;
    const double moonY = h * 0.12;  // high enough that its mirror image stays below the frame
    const double moonR = 24;
    std::vector<Layer> layers;
    layers.push_back(MakeLayer(size, horizon - 4, h * 0.17, 34, 41, {22, 32, 62}, {40, 54, 92}));
    layers.push_back(MakeLayer(size, horizon, h * 0.09, 20, 53, {8, 12, 26}, {16, 22, 44}));
    // The sky is rendered into its own image, stars included, so that mirrored water pixels can
    // sample it. One extra row lets sy = horizon stay inside the image.
    QImage sky(w, int(horizon) + 1, QImage::Format_RGB32);
    for (int y = 0; y < sky.height(); ++y)
        for (int x = 0; x < w; ++x)
            sky.setPixel(x, y, ToRgb(NightSky(x, y, horizon), 0));
    DrawStars(sky, horizon);
    QImage image(size, QImage::Format_RGB32);
    Random grain(9);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            Colour c;
            double sy = y;  // the point of the scene seen at (x, y), mirrored in the lake
            int sx = x;
            bool water = y > horizon;
            if (water) {
                // A water pixel shows the point mirrored about the horizon: with h = 450, the
                // horizon is 270, so y = 400 samples sy = 140. sx wobbles by up to ±3 px and is
                // clamped to the image.
                sy = 2 * horizon - y;
                sx = std::clamp(x + int(std::lround(3 * std::sin(y * 0.9 + Fractal(x / 30.0, y / 3.0, 5) * 6))), 0, w - 1);
            }
            // sy < 0 happens only below y = 2 × horizon; for a 450 px image that is 540, beyond
            // the frame.
            if (sy < 0) {
                c = {8, 12, 30};
            } else if (const Layer* layer = LayerAt(layers, sx, sy)) {
                c = LayerColour(*layer, sx, sy, h, 13);
                c = Mix(c, {6, 8, 16}, 0.4);
            } else {
                const QColor s(sky.pixel(sx, std::min(int(sy), sky.height() - 1)));
                c = {double(s.red()), double(s.green()), double(s.blue())};
                const double d = std::hypot(sx - moonX, sy - moonY);
                // The glow starts at the rim and decays over about 30 px; inside the disc, max()
                // keeps it at full strength.
                c = Add(c, {120, 130, 150}, std::exp(-std::max(0.0, d - moonR) / 30.0) * 0.55);
                if (d < moonR) {
                    const double crater = Fractal(sx / 7.0, sy / 7.0, 29, 4);
                    c = Mix({236, 232, 208}, {196, 196, 180}, (crater - 0.4) * 2.5);
                    // Darkens the last 1.5 px inside the rim: the weight is 0 at d = moonR − 1.5
                    // and 1 at d = moonR.
                    c = Mix(c, {150, 150, 140}, (d - moonR + 1.5) / 1.5);
                }
            }
            if (water) {
                const double ripple = Fractal(x / 40.0, y / 2.0, 71, 3);
                // Water darkens from 0.35 at the horizon to 0.6 at the bottom edge.
                c = Mix(c, {6, 10, 24}, 0.35 + 0.25 * (y - horizon) / (h - horizon));
                // The moon's reflection is a Gaussian band centred on moonX whose width grows with
                // depth below the horizon. It lights only where the ripple noise exceeds 0.45.
                const double streak = std::exp(-std::pow((x - moonX) / (10 + 0.25 * (y - horizon)), 2));
                c = Add(c, {200, 200, 180}, streak * std::max(0.0, ripple - 0.45) * 1.4);
            }
            line[x] = ToRgb(c, grain.Between(-3, 3));
        }
    }
    return image;
}
