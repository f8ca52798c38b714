// The leaf dialogs from the program's own templates, in one host process.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "dialogs/about_dialog.h"
#include "dialogs/about_texts.h"
#include "dialogs/dialog_world_win.h"
#include "dialogs/histogram_dialog.h"
#include "dialogs/image_info_dialog.h"
#include "dialogs/progress_dialog.h"
#include "resources/resource_ids.h"

namespace {

// Returns at most 511 characters. Longer texts, such as the credits, need a larger buffer of their
// own.
std::u16string TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return reinterpret_cast<const char16_t*>(text);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Finds the visible dialog of this thread without being given its handle, which a test does not
// have while DoModal is still running. Null means that the dialog is not on the screen yet.
HWND OwnDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        if (ClassOf(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// A timer procedure has no context argument, so the action and the flag that it has run are passed
// through globals. Only one modal call can therefore be served at a time.
std::function<void(HWND)> g_inside;
bool g_ran = false;

// Polls until the dialog is visible, then runs the action exactly once. Ticks that come too early
// return with the timer still alive, so the next one tries again.
void CALLBACK InsideTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = OwnDialog();
  if (!dialog || g_ran) return;
  // The timer is stopped and the flag set before the action, because the action may dispatch
  // messages itself and must not be entered a second time. The id is the one the system chose:
  // SetTimer without a window ignores the id it is given.
  KillTimer(nullptr, timer);
  g_ran = true;
  g_inside(dialog);
}

// Runs the modal call with the action done inside its loop.
template <class Run>
INT_PTR WithinModal(std::function<void(HWND)> inside, Run run) {
  // The action and the cleared flag must be in place before the timer starts, since the flag is
  // still true from an earlier call.
  g_inside = std::move(inside);
  g_ran = false;
  // The ticks arrive through the thread's message queue, so the dialog's own modal loop delivers
  // them. The action has to close the dialog, or run() does not return unless the dialog ends by
  // itself.
  SetTimer(nullptr, 0, 10, InsideTheDialog);
  return run();
}

// The rectangle of a control in dialog units of its dialog.
RECT DialogUnits(HWND dialog, int id) {
  // MapDialogRect turns 4 by 8 dialog units into the pixels of the dialog font's base unit, which
  // then serves as the divisor. With a base width of 6 pixels, a left edge at 8 becomes 8 * 4 / 6,
  // rounded to 5. The result's right and bottom hold the width and height, not the edges.
  RECT r{}, unit{0, 0, 4, 8};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  // The pixels are converted from the screen to the dialog's client area, where the positions of a
  // template are measured. The two points are the corners of the rectangle.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  MapDialogRect(dialog, &unit);
  return RECT{MulDiv(r.left, 4, unit.right), MulDiv(r.top, 8, unit.bottom), MulDiv(r.right - r.left, 4, unit.right),
              MulDiv(r.bottom - r.top, 8, unit.bottom)};
}

// The fixture of the leaf dialogs: the common world without the option dialog's extras, plus a
// reset of the web links.
class LeafDialogs : public DialogWorld {
 protected:
  void SetUp() override { MakeDialogWorld(cRect(0, 0, 600, 400), WS_OVERLAPPEDWINDOW, {}); }
  void TearDown() override {
    // The links are global and outlive a test. One of the callbacks refers to a local variable of
    // its test, so it must not remain for the next one.
    AboutWebLinks() = {};
    DialogWorld::TearDown();
  }
};

// The context of CountingStep: how often it ran, and at which call it reports the end.
struct cSteps {
  int calls = 0;
  int stopAt = 1;
};

// True asks for another step and false ends the dialog. With stopAt 1 the first call compares 1 <
// 1 and ends at once; with 1000000 the work in effect goes on until it is cancelled.
bool CountingStep(cProgressTimerDialog& dialog, void* context) {
  auto* steps = static_cast<cSteps*>(context);
  ++steps->calls;
  return steps->calls < steps->stopAt;
}

// The one and two of the name are IDOK and IDCANCEL, the values DoModal returns. The first dialog
// closes itself after a single step, so it needs no action from outside.
TEST_F(LeafDialogs, TimerProgressEndsWithOneWhenTheStepIsDoneAndTwoOnCancel) {
  cSteps steps;
  {
    cProgressTimerDialog dialog;
    dialog.step = CountingStep;
    dialog.context = &steps;
    EXPECT_EQ(dialog.DoModal(IDD_PROGRESS, &owner), IDOK);
    EXPECT_EQ(steps.calls, 1);
  }
  // The count starts again at 0, with a limit so far away that only the Cancel button can end the
  // second dialog.
  steps = {0, 1000000};
  cProgressTimerDialog dialog;
  dialog.step = CountingStep;
  dialog.context = &steps;
  // Stays -1 if the action never ran; the last check uses this to prove that it did.
  int seenBeforeCancel = -1;
  const INT_PTR result = WithinModal(
      [&](HWND d) {
        seenBeforeCancel = steps.calls;
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(d, IDCANCEL)));
        // The timer is gone: no further step runs, even with its message pending.
        const int after = steps.calls;
        // Takes out the timer messages waiting for this dialog and dispatches them, as the modal
        // loop would. The filter names the dialog's window, so the helper's own timer, which has
        // none, is left alone.
        MSG m;
        while (PeekMessageW(&m, d, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageW(&m);
        EXPECT_EQ(steps.calls, after);
      },
      [&] { return dialog.DoModal(IDD_PROGRESS, &owner); });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_GE(seenBeforeCancel, 0);
}

TEST_F(LeafDialogs, ProgressTemplateAndCancelOnlySetsTheFlag) {
  cProgressDialog dialog;
  // The message and the maximum are set before the window exists, so creating the dialog has to
  // carry them into its controls.
  dialog.message = u"Opening three files and a rather long name that the static cannot hold at all in its width";
  dialog.maximum = 3;
  ASSERT_TRUE(dialog.CreateModeless(IDD_PROGRESS, owner.GetHandle()));
  HWND d = dialog.GetHandle();
  EXPECT_EQ(TextOf(d), u"Progress");
  // The expected figures are in dialog units, which keeps them independent of the font's pixel
  // size. Right and bottom are the width and height here: 315 by 18 at (5, 5).
  const RECT message = DialogUnits(d, IDC_MESSAGE);
  EXPECT_EQ(message.left, 5);
  EXPECT_EQ(message.top, 5);
  EXPECT_EQ(message.right, 315);
  EXPECT_EQ(message.bottom, 18);
  const RECT bar = DialogUnits(d, IDC_PROGRESS);
  EXPECT_EQ(bar.top, 30);
  EXPECT_EQ(bar.bottom, 14);
  const RECT cancel = DialogUnits(d, IDCANCEL);
  EXPECT_EQ(cancel.left, 260);
  EXPECT_EQ(cancel.top, 50);
  EXPECT_NE(GetWindowLongW(GetDlgItem(d, IDC_MESSAGE), GWL_STYLE) & SS_WORDELLIPSIS, 0);
  // The bar of the template has to be driven by the dialog's own member, or setting its position
  // would not reach the screen.
  EXPECT_EQ(Window::cWindow::FromHandle(GetDlgItem(d, IDC_PROGRESS)), &dialog.progress);
  EXPECT_EQ(dialog.progress.maximum, 3);
  // The ellipsis affects only the drawing. The control still holds the whole message.
  EXPECT_EQ(TextOf(GetDlgItem(d, IDC_MESSAGE)), dialog.message);
  EXPECT_EQ(TextOf(GetDlgItem(d, IDCANCEL)), u"Cancel");

  // Cancel in the modeless dialog records the wish and leaves the window open; whoever runs the
  // work must look at the flag and destroy the window.
  SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(d, IDCANCEL)));
  EXPECT_TRUE(dialog.cancelled);
  EXPECT_TRUE(IsWindow(d));
  // A language change keeps the message.
  dialog.SetMessage(u"photo 2 of 3");
  // UpdateTexts puts the translated texts back into the controls. The message is the caller's and
  // not in the text table, so it must survive this.
  dialog.UpdateTexts();
  EXPECT_EQ(TextOf(GetDlgItem(d, IDC_MESSAGE)), u"photo 2 of 3");
  DestroyWindow(d);
}

