// The text tool over a real document with box glyphs (every character 10 pixels
// wide at the default 20-pixel font), a 1:1 fake view, a fake keyboard, a fake
// clipboard and a fake IME: which history entries an editing run leaves, what
// the keys, the split, the clipboard and the IME do to the characters, and that
// colour, alignment and a dragged size undo to where they started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/text/box_glyphs.h"
#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/text_tool.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

using Morlaven::cMvText;

constexpr std::uint32_t kVkShift = 16, kVkControl = 17;

// Stands between the document and the tool: each update is recorded first and then passed on, so
// the tool hears of document changes as it would in the running editor.
class cToolForwardingHost : public cRecordingHost {
 public:
  void OnDocumentUpdate(cMvDoc& document, Pattern::cView* sender, std::uint32_t hints, void* detail) override {
    cRecordingHost::OnDocumentUpdate(document, sender, hints, detail);
    if (current) current->OnDocumentChanged(sender, hints, detail);
  }
  // Not owned. Null cuts the tool off from updates, which is how the tool switch is played here.
  cTool* current = nullptr;
};

class cFakeClipboard : public cTextClipboard {
 public:
  bool PutText(void*, const std::u16string& text) override {
    held = text;
    has = true;
    return true;
  }
  bool GetText(void*, std::u16string& out) override {
    // The flag keeps a clipboard that was never filled apart from one that holds an empty string:
    // the first fails, the second succeeds with no characters.
    if (!has) return false;
    out = held;
    return true;
  }
  std::u16string held;
  bool has = false;
};

class cFakeIme : public cTextImeFacade {
 public:
  bool GetString(void*, bool result, std::u16string& out) override {
    // One call serves both strings, chosen by the flag. A test therefore sets the string that
    // belongs to the message it is about to send.
    out = result ? resultString : composition;
    return true;
  }
  std::int32_t GetCursorPos(void*) override { return cursor; }
  bool IsImeLayout() override { return true; }
  // The characters are collected rather than converted, so a test can see exactly what the tool
  // handed over.
  void ConvertHanja(void*, char16_t c) override { converted.push_back(c); }
  std::u16string composition, resultString;
  std::int32_t cursor = -1;
  std::u16string converted;
};

// Reads the whole text. A paragraph break comes back as "\r\n" although it counts as one position
// in caret indices, so the result can be longer than GetLength.
std::u16string Plain(cMvText& t) {
  Container::cWideString out;
  t.GetText(0, t.GetLength(), out);
  // The null check matters for an empty text, since building a std::u16string from a null pointer
  // is undefined.
  return out.c_str() ? std::u16string(out.c_str()) : std::u16string();
}

class TextTool : public DocFixture {
 protected:
  // The tool reaches its host, clipboard, IME and style through globals, so all of them are in
  // place before Activate runs.
  void SetUp() override {
    DocFixture::SetUp();
    forward.active = &doc;
    forward.current = &tool;
    forward.tool = &tool;
    SetDocHost(&forward);
    keys.toolId = ID_TOOL_TEXT;
    SetToolHost(&keys);
    SetTextClipboard(&clipboard);
    SetTextImeFacade(&ime);
    // The style outlives a test, so a colour or size set by an earlier one would otherwise show up
    // in the characters typed here.
    TextToolStyle() = cTextToolStyle{};
    view.document = &doc;
    view.client = {0, 0, 300, 200};
    tool.SetView(&view);
    tool.Activate();
  }
  void TearDown() override {
    // These globals point at members of this fixture, so they are cleared before the members are
    // destroyed.
    SetTextClipboard(nullptr);
    SetTextImeFacade(nullptr);
    SetToolHost(nullptr);
    TextToolStyle() = cTextToolStyle{};
    DocFixture::TearDown();
  }
  // A text of the paragraphs (joined by "\n") at (10, 40), in the scene and selected alone.
  cMvText* MakeText(const char16_t* characters, cPoint at = {10, 40}) {
    auto text = std::make_unique<cMvText>();
    text->name.Assign(u"T");
    text->InsertText(0, characters);
    text->SetPosition(at.x, at.y);
    text->Invalidate();
    // The scene takes ownership; the raw pointer stays usable for as long as the text is in the
    // scene or held by the history.
    cMvText* raw = Add(Root(), std::move(text));
    doc.SelectionVector() = {raw};
    return raw;
  }
  cMvText* Current() {
    cMvObject* o = doc.GetCurrentObject();
    // Null when nothing is current or when the current object is no text, so tests check it before
    // they read through it.
    return o && o->TypeNumber() == Morlaven::kMvTypeText ? static_cast<cMvText*>(o) : nullptr;
  }
  // The names of the undo steps, oldest first. A redo step does not appear, so an undone run
  // vanishes from the list.
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    auto& history = doc.GetHistory();
    for (std::size_t i = 0; i < history.GetUndoCount(); ++i)
      out.push_back(Narrow(history.GetUndoAction(i).GetName().c_str()));
    return out;
  }
  std::size_t CountTexts() {
    std::size_t n = 0;
    // Looks at direct children of the root and does not go into groups.
    for (auto& child : Root().children)
      if (child->TypeNumber() == Morlaven::kMvTypeText) ++n;
    return n;
  }
  void Click(cPoint p, std::uint32_t keysDown = 0) {
    tool.OnLButtonDown(keysDown, p);
    tool.OnLButtonUp(keysDown, p);
  }
  void Type(const std::u16string& s) {
    // Characters go in one by one as the keyboard sends them, so '\b' is Backspace and '\r' is
    // Enter in the strings the tests type.
    for (char16_t c : s) tool.OnChar(c, 1, 0);
  }
  // The tool switch: this tool goes, the select tool is current.
  void SwitchAway() {
    // Deactivate runs while the host still forwards updates to the tool, because ending the run
    // can change the document. The host is cut off afterwards.
    tool.Deactivate();
    keys.toolId = ID_TOOL_SELECT;
    forward.current = nullptr;
    forward.tool = nullptr;
  }

  MorlavenTest::cBoxGlyphsInstalled glyphs;
  cToolForwardingHost forward;
  cFakeToolHost keys;
  cFakeToolView view;
  cFakeClipboard clipboard;
  cFakeIme ime;
  cTextTool tool;
};

