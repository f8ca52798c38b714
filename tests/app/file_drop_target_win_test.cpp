// The main window's drop target fed with a synthetic file-list data object.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/file_drop_target_win.h"
#include "foundation/wide_string.h"
#include "toolkit/core/window.h"

namespace {

// Drives cMvFileDropTarget through its drag calls with a data object built in memory, so no real
// drag is needed. A recording owner window keeps the names and point it is handed. One test checks
// the effect answered while dragging, the other what a completed drop delivers.
class cOwner : public Window::cWindow {
 public:
  void OnFilesDropped(Container::cStringList* names, tagPOINT* point) override {
    for (std::size_t i = 0; i < names->GetCount(); ++i) dropped.push_back((*names)[i].c_str());
    at = *point;
  }
  std::vector<std::u16string> dropped;
  // Starts off any point the drop test expects, so a drop that never arrives fails the comparison.
  POINT at = {-1, -1};
};

// The caller owns the returned object and gives it up with Release.
Window::cFilesDataObject* Files(std::initializer_list<const char16_t*> names) {
  auto* data = new Window::cFilesDataObject();
  for (const char16_t* name : names) data->AddFile(name);
  return data;
}

}  // namespace

TEST(MainWindowDropTarget, TakesADragByItsFirstFilesExtension) {
  struct Case {
    std::initializer_list<const char16_t*> files;
    DWORD effect;
  } cases[] = {
      {{u"C:\\p\\a.JPG", u"C:\\p\\notes.txt"}, DROPEFFECT_COPY},
      {{u"C:\\p\\scene.tmv"}, DROPEFFECT_COPY},
      {{u"C:\\p\\notes.txt", u"C:\\p\\a.jpg"}, DROPEFFECT_NONE},
      {{u"C:\\p\\README"}, DROPEFFECT_NONE},
      {{}, DROPEFFECT_NONE},
  };
  for (const Case& c : cases) {
    cOwner owner;
    auto* target = new cMvFileDropTarget(&owner);
    Window::cFilesDataObject* data = Files(c.files);
    // 0xFF is neither NONE (0) nor COPY (1), so an effect left unwritten fails the check.
    DWORD effect = 0xFF;
    EXPECT_EQ(target->DragEnter(data, 0, {0, 0}, &effect), S_OK);
    EXPECT_EQ(effect, c.effect);
    effect = 0xFF;
    target->DragOver(0, {5, 5}, &effect);
    EXPECT_EQ(effect, c.effect);
    target->DragLeave();
    effect = 0xFF;
    // DragOver gets no data object, so its answer rests on what DragEnter found; after DragLeave
    // even a .JPG drag must yield NONE.
    target->DragOver(0, {5, 5}, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    data->Release();
    EXPECT_EQ(target->Release(), 0u);
  }
}

TEST(MainWindowDropTarget, DropHandsEveryNameToTheOwnerAtItsClientPoint) {
  Window::cWindow::RegisterClass();
  cOwner owner;
  ASSERT_TRUE(owner.Create(0, u"owner", WS_POPUP | WS_VISIBLE, cRect(100, 50, 300, 250), nullptr, 0, nullptr));
  auto* target = new cMvFileDropTarget(&owner);
  Window::cFilesDataObject* data = Files({u"C:\\p\\a.jpg", u"C:\\p\\b.png", u"C:\\p\\c"});
  DWORD effect = 0;
  target->DragEnter(data, 0, {110, 60}, &effect);
  effect = 0;
  EXPECT_EQ(target->Drop(data, 0, {110, 60}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  EXPECT_EQ(owner.dropped, (std::vector<std::u16string>{u"C:\\p\\a.jpg", u"C:\\p\\b.png", u"C:\\p\\c"}));
  POINT expected = {110, 60};
  // Drop takes screen coordinates; for a borderless popup at 100,50 the point 110,60 becomes
  // 10,10.
  ScreenToClient(owner.GetHandle(), &expected);
  EXPECT_EQ(owner.at.x, expected.x);
  EXPECT_EQ(owner.at.y, expected.y);
  data->Release();
  target->Release();
  owner.Destroy();
}
