// Acquisition on the screen: the transfer's progress dialog, the whole acquisition
// against a fake device, and the platform's service (Wine has no device).
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/acquisition_dialog.h"
#include "dialogs/dialog_world_win.h"
#include "dialogs/fake_wia_device.h"
#include "dialogs/progress_dialog.h"
#include "fileformats/pictures/bmp_file.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

using namespace WiaWrap;
using namespace FakeWia;

namespace {

// GetWindowTextW puts at most 511 characters and a terminator into the buffer, so a longer text
// comes back cut. The cast to char16_t relies on wchar_t being 16 bits wide, as it is on Windows.
std::u16string TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return reinterpret_cast<const char16_t*>(text);
}

// The progress dialog the acquisition shows, if one is open.
HWND ProgressWindow() {
  // The handle leaves the enumeration through the LPARAM: a lambda with captures could not be
  // converted to the callback pointer. It stays null when no window matches.
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        // "#32770" is the class Windows gives to its dialogs. Hidden dialogs are passed over, so a
        // null result means that none is visible, not that none exists.
        if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        // FALSE stops the enumeration at the first match.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

class Acquisition : public DialogWorld {
 protected:
  void SetUp() override { MakeDialogWorld(cRect(0, 0, 600, 400), WS_OVERLAPPEDWINDOW, {}); }

  HResult Acquire(cWiaSystem& system) { return AcquireFromScanner(&system, &owner, &count, &pages); }

  // The start value of -1 differs from any page count, so a test that expects 0 also proves that
  // the acquisition wrote it.
  std::int32_t count = -1;
  std::vector<cImageStream> pages;
};

}  // namespace

// Calls the transfer callback directly, with the dialog as its context and no device. The checks
// build on each other: the bar's position left by one step is what the next step must keep or
// change.
TEST_F(Acquisition, ProgressTextsAndBar) {
  cProgressDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(IDD_PROGRESS, owner.GetHandle()));
  HWND message = GetDlgItem(dialog.GetHandle(), IDC_MESSAGE);
  struct Row {
    std::int32_t status;
    const char16_t* text;
  };
  for (const Row& row : {Row{1, u"Reading data from the device (42% complete)"},
                         Row{2, u"Processing data (42% complete)"}, Row{4, u"Transferring data (42% complete)"}}) {
    EXPECT_EQ(WiaTransferProgress(row.status, 42, &dialog), kSOk) << row.status;
    EXPECT_EQ(TextOf(message), row.text);
    EXPECT_EQ(dialog.progress.position, 42);
  }
  // Statuses outside 1, 2 and 4 are refused before anything is shown: the bar stays at 42 although
  // 7 was passed.
  for (std::int32_t status : {0, 3, 5, -1}) {
    EXPECT_EQ(WiaTransferProgress(status, 7, &dialog), kEInvalidArg) << status;
    EXPECT_EQ(dialog.progress.position, 42);
  }
  // Without a text table the percentage alone.
  g_language = nullptr;
  // The call still succeeds and moves the bar from 42 to 9, the position the cancelled call
  // further down must leave alone.
  EXPECT_EQ(WiaTransferProgress(2, 9, &dialog), kSOk);
  EXPECT_EQ(TextOf(message), u"9");
  g_language = &language;
  EXPECT_EQ(WiaTransferProgress(1, 42, nullptr), kEPointer);
  // The Cancel button makes the next call answer S_FALSE.
  SendMessageW(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               LPARAM(GetDlgItem(dialog.GetHandle(), IDCANCEL)));
  EXPECT_EQ(WiaTransferProgress(1, 50, &dialog), kSFalse);
  // The cancelled call returned before it touched the bar: it passed 50, yet the 9 from the last
  // successful call remains.
  EXPECT_EQ(dialog.progress.position, 9);
  DestroyWindow(dialog.GetHandle());
}

TEST_F(Acquisition, EveryChosenItemsPagesComeBackAsBmpFiles) {
  cFakeSystem system;
  system.root->properties.values[kWiaDipDevType] = cWiaPropValue::Long(0x00010000);
  system.root->properties.values[kWiaDpsDocumentHandlingSelect] = cWiaPropValue::Long(1);
  // The first item delivers three pages in one transfer and the second item one. The differing
  // widths 20, 20, 9 and 3 let the order be checked afterwards.
  system.items.push_back(
      cFakeItem::Bitmap(system.log, {MakeDib(20, 10, 24), MakeDib(20, 10, 24, -1, 5), MakeDib(9, 4, 24)}));
  system.items.push_back(cFakeItem::Bitmap(system.log, {MakeDib(3, 3, 24)}, kWiaImgFmtBmp));
  bool progressShown = false;
  system.items[0]->band = 300;
  // The hook runs while the transfer is under way, the only time the progress dialog can be seen.
  // Each call overwrites the flag, so the last one decides: the dialog must still be open and
  // owned by the test's window then.
  system.items[0]->beforeBand = [&](std::size_t, std::size_t) {
    HWND progress = ProgressWindow();
    progressShown = progress && GetWindow(progress, GW_OWNER) == owner.GetHandle();
  };
  EXPECT_EQ(Acquire(system), kSOk);
  EXPECT_TRUE(progressShown);
  EXPECT_EQ(ProgressWindow(), nullptr);
  ASSERT_EQ(count, 4);
  ASSERT_EQ(pages.size(), 4u);
  const std::int32_t widths[] = {20, 20, 9, 3};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    Painter::cPicture picture;
    // A page has to be a complete BMP file, header included, because it is read back through the
    // ordinary file reader and not as a bare DIB.
    PictureFile::cBitmapFile reader;
    ASSERT_TRUE(reader.LoadFromMemory(picture, pages[i].Data(), pages[i].Size())) << i;
    EXPECT_EQ(picture.width, widths[i]);
  }
  // The feeder was asked for all its pages; each item got a doubled buffer.
  ASSERT_FALSE(system.log.writes.empty());
  EXPECT_EQ(system.log.writes[0].id, 3096u);
  // One transfer for each item, not for each page: four pages came from two.
  ASSERT_EQ(system.log.transfers.size(), 2u);
  EXPECT_EQ(system.log.transfers[1].bufferSize, 131072u);
  EXPECT_EQ(system.parents, (std::vector<Window::cWindow*>{&owner, &owner}));
}

