/*
 * Tests the fitting of a homography to point pairs and the judging of the result. Pairs are made
 * by sending picture points through a known map, so a fit can be measured by how far its points
 * land from those of that map. The robust fit gets pairs that are partly or wholly random, and the
 * last tests look at where corners fall and which maps count as a view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/vision/Homography.h"

namespace {

using engine::vision::FitHomography;
using engine::vision::FitHomographyRobust;
using engine::vision::Homography;
using engine::vision::IsPlausibleView;
using engine::vision::Point2;
using engine::vision::PointPair;

// A view of a 400x300 picture, tilted and moved.
const Homography VIEW{{0.9, 0.12, 110, -0.08, 0.85, 60, 0.0002, -0.0003, 1}};

std::vector<PointPair> PairsOf(const Homography& h, int count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<PointPair> pairs;
    for (int i = 0; i < count; ++i) {
        // The braces fix the order of the two draws, X before Y, so a seed gives the same points
        // with any compiler.
        const Point2 r{static_cast<float>(random() % 400), static_cast<float>(random() % 300)};
        pairs.push_back({r, h.Map(r)});
    }
    return pairs;
}

float Distance(Point2 a, Point2 b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

TEST(Homography, FitRecoversTheMapFromExactPairs) {
    const std::optional<Homography> fit = FitHomography(PairsOf(VIEW, 12, 1));
    ASSERT_TRUE(fit);
    // Measured on points from another seed, so the fit has to hold between the pairs it was made
    // from as well.
    for (const PointPair& p : PairsOf(VIEW, 20, 2))
        EXPECT_LT(Distance(fit->Map(p.Reference), p.Frame), 1e-3f);
    const Homography back = fit->Inverse();
    EXPECT_LT(Distance(back.Map(VIEW.Map({200, 150})), {200, 150}), 1e-3f);
}

TEST(Homography, FitRefusesTooFewOrCollinearPairs) {
    // A homography has eight free numbers and a pair settles two, so three pairs are not enough.
    // The six pairs below are enough in number, but they lie on one line and leave the map open
    // across it.
    EXPECT_FALSE(FitHomography(PairsOf(VIEW, 3, 1)));
    std::vector<PointPair> line;
    for (int i = 0; i < 6; ++i) line.push_back({{10.0f * i, 5.0f * i}, {20.0f * i, 7.0f * i}});
    EXPECT_FALSE(FitHomography(line));
}

TEST(Homography, RobustFitIgnoresOutliersAndNamesTheInliers) {
    std::vector<PointPair> pairs = PairsOf(VIEW, 60, 3);
    std::mt19937 random(4);
    // Two in five pairs point anywhere.
    for (std::size_t i = 0; i < pairs.size(); i += 5) {
        pairs[i].Frame = {static_cast<float>(random() % 640), static_cast<float>(random() % 480)};
        pairs[i + 1].Frame = {static_cast<float>(random() % 640),
                              static_cast<float>(random() % 480)};
    }
    const auto fit = FitHomographyRobust(pairs, 3.0, 15, 500, 7);
    ASSERT_TRUE(fit);
    // Twelve steps of five spoil two pairs each, 24 of the 60, which leaves 36 exact ones.
    EXPECT_EQ(fit->Inliers.size(), 36u);
    for (int i : fit->Inliers) EXPECT_NE(i % 5, 0);
    EXPECT_LT(Distance(fit->Map.Map({200, 150}), VIEW.Map({200, 150})), 0.01f);
    // The same input and seed give the same answer.
    EXPECT_EQ(FitHomographyRobust(pairs, 3.0, 15, 500, 7)->Inliers, fit->Inliers);
}

TEST(Homography, RobustFitNeedsEnoughAgreeingPairs) {
    std::vector<PointPair> noise;
    std::mt19937 random(5);
    for (int i = 0; i < 80; ++i)
        noise.push_back({{static_cast<float>(random() % 400), static_cast<float>(random() % 300)},
                         {static_cast<float>(random() % 640), static_cast<float>(random() % 480)}});
    EXPECT_FALSE(FitHomographyRobust(noise, 3.0, 15, 500, 1));
    // Ten pairs that agree perfectly are still refused, since the call asks for 15.
    EXPECT_FALSE(FitHomographyRobust(PairsOf(VIEW, 10, 6), 3.0, 15, 500, 1));
}

TEST(Homography, CornersAreThePictureEdgesInReadingOrder) {
    // Pixel centres lie at whole numbers, so the edges of a picture 400 wide are at -0.5 and
    // 399.5. The corners go round from the top left: right, down, then back to the left.
    const auto c = engine::vision::MapCorners(Homography{}, 400, 300);
    EXPECT_EQ(c[0].X, -0.5f);
    EXPECT_EQ(c[0].Y, -0.5f);
    EXPECT_EQ(c[1].X, 399.5f);
    EXPECT_EQ(c[2].Y, 299.5f);
    EXPECT_EQ(c[3].X, -0.5f);
}

TEST(Homography, PlausibleViewsArePrintsAFrameCanShow) {
    struct Case {
        const char* What;
        Homography Map;
        bool Plausible;
    };
    // The refused maps fail in different ways. The mirrored one turns the corners the other way
    // round; the small one shows the print at 20x15 pixels, the sliver at 800x15. With -0.004 the
    // divisor 1 - 0.004 x reaches zero at x = 250, inside the picture. With 0.02 it grows to about
    // 9 at the right edge, which shrinks that side to some 33 pixels.
    const Case cases[] = {
        {"a tilted view", VIEW, true},
        {"seen straight, half size", {{0.5, 0, 100, 0, 0.5, 100, 0, 0, 1}}, true},
        {"mirrored", {{-0.5, 0, 400, 0, 0.5, 100, 0, 0, 1}}, false},
        {"too small to hold features", {{0.05, 0, 100, 0, 0.05, 100, 0, 0, 1}}, false},
        {"stretched into a sliver", {{2.0, 0, 0, 0, 0.05, 100, 0, 0, 1}}, false},
        {"partly behind the camera", {{1, 0, 0, 0, 1, 0, -0.004, 0, 1}}, false},
        {"far beyond the frame", {{1, 0, 5000, 0, 1, 0, 0, 0, 1}}, false},
        {"seen nearly edge-on", {{1, 0, 0, 0, 1, 0, 0.02, 0, 1}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlausibleView(c.Map, 400, 300, 640, 480), c.Plausible) << c.What;
}

}  // namespace