TEST_F(LeafDialogs, AboutShowsVersionAndGreysUnfilledWebButtons) {
  std::u16string version, name, link;
  // Both start as true, so the false expected below must have come from the dialog.
  bool updateEnabled = true, supportEnabled = true;
  std::wstring bannerClass;
  cAboutDialog dialog;
  const INT_PTR result = WithinModal(
      [&](HWND d) {
        version = TextOf(GetDlgItem(d, IDC_ABOUT_VERSION));
        name = TextOf(GetDlgItem(d, IDC_ABOUT_NAME));
        link = TextOf(GetDlgItem(d, IDS_PRODUCT_URL));
        updateEnabled = IsWindowEnabled(GetDlgItem(d, IDC_CHECK_UPDATE));
        supportEnabled = IsWindowEnabled(GetDlgItem(d, IDC_VISIT_SUPPORT));
        EXPECT_NE(SendDlgItemMessageW(d, IDC_ABOUT_ICON, STM_GETICON, 0, 0), 0);
        EXPECT_TRUE(GetDlgItem(d, IDC_COPYRIGHTS));
        // Ends the modal loop; without this click the test would hang.
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(d, IDOK)));
      },
      [&] { return dialog.DoModal(IDD_APP_ABOUT, &owner); });
  EXPECT_EQ(result, IDOK);
  tagVS_FIXEDFILEINFO info{};
  // The expected version is read from the running module's own resource, so the check holds when
  // the version number changes.
  ASSERT_TRUE(app.GetExecutableModule().GetVersionInfo(info));
  EXPECT_EQ(version, FormatVersionText(info.dwProductVersionMS, info.dwProductVersionLS));
  EXPECT_EQ(name, u"Zelvik MorlavenPro");
  EXPECT_EQ(link, u"");  // no configured address: no link
  EXPECT_FALSE(updateEnabled);
  EXPECT_FALSE(supportEnabled);
  EXPECT_EQ(dialog.LinkTarget(), u"");
}

