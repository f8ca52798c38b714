// The text tool behind a real scene view under Wine: Wine has no Korean IME, so the
// test sends the view the IME's messages and gives the tool's IME facade the strings
// an IME would hold. The composition shows selected, cancelling removes it, the
// result replaces it, and the Hanja key selects the character after the caret.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "document/text/text.h"
#include "editor/doc_fixture.h"
#include "editor/scene_frame.h"
#include "editor/scene_frame_host.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/text_tool.h"
#include "editor/view/scene_view_host.h"
#include "foundation/application.h"
#include "resources/resource_ids.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace EditorTest {
namespace {

// Sends IME messages to a real scene view and checks the text, caret, anchor and undo count that
// the text tool leaves behind. SetUp connects the hosts, the IME facade, the document and the
// tool, then creates an MDI frame, a scene frame in its client and the view. A test sets the
// strings of the injected IME first and sends the message after that, since the tool reads them
// while the message is handled. TearDown clears the global hosts because they point at members of
// the fixture. The application object is one static instance shared by the tests.
Application::cWinApp& App() {
  static Application::cWinApp app;
  return app;
}

class cToolViewHost : public cMvSceneViewHost {
 public:
  cSceneViewSettings& Settings() override { return settings; }
  cMvSceneView* GetToolsView() override { return toolsView; }
  void SetActiveSceneView(cMvSceneView* view) override { toolsView = view; }
  cMvViewTool* GetCurrentTool() override { return tool; }
  cSceneViewSettings settings;
  cMvViewTool* tool = nullptr;
  cMvSceneView* toolsView = nullptr;
};

class cNoFrameHost : public cMvSceneFrameHost {};

// What an IME would answer while composing Korean.
class cInjectedIme : public cTextImeFacade {
 public:
  // Succeeds even when the chosen string is empty, so a test controls the outcome through the
  // strings and the message flags alone.
  bool GetString(void*, bool result, std::u16string& out) override {
    out = result ? resultString : composition;
    return true;
  }
  std::int32_t GetCursorPos(void*) override { return cursor; }
  std::u16string composition, resultString;
  std::int32_t cursor = -1;
  int candidates = 0;
  void PlaceCandidateWindow(void*, cPoint, const cRect&) override { ++candidates; }
};

// A null c_str() is turned into an empty string, because constructing a std::u16string from a null
// pointer is undefined.
std::u16string Plain(Morlaven::cMvText& t) {
  Container::cWideString out;
  t.GetText(0, t.GetLength(), out);
  return out.c_str() ? std::u16string(out.c_str()) : std::u16string();
}

class TextToolIme : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.FontHeight = 12;
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
    ASSERT_NE(cMvSceneView::RegisterClass(), 0u);
    ASSERT_NE(cMvSceneFrame::RegisterClass(), 0u);
    SetSceneViewHost(&views);
    SetSceneFrameHost(&frames);
    keys.toolId = ID_TOOL_TEXT;
    SetToolHost(&keys);
    SetTextImeFacade(&ime);
    host.active = &doc;
    host.tool = &tool;
    auto text = std::make_unique<Morlaven::cMvText>();
    text->InsertText(0, u"ab");
    text->SetPosition(20, 40);
    text->Invalidate();
    // The document tree takes the text over; the raw pointer stays for comparing this object with
    // the current one later.
    this->text = Add(Root(), std::move(text));
    doc.SelectionVector() = {this->text};
    ASSERT_TRUE(mdi.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 480, 360), nullptr, 0,
                           nullptr));
    // The fixture does not delete the frame itself; TearDown destroys the parent window and pumps
    // the messages that follow.
    frame = new cMvSceneFrame;
    frame->SetDocument(&doc);
    ASSERT_TRUE(frame->Create(0, 0, u"picture", cRect(0, 0, 300, 240), &mdi.GetClient()));
    TestSkin::PumpMessages();
    view = frame->GetView();
    ASSERT_NE(view, nullptr);
    views.tool = &tool;
    tool.SetView(view);
    tool.Activate();
    // An empty selection between "a" and "b": the positions expected in the tests count from this
    // caret at 1.
    tool.SetSelection(1, 1);
  }
  void TearDown() override {
    // The tool lets go of the view before the windows are destroyed, so it keeps no pointer to a
    // dead view.
    tool.SetView(nullptr);
    views.tool = nullptr;
    mdi.Destroy();
    TestSkin::PumpMessages();
    SetTextImeFacade(nullptr);
    SetToolHost(nullptr);
    SetSceneViewHost(nullptr);
    SetSceneFrameHost(nullptr);
    Skin::SetCurrentSkin(previous);
    DocFixture::TearDown();
  }
  // Ask for the object anew after an edit: the current text need not be the one SetUp added. The
  // cast requires a text to be selected.
  Morlaven::cMvText* Current() { return static_cast<Morlaven::cMvText*>(doc.GetCurrentObject()); }
  // SendMessageW returns after the window procedure has run, so the effects can be checked on the
  // next line.
  LRESULT Send(UINT message, WPARAM w, LPARAM l) { return SendMessageW(view->GetHandle(), message, w, l); }

  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  Window::cMDIFrameWnd mdi;
  cToolViewHost views;
  cNoFrameHost frames;
  cFakeToolHost keys;
  cInjectedIme ime;
  cTextTool tool;
  cMvSceneFrame* frame = nullptr;
  cMvSceneView* view = nullptr;
  Morlaven::cMvText* text = nullptr;
};

