/*
 * Builds grey test frames of known prints hung in random rooms, each with the homography that says
 * where its targets truly lie. LoadPrints reads the pictures into Prints, which a SceneRenderer
 * shares; StillShots and EmptyShots describe shots for the caller to pass to Render, while
 * Sequence renders its frames itself. Render and TargetMap both go through PrintMap, so the drawn
 * picture and its stated truth come from the same geometry. Random values come from a seeded Dice,
 * so the number and order of draws are part of the result: one added draw changes whatever is
 * drawn after it. CornerOffsets and MeanCornerError measure found corners against that truth.
 */
#include "SyntheticScenes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

#include "engine/platform/TargetDataset.h"

namespace testset {
namespace {

using engine::vision::Point2;

constexpr float PI = 3.14159265f;
constexpr float DEG = PI / 180.0f;

// Maps the generator's raw numbers to ranges by hand, because the standard distributions may give
// different values in different standard libraries while mt19937 itself is fixed by the standard.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine(seed) {}
    // One draw, in steps of a millionth of the range with both ends possible: Uniform(20, 90) with
    // a remainder of 500000 gives 55.
    float Uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(engine() % 1000001u) / 1e6f;
    }
    float Gaussian() {
        // Box-Muller transform, two draws a call. The added 0.5 keeps u above zero, where the
        // logarithm would be infinite.
        const double u = (engine() + 0.5) / 4294967296.0, v = (engine() + 0.5) / 4294967296.0;
        return static_cast<float>(std::sqrt(-2.0 * std::log(u)) *
                                  std::cos(2.0 * 3.14159265358979 * v));
    }
    // Both ends are included, so Int(4, 10) has seven outcomes. hi must not be below lo: hi = lo -
    // 1 would make the divisor zero.
    int Int(int lo, int hi) {
        return lo + static_cast<int>(engine() % static_cast<std::uint32_t>(hi - lo + 1));
    }

private:
    std::mt19937 engine;
};

Print MakePrint(std::string name, float width, float height, GreyImage grey) {
    Print p{std::move(name), width, height, {}};
    p.Mips.push_back(std::move(grey));
    // Halving goes on until a side drops below 8 pixels, so a 64x32 print gets 32x16, 16x8 and 8x4
    // and then stops. A print that starts smaller keeps just its full-size level.
    while (p.Mips.back().Width >= 8 && p.Mips.back().Height >= 8)
        p.Mips.push_back(engine::vision::HalfSize(p.Mips.back()));
    return p;
}

// The axis must have unit length, as angleAxis does not normalise it. The angle passes through a
// single-precision quaternion, so the result is a double matrix with float accuracy.
glm::dmat3 AxisTurn(glm::dvec3 axis, double radians) {
    return glm::dmat3(glm::mat3_cast(glm::angleAxis(static_cast<float>(radians), glm::vec3(axis))));
}

// Low-frequency value noise in [0, 1], for walls and light.
struct ValueNoise {
    int Cells;
    std::vector<float> Grid;
    // A grid of n cells has n + 1 lines each way, hence (cells + 1) squared values; At reads the
    // line after the cell it is in.
    ValueNoise(Dice& dice, int cells)
        : Cells(cells), Grid(static_cast<std::size_t>((cells + 1) * (cells + 1))) {
        for (float& g : Grid) g = dice.Uniform(0, 1);
    }
    float At(float u, float v) const {  // u, v in [0, 1]
        // Stopping just short of 1 keeps the cell index at most Cells - 1: with 12 cells, 0.9999
        // gives 11.9988, so i is 11 and i + 1 is the last column.
        const float x = std::clamp(u, 0.0f, 0.9999f) * Cells,
                    y = std::clamp(v, 0.0f, 0.9999f) * Cells;
        const int i = static_cast<int>(x), j = static_cast<int>(y);
        const float fx = x - i, fy = y - j;
        auto g = [&](int a, int b) { return Grid[static_cast<std::size_t>(b * (Cells + 1) + a)]; };
        // Smoothstep weights have zero slope at both ends of a cell, so the grid lines do not show
        // up as creases in the light.
        const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        return (g(i, j) * (1 - sx) + g(i + 1, j) * sx) * (1 - sy) +
               (g(i, j + 1) * (1 - sx) + g(i + 1, j + 1) * sx) * sy;
    }
};