TEST_F(TextTool, ANewTextTypedIntoIsOneNewTextStepAtTheToolSwitch) {
  Click({20, 50});
  ASSERT_NE(Current(), nullptr);
  // State 2 stands for a text this click made; a click into a text that was already there gives 1.
  EXPECT_EQ(tool.GetEditState(), 2);
  EXPECT_TRUE(Labels().empty()) << "the insertion waits for the run's end";
  Type(u"abc");
  EXPECT_EQ(Plain(*Current()), u"abc");
  // The position is the point of the click, and typing does not move it.
  EXPECT_EQ(Current()->transform.position, (cPoint{20, 50}));
  EXPECT_TRUE(Labels().empty());
  SwitchAway();
  EXPECT_EQ(Labels(), std::vector<std::string>{"New Text"});
  EXPECT_EQ(CountTexts(), 1u);
  doc.Undo();
  EXPECT_EQ(CountTexts(), 0u) << "one undo takes the whole new text";
  doc.RedoCommand();
  ASSERT_EQ(CountTexts(), 1u);
  // Reading through Current() also shows that redo makes the text current again.
  EXPECT_EQ(Plain(*Current()), u"abc");
}

TEST_F(TextTool, TwoClicksOnEmptyCanvasMoveOneEmptyTextThatIsGoneAtTheSwitch) {
  Click({20, 50});
  cMvText* first = Current();
  Click({60, 30});
  EXPECT_EQ(Current(), first) << "the empty text is reused";
  EXPECT_EQ(CountTexts(), 1u);
  EXPECT_EQ(first->transform.position, (cPoint{60, 30}));
  // Neither the placing nor the move reached the history, so dropping the empty text leaves no
  // step behind.
  SwitchAway();
  EXPECT_EQ(CountTexts(), 0u);
  EXPECT_TRUE(Labels().empty());
}