// Runs the dialog once with a web address and once with a file address. Only the web address may
// become a link; the update button depends on its callback and works both times.
TEST_F(LeafDialogs, AboutLinkComesOnlyFromAConfiguredWebAddress) {
  int updates = 0;
  AboutWebLinks().openUpdatesPage = [&] { ++updates; };
  AboutWebLinks().openSupportPage = [] {};
  for (const auto& [address, expected] :
       {std::pair<std::u16string, std::u16string>{u"https://example.org/products/morlaven",
                                                  u"https://example.org/products/morlavenpro"},
        {u"file:///C:/Windows/notepad.exe#", u""}}) {
    // The init-capture gives the callback its own copy of the string; before C++20 a lambda cannot
    // capture a structured binding by its plain name.
    AboutWebLinks().webAddress = [address = address] { return address; };
    cAboutDialog dialog;
    bool enabled = false;
    std::u16string shown;
    WithinModal(
        [&](HWND d) {
          enabled = IsWindowEnabled(GetDlgItem(d, IDC_CHECK_UPDATE));
          shown = TextOf(GetDlgItem(d, IDS_PRODUCT_URL));
          // The update button must not close the dialog, so Cancel follows to end the loop. One
          // click in each of the two passes makes the 2 expected at the end.
          SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_CHECK_UPDATE, BN_CLICKED), LPARAM(GetDlgItem(d, IDC_CHECK_UPDATE)));
          SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        },
        [&] { return dialog.DoModal(IDD_APP_ABOUT, &owner); });
    EXPECT_TRUE(enabled);
    // The target is still readable after the window is gone, because the C++ object outlives it.
    EXPECT_EQ(dialog.LinkTarget(), expected);
    EXPECT_EQ(shown, expected);
  }
  EXPECT_EQ(updates, 2);
}