// A room: a wall with soft light, a floor, furniture blocks, shelves with objects on them.
std::vector<float> Room(Dice& dice, int w, int h) {
    std::vector<float> room(static_cast<std::size_t>(w) * h);
    // Declaration order fixes the draws: light takes 16 values for its 4x4 grid, then stain 169
    // for its 13x13.
    const ValueNoise light(dice, 3), stain(dice, 12);
    const float wallTone = dice.Uniform(90, 190), floorTone = dice.Uniform(40, 120);
    const float horizon = dice.Uniform(0.55f, 0.9f) * h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The light scales the tone by 0.7 to 1.2 and the stain adds up to 9 either way, so
            // the brightest wall reaches 190 * 1.2 + 9 = 237 and the bare room stays within grey
            // range.
            const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
            const float base =
                y < horizon ? wallTone : floorTone + 25 * std::sin(0.05f * x + 0.3f * y);
            room[static_cast<std::size_t>(y) * w + x] =
                base * (0.7f + 0.5f * light.At(u, v)) + 18 * (stain.At(u, v) - 0.5f);
        }
    // Furniture and shelves: blocks with gradients and edges, a few carrying rows of "books".
    const int blocks = dice.Int(3, 7);
    for (int b = 0; b < blocks; ++b) {
        const int bw = dice.Int(w / 10, w / 3), bh = dice.Int(h / 10, h / 2);
        // A block may hang over the left, right or bottom edge by about half its size, so the
        // pixel loops below cut it to the frame.
        const int bx = dice.Int(-bw / 2, w - bw / 2), by = dice.Int(0, h - bh / 2);
        const float tone = dice.Uniform(20, 230), slope = dice.Uniform(-0.3f, 0.3f);
        const bool books = dice.Uniform(0, 1) < 0.4f;
        std::vector<float> spines;
        // The spines are drawn even for a block without books, so each block uses the same number
        // of draws whichever way that choice falls.
        for (int s = 0; s < 64; ++s) spines.push_back(dice.Uniform(30, 220));
        const int spineWidth = dice.Int(4, 10);
        for (int y = std::max(0, by); y < std::min(h, by + bh); ++y)
            for (int x = std::max(0, bx); x < std::min(w, bx + bw); ++x) {
                // The slope can push tones outside 0 to 255, for example 230 + 0.3 * 239 = 301.7.
                // The image stays in floats, and Render clips it at its very end.
                float v = tone + slope * (y - by);
                // The modulo repeats the 64 tones when a block is wider than 64 spines, which is
                // 256 pixels for spines 4 wide.
                if (books) v = spines[static_cast<std::size_t>(((x - bx) / spineWidth) % 64)];
                room[static_cast<std::size_t>(y) * w + x] = v;
            }
    }
    return room;
}

// Blurs along rows into tmp, then along columns back into image, which equals a full
// two-dimensional Gaussian at far less cost. Pixels beyond the border repeat the border pixel, so
// edges do not darken.
void GaussianBlur(std::vector<float>& image, int w, int h, float sigma) {
    // Besides saving work, this keeps a sigma of zero from reaching the division in the weights.
    if (sigma <= 0.05f) return;
    // Three sigmas hold nearly all the weight: a sigma of 1.6 gives r = 5 and 11 weights.
    const int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> k(static_cast<std::size_t>(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += k[static_cast<std::size_t>(i + r)] = std::exp(-0.5f * i * i / (sigma * sigma));
    // The weights cut off at r do not sum to one by themselves; dividing by their sum keeps flat
    // areas at their brightness.
    for (float& v : k) v /= sum;
    std::vector<float> tmp(image.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[static_cast<std::size_t>(i + r)] *
                     image[static_cast<std::size_t>(y) * w + std::clamp(x + i, 0, w - 1)];
            tmp[static_cast<std::size_t>(y) * w + x] = s;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[static_cast<std::size_t>(i + r)] *
                     tmp[static_cast<std::size_t>(std::clamp(y + i, 0, h - 1)) * w + x];
            image[static_cast<std::size_t>(y) * w + x] = s;
        }
}

// Averages evenly spaced samples along a stroke centred on each pixel. It writes to out because
// later pixels still need the unblurred neighbours in image.
void MotionBlur(std::vector<float>& image, int w, int h, float length, float degrees) {
    if (length < 1) return;
    // Enough taps to keep them at most a pixel apart, and at least two, so the division by taps -
    // 1 below holds. A length of 3 gives 4 taps, at -1.5, -0.5, 0.5 and 1.5.
    const int taps = static_cast<int>(std::ceil(length)) + 1;
    const float dx = std::cos(degrees * DEG), dy = std::sin(degrees * DEG);
    GreyImage source(w, h);
    std::vector<float> out(image.size());
    // Bilinear taps along the stroke, over a float copy.
    auto at = [&](float x, float y) {
        x = std::clamp(x, 0.0f, w - 1.0f);
        y = std::clamp(y, 0.0f, h - 1.0f);
        // Holding x0 at w - 2 keeps x0 + 1 inside the image; on the last column fx becomes 1 and
        // the last pixel gets the full weight. This needs an image of at least 2x2.
        const int x0 = std::min(static_cast<int>(x), w - 2),
                  y0 = std::min(static_cast<int>(y), h - 2);
        const float fx = x - x0, fy = y - y0;
        auto p = [&](int a, int b) { return image[static_cast<std::size_t>(b) * w + a]; };
        return (p(x0, y0) * (1 - fx) + p(x0 + 1, y0) * fx) * (1 - fy) +
               (p(x0, y0 + 1) * (1 - fx) + p(x0 + 1, y0 + 1) * fx) * fy;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int i = 0; i < taps; ++i) {
                const float t = (static_cast<float>(i) / (taps - 1) - 0.5f) * length;
                s += at(x + t * dx, y + t * dy);
            }
            out[static_cast<std::size_t>(y) * w + x] = s / taps;
        }
    image = std::move(out);
}

}  // namespace