// Enter (or spaces) in a new text draws nothing: the text goes like an empty one when
// the tool goes, when a click starts another text and when another text is clicked;
// one with a letter stays.
TEST_F(TextTool, ANewTextOfLineBreaksAloneIsGoneLikeAnEmptyOne) {
  struct {
    const char* what;
    std::u16string typed;
    int leave;  // 0 the tool switch, 1 a click on empty canvas, 2 a click on another text
    // Both counts include the other text of the fourth case. There the click has already dropped
    // the new text, so 1 is the other one alone, before the switch and after it.
    std::size_t during, after;  // the texts before and after the switch
    std::vector<std::string> labels;
  } const cases[] = {
      {"Enter, then the switch", u"\r", 0, 1, 0, {}},
      {"spaces and Enter, then the switch", u" \r ", 0, 1, 0, {}},
      {"Enter, then a new text", u"\r\r", 1, 1, 0, {}},
      {"Enter, then another text", u"\r", 2, 1, 1, {}},
      {"a letter after Enter", u"\rc", 0, 1, 1, {"New Text"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case ended with SwitchAway, so the tool and the host's pointers are set up
    // again for each case.
    tool.Activate();
    keys.toolId = ID_TOOL_TEXT;
    forward.current = &tool;
    forward.tool = &tool;
    if (c.leave == 2) MakeText(u"other", {10, 140});
    // Cleared after the other text is made, so the labels compared below belong to this case.
    doc.GetHistory().ClearUndo();
    Click({20, 50});
    for (char16_t ch : c.typed) tool.OnChar(ch, 1, 0);
    if (c.leave == 1) Click({70, 60});
    // Characters stand above the text's y, so a click at 136 hits the text placed at 140.
    if (c.leave == 2) Click({12, 136});
    EXPECT_EQ(CountTexts(), c.during) << "while the tool stays";
    SwitchAway();
    EXPECT_EQ(CountTexts(), c.after);
    EXPECT_EQ(Labels(), c.labels);
    // The selection holds plain pointers, so it is emptied together with the texts it could point
    // to.
    std::erase_if(Root().children, [](const auto& child) { return child->TypeNumber() == Morlaven::kMvTypeText; });
    doc.SelectionVector().clear();
  }
}

// The picture is 100 x 80: a press off it starts no text there (nothing of it would show,
// and the letters typed next would go into it unseen); it ends the editing instead, a new
// text with letters kept as one step, one without dropped, and the keys are the
// application's again.
TEST_F(TextTool, APressOffThePictureStartsNoTextAndEndsTheEditing) {
  struct {
    const char* what;
    bool before;  // a new text placed on the picture first
    std::u16string typed;
    // Columns run from 0 to 99 and rows from 0 to 79, so (100, 40) and (20, 80) are the first
    // points outside, while (99, 79) at the end of the test is the last one inside.
    cPoint off;
    std::size_t texts;
    std::vector<std::string> labels;
  } const cases[] = {
      {"below the picture, nothing edited", false, u"", {20, 95}, 0, {}},
      {"right of it, by one column", false, u"", {100, 40}, 0, {}},
      {"above and left of it", false, u"", {-1, -1}, 0, {}},
      {"after an empty new text", true, u"", {20, 80}, 0, {}},
      {"after a new text of a line break", true, u"\r", {20, 80}, 0, {}},
      {"after a new text with letters", true, u"ab", {130, 20}, 1, {"New Text"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A press off the picture ends the editing but not the tool, so no switch has to be undone
    // between the cases.
    tool.Activate();
    doc.GetHistory().ClearUndo();
    if (c.before) Click({20, 50});
    Type(c.typed);
    Click(c.off);
    EXPECT_EQ(CountTexts(), c.texts);
    EXPECT_EQ(Labels(), c.labels);
    EXPECT_EQ(Current(), nullptr) << "a text is still edited";
    // With no text being edited the tool gives the keys up, which is what lets the application's
    // shortcuts work again.
    EXPECT_FALSE(tool.IsEditing());
    // A letter now is no text's.
    Type(u"c");
    EXPECT_EQ(CountTexts(), c.texts);
    for (const auto& child : Root().children) {
      if (child->TypeNumber() == Morlaven::kMvTypeText) {
        // The kept text must still read as typed: "ab" and not "abc".
        EXPECT_EQ(Plain(*static_cast<cMvText*>(child.get())), c.typed);
      }
    }
    std::erase_if(Root().children, [](const auto& child) { return child->TypeNumber() == Morlaven::kMvTypeText; });
    doc.SelectionVector().clear();
  }
  // The last row of the picture still starts one.
  Click({99, 79});
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->transform.position, (cPoint{99, 79}));
}

TEST_F(TextTool, ADragAfterTheClickCarriesTheNewText) {
  cPoint p{20, 50};
  tool.OnLButtonDown(0, p);
  p = {35, 58};
  tool.OnMouseMove(0, p);
  p = {40, 60};
  tool.OnLButtonUp(0, p);
  ASSERT_NE(Current(), nullptr);
  // The release counts as well: the last move was at (35, 58), yet the text ends at (40, 60).
  EXPECT_EQ(Current()->transform.position, (cPoint{40, 60}));
}

TEST_F(TextTool, EachRunInAnExistingTextIsOneTextStep) {
  cMvText* original = MakeText(u"hello");
  cMvText* other = MakeText(u"zz", {10, 70});
  // MakeText selects what it makes, so the first text is selected again before the caret is set in
  // it.
  doc.SelectionVector() = {original};
  // Cleared so that the IsModified check below proves the run itself marks the document.
  doc.SetModified(false);
  tool.SetSelection(5, 5);
  // "hello" becomes "hello!", two Backspaces leave "hell", and the paste makes "hellp!". Typing,
  // deleting and pasting all belong to one run.
  Type(u"!");
  tool.OnChar(8, 1, 0);
  tool.OnChar(8, 1, 0);
  clipboard.PutText(nullptr, u"p!");
  EXPECT_TRUE(tool.PasteText());
  EXPECT_EQ(Plain(*Current()), u"hellp!");
  EXPECT_EQ(Labels(), std::vector<std::string>{"Text"});
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Plain(*original), u"hello") << "the run edits a copy";

  // Clicking the other text ends the run; its edits are a step of their own.
  Click({12, 66});
  // The click alone makes no copy, so the current object is still the text itself until the first
  // key.
  ASSERT_EQ(Current(), other);
  Type(u"y");
  // The second step is there while its run is still going. A run in an existing text is recorded
  // at its first change, unlike a new text, which waits for the end.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Text", "Text"}));
  SwitchAway();
  doc.Undo();
  doc.Undo();
  ASSERT_NE(FindNamed(Root(), "T"), nullptr);
  // Reading by index also checks that undo puts each text back in its old place among the
  // children.
  EXPECT_EQ(Plain(*static_cast<cMvText*>(Root().children[0].get())), u"hello");
  EXPECT_EQ(Plain(*static_cast<cMvText*>(Root().children[1].get())), u"zz");
}

TEST_F(TextTool, TypingOverASelection) {
  struct {
    const char16_t* text;
    // A selection may run either way; the edit covers the characters between the two indices. A
    // paragraph break takes one index, so 2 to 3 in "ab\ncd" selects just the break.
    std::uint64_t anchor, caret;
    char16_t typed;
    std::u16string after;
    std::size_t paragraphs;
    // The caret ends behind what was typed: with 0 to 3 of "abcd" selected, Q replaces three
    // characters and the caret goes to 1.
    std::uint64_t caretAfter;
  } cases[] = {
      {u"abc", 1, 2, u'X', u"aXc", 1, 2},          // one character: overwritten in place
      {u"abc", 2, 1, u'X', u"aXc", 1, 2},          // selected backwards
      {u"abcd", 0, 3, u'Q', u"Qd", 1, 1},          // a range: replaced
      {u"ab\ncd", 2, 3, u'X', u"abXcd", 1, 3},     // a selected break is replaced, not lost
      {u"abc", 1, 2, u'\r', u"a\r\nc", 2, 2},      // Enter over one character: a paragraph break
      {u"abc", 3, 3, u'd', u"abcd", 1, 4},         // no selection: inserted
  };
  for (const auto& c : cases) {
    Root().children.clear();
    doc.GetHistory().ClearUndo();
    cMvText* t = MakeText(c.text);
    // The text was put in behind the tool's back, so the tool is told of the change before a
    // selection is set in it.
    tool.OnDocumentChanged(nullptr, 0x20, nullptr);
    tool.SetSelection(c.anchor, c.caret);
    tool.OnChar(c.typed, 1, 0);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Plain(*Current()), c.after) << Narrow(c.text);
    EXPECT_EQ(Current()->paragraphs.size(), c.paragraphs) << Narrow(c.text);
    EXPECT_EQ(tool.GetCaret(), c.caretAfter) << Narrow(c.text);
    // Anchor and caret must meet, or the next key would replace the character just typed.
    EXPECT_EQ(tool.GetAnchor(), c.caretAfter) << Narrow(c.text);
    EXPECT_NE(Current(), t);
  }
}

TEST_F(TextTool, OverwritingInPlaceKeepsTheOtherCharactersStyles) {
  cMvText* t = MakeText(u"abc");
  cFontStyle big;
  big.Size = 40;
  big.Width = 40;
  // The range 2 to 3 is the third character alone, so its size differs from the two before it.
  t->SetAttributeRange(2, 3, big, cFontStyle::kFieldSize | cFontStyle::kFieldWidth);
  tool.OnDocumentChanged(nullptr, 0x20, nullptr);
  tool.SetSelection(0, 1);
  // Typed characters take the tool's current style, so the green must land on Z and on nothing
  // else.
  TextToolStyle().font.Color = 0xFF00FF00u;
  tool.OnChar(u'Z', 1, 0);
  EXPECT_EQ(Plain(*Current()), u"Zbc");
  EXPECT_EQ(Current()->GetCharAttrAt(0)->Color, 0xFF00FF00u);
  // Index 3 is the end of the text and gives the style of the character before it.
  EXPECT_EQ(Current()->GetCharAttrAt(3)->Size, 40.0f) << "the third character keeps its size";
}

TEST_F(TextTool, BackspaceAndDeleteAtTheEndsChangeNothing) {
  MakeText(u"ab");
  tool.SetSelection(0, 0);
  // Backspace arrives as character 8 through OnChar and Delete as key 46 through OnKeyDown. With
  // nothing to remove, neither may start a run, or an empty step would be left in the history.
  tool.OnChar(8, 1, 0);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(Plain(*Current()), u"ab");
  tool.SetSelection(2, 2);
  tool.OnKeyDown(46, 1, 0);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(Plain(*Current()), u"ab");
  tool.SetSelection(0, 0);
  tool.OnKeyDown(46, 1, 0);
  EXPECT_EQ(Plain(*Current()), u"b") << "Delete takes the character after the caret";
  EXPECT_EQ(tool.GetCaret(), 0u);
  // The document's Delete command deletes only a selection.
  tool.SetSelection(1, 1);
  // True says the command was taken by the tool, not that something was deleted.
  EXPECT_TRUE(tool.DeleteText());
  EXPECT_EQ(Plain(*Current()), u"b");
  // The one step comes from the Delete at index 0, the single edit here that changed the text.
  EXPECT_EQ(Labels(), std::vector<std::string>{"Text"});
}

TEST_F(TextTool, CtrlEnterSplitsAndEditingGoesOnInTheSecondPart) {
  cMvText* t = MakeText(u"hello world");
  tool.SetSelection(5, 5);
  keys.control = true;
  // With Ctrl held, Enter arrives as character 10 instead of 13, and that is what asks for the
  // split.
  tool.OnChar(10, 1, 0);
  keys.control = false;
  EXPECT_EQ(Labels(), std::vector<std::string>{"Text Split"});
  ASSERT_EQ(CountTexts(), 2u);
  EXPECT_EQ(Plain(*static_cast<cMvText*>(Root().children[0].get())), u"hello");
  ASSERT_NE(Current(), nullptr);
  // The space at the split point goes to the second part; no character is lost or trimmed.
  EXPECT_EQ(Plain(*Current()), u" world");
  EXPECT_EQ(doc.GetSelection().size(), 1u);
  EXPECT_EQ(tool.GetCaret(), 0u);
  EXPECT_EQ(tool.GetAnchor(), 0u);
  Type(u"Z");
  EXPECT_EQ(Plain(*Current()), u"Z world");
  // Typing after the split is a run of its own, so it can be undone without joining the parts
  // again.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Text Split", "Text"}));
  SwitchAway();
  doc.Undo();
  doc.Undo();
  ASSERT_EQ(CountTexts(), 1u);
  // Undo brings back the very object that was split, not an equal copy, so pointers held by older
  // steps stay good.
  EXPECT_EQ(Root().children[0].get(), t);
  EXPECT_EQ(Plain(*t), u"hello world");
}

TEST_F(TextTool, ASplitOfANewTextKeepsTheNewTextStepFirst) {
  Click({20, 50});
  Type(u"ab");
  keys.control = true;
  tool.OnChar(10, 1, 0);
  keys.control = false;
  // The waiting insertion has to be recorded before the split. In the other order, undoing the
  // split would bring back a text the history has not yet inserted.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"New Text", "Text Split"}));
  ASSERT_EQ(CountTexts(), 2u);
  EXPECT_EQ(Plain(*static_cast<cMvText*>(Root().children[0].get())), u"ab");
  // The caret was at the end: the second part is empty and editing goes on there.
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Plain(*Current()), u"");
  Type(u"c");
  EXPECT_EQ(Plain(*Current()), u"c");
  // The second part entered the document with the split step, so typing into it is an ordinary
  // "Text" run and not another new text.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"New Text", "Text Split", "Text"}));
}

