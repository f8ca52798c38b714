// The filter dialogs over real windows: each dialog of the table in a property tree,
// driven as a user drives it (text typed into a box sends EN_CHANGE, a click sends
// BN_CLICKED), its fields read back from the live filter. The expected values come
// from the dialogs' row tables (ranges, defaults, which fields a change writes).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/tool_registry.h"
#include "fileformats/native/mv_file.h"
#include "filters/core/catalogue.h"
#include "filterui/dialogs/blur_dialogs.h"
#include "filterui/dialogs/colour_dialogs.h"
#include "filterui/dialogs/mapping_dialogs.h"
#include "filterui/dialogs/render_dialogs.h"
#include "panels/gradation/gradation_panel.h"
#include "filterui/dialogs/register_dialogs.h"
#include "filterui/filter_dialog.h"
#include "filterui/filter_table.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/test_skin_win.h"

using namespace Morlaven;

namespace {

// The record of the filter as the settings file holds it: every field a dialog edits.
std::vector<std::uint8_t> Snapshot(const cFilter& filter) {
  cMvFile file;
  file.BeginMemoryWrite();
  cNativeHeader header;
  std::memcpy(header.magic, "mvf", 4);
  header.version = 2;
  file.WriteFilter(filter, header);
  return file.MemoryBytes();
}

// The indexes of the dialogs built here.
const std::int32_t kDialogIndexes[] = {2,  3,  4,  7,  9,  10, 11, 12, 14, 15, 19, 20, 21, 22, 23, 24,
                                       25, 26, 27, 28, 29, 30, 31, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                                       44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 58};

}  // namespace

class FilterDialogTest : public EditorTest::DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cButton::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::cPropertyTree::RegisterClass();
    Window::cPropertyTreePanel::RegisterClass();
    ClearFilterDialogMakers();
    RegisterFilterDialogs();
    ASSERT_TRUE(BuildFilterTable(table));
    changes = 0;
    FilterDialogHooks().batchRefresh = [](cFilterDialog&) {
      ++changes;
      return true;
    };
    ASSERT_TRUE(host.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 380, 620), nullptr, -1));
    ASSERT_TRUE(treePanel.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 340, 580), host.GetHandle(), 52430,
                                 nullptr));
  }
  void TearDown() override {
    host.Destroy();
    TestSkin::PumpMessages();
    table.clear();
    ClearFilterDialogMakers();
    FilterDialogHooks() = cFilterDialogHooks{};
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }

  // The dialog of the index shown in the tree, bound to the table's filter.
  cFilterDialog* Show(std::int32_t index, bool bind = true) {
    cFilterDialog* dialog = table[std::size_t(index)].dialog.get();
    if (dialog == nullptr) return nullptr;
    if (!dialog->CreateWindowIn(&treePanel.tree)) return nullptr;
    if (bind) dialog->SetFilter(Filter(index));
    return dialog;
  }
  cFilter* Filter(std::int32_t index) { return table[std::size_t(index)].filter.get(); }
  template <class F>
  F& Typed(std::int32_t index) {
    return *dynamic_cast<F*>(Filter(index));
  }
  static HWND Item(cFilterDialog* dialog, std::int32_t id) { return GetDlgItem(dialog->GetHandle(), id); }
  // The number box of a row (0 = the first number row).
  static HWND Box(cFilterDialog* dialog, std::int32_t row) { return Item(dialog, IDC_FILTER_VALUE_1 + row); }
  static std::u16string Text(HWND window) {
    wchar_t buffer[64] = {};
    GetWindowTextW(window, buffer, 64);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
  }
  static void Type(HWND box, const char16_t* text) { SetWindowTextW(box, reinterpret_cast<const wchar_t*>(text)); }
  // A press and release inside the button, as the mouse gives them.
  static void Click(HWND button) {
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  }

  static bool Checked(HWND button) {
    auto* b = dynamic_cast<Window::cButton*>(Window::cWindow::FromHandle(button));
    return b != nullptr && b->GetCheck() != 0;
  }
  // A colour picked into a colour row's box, reported as the box reports it.
  static void Pick(HWND box, std::uint32_t argb) {
    auto* object = dynamic_cast<cMvColorBox*>(Window::cWindow::FromHandle(box));
    ASSERT_NE(object, nullptr);
    object->SetColor(argb);
    SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), 2), reinterpret_cast<LPARAM>(box));
  }
  static std::uint32_t Shown(HWND box) {
    auto* object = dynamic_cast<cMvColorBox*>(Window::cWindow::FromHandle(box));
    return object ? object->color : 0;
  }
  // What a user does first in the dialog: types into its first number box, else picks
  // a colour, clicks the first toggle or reverses the gradation.
  static void FirstUserChange(cFilterDialog* dialog, const char16_t* text) {
    if (HWND edit = FindWindowExW(dialog->GetHandle(), nullptr, L"Edit", nullptr)) return Type(edit, text);
    if (HWND colour = Item(dialog, IDC_FILTER_COLOR_1)) return Pick(colour, 0xFF102030u);
    if (HWND bit = Item(dialog, IDC_BIT_00)) return Click(bit);
    // The gradation panel's report of one edit.
    if (auto* map = dynamic_cast<cGradientMapDialog*>(dialog))
      SendMessageW(dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(IDD_TOOL_GRADATION, 0),
                   reinterpret_cast<LPARAM>(map->Panel().GetHandle()));
  }

  TestSkin::cTestSkin skin;
  Window::cDialog host;
  Window::cPropertyTreePanel treePanel;
  cFilterTable table;
  static inline int changes = 0;
};