// Gives up at the first picture that cannot be read, so a returned Prints is complete. Targets,
// ReferenceWidths and ReferenceHeights are filled in the same pass and share one index.
std::optional<Prints> LoadPrints(const std::filesystem::path& dataset,
                                 const std::filesystem::path& prints,
                                 const std::vector<std::filesystem::path>& others,
                                 std::string& error) {
    const std::optional<std::vector<engine::ImageTargetInfo>> targets =
        engine::ReadDatasetDescription(dataset / engine::DATASET_DESCRIPTION, error);
    if (!targets) return std::nullopt;
    Prints out;
    for (const engine::ImageTargetInfo& t : *targets) {
        std::optional<GreyImage> print = engine::ReadGreyPicture(prints / (t.Name + ".png"), error);
        if (!print) return std::nullopt;
        std::optional<GreyImage> reference =
            engine::ReadGreyPicture(engine::ReferencePicturePath(dataset, t.Name), error);
        if (!reference) return std::nullopt;
        // The reference picture is read for its size alone; TargetMap needs it to express the
        // truth in reference pixels instead of print pixels.
        out.ReferenceWidths.push_back(reference->Width);
        out.ReferenceHeights.push_back(reference->Height);
        out.Targets.push_back(MakePrint(t.Name, t.WidthMetres, t.HeightMetres, std::move(*print)));
    }
    for (const std::filesystem::path& file : others) {
        std::optional<GreyImage> picture = engine::ReadGreyPicture(file, error);
        if (!picture) return std::nullopt;
        // Posters of the mall: about A3 on the long side.
        const float longSide = 0.42f, ratio = static_cast<float>(picture->Width) / picture->Height;
        // The longer side gets 0.42 m and the other follows the picture's shape: 600x300 pixels
        // becomes 0.42 x 0.21 m, and 300x600 becomes 0.21 x 0.42 m.
        const float w = ratio >= 1 ? longSide : longSide * ratio,
                    h = ratio >= 1 ? longSide / ratio : longSide;
        out.Others.push_back(MakePrint(file.stem().string(), w, h, std::move(*picture)));
    }
    return out;
}

SceneRenderer::SceneRenderer(std::shared_ptr<const Prints> prints,
                             engine::vision::CameraModel camera)
    : prints(std::move(prints)), camera(camera) {}