TEST_F(TextTool, CaretKeysMoveAndShiftExtendsFromTheAnchor) {
  // "abc" and "defg": index 4 starts the second paragraph, 8 ends the text.
  struct {
    // The Windows key codes: 35 End, 36 Home, 37 to 40 Left, Up, Right and Down.
    std::uint32_t key;
    bool shift, ctrl;
    // Each case starts at 5, one character into "defg". Up goes to 1, the same column of "abc";
    // Down has no paragraph below and stays at 5. Without Shift the anchor follows the caret, with
    // Shift it stays at 5.
    std::uint64_t anchor, caret;
  } cases[] = {
      {36, false, false, 4, 4}, {35, false, false, 8, 8}, {36, false, true, 0, 0},  {35, false, true, 8, 8},
      {37, false, false, 4, 4}, {39, false, false, 6, 6}, {38, false, false, 1, 1},  {40, false, false, 5, 5},
      {36, true, false, 5, 4},  {35, true, false, 5, 8},  {36, true, true, 5, 0},   {35, true, true, 5, 8},
      {37, true, false, 5, 4},  {39, true, false, 5, 6},  {38, true, false, 5, 1},
  };
  MakeText(u"abc\ndefg");
  for (const auto& c : cases) {
    tool.SetSelection(5, 5);
    keys.shift = c.shift;
    keys.control = c.ctrl;
    // The key counts as handled even when the caret cannot move, as for Down in the last
    // paragraph.
    EXPECT_TRUE(tool.OnKeyDown(c.key, 1, 0));
    EXPECT_EQ(tool.GetAnchor(), c.anchor) << c.key << " shift " << c.shift << " ctrl " << c.ctrl;
    EXPECT_EQ(tool.GetCaret(), c.caret) << c.key << " shift " << c.shift << " ctrl " << c.ctrl;
  }
  keys.shift = keys.control = false;
  EXPECT_FALSE(tool.OnKeyDown(65, 1, 0)) << "other keys are left to the view";
  EXPECT_TRUE(Labels().empty());
}