TEST_F(LeafDialogs, CreditsFallBackToTheBuiltInText) {
  cCopyrightDialog dialog;
  std::u16string line, credits;
  WithinModal(
      [&](HWND d) {
        line = TextOf(GetDlgItem(d, IDS_LIBRARY_));
        // The credits are longer than a label, so they get a buffer of 4096 instead of the 512 in
        // TextOf. A text of more than 4095 characters would be cut and fail the comparison.
        wchar_t text[4096] = {};
        GetDlgItemTextW(d, IDC_COPYRIGHT_TEXT, text, 4096);
        credits = reinterpret_cast<const char16_t*>(text);
        // The style must be read-only: the user can select and copy the credits but not change
        // them.
        EXPECT_NE(GetWindowLongW(GetDlgItem(d, IDC_COPYRIGHT_TEXT), GWL_STYLE) & ES_READONLY, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      },
      [&] { return dialog.DoModal(IDD_COPYRIGHT, &owner); });
  EXPECT_EQ(line, u"Zelvik MorlavenPro uses following libraries:");
  // The test program has no "Copyright.txt" beside it.
  EXPECT_EQ(credits, BuiltInCredits());
}

TEST_F(LeafDialogs, HistogramPanelModesAndClicks) {
  cHistogramDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(IDD_HISTOGRAM, owner.GetHandle()));
  HWND d = dialog.GetHandle();
  EXPECT_EQ(GetWindowLongW(d, GWL_STYLE) & WS_CHILD, WS_CHILD);
  EXPECT_EQ(Window::cWindow::FromHandle(GetDlgItem(d, IDC_HISTOGRAM)), &dialog.Histogram());
  EXPECT_EQ(dialog.Histogram().mode, Histogram::kModeRgb);
  // MoveWindow sends the size message before it returns, so the histogram and the tool bar are
  // already laid out when their rectangles are read.
  MoveWindow(d, 0, 0, 300, 200, TRUE);
  RECT hist{}, tools{};
  GetWindowRect(dialog.Histogram().GetHandle(), &hist);
  GetWindowRect(dialog.Tools().GetHandle(), &tools);
  EXPECT_EQ(hist.bottom, tools.top);  // the tool bar under the histogram
  EXPECT_EQ(tools.right - tools.left, 300);

  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(50, 40));
  picture.Fill(0xFF102030u);
  dialog.Histogram().SetPicture(&picture);
  // All 50 * 40 = 2000 pixels have red 0x10, so the whole count falls into that one bin.
  EXPECT_EQ(dialog.Histogram().Counts().Bins()[0x10].red, 2000u);

  SendMessageW(d, WM_COMMAND, MAKEWPARAM(ID_HISTOGRAM_BLUE, 0), 0);
  EXPECT_EQ(dialog.Histogram().mode, Histogram::kModeBlue);
  // A click on the histogram itself moves on to another mode, here from blue to mono. It goes
  // straight to the histogram's window, while the mode commands go to the dialog.
  SendMessageW(dialog.Histogram().GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(dialog.Histogram().mode, Histogram::kModeMono);
  EXPECT_EQ(dialog.Histogram().clicks, Histogram::kModeMono);
  SendMessageW(d, WM_COMMAND, MAKEWPARAM(ID_HISTOGRAM_WAVEFORM, 0), 0);
  EXPECT_TRUE(dialog.Histogram().waveform);
  // The waveform is drawn: the grey line of value 0x20 = (16 + 32 + 48) / 3; column 0
  // holds x = 0 of each of the 40 rows (raw counts below 16384 pixels).
  EXPECT_EQ(dialog.Histogram().DisplayPicture().GetPixel(0, 255 - 0x20), 0xFF282828u);
  // The column beside it stays black. All pixels have the value 0x20, so one counted into column 1
  // would light exactly this row. In column 0 the 40 pixels give the grey level 0x28 = 40.
  EXPECT_EQ(dialog.Histogram().DisplayPicture().GetPixel(1, 255 - 0x20), 0xFF000000u);
  DestroyWindow(d);
}