// Maps full-size print pixels to frame pixels by chaining three maps: pixels to metres on the
// print, the print's plane into the camera, and the camera's projection. The rightmost one in the
// final product acts first.
Homography SceneRenderer::PrintMap(const Print& print, const Placement& where,
                                   const glm::quat& turn) const {
    const double f = camera.Focal();
    const double d = where.Distance;
    // Scaling the offset by distance over focal length makes it a share of the half frame at any
    // distance: in a 640-wide frame, 0.5 puts the centre at 320 + 160 = 480. This holds before the
    // camera's turn is applied.
    const glm::dvec3 centre{where.OffsetX * d * (camera.Width / 2.0) / f,
                            where.OffsetY * d * (camera.Height / 2.0) / f, d};
    const double axis = where.TiltAxisDegrees * DEG;
    // The tilt acts first, about an axis lying in the print, and the turn then carries that axis
    // round with the print.
    glm::dmat3 r = AxisTurn({0, 0, 1}, where.TurnDegrees * DEG) *
                   AxisTurn({std::cos(axis), std::sin(axis), 0}, where.TiltDegrees * DEG);
    glm::dvec3 t = centre;
    // The camera turned by `turn` (gyroscope axes: y up): in picture axes y flips.
    const glm::dmat3 flip(1, 0, 0, 0, -1, 0, 0, 0, 1);
    // The inverse is there because the scene moves against the camera: a positive turn about y
    // shifts a centred print to the left. Flipping on both sides keeps the matrix a true rotation.
    const glm::dmat3 view = flip * glm::dmat3(glm::mat3_cast(glm::inverse(turn))) * flip;
    r = view * r;
    t = view * t;
    // Print pixels -> metres (x right, y down from the centre) -> camera -> frame.
    const GreyImage& full = print.Mips[0];
    const double sx = print.WidthMetres / full.Width, sy = print.HeightMetres / full.Height;
    // Whole numbers are pixel centres, hence the half-pixel terms. With 100 pixels over 0.2 m,
    // pixel 0 lies at -0.099 m and pixel 99 at +0.099 m, symmetric about the print's centre.
    const Homography toMetres{{sx, 0, 0.5 * sx - print.WidthMetres / 2, 0, sy,
                               0.5 * sy - print.HeightMetres / 2, 0, 0, 1}};
    // Points on the print have z = 0, so the rotation's third column drops out and the translation
    // takes its place. glm indexes by column first, so r[1][0] is row 0 of column 1.
    const Homography planeToCamera{
        {r[0][0], r[1][0], t.x, r[0][1], r[1][1], t.y, r[0][2], r[1][2], t.z}};
    const Homography k{{f, 0, camera.Width / 2.0, 0, f, camera.Height / 2.0, 0, 0, 1}};
    return k.After(planeToCamera).After(toMetres);
}

Homography SceneRenderer::TargetMap(int t, const Placement& where, const glm::quat& turn) const {
    const Print& print = prints->Targets[static_cast<std::size_t>(t)];
    const double kx = static_cast<double>(print.Mips[0].Width) /
                      prints->ReferenceWidths[static_cast<std::size_t>(t)];
    const double ky = static_cast<double>(print.Mips[0].Height) /
                      prints->ReferenceHeights[static_cast<std::size_t>(t)];
    // Lines up the pictures' outer edges, not the centres of their first pixels: for a print twice
    // the reference's size, reference pixel 0 maps to 0.5, midway between print pixels 0 and 1.
    const Homography referenceToPrint{{kx, 0, 0.5 * kx - 0.5, 0, ky, 0.5 * ky - 0.5, 0, 0, 1}};
    return PrintMap(print, where, turn).After(referenceToPrint);
}

// Measures the longest of the four projected edges with the camera unturned. An edge of 240 pixels
// in a frame 480 high gives 0.5.
float SceneRenderer::ScreenScale(int t, const Placement& where) const {
    const Print& print = prints->Targets[static_cast<std::size_t>(t)];
    const std::array<Point2, 4> c = engine::vision::MapCorners(
        PrintMap(print, where, {1, 0, 0, 0}), print.Mips[0].Width, print.Mips[0].Height);
    float longest = 0;
    for (int i = 0; i < 4; ++i)
        longest =
            std::max(longest, std::hypot(c[(i + 1) % 4].X - c[i].X, c[(i + 1) % 4].Y - c[i].Y));
    return longest / camera.Height;
}