TEST_F(TextTool, ParagraphsRoundTripTheClipboard) {
  MakeText(u"x");
  tool.SetSelection(1, 1);
  clipboard.PutText(nullptr, u"a\r\nb");
  EXPECT_TRUE(tool.Paste());
  ASSERT_EQ(Current()->paragraphs.size(), 2u);
  // The caret started at 1 and passes "a", the break and "b": 1 + 3 = 4, although the clipboard
  // held four characters.
  EXPECT_EQ(tool.GetCaret(), 4u);
  tool.SetSelection(1, 4);
  // Emptied so that the comparison sees what the copy wrote and not what the paste left there.
  clipboard.held.clear();
  EXPECT_TRUE(tool.CopyText());
  EXPECT_EQ(clipboard.held, u"a\r\nb");
  tool.SetSelection(2, 2);
  clipboard.held = u"unchanged";
  EXPECT_FALSE(tool.CopySelection()) << "nothing without a selection";
  // A copy without a selection must leave the clipboard as it was, or it would wipe what the user
  // copied before.
  EXPECT_EQ(clipboard.held, u"unchanged");
}

TEST_F(TextTool, UndoWaitsWhileATextIsEdited) {
  MakeText(u"ab");
  tool.SetSelection(2, 2);
  Type(u"c");
  ASSERT_EQ(Labels().size(), 1u);
  EXPECT_TRUE(tool.IsEditing());
  doc.Undo();
  // Undo is refused while the run is open: it would take away the copy that the tool is still
  // editing.
  EXPECT_EQ(Labels().size(), 1u);
  EXPECT_EQ(Plain(*Current()), u"abc");
  SwitchAway();
  doc.Undo();
  EXPECT_TRUE(Labels().empty());
  // Once the tool is gone the same call works and takes back the whole run.
  EXPECT_EQ(Plain(*Current()), u"ab");
}

TEST_F(TextTool, ColourAndAlignmentAreStepsOfTheRunAndMarkTheDocument) {
  cMvText* t = MakeText(u"abc\ndef");
  doc.SetModified(false);
  tool.SetSelection(0, 2);
  tool.SetSelectionColor(0xFFFF0000u);
  EXPECT_EQ(Labels(), std::vector<std::string>{"Text"});
  EXPECT_TRUE(doc.IsModified()) << "a saved document must ask again at close";
  EXPECT_EQ(Current()->GetCharAttrAt(1)->Color, 0xFFFF0000u);
  // Index 3 gives the third character, which lies outside the selection 0 to 2 and keeps the
  // default black.
  EXPECT_EQ(Current()->GetCharAttrAt(3)->Color, 0xFF000000u) << "only the selection";
  tool.SetParagraphAlignment(2);
  EXPECT_EQ(Labels(), std::vector<std::string>{"Text"}) << "same run";
  EXPECT_EQ(Current()->paragraphs[0]->alignment, 2);
  // Alignment applies to whole paragraphs, and the selection lies in the first one, so the second
  // keeps 0.
  EXPECT_EQ(Current()->paragraphs[1]->alignment, 0);
  EXPECT_EQ(tool.GetParagraphAlignment(), 2);
  SwitchAway();
  doc.Undo();
  // The run changed a copy, so undo returns the original object with its colour and alignment
  // untouched.
  EXPECT_EQ(Current(), t);
  EXPECT_EQ(t->GetCharAttrAt(1)->Color, 0xFF000000u);
  EXPECT_EQ(t->paragraphs[0]->alignment, 0);
}

TEST_F(TextTool, AlignmentThatChangesNothingIsNoStep) {
  MakeText(u"abc");
  tool.SetSelection(1, 1);
  // The paragraph already has alignment 0, so there is nothing to change.
  tool.SetParagraphAlignment(0);
  tool.SetSelectionColor(0xFF0000FFu);  // no characters selected
  EXPECT_TRUE(Labels().empty());
}

