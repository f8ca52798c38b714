// The Image Size and Canvas Size dialogs from the program's own templates, run
// by the document's commands through the default hooks. A thread timer inside
// the modal run reads the controls, types, chooses and presses a button.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doc_fixture.h"
#include "editor/image_commands.h"
#include "editor/image_size_dialog.h"
#include "foundation/path.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/core/skin/skin.h"

namespace EditorTest {
namespace {

// Reads at most 255 characters, which is enough for captions and fields. On Windows wchar_t has 16
// bits, so the buffer can be read as char16_t.
std::u16string TextOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

// Gives the text as it is at this moment, so the tests call it again after each step to follow
// linked fields.
std::u16string Item(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

// Replaces the whole text of a field. The tests read linked fields right afterwards, so the dialog
// must have reacted by the time the send returns.
void Type(HWND dialog, int id, const wchar_t* text) {
  SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Press and release are both sent to a point inside the control, so the click has been handled on
// return.
void Click(HWND control) {
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// Tells the dialog that the button was clicked, without using the mouse.
void Press(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Chooses an item of one of the dialog's combo boxes as a click in its list does.
void Choose(HWND dialog, int id, std::int64_t index) {
  auto* combo = dynamic_cast<Window::cComboBox*>(Window::cWindow::FromHandle(GetDlgItem(dialog, id)));
  ASSERT_NE(combo, nullptr) << id;
  // The selection is set before the notification, so a handler that reads the current item finds
  // the new one.
  combo->SetCurSel(index);
  combo->SendNotification(Window::cComboBox::kNotifyChosen);
}

std::u16string ComboItem(HWND dialog, int id, std::int64_t index) {
  auto* combo = dynamic_cast<Window::cComboBox*>(Window::cWindow::FromHandle(GetDlgItem(dialog, id)));
  Container::cWideString text;
  // A missing combo box or item gives "?", so the test fails on a readable comparison instead of a
  // null pointer.
  if (!combo || !combo->GetItemText(index, text)) return u"?";
  return text.c_str();
}

// Builds the expected size line with four bytes for each pixel: 40 x 30 is 4800 bytes. The product
// starts as a 64-bit number so that large sizes do not overflow an int. The byte text comes from
// FormatByteSize, so the tests check the numbers and the layout, not that function's rounding.
std::u16string SizeLine(int w, int h) {
  Container::cWideString memory;
  FormatByteSize(std::int64_t{w} * h * 4, memory);
  const std::string numbers = std::to_string(w) + " x " + std::to_string(h);
  return std::u16string(numbers.begin(), numbers.end()) + u" Pixels = " + memory.c_str();
}

// Tells the callback that it has already acted, and the test that a dialog really appeared.
bool g_ran = false;
std::function<void(HWND)> g_act;

// A dialog of this thread: other test programs may show dialogs on the same desktop.
HWND OwnDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        // Windows of other classes on this thread are passed over; "#32770" is the class of the
        // system's dialogs.
        if (lstrcmpW(name, L"#32770") != 0) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Ticks arrive through the modal loop of the dialog. Until the dialog exists they return early and
// the timer goes on; after that the timer is stopped and the flag set before the action, so it
// runs once.
void CALLBACK InsideTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = OwnDialog();
  if (dialog == nullptr || g_ran) return;
  KillTimer(nullptr, timer);
  g_ran = true;
  g_act(dialog);
}

// The settings blocks of the program; the dialogs are the hooks' own.
class cSettingsHooks : public cMvImageCommandHooks {
 public:
  cMvResizeSettings& GetResizeSettings() override { return resize; }
  cMvCanvasSizeSettings& GetCanvasSizeSettings() override { return canvas; }
  cMvResizeSettings resize;
  cMvCanvasSizeSettings canvas;
};

// The two colours share no red, green or blue byte, so a mix-up of colours or channels shows in
// the result.
class cColourHost : public cRecordingHost {
 public:
  std::uint32_t GetBackgroundColor() const override { return 0xFF102030u; }
  std::uint32_t GetForegroundColor() const override { return 0xFF405060u; }
};

class SizeDialogs : public ::testing::Test {
 protected:
  // Skin, window classes and texts come first because the dialogs need them on creation. The
  // modified flag is cleared after the background is added, so it reports only what the command
  // does.
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cButton::RegisterClass();
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    SetImageCommandHooks(&hooks);
    ASSERT_TRUE(doc.NewBlank({40, 30}));
    Add(doc.GetScene().root, MakeBackground({40, 30}));
    host.active = &doc;
    doc.SetModified(false);
    g_ran = false;
  }
  // The installed pointers refer to fixture members, and g_act may refer to locals of the test.
  // The colour picker is removed too, as one test installs its own.
  void TearDown() override {
    SetImageCommandHooks(nullptr);
    SetImageDialogColorPicker(nullptr);
    SetDocHost(nullptr);
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
    g_act = nullptr;
  }
  // Starts the timer before the command, since the command blocks until the action has closed its
  // dialog. The action may capture the test's locals by reference, because it runs while the test
  // waits here.
  void Run(void (cMvDoc::*command)(), std::function<void(HWND)> act) {
    g_act = std::move(act);
    SetTimer(nullptr, 0, 20, InsideTheDialog);
    (doc.*command)();
    ASSERT_TRUE(g_ran);
    EXPECT_EQ(OwnDialog(), nullptr);
  }
  std::size_t Entries() { return doc.GetHistory().GetUndoCount(); }
  // Looks only at the lowest object and gives null if that is no background, so callers check the
  // result first.
  cMvBackground* Background() { return dynamic_cast<cMvBackground*>(doc.GetScene().root.children.front().get()); }

  Skin::cSkin skin;
  cLanguage language;
  cColourHost host;
  cSettingsHooks hooks;
  cMvDoc doc;
};

TEST_F(SizeDialogs, ImageSizeShowsTheSizeAndResizesWithTheLinkedAspect) {
  // Starts unlinked, so that the click on the check box is what links the two fields.
  hooks.resize.keepAspect = false;
  std::u16string caption, w, h, line, resolution, units[4], linkedHeight, linkedLine;
  bool checkedAtStart = true;
  Run(&cMvDoc::ResizeImage, [&](HWND dialog) {
    caption = TextOf(dialog);
    w = Item(dialog, IDC_SIZE_WIDTH);
    h = Item(dialog, IDC_SIZE_HEIGHT);
    line = Item(dialog, IDC_SIZE_TEXT);
    resolution = Item(dialog, IDC_SIZE_RESOLUTION);
    for (int i = 0; i < 4; ++i) units[i] = ComboItem(dialog, IDC_SIZE_WIDTH_UNIT, i);
    checkedAtStart = IsDlgButtonChecked(dialog, IDC_KEEP_ASPECT) == BST_CHECKED;
    Click(GetDlgItem(dialog, IDC_KEEP_ASPECT));
    // With the aspect linked, 80 wide gives 80 x 30 / 40 = 60 high. The height is read before
    // anything else is touched.
    Type(dialog, IDC_SIZE_WIDTH, L"80");
    linkedHeight = Item(dialog, IDC_SIZE_HEIGHT);
    linkedLine = Item(dialog, IDC_SIZE_TEXT);
    Choose(dialog, IDC_SIZE_SAMPLING, 0);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(caption, u"Resize");
  EXPECT_EQ(w, u"40");
  EXPECT_EQ(h, u"30");
  EXPECT_EQ(line, SizeLine(40, 30));
  EXPECT_EQ(resolution, u"96");
  EXPECT_EQ(units[0], u"Pixels");
  EXPECT_EQ(units[1], u"Inches");
  EXPECT_EQ(units[2], u"Centimeters");
  EXPECT_EQ(units[3], u"Percent");
  EXPECT_FALSE(checkedAtStart);
  EXPECT_EQ(linkedHeight, u"60");
  EXPECT_EQ(linkedLine, SizeLine(80, 60));
  EXPECT_EQ(doc.GetScene().width, 80);
  EXPECT_EQ(doc.GetScene().height, 60);
  ASSERT_EQ(Entries(), 1u);
  EXPECT_EQ(Narrow(doc.GetHistory().GetUndoAction(0).GetName().c_str()), "Resize");
  // OK stores the choices in the settings block: the aspect was false at the start and is true
  // now.
  EXPECT_TRUE(hooks.resize.keepAspect);
  EXPECT_EQ(hooks.resize.samplingFilter, 0);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(SizeDialogs, ImageSizeUnitsResolutionAndPresets) {
  // Replaces the 40 x 30 document of the fixture with one whose size is also found among the
  // presets.
  ASSERT_TRUE(doc.NewBlank({800, 600}));
  ASSERT_TRUE(hooks.resize.keepAspect);  // the reference is the size at the start
  std::u16string inchW, inchH, backW, backH, perCm, percentW, percentH, percentLine;
  std::u16string paperW, paperH, paperRes, paperLine, a4, monitorPreset;
  Run(&cMvDoc::ResizeImage, [&](HWND dialog) {
    monitorPreset = TextOf(GetDlgItem(dialog, IDC_PRESET));  // 800 x 600 is a monitor size
    // At 96 pixels per inch 800 x 600 is 8.33 x 6.25 inches. Only the width's unit is chosen, yet
    // the height changes with it.
    Choose(dialog, IDC_SIZE_WIDTH_UNIT, kSizeUnitInches);
    inchW = Item(dialog, IDC_SIZE_WIDTH);
    inchH = Item(dialog, IDC_SIZE_HEIGHT);
    // The link works the other way as well: a unit chosen for the height turns the width back into
    // pixels.
    Choose(dialog, IDC_SIZE_HEIGHT_UNIT, kSizeUnitPixels);
    backW = Item(dialog, IDC_SIZE_WIDTH);
    backH = Item(dialog, IDC_SIZE_HEIGHT);
    // Item 1 shows the resolution per centimetre; the pixel size is not affected.
    Choose(dialog, IDC_SIZE_RESOLUTION_UNIT, 1);
    perCm = Item(dialog, IDC_SIZE_RESOLUTION);
    Type(dialog, IDC_SIZE_RESOLUTION, L"118");  // 300 ppi
    Choose(dialog, IDC_SIZE_WIDTH_UNIT, kSizeUnitPercent);
    // Percent refers to the size at the start, so 50 gives 400 x 300 whatever the resolution. The
    // typed field keeps its text "50", while the computed height is written as "50.00".
    Type(dialog, IDC_SIZE_WIDTH, L"50");
    percentW = Item(dialog, IDC_SIZE_WIDTH);
    percentH = Item(dialog, IDC_SIZE_HEIGHT);
    percentLine = Item(dialog, IDC_SIZE_TEXT);
    Choose(dialog, IDC_SIZE_CATEGORY, 7);
    a4 = ComboItem(dialog, IDC_PRESET, 0);
    // The preset sets size, units and resolution together. At 300 pixels per inch 21.00 cm is
    // 2480.3 pixels and 29.70 cm is 3507.9; the fractions are dropped, giving 2480 x 3507.
    Choose(dialog, IDC_PRESET, 0);
    paperW = Item(dialog, IDC_SIZE_WIDTH);
    paperH = Item(dialog, IDC_SIZE_HEIGHT);
    paperRes = Item(dialog, IDC_SIZE_RESOLUTION);
    paperLine = Item(dialog, IDC_SIZE_TEXT);
    // Back to 50 % of 800 x 600 at 46 ppi per inch, then OK.
    Choose(dialog, IDC_SIZE_WIDTH_UNIT, kSizeUnitPixels);
    Type(dialog, IDC_SIZE_RESOLUTION, L"46");
    Type(dialog, IDC_SIZE_WIDTH, L"400");
    Press(dialog, IDOK);
  });
  EXPECT_EQ(monitorPreset, u"800 x 600");
  EXPECT_EQ(inchW, u"8.33");
  EXPECT_EQ(inchH, u"6.25");
  EXPECT_EQ(backW, u"800");
  EXPECT_EQ(backH, u"600");
  EXPECT_EQ(perCm, u"38");  // 96 / 2.54 = 37.8
  EXPECT_EQ(percentW, u"50");  // as typed
  EXPECT_EQ(percentH, u"50.00");
  EXPECT_EQ(percentLine, SizeLine(400, 300));
  EXPECT_EQ(a4, u"A4");
  EXPECT_EQ(paperW, u"21.00");
  EXPECT_EQ(paperH, u"29.70");
  EXPECT_EQ(paperRes, u"300");
  EXPECT_EQ(paperLine, SizeLine(2480, 3507));
  // The preset made 2480 x 3507 the reference: 400 wide keeps its aspect.
  EXPECT_EQ(doc.GetScene().width, 400);
  // The integer division gives 565, not the 300 that the aspect of 800 x 600 would give.
  EXPECT_EQ(doc.GetScene().height, 400 * 3507 / 2480);
  EXPECT_EQ(doc.GetScene().resolution, 46);
  EXPECT_EQ(hooks.resize.pixelsPerInch, 46);
  // The test chose centimetres and never chose inches again, so it was the preset that put the
  // unit back to 0.
  EXPECT_EQ(hooks.resize.resolutionUnit, 0);
}

TEST_F(SizeDialogs, ImageSizeCancelChangesNothing) {
  Run(&cMvDoc::ResizeImage, [](HWND dialog) {
    // The width is really changed before Cancel, so the checks show that an edit is dropped and
    // not merely that none was made.
    Type(dialog, IDC_SIZE_WIDTH, L"10");
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(doc.GetScene().width, 40);
  EXPECT_EQ(Entries(), 0u);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(SizeDialogs, CanvasSizeGrowsAroundTheAnchorWithTheChosenColour) {
  // The anchor index counts from 0 while the radio buttons count from 1: 4 is the centre,
  // IDC_RADIO5, and the later click on IDC_RADIO1 gives 0.
  hooks.canvas.anchorIndex = 4;
  hooks.canvas.keepAspect = false;
  std::u16string currentW, currentH, newW, changeW, linkedH, linkedChangeH, colours[6];
  bool centreChecked = false;
  Run(&cMvDoc::ResizeCanvas, [&](HWND dialog) {
    currentW = Item(dialog, IDC_SIZE_CURRENT_WIDTH);
    currentH = Item(dialog, IDC_SIZE_CURRENT_HEIGHT);
    newW = Item(dialog, IDC_SIZE_WIDTH);
    changeW = Item(dialog, IDC_SIZE_WIDTH_CHANGE);
    centreChecked = IsDlgButtonChecked(dialog, IDC_RADIO5) == BST_CHECKED;
    for (int i = 0; i < 6; ++i) colours[i] = ComboItem(dialog, IDC_COLOR_CHOICE, i);
    Click(GetDlgItem(dialog, IDC_KEEP_ASPECT));
    Type(dialog, IDC_SIZE_WIDTH_CHANGE, L"10");  // 50 wide, 50 x 30 / 40 = 37 high
    // The change field drives the new size: 40 + 10 = 50 wide. The linked height is 37.5 cut to
    // 37, which makes its own change 7.
    newW = Item(dialog, IDC_SIZE_WIDTH);
    linkedH = Item(dialog, IDC_SIZE_HEIGHT);
    linkedChangeH = Item(dialog, IDC_SIZE_HEIGHT_CHANGE);
    Click(GetDlgItem(dialog, IDC_RADIO1));
    Choose(dialog, IDC_COLOR_CHOICE, 3);  // black
    Press(dialog, IDOK);
  });
  EXPECT_EQ(currentW, u"40");
  EXPECT_EQ(currentH, u"30");
  EXPECT_EQ(changeW, u"0");
  EXPECT_TRUE(centreChecked);
  EXPECT_EQ(colours[0], u"Background");
  // The ampersand is part of the item's text and is expected to arrive unchanged.
  EXPECT_EQ(colours[1], u"&Foreground");
  EXPECT_EQ(colours[5], u"User Select");
  EXPECT_EQ(newW, u"50");
  EXPECT_EQ(linkedH, u"37");
  EXPECT_EQ(linkedChangeH, u"7");
  EXPECT_EQ(doc.GetScene().width, 50);
  EXPECT_EQ(doc.GetScene().height, 37);
  EXPECT_EQ(hooks.canvas.anchorIndex, 0);
  EXPECT_TRUE(hooks.canvas.keepAspect);
  ASSERT_EQ(Entries(), 1u);
  // Anchored at the top left: the old white stays there, the new area is black.
  cMvBackground* background = Background();
  ASSERT_NE(background, nullptr);
  ASSERT_EQ(background->picture.width, 50);
  EXPECT_EQ(background->picture.PixelAt(0, 0)[0], 0xFF);
  // The point (45, 33) lies right of and below the old 40 x 30 area, so it can only hold the fill
  // colour.
  const std::uint8_t* added = background->picture.PixelAt(45, 33);
  // The three bytes joined by OR are zero only if each of them is zero. Alpha is checked apart,
  // since the new area must be opaque.
  EXPECT_EQ(added[0] | added[1] | added[2], 0);
  EXPECT_EQ(added[3], 0xFF);
}

TEST_F(SizeDialogs, CanvasSizeCancelStillStoresAnchorAndKeepAspect) {
  hooks.canvas.anchorIndex = 4;
  hooks.canvas.keepAspect = false;
  Run(&cMvDoc::ResizeCanvas, [](HWND dialog) {
    // Both choices are changed before Cancel. IDC_RADIO9 is index 8, which must reach the settings
    // although the size stays at 40.
    Click(GetDlgItem(dialog, IDC_KEEP_ASPECT));
    Click(GetDlgItem(dialog, IDC_RADIO9));
    Type(dialog, IDC_SIZE_WIDTH_CHANGE, L"-100");  // never below 1
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(hooks.canvas.anchorIndex, 8);
  EXPECT_TRUE(hooks.canvas.keepAspect);
  EXPECT_EQ(doc.GetScene().width, 40);
  EXPECT_EQ(Entries(), 0u);
}

// "Background" gives the background colour passed in, the others their own
// colours, "User Select" the picker's; the swatch shows the result.
TEST_F(SizeDialogs, CanvasColourChoices) {
  // Takes the place of the picker dialog: it writes a fixed colour and reports it as accepted, so
  // no second modal window opens.
  SetImageDialogColorPicker([](std::uint32_t& color, Window::cWindow*) {
    color = 0xFF0000FFu;
    return true;
  });
  // Pairs an item of the list with the colour it must give. Item 3, black, is left to the test of
  // the growing canvas.
  struct Case {
    std::int64_t item;
    std::uint32_t colour;
  } cases[] = {{0, 0xFF102030u}, {1, 0xFF405060u}, {2, 0xFFFFFFFFu}, {4, 0xFF808080u}, {5, 0xFF0000FFu}};
  for (const Case& c : cases) {
    // Each case gets a new request, so a colour chosen in one cannot pass for the result of the
    // next.
    cMvCanvasSizeRequest request;
    request.size = {40, 30};
    request.backgroundColor = 0xFF102030u;
    request.foregroundColor = 0xFF405060u;
    std::uint32_t swatch = 0;
    // The callback acts only while this is false, so it has to be cleared before each dialog or
    // that dialog would stay open.
    g_ran = false;
    g_act = [&](HWND dialog) {
      Choose(dialog, IDC_COLOR_CHOICE, c.item);
      auto* box = dynamic_cast<Window::cColorBox*>(Window::cWindow::FromHandle(GetDlgItem(dialog, IDC_USER_COLOR)));
      // If the colour box is not found, 1 is taken, which matches none of the expected colours.
      swatch = box ? box->color : 1;
      Press(dialog, IDOK);
    };
    SetTimer(nullptr, 0, 20, InsideTheDialog);
    // The dialog is run directly, without a document, so its colours come from the request alone.
    // It must return true for OK before the chosen colour is checked.
    ASSERT_TRUE(RunCanvasSizeDialog(request, nullptr));
    EXPECT_EQ(request.chosenColor, c.colour) << c.item;
    EXPECT_EQ(swatch, c.colour) << c.item;
  }
}

}  // namespace
}  // namespace EditorTest