// The room is drawn first, so a seed gives the same room whatever the prints and effects. Prints,
// occlusion, glare and lighting follow, then both blurs, which soften all of these alike. Noise
// comes last so that it stays sharp from pixel to pixel, as a sensor's does.
Frame SceneRenderer::Render(const Shot& shot) const {
    const int w = camera.Width, h = camera.Height;
    Dice dice(shot.Seed);
    std::vector<float> image = Room(dice, w, h);
    Frame frame;
    frame.Attitude = shot.Camera;
    // Farthest first, so nearer prints cover farther ones.
    std::vector<Shot::Placed> order = shot.Pictures;
    // A stable sort lets prints at equal distance keep their listed order, the later one covering
    // the earlier. frame.Targets is filled in this sorted order, so it may differ from the order
    // in shot.Pictures.
    std::stable_sort(order.begin(), order.end(), [](const Shot::Placed& a, const Shot::Placed& b) {
        return a.Where.Distance > b.Where.Distance;
    });
    for (const Shot::Placed& placed : order) {
        // Negative numbers stand for other posters, counted from -1: -1 is Others[0] and -3 is
        // Others[2].
        const Print& print = placed.Target >= 0
                                 ? prints->Targets[static_cast<std::size_t>(placed.Target)]
                                 : prints->Others[static_cast<std::size_t>(-1 - placed.Target)];
        const Homography map = PrintMap(print, placed.Where, shot.Camera);
        // Drawing goes from frame pixel back to print, so each covered pixel gets a value and
        // enlarged prints leave no holes.
        const Homography back = map.Inverse();
        if (placed.Target >= 0)
            frame.Targets.push_back(
                {placed.Target, TargetMap(placed.Target, placed.Where, shot.Camera)});
        const std::array<Point2, 4> c =
            engine::vision::MapCorners(map, print.Mips[0].Width, print.Mips[0].Height);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Point2& p : c) {
            x0 = std::min(x0, p.X), y0 = std::min(y0, p.Y), x1 = std::max(x1, p.X),
            y1 = std::max(y1, p.Y);
        }
        // The box round the projected corners is widened by a pixel for partly covered edges and
        // cut to the frame. A print wholly outside gives an end before the start, and the loops do
        // nothing.
        const int bx0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
                  by0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        const int bx1 = std::min(w - 1, static_cast<int>(std::ceil(x1)) + 1),
                  by1 = std::min(h - 1, static_cast<int>(std::ceil(y1)) + 1);
        const float pw = static_cast<float>(print.Mips[0].Width),
                    ph = static_cast<float>(print.Mips[0].Height);
        for (int y = by0; y <= by1; ++y)
            for (int x = bx0; x <= bx1; ++x) {
                // 2x2 samples a pixel, each from the mip that matches the local scale.
                float sum = 0;
                int inside = 0;
                const Point2 here = back.Map({static_cast<float>(x), static_cast<float>(y)});
                const Point2 right = back.Map({x + 1.0f, static_cast<float>(y)});
                const Point2 down = back.Map({static_cast<float>(x), y + 1.0f});
                // The area that one frame pixel covers on the print, as the side of an equal
                // square, in print pixels.
                const float stretch = std::sqrt(std::abs((right.X - here.X) * (down.Y - here.Y) -
                                                         (right.Y - here.Y) * (down.X - here.X)));
                // Samples are half a pixel apart, hence the factor 0.5. A stretch of 8 gives 4 and
                // level 2, shrunk four times; a stretch below 2 stays on the full print.
                const int level = std::clamp(
                    static_cast<int>(std::floor(std::log2(std::max(stretch * 0.5f, 1.0f)))), 0,
                    static_cast<int>(print.Mips.size()) - 1);
                const GreyImage& mip = print.Mips[static_cast<std::size_t>(level)];
                const float scale = 1.0f / static_cast<float>(1 << level);
                for (int sy = 0; sy < 2; ++sy)
                    for (int sx = 0; sx < 2; ++sx) {
                        const Point2 p = back.Map({x - 0.25f + 0.5f * sx, y - 0.25f + 0.5f * sy});
                        // With pixel centres on whole numbers, the print's surface runs from -0.5
                        // to its width minus 0.5.
                        if (p.X < -0.5f || p.Y < -0.5f || p.X > pw - 0.5f || p.Y > ph - 0.5f)
                            continue;
                        // The half-pixel shift goes from centre-based to edge-based coordinates
                        // for the scaling and back: at level 1, position 1.5 becomes 2 * 0.5 - 0.5
                        // = 0.5, on the border of mip pixels 0 and 1.
                        sum += engine::vision::Sample(mip, (p.X + 0.5f) * scale - 0.5f,
                                                      (p.Y + 0.5f) * scale - 0.5f);
                        ++inside;
                    }
                if (inside == 0) continue;
                float& v = image[static_cast<std::size_t>(y) * w + x];
                // Samples that missed the print count as the background already there, which
                // smooths the edge. One hit of 200 over a background of 100 gives (200 + 300) / 4
                // = 125.
                v = (sum + v * static_cast<float>(4 - inside)) / 4.0f;
            }
    }
    const Effects& look = shot.Look;
    // A hand or a passer-by in front of the first print: a dark blob over part of it.
    if (look.Occlusion > 0 && !frame.Targets.empty()) {
        const Truth& first = frame.Targets.front();
        const std::array<Point2, 4> c = engine::vision::MapCorners(
            first.Map, prints->ReferenceWidths[static_cast<std::size_t>(first.Target)],
            prints->ReferenceHeights[static_cast<std::size_t>(first.Target)]);
        // A band over one side of the quad, the asked share of its width, reaching past its edge.
        const float t = look.Occlusion;
        // A negative s lands before p on the extended line, which lets the band begin outside the
        // print.
        auto along = [](Point2 p, Point2 q, float s) {
            return Point2{p.X + s * (q.X - p.X), p.Y + s * (q.Y - p.Y)};
        };
        // If the side from c[0] to c[1] runs from x = 100 to 200 and t is 0.25, the band covers 70
        // to 125 along it.
        const Point2 band[4] = {along(c[0], c[1], -0.3f), along(c[0], c[1], t),
                                along(c[3], c[2], t), along(c[3], c[2], -0.3f)};
        const float tone = dice.Uniform(20, 90);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool inside = true;
                for (int i = 0; i < 4 && inside; ++i) {
                    const Point2 p = band[i], q = band[(i + 1) % 4];
                    // The point must lie on the same side of all four edges. The sign fits corners
                    // that run clockwise on screen, with y pointing down; the other order would
                    // reject the inside.
                    inside = (q.X - p.X) * (y - p.Y) - (q.Y - p.Y) * (x - p.X) >= 0;
                }
                if (inside)
                    image[static_cast<std::size_t>(y) * w + x] = tone + 8 * std::sin(0.1f * x);
            }
    }
    if (look.Glare > 0) {
        const float gx = dice.Uniform(0.3f, 0.7f) * w, gy = dice.Uniform(0.3f, 0.7f) * h;
        const float radius = dice.Uniform(0.08f, 0.2f) * w;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The spot fades to about 37 percent at one radius: a Glare of 0.4 adds 102 at the
                // centre and about 38 there.
                const float d2 = ((x - gx) * (x - gx) + (y - gy) * (y - gy)) / (radius * radius);
                image[static_cast<std::size_t>(y) * w + x] += 255 * look.Glare * std::exp(-d2);
            }
    }
    // Drawn even when Shade is zero, so switching the shade on leaves the later noise draws
    // unchanged.
    const float shadeAngle = dice.Uniform(0, 2 * PI);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Signed distance from the frame's centre along the light's direction, in frame
            // widths. For 640x480 it stays within 0.625 either way, so a Shade of 0.9 leaves the
            // brightness factor at 0.4375 or more.
            const float across =
                ((x - w / 2.0f) * std::cos(shadeAngle) + (y - h / 2.0f) * std::sin(shadeAngle)) / w;
            float& v = image[static_cast<std::size_t>(y) * w + x];
            v = v * look.Gain * (1 + look.Shade * across) + look.Offset;
        }
    GaussianBlur(image, w, h, look.Blur);
    MotionBlur(image, w, h, look.MotionBlur, look.MotionAngle);
    frame.Image = GreyImage(w, h);
    for (std::size_t i = 0; i < image.size(); ++i) {
        const float v = image[i] + (look.Noise > 0 ? look.Noise * dice.Gaussian() : 0.0f);
        // Adding 0.5 makes the cast round to the nearest level. Clamping must come first, as
        // converting a float outside the byte's range is undefined.
        frame.Image.Pixels[i] = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    }
    return frame;
}