TEST_F(FilterDialogTest, EveryDialogOfItsFilterIsRegistered) {
  for (std::int32_t index : kDialogIndexes) {
    ASSERT_NE(table[std::size_t(index)].dialog, nullptr) << index;
    cFilterDialog* dialog = Show(index);
    ASSERT_NE(dialog, nullptr) << index;
    EXPECT_EQ(dialog->GetFilter(), Filter(index)) << index;
    EXPECT_TRUE(IsWindowVisible(dialog->GetHandle())) << index;
    dialog->Destroy();
  }
}

// The contract, over every dialog: binding writes nothing (the colour balance resets its
// filter to neutral), a command before binding is not handled, and a typed value reaches
// the filter through the number box, which notifies the host once.
TEST_F(FilterDialogTest, BindingWritesNothingAndCommandsBeforeItAreIgnored) {
  for (std::int32_t index : kDialogIndexes) {
    cFilter* filter = Filter(index);
    filter->SetSampleParameters();
    const std::vector<std::uint8_t> before = Snapshot(*filter);
    cFilterDialog* dialog = Show(index, false);
    ASSERT_NE(dialog, nullptr) << index;
    // Unbound: the first user change is not handled and writes nothing.
    changes = 0;
    FirstUserChange(dialog, u"3");
    EXPECT_EQ(changes, 0) << index;
    EXPECT_EQ(Snapshot(*filter), before) << index;
    if (HWND first = FindWindowExW(dialog->GetHandle(), nullptr, L"Edit", nullptr)) {
      EXPECT_FALSE(dialog->OnCommand(GetDlgCtrlID(first), 0x300, Window::cWindow::FromHandle(first))) << index;
    }

    dialog->SetFilter(filter);
    std::unique_ptr<cFilter> expected = filter->Clone();
    if (index == 19) {
      auto reference = CreateFilter(19);
      reference->SetSampleParameters();
      reference->ResetParameters();
      EXPECT_EQ(Snapshot(*filter), Snapshot(*reference)) << "colour balance starts neutral";
    } else {
      EXPECT_EQ(Snapshot(*filter), before) << index;
    }
    EXPECT_EQ(changes, 0) << index;
    // A user's change is reported once; the zoom and radial blur without a document
    // only write their strength; the spatial divisor applies only while it has the focus.
    FirstUserChange(dialog, u"5");
    EXPECT_EQ(changes, index == 37 || index == 39 || index == 12 ? 0 : 1) << index;
    dialog->Destroy();
  }
}

