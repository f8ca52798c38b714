#pragma once
// The text tool: places new text objects and edits the characters of the
// current text in place (caret, selection, typing, paragraphs, split, IME
// composition, clipboard, font, alignment and colour of the selection).
//
// Every change of one editing run goes into one history entry: a new text is
// one "New Text" (recorded when the run ends), an existing text is replaced by
// an edited copy once per run ("Text"). Colour and alignment changes belong to
// the run too, so they undo and mark the document modified like typing. A
// recorded font choice is one "Font" step whose before-state is the text as
// it was at the first unrecorded change of the same value drag.
//
// Platform-free; the IME and the clipboard are reached through small facades
// (text_tool_win.cpp fills them with IMM and CF_UNICODETEXT), the caret is
// drawn and the overlay painted in text_tool_win.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/text/text.h"
#include "foundation/asl.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/tool.h"
#include "editor/tools/tool_registry.h"
#include "raster/font_style.h"

class cMvObjectInsertAction;
class cMvObjectBackupAction;

// The view's input context as the text tool needs it. The platform's facade
// talks to IMM; a keyboard layout that is not an IME, or a view without an
// input context, answers nothing and ignores the calls. Tests install their own.
class cTextImeFacade {
 public:
  virtual ~cTextImeFacade() = default;
  // The composition string (result false) or the result string; false without one.
  virtual bool GetString(void* window, bool result, std::u16string& out) { return false; }
  // The cursor inside the composition (GCS_CURSORPOS); -1 when the IME answers none.
  virtual std::int32_t GetCursorPos(void* window) { return -1; }
  // Completes a composition the IME still holds (NI_COMPOSITIONSTR, CPS_COMPLETE).
  virtual void CompleteComposition(void* window) {}
  // The candidate window at a point of the main window's client, keeping clear of the rectangle.
  virtual void PlaceCandidateWindow(void* window, cPoint at, const cRect& exclude) {}
  // The keyboard layout is an IME.
  virtual bool IsImeLayout() { return false; }
  // Asks the IME to convert the character (IME_ESC_HANJA_MODE).
  virtual void ConvertHanja(void* window, char16_t character) {}
};
cTextImeFacade& GetTextImeFacade();
// Not owned; null restores the platform's facade.
void SetTextImeFacade(cTextImeFacade* facade);
cTextImeFacade& PlatformTextImeFacade();

// Plain text on the system clipboard (CF_UNICODETEXT); natively none.
class cTextClipboard {
 public:
  virtual ~cTextClipboard() = default;
  virtual bool PutText(void* window, const std::u16string& text) { return false; }
  // False when the clipboard holds no text or it cannot be read.
  virtual bool GetText(void* window, std::u16string& out) { return false; }
};
cTextClipboard& GetTextClipboard();
void SetTextClipboard(cTextClipboard* clipboard);
cTextClipboard& PlatformTextClipboard();

// What the text tool asks of the option panel and the main frame: the font and
// paragraph pages refresh from the tool's style, and the colour boxes show the
// font colour. Empty hooks do nothing (the pages are not there yet).
struct cTextToolHooks {
  std::function<void()> refreshPages;
  std::function<void(std::uint32_t argb)> showFontColor;
};
cTextToolHooks& TextToolHooks();

// The text tool's style in the settings' Tool block ("Text", "Font"): face,
// height and width (a negative height 40, a missing or negative width the
// height), colour and style bits.
void ReadTextToolSettings(const AS::cLanguage::cNode& toolBlock, cFontStyle& style);
void WriteTextToolSettings(AS::cLanguage::cNode& toolBlock, const cFontStyle& style);

// IME message bits the tool reads from WM_IME_COMPOSITION's lParam.
namespace TextIme {
constexpr std::uint32_t kCompStr = 0x0008, kCursorPos = 0x0080, kResultStr = 0x0800, kInsertChar = 0x2000,
                        kNoMoveCaret = 0x4000;
}  // namespace TextIme