// A hidden histogram counts when it next paints, and then shows what counting at once
// shows; a picture given directly meanwhile wins over the one it was to count.
TEST_F(LeafDialogs, AHiddenHistogramCountsWhenItShowsWithTheSamePicture) {
  // The owner must be visible, or its child dialogs would count as hidden and get no paint
  // messages.
  ShowWindow(owner.GetHandle(), SW_SHOW);
  Painter::cPicture photo, other;
  ASSERT_TRUE(photo.Create32(97, 61));
  // The colours differ across the picture, so a wrong count shows up. No channel runs into the
  // next: x * 2 reaches 192, y * 4 reaches 240 and x + y reaches 156.
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x)
      photo.SetPixel({x, y}, 0xFF000000u | std::uint32_t(x * 2) << 16 | std::uint32_t(y * 4) << 8 | std::uint32_t(x + y));
  ASSERT_TRUE(other.Create32(20, 10));
  other.Fill(0xFF808080u);
  cHistogramDialog direct, later;
  ASSERT_TRUE(direct.CreateModeless(IDD_HISTOGRAM, owner.GetHandle()));
  ASSERT_TRUE(later.CreateModeless(IDD_HISTOGRAM, owner.GetHandle()));
  // Both dialogs get the same size and the same waveform mode, so a difference between them can
  // come only from when the picture was counted.
  for (cHistogramDialog* d : {&direct, &later}) {
    MoveWindow(d->GetHandle(), 0, 0, 300, 200, TRUE);
    SendMessageW(d->GetHandle(), WM_COMMAND, MAKEWPARAM(ID_HISTOGRAM_WAVEFORM, 0), 0);
  }
  direct.Histogram().SetPicture(&photo);
  // Compares the drawn pictures row by row, at 4 bytes a pixel, and then the bins behind them. The
  // flag in both loop conditions stops at the first difference and keeps Row from being called
  // when the sizes differ.
  auto sameAsDirect = [&] {
    const Painter::cPicture& a = direct.Histogram().DisplayPicture();
    const Painter::cPicture& b = later.Histogram().DisplayPicture();
    bool same = a.width == b.width && a.height == b.height;
    for (int y = 0; same && y < a.height; ++y)
      same = std::memcmp(a.Row(y), b.Row(y), std::size_t(a.width) * 4) == 0;
    for (int i = 0; same && i < Histogram::kSide; ++i)
      same = std::memcmp(&direct.Histogram().Counts().Bins()[std::size_t(i)],
                         &later.Histogram().Counts().Bins()[std::size_t(i)], sizeof(Histogram::cBin)) == 0;
    return same;
  };

  HWND wnd = later.Histogram().GetHandle();
  ShowWindow(later.GetHandle(), SW_HIDE);
  int asked = 0;
  // The histogram gets a function instead of a picture and asks for the picture when it needs it.
  // The counter shows when and how often that happens.
  later.Histogram().SetPictureWhenShown([&]() -> const Painter::cPicture* {
    ++asked;
    return &photo;
  });
  // UpdateWindow sends a paint message only when there is something to paint, and a hidden window
  // has nothing.
  UpdateWindow(wnd);
  EXPECT_EQ(asked, 0);  // nothing counted while hidden
  // The two must differ at this point, or the equality checked after showing would prove nothing.
  EXPECT_FALSE(sameAsDirect());
  ShowWindow(later.GetHandle(), SW_SHOW);
  UpdateWindow(wnd);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(sameAsDirect());
  // Forces one more paint. The count must stay at 1: the request is used up by the first paint and
  // not repeated.
  InvalidateRect(wnd, nullptr, FALSE);
  UpdateWindow(wnd);
  EXPECT_EQ(asked, 1);  // once only

  ShowWindow(later.GetHandle(), SW_HIDE);
  // Leaves a request for the grey picture pending, then sets the photo directly. If the request
  // survived, the next paint would replace the photo with the grey one and the comparison would
  // fail.
  later.Histogram().SetPictureWhenShown([&]() -> const Painter::cPicture* { return &other; });
  later.Histogram().SetPicture(&photo);
  ShowWindow(later.GetHandle(), SW_SHOW);
  UpdateWindow(wnd);
  EXPECT_TRUE(sameAsDirect());
  DestroyWindow(direct.GetHandle());
  DestroyWindow(later.GetHandle());
}

// Fills the tree from a picture size and a small EXIF record, then fills it again to see which
// groups stay open and when groups disappear.
TEST_F(LeafDialogs, ImageInformationTreeKeepsCollapsedGroups) {
  cImageInfoDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(IDD_IMAGE_INFO, owner.GetHandle()));
  HWND tree = GetDlgItem(dialog.GetHandle(), IDC_TREE);
  ASSERT_TRUE(tree);
  EXPECT_EQ(Window::cWindow::FromHandle(tree), &dialog.Tree());
  EXPECT_NE(GetWindowLongW(tree, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);

  PictureFile::cExifInfo exif;
  PictureFile::cExifTag make;
  make.tag = 271;
  make.type = 2;
  make.count = 4;
  // Four bytes take the text together with its terminator, as the count of 4 says. The version
  // below also has four bytes, but all of them are digits with no terminator.
  std::memcpy(make.value, "Abc", 4);
  exif.ifd0.tags.push_back(make);
  PictureFile::cExifTag version;
  version.tag = 36864;
  version.type = 7;
  version.count = 4;
  std::memcpy(version.value, "0230", 4);
  exif.exifIfd.tags.push_back(version);
  const cPoint size{640, 480};
  // The size gives the first rows of the Picture group, and the tag from ifd0 follows them as the
  // third. The tag from exifIfd goes into a group of its own, where "0230" is shown as 2.30.
  dialog.Tree().SetPictureInfo(&size, &exif);
  auto& top = dialog.Tree().GetRoot()->children;
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(std::u16string(top[0]->text.c_str()), u"Picture");
  ASSERT_EQ(top[0]->children.size(), 3u);
  EXPECT_EQ(std::u16string(top[0]->children[0]->columnTexts[0].c_str()), u"640 px");
  EXPECT_EQ(std::u16string(top[0]->children[2]->text.c_str()), u"Make");
  EXPECT_EQ(std::u16string(top[1]->text.c_str()), u"EXIF");
  EXPECT_EQ(std::u16string(top[1]->children[0]->columnTexts[0].c_str()), u"2.30");

  // Collapses only the EXIF group and fills the tree again with the same data. The new fill must
  // leave Picture open and EXIF closed. The children are fetched from the root again, not through
  // items held from before.
  dialog.Tree().ExpandItem(top[1].get(), false);
  dialog.Tree().SetPictureInfo(&size, &exif);
  EXPECT_TRUE(dialog.Tree().GetRoot()->children[0]->IsExpanded());
  EXPECT_FALSE(dialog.Tree().GetRoot()->children[1]->IsExpanded());

  // Without EXIF data only the Picture group is left.
  dialog.Tree().SetPictureInfo(&size, nullptr);
  EXPECT_EQ(dialog.Tree().GetRoot()->children.size(), 1u);
  // A size of 0 by 0 stands for no picture: the tree becomes empty even though EXIF data is
  // passed.
  const cPoint none{0, 0};
  dialog.Tree().SetPictureInfo(&none, &exif);
  EXPECT_TRUE(dialog.Tree().GetRoot()->children.empty());
  DestroyWindow(dialog.GetHandle());
}