namespace {

// The distance at which target t's view has the given screen scale (the scale falls as 1/d).
float DistanceFor(const SceneRenderer& renderer, int t, float scale, Placement where) {
    where.Distance = 1;
    // Working from one metre, a print seen square on with scale 0.3 there must come to 0.5 m to
    // reach 0.6.
    return renderer.ScreenScale(t, where) / scale;
}

}  // namespace

// The kinds take turns by index within each target, so seven stills per target show each kind
// once, and ten show the first three twice. The targets come one after another in the result.
std::vector<Still> StillShots(const SceneRenderer& renderer, int perTarget, std::uint32_t seed) {
    Dice dice(seed);
    const std::vector<std::string> kinds = {"clean", "blur",  "motion",  "noise",
                                            "light", "glare", "occluded"};
    std::vector<Still> stills;
    const int targets = static_cast<int>(renderer.AllPrints().Targets.size());
    for (int t = 0; t < targets; ++t)
        for (int i = 0; i < perTarget; ++i) {
            Still s;
            s.Target = t;
            s.Kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
            s.Scale = dice.Uniform(0.2f, 1.0f);
            s.Tilt = dice.Uniform(0, 60);
            // The distance is set while the offsets are still zero, and the offsets then use the
            // room left: a scale of 0.2 leaves 0.8, so up to 0.64 of the half frame, while a scale
            // of 1 keeps the print centred.
            Placement where;
            where.TiltDegrees = s.Tilt;
            where.TiltAxisDegrees = dice.Uniform(0, 180);
            where.TurnDegrees = dice.Uniform(-30, 30);
            where.Distance = DistanceFor(renderer, t, s.Scale, where);
            // Off centre, as far as the print still fits in the frame.
            const float room = std::max(0.0f, 1.0f - s.Scale);
            where.OffsetX = dice.Uniform(-room, room) * 0.8f;
            where.OffsetY = dice.Uniform(-room, room) * 0.8f;
            s.Scene.Seed = dice.Int(1, 1 << 30);
            s.Scene.Pictures.push_back({t, where});
            Effects& e = s.Scene.Look;
            // Each still has light noise, and its kind adds one more effect or, for "noise",
            // replaces this value. The kinds use different numbers of draws, so changing one
            // kind's draws also changes the stills after it.
            e.Noise = 2;
            if (s.Kind == "blur") e.Blur = dice.Uniform(0.8f, 1.6f);
            if (s.Kind == "motion")
                e.MotionBlur = dice.Uniform(3, 8), e.MotionAngle = dice.Uniform(0, 180);
            if (s.Kind == "noise") e.Noise = dice.Uniform(5, 10);
            if (s.Kind == "light")
                e.Gain = dice.Uniform(0.45f, 1.4f), e.Offset = dice.Uniform(-20, 20),
                e.Shade = dice.Uniform(0.3f, 0.9f);
            if (s.Kind == "glare") e.Glare = dice.Uniform(0.4f, 0.9f);
            if (s.Kind == "occluded") e.Occlusion = dice.Uniform(0.15f, 0.3f);
            stills.push_back(std::move(s));
        }
    return stills;
}