TEST_F(FilterDialogTest, OutOfRangeFieldsShowClampedAndStayUntilTheirRowChanges) {
  struct Case {
    const char* what;
    std::int32_t index;
    std::function<void(cFilter&)> set;
    std::int32_t box;
    const char16_t* shown;
    std::function<bool(cFilter&)> kept;
  };
  const Case cases[] = {
      {"brightness 200", 14, [](cFilter& f) { static_cast<cBrightnessContrastFilter&>(f).brightness = 200; },
       IDC_FILTER_VALUE_1, u"150", [](cFilter& f) { return static_cast<cBrightnessContrastFilter&>(f).brightness == 200; }},
      {"gamma 12.5", 40, [](cFilter& f) { static_cast<cGammaFilter&>(f).gamma = 12.5f; }, IDC_FILTER_VALUE_1, u"9.99",
       [](cFilter& f) { return static_cast<cGammaFilter&>(f).gamma == 12.5f; }},
      {"gaussian 0.05", 3, [](cFilter& f) { static_cast<cGaussianBlurFilter&>(f).radius = 0.05f; }, IDC_FILTER_VALUE_1,
       u"0.1", [](cFilter& f) { return static_cast<cGaussianBlurFilter&>(f).radius == 0.05f; }},
      {"temperature 900", 52, [](cFilter& f) { static_cast<cTemperatureFilter&>(f).temperature = 900; },
       IDC_FILTER_VALUE_1, u"1500", [](cFilter& f) { return static_cast<cTemperatureFilter&>(f).temperature == 900; }},
      {"twirl angle -900", 49, [](cFilter& f) { static_cast<cTwirlFilter&>(f).angle = -900; }, IDC_ANGLE, u"-720",
       [](cFilter& f) { return static_cast<cTwirlFilter&>(f).angle == -900; }},
      {"exposure -20", 46, [](cFilter& f) { static_cast<cExposureFilter&>(f).exposure = -20.0f; }, IDC_FILTER_VALUE_1,
       u"-9.99", [](cFilter& f) { return static_cast<cExposureFilter&>(f).exposure == -20.0f; }},
  };
  for (const Case& c : cases) {
    c.set(*Filter(c.index));
    cFilterDialog* dialog = Show(c.index);
    ASSERT_NE(dialog, nullptr) << c.what;
    EXPECT_EQ(Text(Item(dialog, c.box)), c.shown) << c.what;
    EXPECT_TRUE(c.kept(*Filter(c.index))) << c.what;
    dialog->Destroy();
  }
}

TEST_F(FilterDialogTest, OneRowsChangeWritesTheOtherRowsWhereTheTablesSaySo) {
  // Brightness 200 shows 150; a contrast change writes both rows: brightness 150.
  Typed<cBrightnessContrastFilter>(14).brightness = 200;
  cFilterDialog* dialog = Show(14);
  Type(Box(dialog, 1), u"20");
  EXPECT_EQ(Typed<cBrightnessContrastFilter>(14).brightness, 150);
  EXPECT_EQ(Typed<cBrightnessContrastFilter>(14).contrast, 20);
  dialog->Destroy();

  // The unsharp mask writes amount, float radius and threshold together.
  auto& usm = Typed<cUnSharpMaskFilter>(41);
  usm.amount = 300;
  usm.radius = 2.0f;
  dialog = Show(41);
  Type(Box(dialog, 2), u"7");
  EXPECT_EQ(usm.amount, 255);
  EXPECT_EQ(usm.radius, 2.0f);
  EXPECT_EQ(usm.threshold, 7);
  dialog->Destroy();

  // Pinch: radius, centre and amount from their rows; typed values clamp into the range.
  auto& pinch = Typed<cPinchFilter>(48);
  dialog = Show(48);
  Type(Box(dialog, 3), u"-150");
  EXPECT_EQ(pinch.amount, -100);
  EXPECT_EQ(pinch.radius, 100);
  EXPECT_EQ(pinch.centerX, 50);
  dialog->Destroy();
}

TEST_F(FilterDialogTest, HueSaturationRangesFollowColorize) {
  auto& f = Typed<cHSBAdjustFilter>(7);
  f.colorize = true;
  f.colorizeHue = 300;
  f.ranges[0].hue = 10;
  cFilterDialog* dialog = Show(7);
  HWND combo = Item(dialog, IDC_FILTER_CHANNEL);
  HWND hue = Box(dialog, 0);
  EXPECT_FALSE(IsWindowEnabled(combo));
  EXPECT_EQ(Text(hue), u"300");
  // Colorize off: the combo comes back and the hue row shows record All.
  Click(Item(dialog, IDC_COLORIZE));
  EXPECT_FALSE(f.colorize);
  EXPECT_TRUE(IsWindowEnabled(combo));
  EXPECT_EQ(Text(hue), u"10");
  Type(hue, u"-30");
  EXPECT_EQ(f.ranges[0].hue, -30);
  EXPECT_EQ(f.colorizeHue, 300);
  // Back on: the colorize hue, then a colorize hue of 300 shown with colorize off is 180.
  Click(Item(dialog, IDC_COLORIZE));
  EXPECT_TRUE(f.colorize);
  EXPECT_EQ(Text(hue), u"300");
  f.colorize = false;
  f.ranges[0].hue = 300;
  dialog->SetFilter(&f);
  EXPECT_EQ(Text(hue), u"180");
  EXPECT_EQ(f.ranges[0].hue, 300) << "shown clamped, not written";
  dialog->Destroy();
}