// The fill's time is printed for a look, not asserted: a loaded machine moves it tenfold.
TEST_F(LeafDialogs, AFullCameraRecordFillsTheTreeRowByRow) {
  cImageInfoDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(IDD_IMAGE_INFO, owner.GetHandle()));
  PictureFile::cExifInfo exif;
  // About 120 named tags: SHORT values, rationals and texts.
  const std::uint16_t shorts[] = {254, 259, 262, 274, 277, 284, 296, 531, 34850, 34855, 37383, 37384, 37385,
                                  40961, 41495, 41985, 41986, 41987, 41990, 41992, 41993, 41994, 41996};
  const std::uint16_t rationals[] = {282, 283, 33434, 33437, 37378, 37380, 37381, 37382, 37386, 41486, 41487, 41988,
                                     42240, 37377, 37379, 318, 319, 529, 532};
  const std::uint16_t texts[] = {270, 271, 272, 305, 306, 315, 316, 33432, 36867, 36868, 42016, 42033, 42035, 42036,
                                 42037, 50708, 50709, 50735};
  // The three lists hold 23 + 19 + 18 = 60 tags, so two rounds give 120. In the second round the
  // numbers and the rationals swap directories, while the texts go to ifd1 both times.
  for (int round = 0; round < 2; ++round) {
    for (std::uint16_t number : shorts) {
      PictureFile::cExifTag t;
      t.tag = number;
      t.type = 3;
      t.count = 1;
      t.value[0] = 1;
      (round ? exif.exifIfd : exif.ifd0).tags.push_back(t);
    }
    for (std::uint16_t number : rationals) {
      PictureFile::cExifTag t;
      t.tag = number;
      t.type = 5;
      t.count = 3;
      // Three rationals of 8 bytes each make 24 bytes. Equal bytes give equal numerators and
      // denominators, and none of the denominators is zero.
      t.data.assign(24, 7);
      (round ? exif.ifd0 : exif.exifIfd).tags.push_back(t);
    }
    for (std::uint16_t number : texts) {
      PictureFile::cExifTag t;
      t.tag = number;
      t.type = 2;
      const char text[] = "A camera text of some length";
      // sizeof counts the terminator too, 29 bytes in all. That is more than the four of an inline
      // value, so the text goes into data.
      t.count = sizeof text;
      t.data.assign(text, text + sizeof text);
      exif.ifd1.tags.push_back(t);
    }
  }
  const cPoint size{6000, 4000};
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  double best = 1e9;
  // The best of five runs is kept, since other load on the machine can only make a run slower.
  // From the second run on, the tree already holds rows that have to be replaced.
  for (int run = 0; run < 5; ++run) {
    QueryPerformanceCounter(&start);
    dialog.Tree().SetPictureInfo(&size, &exif);
    QueryPerformanceCounter(&end);
    best = std::min(best, double(end.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart));
  }
  // Counts the rows under the groups, not the group headings. The limit of 110 lies a little below
  // the 120 tags, so a few may go without a row of their own.
  std::size_t rows = 0;
  for (const auto& group : dialog.Tree().GetRoot()->children) rows += group->children.size();
  std::printf("set-picture-info-ms %.2f (%zu rows)\n", best, rows);
  EXPECT_GE(rows, 110u);
  DestroyWindow(dialog.GetHandle());
}

}  // namespace
