// Number formatting and parsing, spin and slider arithmetic, the number box layout and
// the combo drop-down placement, apart from any window.
#include "toolkit/controls/value_controls_model.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

#include "toolkit/controls/number_format.h"

using namespace Window;

namespace {

// Only the digit count is set, so the other format fields keep their defaults. The result is read
// back through c_str(), which means the text must also be null-terminated for the comparison to
// hold.
std::u16string Int(std::int32_t digits, std::int32_t value) {
  cNumberFormat format;
  format.digits = digits;
  Container::cWideString out;
  FormatIntegerNumber(format, out, value);
  return std::u16string(out.c_str());
}

// A unit is set in each float case so that a formatter that appended it to the text would fail the
// whole table.
std::u16string Float(std::int32_t digits, std::int32_t decimals, float value) {
  cNumberFormat format;
  format.digits = digits;
  format.decimals = decimals;
  format.unit = u"px";  // drawn beside the text, never in it
  Container::cWideString out;
  FormatFloatNumber(format, out, value);
  return std::u16string(out.c_str());
}

TEST(NumberFormat, IntegersAndFloatsAsPrintfPrintsThem) {
  // The digit count is a minimum width filled with zeros, and a minus sign uses one place of it:
  // -7 in three places is "-07". A longer number is never cut, so 12345 with two digits stays
  // whole. INT32_MIN is listed because its magnitude does not fit in an int32.
  struct Case {
    std::int32_t digits, value;
    const char16_t* text;
  } ints[] = {{3, 7, u"007"},  {0, 7, u"7"},         {0, -42, u"-42"},
              {3, -7, u"-07"}, {2, 12345, u"12345"}, {0, INT32_MIN, u"-2147483648"},
              {5, 0, u"00000"}};
  for (const Case& c : ints) EXPECT_EQ(Int(c.digits, c.value), c.text) << c.digits << " " << c.value;

  // Here the width covers the entire text, including sign, point and decimals: 1.5 with width 6
  // and two decimals is "1.50" padded to "001.50". Rounding works on the exact binary value, so
  // 0.35f, slightly below 0.35, gives 0.3, while 0.05f, slightly above 0.05, gives 0.1.
  struct FCase {
    std::int32_t digits, decimals;
    float value;
    const char16_t* text;
  } floats[] = {
      {0, 2, 1.5f, u"1.50"},   {6, 2, 1.5f, u"001.50"}, {0, 1, -0.25f, u"-0.2"},  // -0.25 exactly: ties to even
      {0, 1, 0.35f, u"0.3"},                                                      // 0.3499999940...
      {0, 2, 99.5f, u"99.50"}, {5, 1, -2.5f, u"-02.5"}, {0, 3, 1e6f, u"1000000.000"}, {0, 1, 0.05f, u"0.1"},
  };
  for (const FCase& c : floats)
    EXPECT_EQ(Float(c.digits, c.decimals, c.value), c.text) << c.digits << "." << c.decimals << " " << c.value;
}

TEST(NumberFormat, ParsingReadsTheLeadingNumberAndClamps) {
  // Text without a leading number counts as 0 and is then clamped like any other value, so "abc"
  // gives 0 in 0..100 but 5 in 5..100. Digits beyond the int32 range must saturate instead of
  // wrapping.
  struct Case {
    const char16_t* text;
    std::int32_t min, max, expected;
  } ints[] = {{u"12a", 0, 100, 12},
              {u"abc", 0, 100, 0},
              {u"abc", 5, 100, 5},
              {u"  -7", -10, 10, -7},
              {u"+8", 0, 100, 8},
              {u"250", 0, 100, 100},
              {u"99999999999999", INT32_MIN, INT32_MAX, INT32_MAX},
              {u"-99999999999999", INT32_MIN, INT32_MAX, INT32_MIN},
              {u"1.9", 0, 10, 1},
              {u"", 3, 9, 3}};
  for (const Case& c : ints) EXPECT_EQ(ParseEditInteger(c.text, c.min, c.max), c.expected) << int(c.expected);

  // Parsing stops at the first character that cannot continue the number: "1,5" reads 1, and "2e"
  // reads 2 because an exponent needs digits. "inf" and "nan" count as no number, so they become 0
  // and then the minimum if that is higher; "1e999" overflows to the maximum.
  struct FCase {
    const char16_t* text;
    float min, max, expected;
  } floats[] = {{u"12.5x", 0, 100, 12.5f}, {u"abc", 1, 100, 1.0f},      {u"1,5", 0, 100, 1.0f},
                {u" -0.5", -1, 1, -0.5f},  {u".25", 0, 1, 0.25f},       {u"2e1", 0, 100, 20.0f},
                {u"2e", 0, 100, 2.0f},     {u"1e999", 0, 99.9f, 99.9f}, {u"99.95", 1, 99.9f, 99.9f},
                {u"inf", 0, 5, 0.0f},      {u"nan", 1, 5, 1.0f},        {u"3.1.4", 0, 9, 3.1f},
                // Printed near the end of the float range, a value still reads back as itself.
                {u"-340281231106000658969830866385696194560", -FLT_MAX, FLT_MAX, -3.40281231e+38f}};
  for (const FCase& c : floats) EXPECT_EQ(ParseEditFloat(c.text, c.min, c.max), c.expected);
}

TEST(SpinArithmetic, HalvesStepsKeysAndTimings) {
  // Right and bottom edges are exclusive, so x = 16 and y = 21 already miss the control and give
  // -1.
  const cRect client(0, 0, 16, 21);  // middle row 10
  EXPECT_EQ(SpinHalfAt(client, {5, 0}), 0);
  EXPECT_EQ(SpinHalfAt(client, {5, 10}), 0);  // the middle row hits the upper half
  EXPECT_EQ(SpinHalfAt(client, {5, 11}), 1);
  EXPECT_EQ(SpinHalfAt(client, {5, 20}), 1);
  EXPECT_EQ(SpinHalfAt(client, {5, 21}), -1);
  EXPECT_EQ(SpinHalfAt(client, {16, 5}), -1);
  // The two halves overlap in row 10: both rectangles include it, although the hit test gives that
  // row to the upper half alone.
  EXPECT_EQ(SpinHalfRect(client, 0), cRect(0, 0, 16, 11));
  EXPECT_EQ(SpinHalfRect(client, 1), cRect(0, 10, 16, 21));

  // The last argument is the half: 0 steps up, 1 steps down, anything else leaves the value alone.
  // At INT32_MAX the step must not overflow before the limit is applied.
  EXPECT_EQ(SpinStepValue(100, 0, 100, 0), 100);
  EXPECT_EQ(SpinStepValue(99, 0, 100, 0), 100);
  EXPECT_EQ(SpinStepValue(0, 0, 100, 1), 0);
  EXPECT_EQ(SpinStepValue(5, 0, 100, 1), 4);
  EXPECT_EQ(SpinStepValue(5, 0, 100, 2), 5);
  EXPECT_EQ(SpinStepValue(INT32_MAX, INT32_MIN, INT32_MAX, 0), INT32_MAX);

  // The flags are upward, jump to the end, and step of ten. 95 + 10 = 105 is clamped to 100, and
  // the jump goes to the limit in the chosen direction. INT32_MIN less ten must stay at the
  // minimum without wrapping.
  EXPECT_EQ(SpinKeyValue(95, 0, 100, true, false, true), 100);
  EXPECT_EQ(SpinKeyValue(50, 0, 100, false, true, false), 0);
  EXPECT_EQ(SpinKeyValue(50, 0, 100, true, true, false), 100);
  EXPECT_EQ(SpinKeyValue(50, 0, 100, false, false, true), 40);
  EXPECT_EQ(SpinKeyValue(INT32_MIN, INT32_MIN, INT32_MAX, false, false, true), INT32_MIN);

  // With true, the first delay grows by 250 per setting: (1 + 1) x 250 = 500 and (3 + 1) x 250 =
  // 1000. With false the setting is ignored and the fixed 250 and 30 apply.
  EXPECT_EQ(SpinFirstDelay(true, 1), 500u);
  EXPECT_EQ(SpinRepeatDelay(true, 31), 30u);
  EXPECT_EQ(SpinFirstDelay(true, 3), 1000u);
  EXPECT_EQ(SpinRepeatDelay(true, 0), 500u);
  EXPECT_EQ(SpinFirstDelay(false, 3), 250u);
  EXPECT_EQ(SpinRepeatDelay(false, 0), 30u);
}

TEST(SliderArithmetic, SquareLawAndLinear) {
  // The value grows with the square of the position: 255 x (50 / 100)^2 = 63.75. The way back
  // takes the root: sqrt(64 / 255) x 100 = 50.1, giving 50.
  cSliderRange square{true, 0, 255, 0, 100};
  EXPECT_EQ(SliderValueToPosition(square, 100, 64), 50);
  EXPECT_EQ(SliderPositionToValue(square, 100, 50), 63);  // 63.75 truncated
  EXPECT_FLOAT_EQ(SliderPositionToValueFloat(square, 100, 50), 63.75f);
  EXPECT_EQ(SliderValueToPosition(square, 100, 255), 100);
  EXPECT_EQ(SliderValueToPosition(square, 100, 0), 0);
  EXPECT_EQ(SliderValueToPosition(square, 100, -5), 0);     // below the minimum
  EXPECT_EQ(SliderValueToPosition(square, 100, 999), 100);  // clamped into the position range
  EXPECT_EQ(SliderPositionToValue(square, 100, 200), 255);
  // A value range of zero width must not lead to a division by zero: the minimum itself maps to
  // the first position, anything above it to the last.
  cSliderRange empty{true, 10, 10, 0, 100};
  EXPECT_EQ(SliderValueToPosition(empty, 100, 10), 0);
  EXPECT_EQ(SliderValueToPosition(empty, 100, 11), 100);
  // In linear mode the value is the position itself; 64 stays 64 and is not scaled from 0..255 to
  // 0..100.
  cSliderRange linear{false, 0, 255, 0, 100};
  EXPECT_EQ(SliderValueToPosition(linear, 100, 64), 64);
  EXPECT_EQ(SliderPositionToValue(linear, 100, 77), 77);
}

TEST(SliderArithmetic, GeometryPressAndDrag) {
  // Track 101 wide from 0: a press at 50 gives 100 x 50 / 101 = 49.
  const cRect track(0, 0, 101, 20);
  EXPECT_EQ(SliderTrackPosition(track, 0, 100, 50), 49);
  EXPECT_EQ(SliderTrackPosition(track, 0, 100, 200), 100);
  EXPECT_EQ(SliderTrackPosition(track, 0, 100, -5), 0);
  // A track without width cannot be divided by, so the minimum position, 7, is returned.
  EXPECT_EQ(SliderTrackPosition(cRect(3, 0, 3, 9), 7, 100, 50), 7);
  // The pointer's movement is scaled and added to the starting position: 10 x 100 / 101 truncates
  // to 9, and 49 + 9 = 58. The second drag falls below 0 and is clamped.
  EXPECT_EQ(SliderDragPosition(49, 10, 101, 0, 100), 58);
  EXPECT_EQ(SliderDragPosition(49, -100, 101, 0, 100), 0);

  // Client 120 x 20 with a button, font 13: button 100..120, track to 100 - 3 = 97.
  cSliderGeometry g = ComputeSliderGeometry(cRect(0, 0, 120, 20), 13, true, 50, 0, 100);
  EXPECT_EQ(g.button, cRect(100, 0, 120, 20));
  EXPECT_EQ(g.track, cRect(0, 0, 97, 20));
  // x = (97 - 10) x 50 / 100 = 43, width 2 x (20 / 4) = 10.
  EXPECT_EQ(g.thumb, cRect(43, 0, 53, 20));
  // Results are 1 for the thumb, 2 for the rest of the track, 3 for the button and 0 for nothing;
  // x = 98 lies in the gap between track and button.
  EXPECT_EQ(SliderHitTest(g, true, {45, 5}), 1);
  EXPECT_EQ(SliderHitTest(g, true, {10, 5}), 2);
  EXPECT_EQ(SliderHitTest(g, true, {98, 5}), 0);
  EXPECT_EQ(SliderHitTest(g, true, {110, 5}), 3);
  EXPECT_EQ(SliderHitTest(g, false, {110, 5}), 0);

  g = ComputeSliderGeometry(cRect(0, 0, 120, 20), 13, false, 0, 0, 100);
  EXPECT_EQ(g.track, cRect(0, 0, 120, 20));
  // Without a button its rectangle collapses to zero width at the right edge.
  EXPECT_EQ(g.button, cRect(120, 0, 120, 20));
  EXPECT_EQ(g.thumb, cRect(0, 0, 10, 20));
  // An empty position range: the thumb over the whole track less 2 pixels.
  g = ComputeSliderGeometry(cRect(0, 0, 120, 20), 13, false, 5, 5, 5);
  EXPECT_EQ(g.thumb, cRect(0, 2, 120, 18));
  // A client narrower than its height: the button is the whole client, no track.
  g = ComputeSliderGeometry(cRect(0, 0, 15, 20), 13, true, 0, 0, 100);
  EXPECT_EQ(g.button, cRect(0, 0, 15, 20));
  EXPECT_EQ(g.track.Width(), 0);
}

TEST(NumberBoxArithmetic, RangesOfAStepAndBuddyPositions) {
  // Spin and slider count in steps, starting from the whole-number limits: 99.9 is first floored
  // to 99, then 99 / 0.5 = 198, not 199.
  cNumberRanges r = NumberRangesOfFloat(1.0f, 99.9f, 0.5f);
  EXPECT_EQ(r.intMin, 1);
  EXPECT_EQ(r.intMax, 99);
  EXPECT_EQ(r.spinMin, 2);
  EXPECT_EQ(r.spinMax, 198);
  EXPECT_EQ(r.sliderMin, 2);
  EXPECT_EQ(r.sliderMax, 198);
  r = NumberRangesOfFloat(0.1f, 0.9f, 0.0f);
  EXPECT_EQ(r.intMin, 0);
  EXPECT_EQ(r.intMax, 0);
  // The lower limit is floored, not truncated, so -2.5 becomes -3.
  r = NumberRangesOfFloat(-2.5f, 3e12f, 0.0f);  // beyond int32: saturated
  EXPECT_EQ(r.intMin, -3);
  EXPECT_EQ(r.intMax, INT32_MAX);
  r = NumberRangesOfFloat(0.0f, 10.0f, 3.0f);
  EXPECT_EQ(r.spinMax, 3);    // 3.33 truncated
  EXPECT_EQ(r.sliderMax, 3);  // floor(3.83)

  // With a step the position is rounded: 12.3 / 0.5 = 24.6 gives 25. With step 0 the value is only
  // floored, so 12.7 gives 12. The first flag selects the float argument over the integer one.
  EXPECT_EQ(NumberBuddyPosition(true, 12.3f, 12, 0.5f), 25);
  EXPECT_EQ(NumberBuddyPosition(true, 12.7f, 12, 0.0f), 12);
  EXPECT_EQ(NumberBuddyPosition(true, -0.5f, 0, 0.0f), -1);
  EXPECT_EQ(NumberBuddyPosition(false, 0.0f, 7, 2.0f), 4);  // floor(3.5 + 0.5)
  EXPECT_EQ(NumberBuddyPosition(false, 0.0f, 7, 0.0f), 7);
}

TEST(NumberBoxArithmetic, AttachLayout) {
  const int cx = 17;
  // With all three parts, box and spin share two fifths of the width: 200 x 2 / 5 = 80, ending at
  // 90. The spin is taken out of that share, and the slider starts 2 pixels later.
  cNumberBoxLayout l = ComputeNumberBoxLayout(cRect(10, 5, 210, 25), 3, cx);
  EXPECT_EQ(l.box, cRect(10, 5, 90 - cx, 25));
  EXPECT_EQ(l.spin, cRect(90 - cx, 5, 90, 25));
  EXPECT_EQ(l.slider, cRect(92, 5, 210, 25));
  // Two parts mean box and slider. Two fifths of 120 would be 48, so the minimum of 50 applies.
  l = ComputeNumberBoxLayout(cRect(0, 0, 120, 20), 2, cx);
  EXPECT_EQ(l.box, cRect(0, 0, 50, 20));
  EXPECT_EQ(l.slider, cRect(52, 0, 120, 20));
  l = ComputeNumberBoxLayout(cRect(0, 0, 127, 20), 2, cx);  // 254 < 255
  EXPECT_EQ(l.box.right, 50);
  l = ComputeNumberBoxLayout(cRect(0, 0, 128, 20), 2, cx);  // 256 / 5
  EXPECT_EQ(l.box.right, 51);
  l = ComputeNumberBoxLayout(cRect(0, 0, 100, 20), 1, cx);
  EXPECT_EQ(l.box, cRect(0, 0, 100 - cx, 20));
  EXPECT_EQ(l.spin, cRect(100 - cx, 0, 100, 20));
  l = ComputeNumberBoxLayout(cRect(0, 0, 100, 20), 0, cx);
  EXPECT_EQ(l.box, cRect(0, 0, 100, 20));
}

TEST(ComboArithmetic, LayoutAndDropDownPlacement) {
  const cComboLayout layout = ComputeComboLayout(cRect(0, 0, 150, 22), 17);
  EXPECT_EQ(layout.button, cRect(133, 0, 150, 22));
  EXPECT_EQ(layout.text, cRect(0, 0, 133, 22));
  EXPECT_EQ(layout.edit, cRect(1, 1, 132, 21));

  // The numbers after the work area are a set height, a set width and the height wanted by the
  // content. A zero height falls back to the content, a zero width to the width of the box.
  const cRect work(0, 0, 1000, 600);  // limit 400 - box height
  // Below.
  EXPECT_EQ(PlaceDropDownRect(cRect(100, 100, 250, 120), work, 0, 0, 150), cRect(100, 120, 250, 270));
  // The limit: 400 - 20 = 380.
  EXPECT_EQ(PlaceDropDownRect(cRect(100, 100, 250, 120), work, 0, 0, 900), cRect(100, 120, 250, 500));
  // A set height and width.
  EXPECT_EQ(PlaceDropDownRect(cRect(100, 100, 250, 120), work, 60, 300, 900), cRect(100, 120, 400, 180));
  // Not below: above.
  EXPECT_EQ(PlaceDropDownRect(cRect(100, 500, 250, 520), work, 0, 0, 150), cRect(100, 350, 250, 500));
  // Exactly fits below.
  EXPECT_EQ(PlaceDropDownRect(cRect(100, 450, 250, 470), work, 0, 0, 130), cRect(100, 470, 250, 600));
  // Neither: below, cut to the work area's bottom.
  EXPECT_EQ(PlaceDropDownRect(cRect(100, 250, 250, 270), cRect(0, 0, 1000, 500), 300, 0, 700),
            cRect(100, 270, 250, 500));
  // A second monitor's work area: above is tested against 0, not the area's top.
  EXPECT_EQ(PlaceDropDownRect(cRect(0, 1000, 80, 1020), cRect(0, 600, 800, 1200), 0, 0, 300), cRect(0, 700, 80, 1000));

  // Here the width comes before the heights, and the larger height wins: 100 over 40, then 150
  // over 100. The second one would end at 570 + 150 = 720, past 600, so it opens above, from 550 -
  // 150 = 400.
  EXPECT_EQ(PlaceDropDownWindowRect(cRect(10, 10, 60, 30), work, 0, 40, 100), cRect(10, 30, 60, 130));
  EXPECT_EQ(PlaceDropDownWindowRect(cRect(10, 550, 60, 570), work, 200, 150, 100), cRect(10, 400, 210, 550));
}

}  // namespace