TEST_F(FilterDialogTest, ColourBalanceWritesOnlyTheTypedChannelOfTheRange) {
  auto& f = Typed<cColorBalanceFilter>(19);
  f.tones[2].red = 70;  // reset to neutral by binding
  cFilterDialog* dialog = Show(19);
  EXPECT_EQ(f.tones[2].red, 0);
  Click(Item(dialog, IDC_BALANCE_SHADOW));
  Type(Box(dialog, 0), u"40");
  EXPECT_EQ(f.tones[0].red, 40);
  EXPECT_EQ(f.tones[0].green, 0);
  EXPECT_EQ(f.tones[1].red, 0);
  EXPECT_EQ(f.tones[2].red, 0);
  // Highlights show what was typed for them: nothing yet.
  Click(Item(dialog, IDC_BALANCE_HIGHLIGHTS));
  EXPECT_EQ(Text(Box(dialog, 0)), u"0");
  Click(Item(dialog, IDC_BALANCE_SHADOW));
  EXPECT_EQ(Text(Box(dialog, 0)), u"40");
  // Binding again on the live window: filter, rows and typed values back to 0.
  dialog->SetFilter(&f);
  EXPECT_EQ(f.tones[0].red, 0);
  EXPECT_EQ(Text(Box(dialog, 0)), u"0");
  Click(Item(dialog, IDC_BALANCE_SHADOW));
  EXPECT_EQ(Text(Box(dialog, 0)), u"0");
  dialog->Destroy();
}

TEST_F(FilterDialogTest, ChannelMixerMonochromeEditsOnlyTheMix) {
  auto& f = Typed<cChannelMixerFilter>(56);
  f.monochrome = true;
  cFilterDialog* dialog = Show(56);
  EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_FILTER_CHANNEL)));
  EXPECT_EQ(Text(Box(dialog, 1)), u"33");
  Type(Box(dialog, 1), u"50");
  EXPECT_EQ(f.monoMix[1], 50);
  EXPECT_EQ(f.redMix[1], 0);
  EXPECT_EQ(f.greenMix[1], 100);
  EXPECT_EQ(f.blueMix[1], 0);
  // Monochrome off: the rows show the red record (position 0) and write into it.
  Click(Item(dialog, IDC_CHECK_MONOCHROME));
  EXPECT_FALSE(f.monochrome);
  EXPECT_EQ(Text(Box(dialog, 0)), u"100");
  Type(Box(dialog, 2), u"-250");
  EXPECT_EQ(f.redMix[2], -200);
  EXPECT_EQ(f.monoMix[2], 33);
  dialog->Destroy();
}

TEST_F(FilterDialogTest, BlurRowsWriteTheirFields) {
  // Mosaic: square cells.
  cFilterDialog* dialog = Show(9);
  Type(Box(dialog, 0), u"7");
  EXPECT_EQ(Typed<cMosaicFilter>(9).cellWidth, 7);
  EXPECT_EQ(Typed<cMosaicFilter>(9).cellHeight, 7);
  dialog->Destroy();
  // Median: only the radius row is visible; it writes the radius.
  dialog = Show(26);
  EXPECT_TRUE(IsWindowVisible(Box(dialog, 0)));
  EXPECT_FALSE(IsWindowVisible(Box(dialog, 1)));
  Type(Box(dialog, 0), u"12");
  EXPECT_EQ(Typed<cMedianFilter>(26).size, 12);
  dialog->Destroy();
  // Gaussian: one decimal, the float value written.
  dialog = Show(3);
  Type(Box(dialog, 0), u"2.5");
  EXPECT_EQ(Typed<cGaussianBlurFilter>(3).radius, 2.5f);
  dialog->Destroy();
  // Add noise: the check box writes the flag.
  dialog = Show(35);
  Click(Item(dialog, IDC_MONOCHROMATIC));
  EXPECT_TRUE(Typed<cAddNoiseFilter>(35).monochrome);
  dialog->Destroy();
}