class cTextTool : public cTool, public cToolFrameHooks {
 public:
  static constexpr std::uint32_t kCaretTimer = 57;
  static constexpr std::uint32_t kCaretMilliseconds = 350;
  // Typing tells the panels (the layer row's name and preview) at most this often.
  static constexpr std::uint32_t kRowTimer = 59;
  static constexpr std::uint32_t kRowMilliseconds = 150;
  static constexpr std::int32_t kCursorInsert = 1898;
  static constexpr std::int32_t kCursorBeam = 1899;

  cTextTool();
  ~cTextTool() override;

  void Activate() override;
  void Deactivate() override;
  void OnObjectRemoved(Morlaven::cMvObject* object) override;
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnDocumentChanged(const void* sender, std::uint32_t hints, void* detail) override;
  void OnSetFocus(void* other) override;
  void OnKillFocus(void* other) override;
  bool OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnImeComposition(std::uintptr_t wParam, std::intptr_t lParam) override;
  void OnImeStartComposition() override { SetImePosition(); }
  bool OnImeHanjaKey() override {
    BeginHanjaConversion();
    return true;
  }
  void OnHScroll(std::uint32_t code, std::uint32_t position, void* bar) override { UpdateCaretPosition(); }
  void OnVScroll(std::uint32_t code, std::uint32_t position, void* bar) override { UpdateCaretPosition(); }
  bool OnMouseWheel(std::uint32_t keys, std::int32_t delta, cPoint point) override;
  bool OnTimer(std::uint32_t id) override;

  std::int32_t GetCommandId() const override;
  bool IsEditingText() const override { return IsEditing(); }
  bool CopyText() override;
  bool PasteText() override;
  bool DeleteText() override;
  bool SelectAllText() override;

  // --- cToolFrameHooks ---
  bool GetToolColor(bool stroke, std::uint32_t& argb) const override;
  void SetToolColor(std::uint32_t argb, bool stroke) override { m_font.Color = argb; }
  void RecolorSelection(std::uint32_t argb, bool record, const void* sender, bool stroke) override {
    SetSelectionColor(argb);
  }
  void ApplyFontChoice(std::uint32_t mask, bool record, const void* sender) override {
    ApplyFontToSelection(mask, record, sender);
  }

  // --- operations called from outside ---
  // The current object when it is a text.
  Morlaven::cMvText* GetActiveText() const;
  // The text tool is current and a text is current.
  bool IsEditing() const;
  // The select tool's double click on a text (after switching here): the caret at the point.
  void BeginEditAt(Morlaven::cMvText* text, cPoint canvasPoint);
  // The select tool's F2: the whole text selected, caret at its end.
  void BeginEditSelected(Morlaven::cMvText* text);
  void DeleteSelectedText(bool forward);
  // The selected characters to the clipboard; false without a selection.
  bool CopySelection();
  // The clipboard's text at the caret; false without text there.
  bool Paste();
  // The fields of the font style the mask names (cFontStyle::AssignFields) on the
  // selected characters. Without record a value drag is under way: the text is
  // backed up at its first change and the recorded call makes that one "Font" step.
  void ApplyFontToSelection(std::uint32_t mask, bool record, const void* sender);
  // 0 left, 1 centre, 2 right, 3 both: the paragraphs the selection touches.
  void SetParagraphAlignment(std::int32_t alignment);
  void SetSelectionColor(std::uint32_t argb);
  void SetImePosition();
  void BeginHanjaConversion();
  // Characters at the selection (10 starts a paragraph): the selection is
  // replaced; keepSelected leaves the inserted string selected; imeCursor is
  // added to the caret when it is placed.
  void InsertText(const std::u16string& characters, bool keepSelected, std::int64_t imeCursor);

  // --- state ---
  cFontStyle& FontStyle() { return m_font; }
  const cFontStyle& FontStyle() const { return m_font; }
  std::int32_t GetParagraphAlignment() const { return m_alignment; }
  std::int32_t GetEditState() const { return m_editState; }
  std::uint64_t GetAnchor() const { return m_anchor; }
  std::uint64_t GetCaret() const { return m_caret; }
  void SetSelection(std::uint64_t anchor, std::uint64_t caret);
  bool HasPendingNewText() const { return m_newText != nullptr; }
  bool IsCopied() const { return m_copied != 0; }
  bool IsCaretShown() const { return m_caretShown != 0; }
  bool IsCaretTimerRunning() const { return m_caretTimer != 0; }
  const cRect& GetCaretRect() const { return m_caretRect; }
  const cRect& GetCaretBox() const { return m_caretBox; }
  // The canvas quadrilaterals (four corners each) of the selected characters, one per paragraph.
  std::vector<std::array<cPointF, 4>> GetSelectionQuads();
  // Their bounds (canvas); empty without a selection.
  cRect GetSelectionBounds();