TEST_F(TextToolIme, CompositionShowsSelectedCancelRemovesItResultReplacesIt) {
  Send(WM_IME_STARTCOMPOSITION, 0, 0);
  EXPECT_EQ(ime.candidates, 1) << "the candidate window goes to the caret";
  ime.composition = u"\u3131";
  Send(WM_IME_COMPOSITION, 0x3131, GCS_COMPSTR);
  EXPECT_EQ(Plain(*Current()), u"a\u3131b");
  EXPECT_EQ(tool.GetCaret(), 1u);
  EXPECT_EQ(tool.GetAnchor(), 2u) << "the composition shows selected";
  ime.composition = u"\uAC00";
  ime.cursor = 1;
  Send(WM_IME_COMPOSITION, 0xAC00, GCS_COMPSTR | GCS_CURSORPOS);
  EXPECT_EQ(Plain(*Current()), u"a\uAC00b") << "each update replaces the last";
  // With no flag set, the message announces neither a composition nor a result. The composition is
  // removed although the facade still holds a string.
  Send(WM_IME_COMPOSITION, 0, 0);
  EXPECT_EQ(Plain(*Current()), u"ab") << "cancelled";
  EXPECT_EQ(tool.GetCaret(), 1u);
  ime.composition = u"\u314E";
  ime.cursor = -1;
  Send(WM_IME_COMPOSITION, 0x314E, GCS_COMPSTR);
  ime.composition.clear();
  ime.resultString = u"\uD55C";
  Send(WM_IME_COMPOSITION, 0xD55C, GCS_RESULTSTR);
  EXPECT_EQ(Plain(*Current()), u"a\uD55Cb") << "the result replaces the composition";
  EXPECT_EQ(tool.GetAnchor(), 2u);
  EXPECT_EQ(tool.GetCaret(), 2u);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u) << "one editing run";
  // The edits went to another object that is now current, while the one from SetUp still reads
  // "ab".
  EXPECT_EQ(Plain(*text), u"ab") << "the text before the run is kept for Undo";
}

TEST_F(TextToolIme, TheHanjaKeySelectsTheCharacterAfterTheCaret) {
  // The caret is at 1, so the character after it is "b" and the selection spans 1 to 2.
  Send(WM_IME_KEYDOWN, VK_HANJA, 0);
  EXPECT_EQ(tool.GetCaret(), 1u);
  EXPECT_EQ(tool.GetAnchor(), 2u);
  // The injected IME is no IME layout: nothing is converted and nothing changes.
  EXPECT_EQ(Plain(*Current()), u"ab");
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
}

TEST_F(TextToolIme, TheViewKeepsItsOwnHandlingWithoutAText) {
  // An empty selection leaves no current text, so the same message that inserts a character in the
  // first test must change nothing here.
  doc.SelectionVector().clear();
  ime.composition = u"\u3131";
  Send(WM_IME_COMPOSITION, 0x3131, GCS_COMPSTR);
  EXPECT_EQ(Plain(*text), u"ab");
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
}

}  // namespace
}  // namespace EditorTest