TEST_F(FilterDialogTest, TheBindingEndsWithTheWindow) {
  cFilterDialog* dialog = Show(3);
  ASSERT_EQ(dialog->GetFilter(), Filter(3));
  // A host about to delete the filter it bound (a batch job's) lets go of it.
  dialog->ForgetFilter(Filter(2));
  EXPECT_EQ(dialog->GetFilter(), Filter(3));
  dialog->ForgetFilter(Filter(3));
  EXPECT_EQ(dialog->GetFilter(), nullptr);
  EXPECT_EQ(dialog->GetEditedFilter(), nullptr);
  dialog->SetFilter(Filter(3));
  dialog->Destroy();
  EXPECT_EQ(dialog->GetFilter(), nullptr);
  EXPECT_EQ(dialog->GetEditedFilter(), nullptr);
  // Shown again, the rows start unbound.
  ASSERT_TRUE(dialog->CreateWindowIn(&treePanel.tree));
  changes = 0;
  Type(Box(dialog, 0), u"4.5");
  EXPECT_EQ(changes, 0);
  dialog->Destroy();
}

TEST_F(FilterDialogTest, MotionBlurDialSnapsWithShiftAndTheBoxFollowsQuietly) {
  auto& f = Typed<cMotionBlurFilter>(38);
  cFilterDialog* dialog = Show(38);
  HWND dial = Item(dialog, IDC_PREVIEW);
  HWND box = Item(dialog, IDC_ANGLE);
  ASSERT_NE(dial, nullptr);
  RECT client{};
  GetClientRect(dial, &client);
  const double side = double(std::min(client.right, client.bottom));
  const double c = side / 2, r = side / 2 - 2;
  auto at = [&](double degrees) {
    const double a = degrees * 3.14159265358979 / 180.0;
    return MAKELPARAM(int(c + r * std::cos(a) + 0.5), int(c + r * std::sin(a) + 0.5));
  };
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  changes = 0;
  SendMessageW(dial, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(44));
  EXPECT_EQ(f.angle, 45);
  EXPECT_EQ(changes, 1) << "the box's own change handler stays quiet";
  SendMessageW(dial, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, at(91));
  EXPECT_EQ(f.angle, 90);
  SendMessageW(dial, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, at(194));
  EXPECT_EQ(f.angle, 195);
  EXPECT_EQ(Text(box), u"195");
  SendMessageW(dial, WM_LBUTTONUP, MK_SHIFT, at(194));
  EXPECT_EQ(changes, 4);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  // Without Shift the angle follows the pointer.
  SendMessageW(dial, WM_LBUTTONDOWN, MK_LBUTTON, at(41));
  SendMessageW(dial, WM_LBUTTONUP, 0, at(41));
  EXPECT_NEAR(f.angle, 41, 3);
  // Typing an angle turns the dial.
  Type(box, u"120");
  EXPECT_EQ(f.angle, 120);
  EXPECT_EQ(static_cast<cMotionBlurDialog*>(dialog)->angle->view.angle, 120);
  dialog->Destroy();
}

// --- thresholds, the bit mask and the colour mappings ---

TEST_F(FilterDialogTest, QuantizeButtonsStandForTheirBitsWhateverTheirIds) {
  auto& f = Typed<cQuantizeFilter>(4);
  f.mask = 0xFF808080u;
  cFilterDialog* dialog = Show(4);
  // Rows left to right carry the ids of bit 7 down to bit 0 of their block; position
  // 7 (rightmost) is the byte's top bit.
  const struct {
    const char* row;
    std::int32_t leftmostId;
  } rows[] = {{"red", IDC_BIT_07}, {"green", IDC_BIT_15}, {"blue", IDC_BIT_23}};
  for (const auto& r : rows) {
    for (int position = 0; position < 8; ++position)
      EXPECT_EQ(Checked(Item(dialog, r.leftmostId - position)), position == 7) << r.row << " " << position;
  }
  for (std::int32_t id = IDC_BIT_24; id <= IDC_BIT_31; ++id) EXPECT_TRUE(Checked(Item(dialog, id))) << id;
  // The leftmost red button is bit 16.
  changes = 0;
  Click(Item(dialog, IDC_BIT_07));
  EXPECT_EQ(f.mask, 0xFF818080u);
  EXPECT_EQ(changes, 1);
  // A loaded mask of 0x000000FF: every blue button, no red one.
  f.mask = 0x000000FFu;
  dialog->SetFilter(&f);
  for (std::int32_t id = IDC_BIT_16; id <= IDC_BIT_23; ++id) EXPECT_TRUE(Checked(Item(dialog, id))) << id;
  for (std::int32_t id = IDC_BIT_00; id <= IDC_BIT_07; ++id) EXPECT_FALSE(Checked(Item(dialog, id))) << id;
  for (std::int32_t id = IDC_BIT_24; id <= IDC_BIT_31; ++id) EXPECT_FALSE(Checked(Item(dialog, id))) << id;
  // Unpressing the rightmost blue button clears bit 7 only.
  Click(Item(dialog, IDC_BIT_16));
  EXPECT_EQ(f.mask, 0x0000007Fu);
  dialog->Destroy();
}

