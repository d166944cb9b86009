/*
 * Paints flags from their step or slide number and compares a few pixels with the expected palette
 * colours. A table pairs each number with probes, and expectFlag scales their fractions to the
 * image and reads the colours there. Probes given as n / 104 or n / 72 aim at a particular point
 * of the 104 × 72 flag, because those details have fixed lengths and do not scale.
 */
#include "design/Colors.h"
#include "practice/FlagBackground.h"
#include "practice/MiniFlag.h"

#include "PracticeImages.h"

#include <gtest/gtest.h>

using namespace PracticeImages;

namespace {

struct Probe
{
    double fx;
    double fy;
    QColor colour;
};

// Here n only labels a failure; the flag has already been painted by the caller.
void expectFlag(const QImage &image, const std::vector<Probe> &probes, int n)
{
    for (const Probe &p : probes)
        EXPECT_EQ(rgb(image, p.fx * image.width(), p.fy * image.height()), p.colour.rgb())
            << "flag " << n << " at " << p.fx << "," << p.fy;
}

const std::vector<Probe> bands = {{0.5, 0.1, G::flagNavy()}, {0.5, 0.3, G::flagWhite()}, {0.5, 0.5, G::flagRed()},
                                  {0.5, 0.7, G::flagWhite()}, {0.5, 0.9, G::flagNavy()}};

TEST(MiniFlag, EachStepHasItsDesignAndAnyOtherNumberTheFinishBands)
{
    const QSize size(104, 72); // four times the strip's 26 × 18, for probing
    const std::vector<std::pair<int, std::vector<Probe>>> designs = {
        {1, {{0.5, 0.5, G::flagYellow()}}},
        {2, {{0.2, 0.2, G::flagYellow()}, {0.8, 0.8, G::flagRed()}}},
        {3, {{0.5, 0.5, G::flagNavy()}, {6.0 / 104, 0.5, G::flagWhite()}, {2.0 / 104, 0.5, G::flagNavy()}}},
        {4, {{0.25, 0.25, G::flagNavy()}, {0.25, 0.75, G::flagWhite()}, {0.75, 0.25, G::flagWhite()},
             {0.75, 0.75, G::flagNavy()}}},
        {5, {{0.25, 0.5, G::flagYellow()}, {0.75, 0.5, G::flagNavy()}}},
        // Stripes 4 points wide every 8, starting left of the flag at −h.
        {6, {{1.0 / 104, 0.5 / 72, G::flagRed()}, {6.0 / 104, 0.5 / 72, G::flagYellow()}}},
        {7, bands}, {0, bands}, {-3, bands}, {99, bands},
    };
    // The lambda captures the structured binding n, which needs C++20.
    for (const auto &[n, probes] : designs)
        expectFlag(render(size, [&](QPainter &p) { MiniFlag::draw(p, size, n); }), probes, n);
}

TEST(MiniFlag, KeepsItsPointLengthsOnATinyFlag)
{
    // Scaled down with the flag, the frame and stripes would land elsewhere. Row 5 spans y from 5
    // to 6 and so holds the 5.5-point line.
    const QSize tiny(20, 14);
    const QImage three = render(tiny, [&](QPainter &p) { MiniFlag::draw(p, tiny, 3); });
    EXPECT_EQ(rgb(three, 10, 5), G::flagWhite().rgb()) << "the 5.5-point inset frame";
    const QImage six = render(tiny, [&](QPainter &p) { MiniFlag::draw(p, tiny, 6); });
    // The first stripe starts at −h, so it reaches the bottom-left corner.
    EXPECT_EQ(rgb(six, 1, 13), G::flagRed().rgb());
}

TEST(FlagBackground, EachCourseSlideHasItsFlag)
{
    // For slides 1, 3, 4 and 6 only the centre is probed, so a change nearer their edges would go
    // unnoticed here.
    const QSize size(160, 90);
    const std::vector<std::pair<int, std::vector<Probe>>> flags = {
        {1, {{0.5, 0.5, G::flagYellow()}}},
        {2, {{0.1, 0.1, G::flagYellow()}, {0.9, 0.9, G::flagRed()}}},
        {3, {{0.5, 0.5, G::flagNavy()}}},
        {4, {{0.5, 0.5, G::flagWhite()}}},
        {5, {{0.25, 0.5, G::flagYellow()}, {0.75, 0.5, G::flagNavy()}}},
        {6, {{0.5, 0.5, G::flagWhite()}}},
        {7, bands},
    };
    for (const auto &[n, probes] : flags)
        expectFlag(render(size, [&](QPainter &p) { FlagBackground::draw(p, size, n); }), probes, n);
}

} // namespace