TEST_F(TextTool, ADraggedSizeUndoesToTheSizeBeforeTheDrag) {
  cMvText* t = MakeText(u"abc");
  tool.SetSelection(0, 3);
  const std::uint32_t mask = cFontStyle::kFieldSize | cFontStyle::kFieldWidth;
  for (float size : {30.0f, 40.0f}) {
    TextToolStyle().font.Size = TextToolStyle().font.Width = size;
    // False applies the size as a preview while the drag goes on; true, at the end of the drag,
    // makes the step.
    tool.ApplyFontToSelection(mask, false, nullptr);
  }
  EXPECT_EQ(Current()->GetCharAttrAt(1)->Size, 40.0f);
  TextToolStyle().font.Size = TextToolStyle().font.Width = 50.0f;
  tool.ApplyFontToSelection(mask, true, nullptr);
  // Three applications leave one step, so the sizes 30 and 40 passed on the way cannot be reached
  // by undo.
  EXPECT_EQ(Labels(), std::vector<std::string>{"Font"});
  EXPECT_EQ(Current()->GetCharAttrAt(1)->Size, 50.0f);
  SwitchAway();
  doc.Undo();
  EXPECT_EQ(Current(), t);
  // Undo goes back to 20, the size before the first preview, and not to 40, the last one before
  // the recording.
  EXPECT_EQ(Current()->GetCharAttrAt(1)->Size, 20.0f);
  doc.RedoCommand();
  EXPECT_EQ(Current()->GetCharAttrAt(1)->Size, 50.0f);
}

TEST_F(TextTool, ADragThatIsNeverRecordedBecomesAStepWhenTheRunEnds) {
  MakeText(u"abc");
  tool.SetSelection(0, 3);
  TextToolStyle().font.Size = TextToolStyle().font.Width = 30.0f;
  tool.ApplyFontToSelection(cFontStyle::kFieldSize, false, nullptr);
  Type(u"!");
  // The typing closes the open drag first, so the font change is recorded as its own step ahead of
  // the "Text" step.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Font", "Text"}));
}

TEST_F(TextTool, TheImeCompositionShowsSelectedAndItsResultReplacesIt) {
  MakeText(u"ab");
  tool.SetSelection(1, 1);
  ime.composition = u"\u314E";
  // The flag tells which string the message carries. The composition goes into the text itself,
  // between "a" and "b".
  EXPECT_TRUE(tool.OnImeComposition(0, TextIme::kCompStr));
  EXPECT_EQ(Plain(*Current()), u"a\u314Eb");
  EXPECT_EQ(tool.GetAnchor(), 2u);
  // Because the composition stays selected, from anchor 2 back to caret 1, the next update can
  // simply replace the selection.
  EXPECT_EQ(tool.GetCaret(), 1u) << "the composition stays selected";
  ime.composition = u"\uD558";
  tool.OnImeComposition(0, TextIme::kCompStr);
  EXPECT_EQ(Plain(*Current()), u"a\uD558b") << "each update replaces it";
  // A message with neither flag carries no string, so the selected composition is removed and
  // nothing takes its place.
  tool.OnImeComposition(0, 0);
  EXPECT_EQ(Plain(*Current()), u"ab") << "a cancelled composition goes";
  ime.composition = u"\u314E";
  tool.OnImeComposition(0, TextIme::kCompStr);
  ime.resultString = u"\uD55C";
  tool.OnImeComposition(0, TextIme::kResultStr);
  EXPECT_EQ(Plain(*Current()), u"a\uD55Cb");
  // The finished characters are no longer selected; otherwise the next composition would overwrite
  // them.
  EXPECT_EQ(tool.GetAnchor(), 2u);
  EXPECT_EQ(tool.GetCaret(), 2u);
  // All the updates, the cancelled composition and the result share one run and leave one step.
  EXPECT_EQ(Labels(), std::vector<std::string>{"Text"});

  tool.SetSelection(1, 1);
  tool.BeginHanjaConversion();
  EXPECT_EQ(tool.GetCaret(), 1u);
  EXPECT_EQ(tool.GetAnchor(), 2u) << "the character after the caret";
  // The character is selected before it is handed over, so a converted character can take its
  // place.
  EXPECT_EQ(ime.converted, u"\uD55C");
  tool.SetSelection(3, 3);
  tool.BeginHanjaConversion();
  EXPECT_EQ(tool.GetAnchor(), 3u) << "nothing after the end";
}

TEST_F(TextTool, WithoutATextTheEditsDecline) {
  EXPECT_FALSE(tool.OnChar(u'a', 1, 0));
  EXPECT_FALSE(tool.OnImeComposition(0, TextIme::kCompStr));
  // Fails only if CopyText reports success and the clipboard was filled too; its result alone is
  // left open.
  EXPECT_FALSE(tool.CopyText() && clipboard.has);
  EXPECT_FALSE(tool.IsEditing());
  EXPECT_TRUE(Labels().empty());
}

TEST_F(TextTool, TheCaretBlinksOnlyWithAFocusedViewAndAText) {
  MakeText(u"ab");
  tool.OnDocumentChanged(nullptr, 0x20, nullptr);
  // The timers started so far are dropped, so the list below holds just what the focus starts.
  view.timers.clear();
  tool.OnKillFocus(nullptr);
  EXPECT_FALSE(tool.IsCaretTimerRunning());
  tool.OnSetFocus(nullptr);
  // The fake view packs the timer's number, 57, and its interval, 350, into one value.
  EXPECT_EQ(view.timers, std::vector<int>{57 * 1000 + 350});
  // Compared with the state before the tick, since the test does not depend on whether the caret
  // starts shown.
  const bool shown = tool.IsCaretShown();
  tool.OnTimer(57);
  EXPECT_NE(tool.IsCaretShown(), shown);
  tool.OnKillFocus(nullptr);
  EXPECT_EQ(view.killed.back(), 57);
}