TEST_F(FilterDialogTest, ThresholdRowsFollowRgbControl) {
  auto& f = Typed<cBinaryContrastEnhanceFilter>(15);
  f.perChannel = true;
  f.threshold = 10;
  f.redThreshold = 20;
  f.greenThreshold = 30;
  f.blueThreshold = 40;
  cFilterDialog* dialog = Show(15);
  EXPECT_TRUE(IsWindowEnabled(Box(dialog, 1)));
  Type(Box(dialog, 0), u"90");
  for (std::int32_t row = 0; row < 4; ++row) EXPECT_EQ(Text(Box(dialog, row)), u"90") << row;
  EXPECT_EQ(f.threshold, 90);
  EXPECT_EQ(f.redThreshold, 90);
  EXPECT_EQ(f.greenThreshold, 90);
  EXPECT_EQ(f.blueThreshold, 90);
  // A channel row writes all four from the rows.
  Type(Box(dialog, 2), u"300");
  EXPECT_EQ(f.greenThreshold, 255);
  EXPECT_EQ(f.redThreshold, 90);
  // RGB Control off: the flag and the enabled states only, no restart.
  changes = 0;
  Click(Item(dialog, IDC_BCE_RGB));
  EXPECT_FALSE(f.perChannel);
  EXPECT_FALSE(IsWindowEnabled(Box(dialog, 1)));
  EXPECT_EQ(f.redThreshold, 90);
  EXPECT_EQ(changes, 0);
  // The next threshold edit zeroes the channel thresholds; their rows keep theirs.
  Type(Box(dialog, 0), u"70");
  EXPECT_EQ(f.threshold, 70);
  EXPECT_EQ(f.redThreshold, 0);
  EXPECT_EQ(f.greenThreshold, 0);
  EXPECT_EQ(f.blueThreshold, 0);
  EXPECT_EQ(Text(Box(dialog, 1)), u"90");
  EXPECT_EQ(changes, 1);
  dialog->Destroy();
}

TEST_F(FilterDialogTest, PosterizeAndColourReplacementKeepTheirLimits) {
  auto& levels = Typed<cPosterizeFilter>(22).levels;
  cFilterDialog* dialog = Show(22);
  Type(Box(dialog, 0), u"1");
  EXPECT_EQ(levels, 2);
  Type(Box(dialog, 0), u"-40");
  EXPECT_EQ(levels, 2);
  Type(Box(dialog, 0), u"9");
  EXPECT_EQ(levels, 9);
  dialog->Destroy();

  auto& rgb = Typed<cRGBFilter>(23);
  rgb.targetColor = 0xFF00FF00u;
  dialog = Show(23);
  Pick(Item(dialog, IDC_FILTER_COLOR_1), 0x00123456u);
  EXPECT_EQ(rgb.sourceColor, 0xFF123456u);
  EXPECT_EQ(rgb.targetColor, 0xFF00FF00u);
  Pick(Item(dialog, IDC_FILTER_COLOR_2), 0x40ABCDEFu);
  EXPECT_EQ(rgb.targetColor, 0xFFABCDEFu);
  dialog->Destroy();

  // Tritone: any row's change writes all three colours.
  auto& tri = Typed<cTritoneFilter>(53);
  tri.highlight = 0xFF111111u;
  tri.midtone = 0xFF222222u;
  tri.shadow = 0xFF333333u;
  dialog = Show(53);
  EXPECT_EQ(Shown(Item(dialog, IDC_FILTER_COLOR_2)), 0xFF222222u);
  tri.highlight = 0xFF999999u;  // the row still shows 0x111111
  Pick(Item(dialog, IDC_FILTER_COLOR_3), 0x80445566u);
  EXPECT_EQ(tri.shadow, 0x80445566u);
  EXPECT_EQ(tri.highlight, 0xFF111111u);
  EXPECT_EQ(tri.midtone, 0xFF222222u);
  dialog->Destroy();
}

