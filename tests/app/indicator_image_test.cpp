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
    const wxImage grey = IndicatorImage(state, wxSize(14, 14)).ConvertToImage().ConvertToGreyscale();
    std::vector<bool> dark;
    const unsigned char fill = grey.GetRed(0, 0);
    for (int y = 0; y < grey.GetHeight(); ++y)
        for (int x = 0; x < grey.GetWidth(); ++x) dark.push_back(grey.GetRed(x, y) + 60 < fill);
    return dark;
}

}  // namespace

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
    EXPECT_NE(set, clear);
}