 protected:
  // Places the caret from the text's caret rectangle at caret + IME offset.
  void UpdateCaretPosition();
  void StartCaretTimer();
  void StopCaretTimer();
  // Platform: the caret line inverted on the view's client (text_tool_win.cpp).
  void DrawCaretLine();
  // The text to edit in this run: the first change of a run replaces an
  // existing text by its copy ("Text"); a pending new text is edited as it is.
  Morlaven::cMvText* BeginRunEdit();
  // The copy of an existing text is cleared; a pending new text is recorded
  // as "New Text" (with characters) or goes again (without).
  void RecordPendingNewText();
  // Removes the pending new text, unrecorded, when it is the current text and shows
  // nothing (no character but line breaks and spaces); true when it did.
  bool DropEmptyNewText();
  // Whether the canvas point lies on the picture, where a new text may start.
  bool InsidePicture(cPoint canvas) const;
  void RecordFontRun();
  void CompleteComposition();
  void ReplaceSelection(Morlaven::cMvText& text, const std::u16string& characters, bool keepSelected,
                        std::int64_t imeCursor);
  void DeleteSelectionOrChar(Morlaven::cMvText& text, bool forward);
  // Groups' bounds, the text's bounds and the selection repainted; the bounds remembered.
  void RepaintText(Morlaven::cMvText& text);
  void RepaintCaretBox(const cRect& box);
  // The selection as it was (canvas bounds) and as it is now, repainted.
  void RepaintSelectionFrom(const cRect& before);
  void TakeStyleAt(Morlaven::cMvText& text, std::uint64_t index);
  void ShowFontColor();
  Morlaven::cMvText* TextAtPoint(cPoint canvasPoint);
  cPoint LayoutPoint(Morlaven::cMvText& text, cPoint canvasPoint) const;
  void PlaceNewText(cPoint canvasPoint);
  cPoint SnapExcluding(cPoint canvasPoint, Morlaven::cMvObject* skip);
  void UpdateViews(std::uint32_t hints, const void* sender = nullptr);
  // After an edit of the characters: the panels hear of it on the row timer.
  void TextEdited();
  void StopRowTimer();
  void* ViewWindow() const;
  // Platform: the view has the keyboard focus; the focus goes to the view.
  bool ViewHasFocus() const;
  void FocusView();
  std::uint64_t TextLength() const;

  // The application's current text settings, which the font and paragraph pages show.
  cFontStyle& m_font = TextToolStyle().font;
  std::int32_t& m_alignment = TextToolStyle().alignment;
  std::int32_t m_editState = 0;
  cPoint m_newTextPoint;
  std::uint64_t m_anchor = ~std::uint64_t(0);
  std::uint64_t m_caret = ~std::uint64_t(0);
  std::int64_t m_imeCursor = 0;
  std::uint8_t m_copied = 0;
  std::unique_ptr<cMvObjectInsertAction> m_newText;
  Morlaven::cMvText* m_newTextObject = nullptr;
  // The backup of a running font value drag, done and not yet recorded.
  std::unique_ptr<cMvObjectBackupAction> m_fontRun;
  cRect m_caretRect;
  cRect m_caretBox;
  std::uint8_t m_caretShown = 0;
  std::uint8_t m_caretTimer = 0;
  std::uint8_t m_hasFocus = 0;
  std::uint8_t m_rowTimer = 0;
  cRect m_lastBounds;
};

// Registers the text tool with the frame; the select tool's double click and F2
// then begin editing through it.
void InstallTextTool();
// The frame's text tool; null before it is made.
cTextTool* GetFrameTextTool();