std::vector<Shot> EmptyShots(const SceneRenderer& renderer, int count, std::uint32_t seed) {
    Dice dice(seed);
    std::vector<Shot> shots;
    const int others = static_cast<int>(renderer.AllPrints().Others.size());
    for (int i = 0; i < count; ++i) {
        Shot s;
        s.Seed = dice.Int(1, 1 << 30);
        s.Look.Noise = dice.Uniform(1, 6);
        s.Look.Blur = dice.Uniform(0, 1);
        // Every other frame holds one or two posters that are not targets.
        for (int p = 0; others > 0 && i % 2 == 1 && p < dice.Int(1, 2); ++p) {
            // The loop draws its limit anew at each check: the first check passes for 1 or 2, the
            // second for 2 alone, the third never. Testing others first keeps an empty list from
            // reaching Int(0, -1), which would divide by zero.
            Placement where;
            where.Distance = dice.Uniform(0.4f, 1.2f);
            where.TiltDegrees = dice.Uniform(0, 40);
            where.TiltAxisDegrees = dice.Uniform(0, 180);
            where.OffsetX = dice.Uniform(-0.6f, 0.6f);
            where.OffsetY = dice.Uniform(-0.6f, 0.6f);
            // Turns the drawn index into Render's numbering for other posters: 0 becomes -1 and 2
            // becomes -3.
            s.Pictures.push_back({-1 - dice.Int(0, others - 1), where});
        }
        shots.push_back(std::move(s));
    }
    return shots;
}

// Computes the placement and camera turn of each frame from its time and renders it at once. A
// kind other than "handheld" or "walkin" gives the fast pan.
std::vector<Frame> Sequence(const SceneRenderer& renderer, const std::string& kind, int target,
                            int frames, std::uint32_t seed) {
    Dice dice(seed);
    std::vector<Frame> out;
    // One seed for the whole sequence keeps the background the same from frame to frame. Render
    // applies the camera's turn to the prints but not to the room.
    const std::uint32_t room = static_cast<std::uint32_t>(dice.Int(1, 1 << 30));
    // Smooth wobbles: sums of a few slow sines with random phases.
    float phase[6];
    // All six phases are drawn whichever kind is asked for. They make sequences with different
    // seeds start at different points of the sway.
    for (float& p : phase) p = dice.Uniform(0, 2 * PI);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / 30.0f;
        Shot shot;
        shot.Seed = room;
        shot.Look.Noise = 3;
        Placement where;
        glm::quat camera{1, 0, 0, 0};
        if (kind == "handheld") {
            where.Distance = 0.5f + 0.02f * std::sin(1.3f * t + phase[0]);
            where.TiltDegrees = 15 + 3 * std::sin(0.9f * t + phase[1]);
            where.TiltAxisDegrees = 20;
            where.TurnDegrees = 4 * std::sin(0.7f * t + phase[2]);
            // The hand's tremor turns the camera a little.
            camera = glm::angleAxis(0.012f * std::sin(7.0f * t + phase[3]), glm::vec3(0, 1, 0)) *
                     glm::angleAxis(0.010f * std::sin(5.0f * t + phase[4]), glm::vec3(1, 0, 0));
        } else if (kind == "walkin") {
            // Runs from 0 on the first frame to 1 on the last, bringing the print from 1.6 m to
            // 0.45 m and its tilt from 25 to 10 degrees. The lower limit of 1 avoids dividing by
            // zero for a single frame.
            const float s = static_cast<float>(i) / std::max(1, frames - 1);
            where.Distance = 1.6f - 1.15f * s;
            where.TiltDegrees = 25 - 15 * s;
            where.TiltAxisDegrees = 90;
            where.OffsetX = 0.2f * std::sin(1.1f * t + phase[0]);
            where.OffsetY = 0.1f * std::sin(1.7f * t + phase[1]);
            camera = glm::angleAxis(0.01f * std::sin(6.0f * t + phase[3]), glm::vec3(0, 1, 0));
            shot.Look.MotionBlur = 1.5f;
            shot.Look.MotionAngle = 90;
        } else {  // fastpan: a sweep of +-25 degrees about the vertical, about one a second
            where.Distance = 0.45f;
            where.TiltDegrees = 10;
            // Starts facing the print and swings 0.44 rad, about 25 degrees, each way; a full
            // cycle takes 1.2 s, or 36 frames.
            const float yaw = 0.44f * std::sin(2 * PI * t / 1.2f);
            // The derivative of yaw, so the blur is longest as the camera passes the print and
            // vanishes where the sweep turns back. It must change together with the line above.
            const float speed =
                std::abs(0.44f * 2 * PI / 1.2f * std::cos(2 * PI * t / 1.2f));  // rad/s
            camera = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
            // Blur of the camera's turn during a frame's exposure (about 1/60 s).
            shot.Look.MotionBlur = static_cast<float>(speed / 60.0 * renderer.Camera().Focal());
            shot.Look.MotionAngle = 0;
        }
        shot.Camera = camera;
        shot.Pictures.push_back({target, where});
        Frame f = renderer.Render(shot);
        f.Seconds = t;
        out.push_back(std::move(f));
    }
    return out;
}

