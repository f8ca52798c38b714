// The style pages' arithmetic: the bevel light's altitude against the angle view's
// distance, and the mode a blend row sends.
#include <gtest/gtest.h>

#include <cmath>

#include "panels/colour/colour_model.h"
#include "panels/styles/style_page_model.h"

namespace {

using namespace StylePageModel;

TEST(StylePageModel, EveryAltitudeSurvivesARoundTrip) {
  for (int altitude = 0; altitude <= 90; ++altitude) {
    const int d = BevelDistanceOfAltitude(altitude);
    // Straight from the rule: round((90 - a) x 100 / 90).
    EXPECT_EQ(d, int(std::floor((90 - altitude) * 100.0 / 90.0 + 0.5))) << altitude;
    EXPECT_EQ(BevelAltitudeOfDistance(d), altitude) << altitude;
  }
  // The centre is straight above, the rim the horizon.
  EXPECT_EQ(BevelDistanceOfAltitude(90), 0);
  EXPECT_EQ(BevelDistanceOfAltitude(0), 100);
  EXPECT_EQ(BevelAltitudeOfDistance(0), 90);
  EXPECT_EQ(BevelAltitudeOfDistance(100), 0);
  // 30 degrees stays 30 (the old cosine and arccosine pair gave 56).
  EXPECT_EQ(BevelDistanceOfAltitude(30), 67);
  EXPECT_EQ(BevelAltitudeOfDistance(67), 30);
  // Out-of-range values are held to the ends.
  EXPECT_EQ(BevelAltitudeOfDistance(250), 0);
  EXPECT_EQ(BevelDistanceOfAltitude(-5), 100);
}

TEST(StylePageModel, BlendRowModes) {
  EXPECT_EQ(BlendModeOfRow(-1), 0);  // no current row: Normal, never 28
  EXPECT_EQ(BlendModeOfRow(0), ColourModel::BlendModeAt(0));
  EXPECT_EQ(BlendModeOfRow(22), ColourModel::BlendModeAt(22));
  EXPECT_EQ(BlendModeOfRow(23), 28);
}

}  // namespace