TEST_F(FilterDialogTest, GradientMapEditsTheFiltersGradationThroughItsHost) {
  auto& f = Typed<cGradientMapFilter>(55);
  Painter::cGradation preset;
  preset.ColorPoints = {{0, 0xFF0000u, 0}, {128, 0x00FF00u, 0}, {255, 0x0000FFu, 0}};
  preset.AlphaPoints = {{0, 255}, {255, 128}};
  // No filter attached: nothing but the stop selection.
  cFilterDialog* dialog = Show(55, false);
  auto* map = static_cast<cGradientMapDialog*>(dialog);
  const Painter::cGradation before = f.gradation;
  changes = 0;
  map->SetGradation(preset);
  EXPECT_EQ(f.gradation, before);
  EXPECT_EQ(changes, 0);
  // Attached: the stops copied, one restart, the panel edits the filter's gradation.
  dialog->SetFilter(&f);
  EXPECT_EQ(map->Panel().GetGradation(), &f.gradation);
  map->SetGradation(preset);
  EXPECT_EQ(f.gradation.ColorPoints, preset.ColorPoints);
  EXPECT_EQ(f.gradation.AlphaPoints, preset.AlphaPoints);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(IsWindowEnabled(map->Panel().color.box.GetHandle())) << "stop selection cleared";
  // An edit in the panel reaches the host that owns the dialog (here the batch hook);
  // Reverse reports twice (colour and opacity stops).
  Click(GetDlgItem(map->Panel().GetHandle(), IDC_REVERSE_CHECK));
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(f.gradation.ColorPoints.front().Color & 0xFFFFFFu, 0x0000FFu);
  dialog->Destroy();
}

// --- render, sketch and photo looks ---

TEST_F(FilterDialogTest, RenderRowsWriteWhatTheirTableSays) {
  // The pattern colours start as the tool colours, then show the filter's.
  const cToolColors saved = ToolColors();
  ToolColors().color[0] = 0xFF112233u;
  ToolColors().color[1] = 0xFF445566u;
  cFilterDialog* dialog = Show(11, false);
  EXPECT_EQ(Shown(Item(dialog, IDC_FILTER_COLOR_1)), 0xFF112233u);
  EXPECT_EQ(Shown(Item(dialog, IDC_FILTER_COLOR_2)), 0xFF445566u);
  ToolColors() = saved;
  auto& checker = Typed<cRenderCheckerBoardFilter>(11);
  checker.cellHeight = 5000;
  checker.color1 = 0xFF000000u;
  checker.color2 = 0xFFFFFFFFu;
  dialog->SetFilter(&checker);
  EXPECT_EQ(Text(Box(dialog, 1)), u"2048");
  Type(Box(dialog, 0), u"10");
  EXPECT_EQ(checker.cellWidth, 10);
  EXPECT_EQ(checker.cellHeight, 5000) << "the width row writes the width only";
  Pick(Item(dialog, IDC_FILTER_COLOR_2), 0xFF808080u);
  EXPECT_EQ(checker.color1, 0xFF000000u);
  EXPECT_EQ(checker.color2, 0xFF808080u);
  EXPECT_EQ(checker.cellHeight, 5000);
  dialog->Destroy();

  // Pencil and dots sketch: a float radius shown truncated, written whole.
  for (std::int32_t index : {42, 43}) {
    float& radius = index == 42 ? Typed<cPencilSketchFilter>(42).radius : Typed<cDotsSketchFilter>(43).radius;
    radius = 2.7f;
    dialog = Show(index);
    EXPECT_EQ(Text(Box(dialog, 0)), u"2") << index;
    Type(Box(dialog, 0), u"2");
    EXPECT_EQ(radius, 2.0f) << index;
    dialog->Destroy();
  }
  EXPECT_NE(table[42].dialog->GetDialogTemplateId(), table[43].dialog->GetDialogTemplateId());

  // Colour sketch: the stored type checks its button; a click writes it.
  auto& sketch = Typed<cColorSketchFilter>(47);
  sketch.type = 2;
  dialog = Show(47);
  EXPECT_TRUE(Checked(Item(dialog, IDC_TYPE_LIGHT)));
  EXPECT_FALSE(Checked(Item(dialog, IDC_TYPE_DEFAULT)));
  changes = 0;
  Click(Item(dialog, IDC_TYPE_BURN));
  EXPECT_EQ(sketch.type, 1);
  EXPECT_TRUE(Checked(Item(dialog, IDC_TYPE_BURN)));
  EXPECT_FALSE(Checked(Item(dialog, IDC_TYPE_LIGHT)));
  EXPECT_EQ(changes, 1);
  dialog->Destroy();

  // Glow: 300.0 shows 250; an Amount change writes the shown radius.
  auto& glow = Typed<cGlowFilter>(21);
  glow.radius = 300.0f;
  dialog = Show(21);
  EXPECT_EQ(Text(Box(dialog, 1)), u"250");
  Type(Box(dialog, 0), u"30");
  EXPECT_EQ(glow.amount, 30);
  EXPECT_EQ(glow.radius, 250.0f);
  dialog->Destroy();
  auto& advanced = Typed<cAdvancedGlowFilter>(44);
  advanced.radius = 7.9f;
  dialog = Show(44);
  EXPECT_EQ(Text(Box(dialog, 0)), u"7");
  Type(Box(dialog, 2), u"100");
  EXPECT_EQ(advanced.screen, 100);
  EXPECT_EQ(advanced.radius, 7.0f);
  dialog->Destroy();
}

