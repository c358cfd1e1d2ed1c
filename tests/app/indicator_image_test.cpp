// The indicator squares tell their states apart without colour.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "app/indicator_image.h"

namespace {

// What a reader who sees no colour sees: the brightness of every pixel, with
// the square's own fill taken as the background.
std::vector<bool> DarkPixels(IndicatorState state) {
    // Colour is dropped before the comparison, so two states that differ only in hue would give
    // the same pattern.
    const wxImage grey = IndicatorImage(state, wxSize(14, 14)).ConvertToImage().ConvertToGreyscale();
    std::vector<bool> dark;
    // The corner pixel stands for the fill, which holds only while the mark stays clear of that
    // corner.
    const unsigned char fill = grey.GetRed(0, 0);
    // Pixels are stored row by row: x 3, y 2 in a square 14 wide is entry 2 * 14 + 3 = 31. A pixel
    // counts as dark only when it is more than 60 levels below the fill; with a fill of 200, that
    // means below 140.
    for (int y = 0; y < grey.GetHeight(); ++y)
        for (int x = 0; x < grey.GetWidth(); ++x) dark.push_back(grey.GetRed(x, y) + 60 < fill);
    return dark;
}

}  // namespace

// The colour is checked at the corner, outside the mark, and the marks are then compared as
// patterns of dark pixels.
TEST(IndicatorImageTest, EachStateHasItsOwnMarkAndKeepsItsColour) {
    const IndicatorState states[] = {IndicatorState::Unknown, IndicatorState::Set, IndicatorState::Clear};
    for (const IndicatorState state : states) {
        const wxImage image = IndicatorImage(state, wxSize(14, 14)).ConvertToImage();
        const wxColour colour = IndicatorColour(state);
        EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), colour);
    }
    const std::vector<bool> unknown = DarkPixels(IndicatorState::Unknown), set = DarkPixels(IndicatorState::Set),
                            clear = DarkPixels(IndicatorState::Clear);
    EXPECT_EQ(std::count(unknown.begin(), unknown.end(), true), 0) << "no controller: no mark";
    EXPECT_GT(std::count(set.begin(), set.end(), true), 8);
    EXPECT_GT(std::count(clear.begin(), clear.end(), true), 8);
    // The two patterns must differ in at least one pixel, even if they have equally many dark
    // ones.
    EXPECT_NE(set, clear);
}

// Finds the smallest box around the dark pixels, then checks its margins and its centre.
TEST(IndicatorImageTest, TheMarkStandsInTheMiddleOfTheSquare) {
    constexpr int Side = 14;
    for (const IndicatorState state : {IndicatorState::Set, IndicatorState::Clear}) {
        const std::vector<bool> dark = DarkPixels(state);
        // The limits start the wrong way round, so the first dark pixel sets all four. With no
        // dark pixel, right stays at -1 and the assertion after the loop stops the test.
        int left = Side, right = -1, top = Side, bottom = -1;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                if (dark[y * Side + x]) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "a mark";
        EXPECT_GT(left, 0) << "clear of the left edge";
        EXPECT_LT(right, Side - 1) << "clear of the right edge";
        EXPECT_GT(top, 0) << "clear of the top edge";
        EXPECT_LT(bottom, Side - 1) << "clear of the bottom edge";
        // The centre of 14 pixels is 6.5, and the mark may be off by 2. A mark from column 3 to
        // column 10 has its centre exactly there.
        EXPECT_NEAR((left + right) / 2.0, (Side - 1) / 2.0, 2);
        EXPECT_NEAR((top + bottom) / 2.0, (Side - 1) / 2.0, 2);
    }
}
