// Files dragged onto a scene view: the view registers its drop target when its
// window is made, takes any file list, and a synthetic data object dropped on it
// becomes the document's objects centred on the canvas point under the drop.
#include <windows.h>

#include <ole2.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/doc_fixture.h"
#include "editor/scene_frame.h"
#include "editor/scene_frame_host.h"
#include "editor/view/any_file_drop_target_win.h"
#include "editor/view/scene_view_host.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/application.h"
#include "toolkit/core/drag_drop_win.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace EditorTest {
namespace {

// The function-local static is built on first use and then shared by every test here, so it
// outlives each fixture that hands it to the toolkit.
Application::cWinApp& App() {
  static Application::cWinApp app;
  return app;
}

// Settings are returned by reference to a member, so this host has to outlive whatever reads them;
// the fixture holds it by value and unhooks it only after the windows are destroyed.
class cDropViewHost : public cMvSceneViewHost {
 public:
  cSceneViewSettings& Settings() override { return settings; }
  void GetDropTextStyle(cFontStyle& style) override { style.Typeface.Assign(u"Tahoma"); }
  cSceneViewSettings settings;
};

// Copies unit by unit, which loses nothing because wchar_t is 16 bits wide on Windows.
std::u16string Wide(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

class SceneViewDrop : public DocFixture {
 protected:
  void SetUp() override {
    // OLE drag and drop needs OleInitialize on the thread before a window can register a drop
    // target. SUCCEEDED also accepts S_FALSE, returned when the thread was already initialised.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    DocFixture::SetUp();
    skin.FontHeight = 12;
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
    ASSERT_NE(cMvSceneView::RegisterClass(), 0u);
    ASSERT_NE(cMvSceneFrame::RegisterClass(), 0u);
    SetSceneViewHost(&views);
    ASSERT_TRUE(doc.NewBlank({400, 300}));
    // The background becomes children[0], so an untouched document has one child and dropped
    // objects start at index 1.
    Add(Root(), MakeBackground({400, 300}, 0xFFFF0000u));
    Scene().Render();
    ASSERT_TRUE(mdi.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 640, 480), nullptr, 0,
                           nullptr));
    frame = new cMvSceneFrame;
    frame->SetDocument(&doc);
    ASSERT_TRUE(frame->Create(0, 0, u"picture", cRect(0, 0, 400, 300), &mdi.GetClient()));
    TestSkin::PumpMessages();
    dir = std::filesystem::temp_directory_path() / "mv_view_drop";
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // Windows go first, while the host and skin they were made with are still in place.
    mdi.Destroy();
    TestSkin::PumpMessages();
    SetSceneViewHost(nullptr);
    Skin::SetCurrentSkin(previous);
    DocFixture::TearDown();
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::filesystem::remove_all(dir, ec);
    OleUninitialize();
  }
  std::u16string Picture(const char* name, int w, int h) {
    Painter::cPicture p;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(p.Create32(w, h));
    p.Fill(0xFF00FF00u);
    const std::u16string path = Wide((dir / name).wstring());
    EXPECT_TRUE(PictureFile::cPictureFileFactory().SavePicture(p, path.c_str(), {}));
    return path;
  }
  cMvSceneView& View() { return *frame->GetView(); }

  // Read while the fixture is being constructed, before SetUp installs the test skin, so TearDown
  // can put the earlier one back.
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  Window::cMDIFrameWnd mdi;
  cMvSceneFrame* frame = nullptr;
  cDropViewHost views;
  std::filesystem::path dir;
};