TEST_F(TextTool, TheCursorIsTheBeamOverATextAndTheCrossElsewhere) {
  MakeText(u"abc");
  // "abc" covers x 10 to 40 and stands above y 40, so (15, 35) is over it and (90, 75) is not.
  cPoint over{15, 35};
  tool.OnMouseMove(0, over);
  EXPECT_EQ(keys.cursor, 1899);
  cPoint away{90, 75};
  tool.OnMouseMove(0, away);
  EXPECT_EQ(keys.cursor, 1898);
}

TEST_F(TextTool, ClickingPlacesTheCaretAtTheCharacterUnderThePointer) {
  // Characters are 10 wide from x 10: the pointer at 34 lies in the third character.
  MakeText(u"abcd");
  // Nothing is selected beforehand, so the click itself has to find the text and make it current.
  doc.SelectionVector().clear();
  Click({34, 35});
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(tool.GetEditState(), 1);
  const std::uint64_t at = tool.GetCaret();
  // 34 is 24 pixels into the text, inside the character between indices 2 and 3. Either edge of
  // that character is accepted.
  EXPECT_TRUE(at == 2u || at == 3u) << at;
  EXPECT_EQ(tool.GetAnchor(), at);
  // 12 lies in the first character and gives index 0. 55 is past the end at 10 + 4 * 10 = 50, so
  // the caret stops at 4.
  cPoint p{12, 35};
  tool.OnLButtonDown(0, p);
  p = {55, 35};
  tool.OnMouseMove(0, p);
  tool.OnLButtonUp(0, p);
  EXPECT_EQ(tool.GetAnchor(), 0u);
  EXPECT_EQ(tool.GetCaret(), 4u) << "the drag selects to the end";
}

TEST_F(TextTool, AKeyRedrawsOnlyItsParagraphAndThePictureIsAsIfDrawnWhole) {
  MakeText(u"first line\nsecond\nthird one");
  // "first line" and its break take 11 positions, so 14 is inside the second paragraph, after
  // "sec".
  tool.SetSelection(14, 14);
  // Within the bounds, then past the widest line (the bounds grow at the right), then
  // back below it (they shrink).
  for (const char16_t* keys : {u"XY", u"\b\b\b", u"wide W", u" longer still", u"\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b"}) {
    Type(keys);
    Morlaven::cMvText* t = Current();
    // The clone has the same characters and styles, so any difference in the pixels comes from the
    // partial drawing.
    auto whole = std::unique_ptr<cMvObject>(t->Clone());
    auto* fresh = static_cast<Morlaven::cMvText*>(whole.get());
    fresh->drawn.clear();  // nothing kept: drawn whole
    fresh->MarkChanged();
    fresh->Invalidate();
    // The sizes must agree before the loops below, which read both pictures with the same
    // coordinates.
    ASSERT_EQ(fresh->picture.width, t->picture.width);
    ASSERT_EQ(fresh->picture.height, t->picture.height);
    for (std::int32_t y = 0; y < t->picture.height; ++y)
      for (std::int32_t x = 0; x < t->picture.width; ++x)
        ASSERT_EQ(t->picture.GetPixel(x, y), fresh->picture.GetPixel(x, y)) << Narrow(keys) << " " << x << "," << y;
  }
}

// A line typed past the widest one (the bounds grow at the right) and back repaints
// only what changed: the composite after each key's repaint is the whole render's,
// and the group holding the text keeps its bounds.
TEST_F(TextTool, ALineTypedPastTheWidestRepaintsWhatChangedAndItsGroupFollows) {
  cMvGroup* group = Add(Root(), std::make_unique<cMvGroup>());
  auto text = std::make_unique<cMvText>();
  text->InsertText(0, u"ab\ncdef\ng");
  text->SetPosition(5, 10);
  text->Invalidate();
  cMvText* raw = Add(*group, std::move(text));
  // The group's bounds are set by hand once; after that they have to follow the text on their own.
  group->UpdateBounds();
  doc.SelectionVector() = {raw};
  Scene().Render();
  tool.SetSelection(2, 2);
  // Copies the pixels out, because the next Render writes over the same composite.
  auto pixels = [&] {
    const Painter::cPicture& c = Scene().composite;
    std::vector<Painter::Color> out;
    for (std::int32_t y = 0; y < c.height; ++y)
      for (std::int32_t x = 0; x < c.width; ++x) out.push_back(c.GetPixel(x, y));
    return out;
  };
  // "ab" grows to "abx" and then "abxyz", wider than "cdef". W widens it further, the Backspaces
  // take it back to "ab", and Q ends at "abQ".
  for (const char16_t* keys : {u"x", u"yz", u"W", u"\b", u"\b\b\b", u"Q"}) {
    Type(keys);
    // The partial repaint comes first and is saved. After a whole render the composite would be
    // right whatever the repaint had missed.
    doc.RenderDirtyRect(nullptr);
    const std::vector<Painter::Color> repainted = pixels();
    Scene().Render();
    EXPECT_EQ(repainted, pixels()) << Narrow(keys);
    ASSERT_NE(Current(), nullptr);
    // The text is the group's only child, so both bounds must be equal, also after the line has
    // shrunk.
    EXPECT_EQ(group->GetBounds(true), Current()->GetBounds(true)) << Narrow(keys);
  }
  EXPECT_EQ(Plain(*Current()), u"abQ\r\ncdef\r\ng");
}