// Pressing Cancel in the middle of the second page drops that page, keeps the first and ends with
// S_FALSE.
TEST_F(Acquisition, CancelInTheProgressDialogKeepsTheFinishedPages) {
  cFakeSystem system;
  system.items.push_back(cFakeItem::Bitmap(system.log, {MakeDib(20, 10, 24), MakeDib(20, 10, 24), MakeDib(20, 10, 24)}));
  system.items.push_back(cFakeItem::Bitmap(system.log, {MakeDib(3, 3, 24)}));
  system.items[0]->band = 300;
  system.items[0]->beforeBand = [](std::size_t page, std::size_t band) {
    HWND progress = ProgressWindow();
    // Page and band count from 0, so this is the second band of the second page: page 0 is
    // complete and page 1 has begun. SendMessageW returns only after the dialog has handled the
    // click, so the next progress call already sees it.
    if (page == 1 && band == 1 && progress)
      SendMessageW(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(progress, IDCANCEL)));
  };
  EXPECT_EQ(Acquire(system), kSFalse);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(pages.size(), 1u);
  EXPECT_EQ(system.log.transfers.size(), 1u);  // the second item never started
  EXPECT_EQ(ProgressWindow(), nullptr);
}

// Each row breaks one step of an otherwise working device with two one-page items. A fault in the
// second item leaves the page of the first, so the count is 1; a fault before or in the first
// leaves 0.
TEST_F(Acquisition, EachFailingStepEndsWithItsResult) {
  const HResult kDeviceBusy = HResult(0x80210006u);
  struct Row {
    const char* name;
    void (*arrange)(cFakeSystem&);
    HResult answer;
    std::int32_t pages;
  };
  const Row rows[] = {
      {"no device or cancelled choice", [](cFakeSystem& s) { s.selectResult = kSFalse; }, kSFalse, 0},
      {"no device manager", [](cFakeSystem& s) { s.selectResult = HResult(0x80040154u); }, HResult(0x80040154u), 0},
      {"device dialog cancelled", [](cFakeSystem& s) { s.dialogResult = kSFalse; }, kSFalse, 0},
      {"item without transfer", [](cFakeSystem& s) { s.items[1]->canTransfer = false; }, kENoInterface, 1},
      {"transfer fails", [](cFakeSystem& s) { s.items[1]->transferResult = HResult(0x80210006u); }, kDeviceBusy, 1},
      {"format not read", [](cFakeSystem& s) { s.items[0]->properties.values.clear(); }, kEFail, 0},
  };
  // The fake is new for each row, but count and pages belong to the fixture and carry over. The
  // fifth row expects one page right after the fourth also left one, so an acquisition must
  // replace old pages, not append to them.
  for (const Row& row : rows) {
    cFakeSystem system;
    system.items.push_back(cFakeItem::Bitmap(system.log, {MakeDib(4, 4, 24)}));
    system.items.push_back(cFakeItem::Bitmap(system.log, {MakeDib(4, 4, 24)}));
    row.arrange(system);
    EXPECT_EQ(Acquire(system), row.answer) << row.name;
    EXPECT_EQ(count, row.pages) << row.name;
    EXPECT_EQ(pages.size(), std::size_t(row.pages)) << row.name;
    EXPECT_EQ(ProgressWindow(), nullptr) << row.name;
  }
  cFakeSystem system;
  EXPECT_EQ(AcquireFromScanner(&system, &owner, nullptr, &pages), kEPointer);
  EXPECT_EQ(AcquireFromScanner(&system, &owner, &count, nullptr), kEPointer);
  // A null output pointer is refused before the device is asked for anything: no call with a
  // parent window was recorded.
  EXPECT_TRUE(system.parents.empty());
}

TEST_F(Acquisition, ThePlatformServiceWithoutDevicesFails) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // The list starts with one empty page, so finding it empty afterwards proves that a failed
  // acquisition clears it.
  pages.emplace_back();
  const HResult hr = Acquire(SystemWiaDevices());
  // The exact answer depends on the machine, so a failure code and S_FALSE both pass.
  EXPECT_TRUE(Failed(hr) || hr == kSFalse) << std::hex << hr;
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(pages.empty());
  EXPECT_EQ(ProgressWindow(), nullptr);
  // CoUninitialize must balance only a successful CoInitializeEx. S_FALSE, for COM already
  // initialized on this thread, counts as success and needs it too.
  if (SUCCEEDED(com)) CoUninitialize();
}