TEST_F(SceneViewDrop, ASyntheticFileListDroppedOnTheViewInsertsItsObjects) {
  cAnyFileDropTarget* target = View().GetDropTarget();
  ASSERT_NE(target, nullptr);
  auto* data = new Window::cFilesDataObject();
  data->AddFile(Picture("a.bmp", 10, 6).c_str());
  data->AddFile(Picture("b.bmp", 4, 4).c_str());
  // A client point of the view, its canvas point and the screen point of the drop.
  const cPoint client{120, 90};
  cPoint canvas;
  View().GetMapping().MapPoint(canvas, client, false);
  // OLE hands drop targets screen coordinates, so the client point is converted before the calls.
  POINT screen = {client.x, client.y};
  ClientToScreen(View().GetHandle(), &screen);
  DWORD effect = 0;
  EXPECT_EQ(target->DragEnter(data, MK_LBUTTON, {screen.x, screen.y}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  // Cleared so that the next check proves Drop itself wrote the effect, not DragEnter.
  effect = 0;
  EXPECT_EQ(target->Drop(data, MK_LBUTTON, {screen.x, screen.y}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  data->Release();
  ASSERT_EQ(Root().children.size(), 3u);
  // Each picture is centred on the same canvas point without cascading: 10 by 6 reaches 5 and 3 to
  // either side, 4 by 4 reaches 2.
  EXPECT_EQ(Root().children[1]->GetBounds(false), (cRect{canvas.x - 5, canvas.y - 3, canvas.x + 5, canvas.y + 3}));
  EXPECT_EQ(Root().children[2]->GetBounds(false), (cRect{canvas.x - 2, canvas.y - 2, canvas.x + 2, canvas.y + 2}));
  auto& h = doc.GetHistory();
  // Stops the test on an empty history, where count minus one would not be a valid index.
  ASSERT_GT(h.GetUndoCount(), 0u);
  EXPECT_EQ(Narrow(h.GetUndoAction(h.GetUndoCount() - 1).GetName().c_str()), "Image Drop");
  EXPECT_EQ(GetFocus(), View().GetHandle());
}

TEST_F(SceneViewDrop, AnythingWithAFileNameIsTakenAnEmptyListIsNot) {
  cAnyFileDropTarget* target = View().GetDropTarget();
  ASSERT_NE(target, nullptr);
  struct Case {
    std::initializer_list<const char16_t*> files;
    DWORD effect;
  } cases[] = {{{u"C:\\p\\notes.txt"}, DROPEFFECT_COPY}, {{u"C:\\p\\README"}, DROPEFFECT_COPY}, {{}, DROPEFFECT_NONE}};
  for (const Case& c : cases) {
    auto* data = new Window::cFilesDataObject();
    for (const char16_t* f : c.files) data->AddFile(f);
    // 0xFF equals neither expected effect, so the check fails if the target leaves the value
    // alone.
    DWORD effect = 0xFF;
    target->DragEnter(data, 0, {0, 0}, &effect);
    EXPECT_EQ(effect, c.effect);
    effect = 0xFF;
    // DragOver receives no data object, so its answer has to rest on what DragEnter found.
    target->DragOver(0, {1, 1}, &effect);
    EXPECT_EQ(effect, c.effect);
    target->DragLeave();
    data->Release();
  }
  // Nothing was dropped.
  EXPECT_EQ(Root().children.size(), 1u);
}

TEST_F(SceneViewDrop, DroppingAtTheCentrePlacesOnTheCanvasCentre) {
  Container::cStringList files;
  files.Add(Picture("c.bmp", 20, 10).c_str());
  // Not a picture path: this entry is expected to become a text object, as the last check
  // confirms.
  files.Add(u"Caption");
  EXPECT_TRUE(View().DropFilesAtCentre(files));
  ASSERT_EQ(Root().children.size(), 3u);
  // The centre goes to the client and back, so it may move by the zoom's rounding.
  const cRect placed = Root().children[1]->GetBounds(false);
  // The 400 by 300 canvas has its centre at 200, 150; only the position gets a tolerance, the
  // width must stay exactly 20.
  EXPECT_NEAR((placed.left + placed.right) / 2, 200, 2);
  EXPECT_NEAR((placed.top + placed.bottom) / 2, 150, 2);
  EXPECT_EQ(placed.Width(), 20);
  EXPECT_EQ(Root().children[2]->TypeNumber(), Morlaven::kMvTypeText);
}

}  // namespace
}  // namespace EditorTest