// The first key of a run replaces the text by a copy that keeps the layout and shares
// the picture: after every key (the first included) the edited text is what a text made
// afresh with the same characters lays out and draws, the composite after the key's
// repaint is the whole render's, and undo and redo give back the exact pixels and
// characters before and after the run.
TEST_F(TextTool, TheRunsCopyDrawsAsAFreshTextAndUndoAndRedoGiveBackEachPicture) {
  cMvText* original = MakeText(u"alpha line\nthe second one\nthird\nand a fourth", {6, 12});
  Scene().Render();
  // What undo and redo are compared by: the characters, the bounds, the text's own pixels and the
  // composite.
  struct cState {
    std::u16string characters;
    cRect bounds;
    std::vector<Painter::Color> picture, composite;
  };
  auto pixelsOf = [](const Painter::cPicture& p) {
    std::vector<Painter::Color> out;
    for (std::int32_t y = 0; y < p.height; ++y)
      for (std::int32_t x = 0; x < p.width; ++x) out.push_back(p.GetPixel(x, y));
    return out;
  };
  auto stateOf = [&](cMvText& t) {
    return cState{Plain(t), t.GetBounds(true), pixelsOf(t.picture), pixelsOf(Scene().composite)};
  };
  const cState before = stateOf(*original);
  ASSERT_FALSE(before.picture.empty());
  doc.SetDirtyToCanvas();
  // The whole canvas is repainted once before the first key, so the composite the later partial
  // repaints build on is complete.
  doc.RenderDirtyRect(nullptr);

  // The fresh texts below use the default style. With another style in the tool the pictures would
  // differ for a reason that has nothing to do with the copy.
  ASSERT_TRUE(tool.FontStyle() == cFontStyle()) << "typed characters draw as the text's own";
  tool.SetSelection(14, 14);
  // The keys widen the text past its longest line, take some of it back, split the paragraph with
  // Enter and join it again with Backspace.
  for (const char16_t* keys : {u"Q", u"rs", u" longer than every other line", u"\b\b\b\b", u"\r", u"\bz"}) {
    Type(keys);
    cMvText* t = Current();
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t, original) << "the run edits a copy";
    doc.RenderDirtyRect(nullptr);
    const std::vector<Painter::Color> repainted = pixelsOf(Scene().composite);
    Scene().Render();
    EXPECT_EQ(repainted, pixelsOf(Scene().composite)) << Narrow(keys);

    Container::cWideString characters;
    t->GetText(0, t->GetLength(), characters);
    // The breaks come as "\r\n" and InsertText turns them into paragraphs again, so the fresh text
    // has the same lines.
    std::u16string plain(characters.c_str() ? characters.c_str() : u"");
    auto fresh = std::make_unique<cMvText>();
    fresh->InsertText(0, plain.c_str());
    fresh->SetPosition(6, 12);
    fresh->Invalidate();
    EXPECT_EQ(t->GetBounds(true), fresh->GetBounds(true)) << Narrow(keys);
    EXPECT_EQ(pixelsOf(t->picture), pixelsOf(fresh->picture)) << Narrow(keys);
  }
  EXPECT_EQ(Plain(*original), before.characters);
  // The copy starts out sharing the original's picture, so drawing into it must not reach the
  // original that undo will show.
  EXPECT_EQ(pixelsOf(original->picture), before.picture) << "the step's text keeps its pixels";
  // Kept to check that redo brings back this same object.
  cMvText* edited = Current();
  // Rendered whole first, so the state saved for redo does not rest on a partial repaint.
  Scene().Render();
  const cState after = stateOf(*edited);
  EXPECT_EQ(Labels(), std::vector<std::string>{"Text"});

  SwitchAway();
  doc.Undo();
  ASSERT_EQ(Current(), original);
  // Undo only marks what changed; the composite is compared after that part has been repainted.
  doc.RenderDirtyRect(nullptr);
  const cState undone = stateOf(*original);
  EXPECT_EQ(undone.characters, before.characters);
  EXPECT_EQ(undone.bounds, before.bounds);
  EXPECT_EQ(undone.picture, before.picture);
  EXPECT_EQ(undone.composite, before.composite);

  doc.RedoCommand();
  ASSERT_EQ(Current(), edited);
  doc.RenderDirtyRect(nullptr);
  const cState redone = stateOf(*edited);
  EXPECT_EQ(redone.characters, after.characters);
  EXPECT_EQ(redone.bounds, after.bounds);
  EXPECT_EQ(redone.picture, after.picture);
  EXPECT_EQ(redone.composite, after.composite);
}

TEST(TextToolSettings, TheFontBlockReadsWithTheSizeRule) {
  AS::cLanguage tree;
  AS::cLanguage::cNode& root = tree.GetRoot();
  AS::cLanguage::cNode* font = root.AddNamedChild(u"Text")->AddNamedChild(u"Font");
  font->AddNamedChild(u"Typeface")->SetString(u"Serif");
  // A negative height is no usable size: the reader falls back to 40, and the width, which is not
  // given here, follows it.
  font->AddNamedChild(u"FontHeight")->SetReal(-5.0f);
  // The tree stores signed integers, so a colour with its top bit set goes in as a negative number
  // and must come back with the same bits.
  font->AddNamedChild(u"Color")->SetInteger(std::int32_t(0xFF123456u));
  cFontStyle style;
  ReadTextToolSettings(root, style);
  EXPECT_EQ(std::u16string(style.Typeface.c_str()), u"Serif");
  EXPECT_EQ(style.Size, 40.0f);
  EXPECT_EQ(style.Width, 40.0f);
  EXPECT_EQ(style.Color, 0xFF123456u);

  style.Size = 33.0f;
  // Different from the size on purpose: a width that was merely derived from the size on reading
  // would come back as 33.
  style.Width = 22.0f;
  style.Style = cFontStyle::kBold;
  AS::cLanguage out;
  WriteTextToolSettings(out.GetRoot(), style);
  cFontStyle back;
  ReadTextToolSettings(out.GetRoot(), back);
  // The style read back starts from the defaults, so the size, width and bold set above must have
  // come through the tree.
  EXPECT_EQ(back, style);
}

}  // namespace
}  // namespace EditorTest