// The header takes its size from the first frame, so all frames must share it. A file that cannot
// be opened makes the writes fail, which the final stream check reports.
bool WriteY4m(const std::filesystem::path& file, const std::vector<Frame>& frames) {
    if (frames.empty()) return false;
    std::ofstream out(file, std::ios::binary);
    const int w = frames[0].Image.Width, h = frames[0].Image.Height;
    out << "YUV4MPEG2 W" << w << " H" << h << " F30:1 Ip A1:1 C420jpeg\n";
    // Two chroma planes of half width and height, rounded up for odd sizes, filled with 128, which
    // means no colour. At 640x480 that is 2 * 320 * 240 = 153600 bytes a frame.
    const std::string chroma(static_cast<std::size_t>(2 * ((w + 1) / 2) * ((h + 1) / 2)),
                             static_cast<char>(128));
    for (const Frame& f : frames) {
        out << "FRAME\n";
        out.write(reinterpret_cast<const char*>(f.Image.Pixels.data()),
                  static_cast<std::streamsize>(f.Image.Pixels.size()));
        out.write(chroma.data(), static_cast<std::streamsize>(chroma.size()));
    }
    return static_cast<bool>(out);
}

}  // namespace testset

namespace testset {

std::filesystem::path BuildDataset() {
    return std::filesystem::path(RAVOK_BUILD_DIR) / "StreamingAssets" / "ARDataset";
}

// The order of the files fixes their numbers in a Shot: loading_city is -1 and figure_krazzo is
// -4.
std::optional<Prints> BuildPrints(std::string& error) {
    const std::filesystem::path build(RAVOK_BUILD_DIR);
    const std::filesystem::path sprites = build / "Resources" / "Sprites" / "4x";
    return LoadPrints(
        BuildDataset(), build / "ImageTargets",
        {sprites / "Loading" / "loading_city.png", sprites / "Loading" / "loading_villains.png",
         sprites / "Loading" / "loading_hero.png", sprites / "Figures" / "figure_krazzo.png"},
        error);
}

}  // namespace testset

namespace testset {

// Found minus true, in frame pixels, so a positive X means too far right and a positive Y too far
// down. The corners must come in the order MapCorners uses, or each is compared with the wrong
// one.
std::array<Point2, 4> CornerOffsets(const std::array<Point2, 4>& corners, const Homography& truth,
                                    int w, int h) {
    const std::array<Point2, 4> real = engine::vision::MapCorners(truth, w, h);
    std::array<Point2, 4> out;
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = {
            corners[static_cast<std::size_t>(i)].X - real[static_cast<std::size_t>(i)].X,
            corners[static_cast<std::size_t>(i)].Y - real[static_cast<std::size_t>(i)].Y};
    return out;
}

float MeanCornerError(const std::array<Point2, 4>& corners, const Homography& truth, int w, int h) {
    float sum = 0;
    // Averages distances, not signed offsets, so opposite errors do not cancel: one corner off by
    // (3, 4) and three exact ones give 5 / 4 = 1.25.
    for (const Point2& o : CornerOffsets(corners, truth, w, h)) sum += std::hypot(o.X, o.Y);
    return sum / 4;
}

}  // namespace testset