TEST_F(FilterDialogTest, MiniatureAngleBoxAndDialFollowEachOther) {
  auto& f = Typed<cMiniatureFilter>(51);
  f.blur = 80;  // shown 50
  cFilterDialog* dialog = Show(51);
  auto* mini = static_cast<cMiniatureDialog*>(dialog);
  Type(Item(dialog, IDC_ANGLE), u"90");
  EXPECT_EQ(f.angle, 90);
  EXPECT_EQ(mini->angle->view.angle, 90);
  EXPECT_EQ(f.blur, 50) << "every box is written";
  // The dial dragged: box and filter take its angle.
  mini->angle->view.angle = 200;
  changes = 0;
  SendMessageW(dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, 1),
               reinterpret_cast<LPARAM>(mini->angle->view.GetHandle()));
  EXPECT_EQ(Text(Item(dialog, IDC_ANGLE)), u"200");
  EXPECT_EQ(f.angle, 200);
  EXPECT_EQ(changes, 1);
  // The X and Y rows write the centre.
  Type(Box(dialog, 2), u"20");
  Type(Box(dialog, 3), u"70");
  EXPECT_EQ(f.centerX, 20);
  EXPECT_EQ(f.centerY, 70);
  dialog->Destroy();
}

TEST_F(FilterDialogTest, VintageWritesAllIntegersOrAllColours) {
  auto& f = Typed<cVintageFilter>(58);
  f.brightness = 200;  // shown 50
  f.borderOpacity = 999;  // shown 255
  cFilterDialog* dialog = Show(58);
  EXPECT_EQ(Shown(Item(dialog, IDC_FILTER_COLOR_1)), 0xFFFF0080u);
  // Rows in order: brightness, contrast, hue, saturation, opacity, fill opacity, tone
  // opacity, border opacity.
  Type(Box(dialog, 2), u"100");
  EXPECT_EQ(f.hue, 100);
  EXPECT_EQ(f.brightness, 50);
  EXPECT_EQ(f.contrast, 20);
  EXPECT_EQ(f.saturation, 25);
  EXPECT_EQ(f.colorizeOpacity, 64);
  EXPECT_EQ(f.fillOpacity, 12);
  EXPECT_EQ(f.duotoneOpacity, 76);
  EXPECT_EQ(f.borderOpacity, 255);
  // A colour change: the three colours, no integer.
  f.contrast = -999;
  Pick(Item(dialog, IDC_FILTER_COLOR_3), 0xFF010203u);
  EXPECT_EQ(f.duotoneShadow, 0xFF010203u);
  EXPECT_EQ(f.fillColor, 0xFFFF0080u);
  EXPECT_EQ(f.duotoneHighlight, 0xFFFEF23Cu);
  EXPECT_EQ(f.contrast, -999);
  dialog->Destroy();
}
