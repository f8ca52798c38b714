/*
 * Lets the user place texts on the canvas and edit their characters in place. The edited text is
 * not stored but looked up as the document's current object, while the anchor and the caret hold
 * the selection as text positions. A mouse press picks or places a text; typed characters, IME
 * strings and pasted text then go through InsertText. Edits of existing text first call
 * BeginRunEdit, which makes one history step for a whole run, and changes repaint the old and the
 * new area. A newly placed text and a font drag stay pending and must be recorded or dropped
 * before the current object changes.
 */
#include "editor/tools/text_tool.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "document/group.h"
#include "editor/actions/object_actions.h"
#include "editor/actions/object_apply_actions.h"
#include "editor/doc.h"
#include "editor/tools/tool_settings.h"
#include "foundation/matrix.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {

using Morlaven::cMvObject;
using Morlaven::cMvText;

constexpr std::uint32_t kKeyShift = 16, kKeyControl = 17, kKeyEscape = 27, kKeyEnd = 35, kKeyHome = 36,
                        kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyDelete = 46;
constexpr std::uint32_t kMkControl = 0x8;
// Marks a selection end that has no position yet. Being the largest value, it would turn into the
// end of the text if simply clamped to the length, so Activate and UpdateCaretPosition test for it
// first and use 0.
constexpr std::uint64_t kUnset = ~std::uint64_t(0);

// Null here and in the clipboard pointer below selects the platform's implementation. A facade set
// from outside is not owned, so it must outlive its use or be replaced with null first.
cTextImeFacade* g_ime = nullptr;
cTextClipboard* g_clipboard = nullptr;
// The tool made last by the maker in InstallTextTool, not owned. The tool's destructor clears it,
// so the hooks never reach a destroyed tool through it.
cTextTool* g_frameTextTool = nullptr;

bool IsText(const cMvObject* o) { return o && o->TypeNumber() == Morlaven::kMvTypeText; }

// Line breaks and spaces alone draw nothing: such a text is as empty as one without characters.
bool ShowsNothing(const cMvText& text) {
  if (text.GetLength() == 0) return true;
  Container::cWideString all;
  text.GetText(0, text.GetLength(), all);
  for (const char16_t* c = all.c_str(); c && *c; ++c)
    if (*c != u'\r' && *c != u'\n' && *c != u' ' && *c != u'\t' && *c != u'\u3000') return false;
  return true;
}

// The number of text positions a string takes once inserted: a carriage return
// right before a line feed is dropped, the line feed is one paragraph break.
std::uint64_t InsertedLength(const std::u16string& s) {
  std::uint64_t n = 0;
  // "a\r\nb" has four code units and counts 3, while "a\rb" also counts 3 because a lone carriage
  // return is kept. ReplaceSelection places the caret by this number, so it has to agree with what
  // the text really takes in.
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')) ++n;
  return n;
}

cRect Grown(cRect r, std::int32_t by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// Empty rectangles add nothing, so their coordinates cannot stretch the result. This is why
// resetting m_lastBounds to {} works as "nothing painted before".
void Unite(cRect& into, const cRect& r) {
  if (RectIsEmpty(r)) return;
  if (RectIsEmpty(into))
    into = r;
  else
    RectUnionInPlace(into, r);
}

}  // namespace

// --- facades ---

cTextImeFacade& GetTextImeFacade() { return g_ime ? *g_ime : PlatformTextImeFacade(); }
void SetTextImeFacade(cTextImeFacade* facade) { g_ime = facade; }
cTextClipboard& GetTextClipboard() { return g_clipboard ? *g_clipboard : PlatformTextClipboard(); }
void SetTextClipboard(cTextClipboard* clipboard) { g_clipboard = clipboard; }

// The static is built on the first call and shared by all callers. Its hooks may be unset, so they
// are tested before each call.
cTextToolHooks& TextToolHooks() {
  static cTextToolHooks hooks;
  return hooks;
}

cTextTool* GetFrameTextTool() { return g_frameTextTool; }

// --- settings ---

void ReadTextToolSettings(const AS::cLanguage::cNode& toolBlock, cFontStyle& style) {
  // A missing Text or Font block leaves the style untouched, and so does each missing value
  // further down. The style passed in therefore supplies the defaults.
  const AS::cLanguage::cNode* text = toolBlock.FindChild(u"Text");
  const AS::cLanguage::cNode* font = text ? text->FindChild(u"Font") : nullptr;
  if (!font) return;
  if (const AS::cLanguage::cNode* face = font->FindChild(u"Typeface"); face && face->GetType() == AS::cLanguage::cNode::String)
    style.Typeface = face->GetString();
  const AS::cLanguage::cNode* h = font->FindChild(u"FontHeight");
  const AS::cLanguage::cNode* w = font->FindChild(u"FontWidth");
  // Accepts a real or an integer node and reports false for a missing node, another type or a
  // value that is not finite. A value that is not finite has been written to out by then, so out
  // counts only when the result is true.
  auto real = [](const AS::cLanguage::cNode* n, float& out) {
    if (!n) return false;
    if (n->GetType() == AS::cLanguage::cNode::Real) out = float(n->GetReal());
    else if (n->GetType() == AS::cLanguage::cNode::Integer) out = float(n->GetInteger());
    else return false;
    return std::isfinite(out);
  };
  float height = style.Size, width = style.Width;
  // A valid height also decides the width. Height 24 without a width gives 24 by 24, height 24
  // with width 12 gives 24 by 12, and height -5 becomes 40 with width 40 unless a valid width is
  // given. A height of 0 is kept. Without a height, a width that is not negative changes the width
  // alone.
  if (real(h, height)) {
    if (height < 0) height = 40.0f;
    if (!real(w, width) || width < 0) width = height;
    style.Size = height;
    style.Width = width;
  } else if (real(w, width) && width >= 0) {
    style.Width = width;
  }
  std::uint32_t color = 0;
  if (ToolSettings::ReadColor(font, u"Color", color)) style.Color = color;
  std::int32_t bits = 0;
  if (ToolSettings::ReadInt(font, u"Style", INT32_MIN, INT32_MAX, bits)) style.Style = bits;
}

void WriteTextToolSettings(AS::cLanguage::cNode& toolBlock, const cFontStyle& style) {
  // Writes the same nodes that ReadTextToolSettings looks for. Each value node is looked up before
  // it is added, so saving again overwrites the value rather than adding a second node of the same
  // name.
  AS::cLanguage::cNode& font = ToolSettings::SubBlock(ToolSettings::SubBlock(toolBlock, u"Text"), u"Font");
  AS::cLanguage::cNode* face = font.FindChild(u"Typeface");
  if (!face) face = font.AddNamedChild(u"Typeface");
  // The string's pointer can be null, and an empty literal is written in its place.
  face->SetString(style.Typeface.c_str() ? style.Typeface.c_str() : u"");
  AS::cLanguage::cNode* h = font.FindChild(u"FontHeight");
  if (!h) h = font.AddNamedChild(u"FontHeight");
  h->SetReal(style.Size);
  AS::cLanguage::cNode* w = font.FindChild(u"FontWidth");
  if (!w) w = font.AddNamedChild(u"FontWidth");
  w->SetReal(style.Width);
  // The colour is kept as a signed number with the same 32 bits, so 0xFF000000 is written as
  // -16777216.
  ToolSettings::WriteInt(font, u"Color", std::int32_t(style.Color));
  ToolSettings::WriteInt(font, u"Style", style.Style);
}

// --- the tool ---

cTextTool::cTextTool() = default;

cTextTool::~cTextTool() {
  // The pointer may already name a newer tool, which must stay registered when an older one goes.
  if (g_frameTextTool == this) g_frameTextTool = nullptr;
}

std::int32_t cTextTool::GetCommandId() const { return ID_TOOL_TEXT; }

// Looked up anew on each call, because an edit or an action can put another object in the text's
// place. A pointer taken before such a call must be fetched again afterwards.
cMvText* cTextTool::GetActiveText() const {
  if (!m_doc) return nullptr;
  cMvObject* current = m_doc->GetCurrentObject();
  return IsText(current) ? static_cast<cMvText*>(current) : nullptr;
}

// Stricter than GetActiveText: a text can be the current object while another tool is in use, and
// the text commands must then be left to others.
bool cTextTool::IsEditing() const {
  return GetToolHost().GetCurrentToolId() == ID_TOOL_TEXT && GetActiveText() != nullptr;
}

// Gives 0 both for an empty text and for no text at all, so callers that need the difference have
// to check GetActiveText.
std::uint64_t cTextTool::TextLength() const {
  cMvText* text = GetActiveText();
  const std::int64_t n = text ? text->GetLength() : 0;
  return n > 0 ? std::uint64_t(n) : 0;
}

// Either end may be the greater one; users of the selection take the minimum and maximum
// themselves. With five characters, SetSelection(9, 2) gives anchor 5 and caret 2.
void cTextTool::SetSelection(std::uint64_t anchor, std::uint64_t caret) {
  const std::uint64_t n = TextLength();
  m_anchor = std::min(anchor, n);
  m_caret = std::min(caret, n);
  UpdateCaretPosition();
}

bool cTextTool::GetToolColor(bool, std::uint32_t& argb) const {
  argb = m_font.Color;
  return true;
}

void cTextTool::UpdateViews(std::uint32_t hints, const void* sender) {
  if (m_doc) m_doc->UpdateAllViews(static_cast<Pattern::cView*>(const_cast<void*>(sender)), hints, nullptr);
}

void cTextTool::TextEdited() {
  // The timer is not restarted while it runs. Fast typing thus gives one update of the other views
  // per interval instead of one per key, and the update is not put off until the typing stops.
  if (!m_view || m_rowTimer) return;
  m_view->SetToolTimer(kRowTimer, kRowMilliseconds);
  m_rowTimer = 1;
}

void cTextTool::StopRowTimer() {
  if (m_view && m_rowTimer) m_view->KillToolTimer(kRowTimer);
  m_rowTimer = 0;
}

// --- lifecycle ---

void cTextTool::Activate() {
  cTool::Activate();
  // Must come before the clamping below, which would otherwise move an unset position to the end
  // of the text.
  if (m_anchor == kUnset || m_caret == kUnset) m_anchor = m_caret = 0;
  const std::uint64_t n = TextLength();
  m_anchor = std::min(m_anchor, n);
  m_caret = std::min(m_caret, n);
  m_lastBounds = {};
  // The caret timer starts only in a view that has the focus. If the focus arrives later,
  // OnSetFocus starts the timer instead.
  FocusView();
  StartCaretTimer();
  UpdateCaretPosition();
}

void cTextTool::Deactivate() {
  if (m_view && m_doc) {
    // The composition is finished while its text is still current, and the font step is closed
    // next. The test for an empty new text comes after both, so anything they leave in the text
    // counts.
    CompleteComposition();
    RecordFontRun();
    if (cMvText* text = GetActiveText()) m_doc->AddDirtyRect(text->GetBounds(true));
    // An empty new text leaves no trace: neither object nor history entry.
    if (m_newText && !DropEmptyNewText()) RecordPendingNewText();
    StopRowTimer();
    UpdateViews(0x400);
    StopCaretTimer();
    m_view->InvalidateToolWindow(nullptr, true);
  }
  // Also reached without a view or document, when the steps above were skipped. No pending step
  // and no pointer to its text may be carried into the next activation.
  m_newText.reset();
  m_newTextObject = nullptr;
  m_copied = 0;
  m_imeCursor = 0;
  m_editState = 0;
  m_anchor = m_caret = 0;
  // The tool can be changed in the middle of a drag. No button release would then reach this tool,
  // so the capture is given back here.
  if (m_drag.active) {
    m_drag.active = 0;
    CaptureToolMouse(m_drag.owner, false);
  }
  cTool::Deactivate();
}

void cTextTool::OnObjectRemoved(cMvObject* object) {
  // The new text keeps its place in the history before whatever removes it.
  if (object && object == m_newTextObject && m_newText) RecordPendingNewText();
}

// Returns true only if it removed the new text. The text must still be pending, current, part of
// the scene and without visible characters. Callers record the pending step when this returns
// false, so each new text ends in exactly one of the two ways.
bool cTextTool::DropEmptyNewText() {
  cMvText* made = m_newTextObject;
  if (!m_newText || !made || !m_doc || made != GetActiveText() || !m_doc->GetScene().FindParentGroup(made) ||
      !ShowsNothing(*made))
    return false;
  // Both members are cleared before the deletion, so if the deletion reports the removal to
  // OnObjectRemoved, nothing pending is found and no history entry appears. The local variable
  // keeps the insert action alive until the deletion is over.
  std::unique_ptr<cMvObjectInsertAction> unrecorded = std::move(m_newText);
  m_newTextObject = nullptr;
  // Works on the document's selection, which is why the text had to be the current object above.
  m_doc->DeleteSelectedObjects();
  return true;
}

// The insertion already ran in PlaceNewText, so it is only entered into the history here.
// Characters typed until now belong to that same step, since BeginRunEdit makes no copy while it
// is pending. With nothing pending the call does nothing.
void cTextTool::RecordPendingNewText() {
  if (!m_newText || !m_doc) return;
  m_doc->RecordDoneAction(std::move(m_newText), GetUIText(IDS_ACTION_NEW_TEXT));
  m_newTextObject = nullptr;
}

// Closes the step that a font drag opened in ApplyFontToSelection. Clearing m_copied makes the
// next typed character take a new copy, so that typing gets a step of its own after the font step.
void cTextTool::RecordFontRun() {
  if (!m_fontRun || !m_doc) return;
  m_doc->RecordDoneAction(std::move(m_fontRun), GetUIText(IDS_ACTION_FONT));
  m_copied = 0;
}

void cTextTool::CompleteComposition() {
  m_imeCursor = 0;
  void* window = ViewWindow();
  if (!window) return;
  std::u16string pending;
  cTextImeFacade& ime = GetTextImeFacade();
  // The platform is asked to complete only when an unfinished string exists. Passing false reads
  // that string, while true reads the finished one, as in OnImeComposition.
  if (ime.GetString(window, false, pending) && !pending.empty()) ime.CompleteComposition(window);
}

// Makes a text ready for editing within the current undo run. The first edit replaces the text
// with a copy as one history step, and later edits change that copy directly: typing "abc" copies
// at "a" only and is undone as a whole. Callers must go on with the returned pointer, since the
// text they held may no longer be in the scene.
cMvText* cTextTool::BeginRunEdit() {
  cMvText* text = GetActiveText();
  if (!text || !m_doc) return nullptr;
  // Has to come before the test of m_copied, because recording a font step clears that flag.
  RecordFontRun();
  if (!m_copied && !m_newText) {
    m_copied = 1;
    // The copy shows exactly the original's pixels, so the swap leaves the canvas as
    // it was: nothing of it is rendered again for the swap (only the key's line).
    cMvDoc::cDirtyArea dirty = m_doc->GetDirtyArea();
    // The dirty area is taken before the swap and put back after it, so whatever the replacement
    // marks for rendering is discarded.
    cMvObject* copy = m_doc->ReplaceWithCopy(text, GetUIText(IDS_TEXT));
    m_doc->SetDirtyArea(std::move(dirty));
    if (IsText(copy)) text = static_cast<cMvText*>(copy);
  }
  // The frames' titles change only once: typing must not retitle them at every key.
  if (!m_doc->IsModified()) m_doc->SetModified(true);
  return text;
}

// --- geometry ---

cPoint cTextTool::LayoutPoint(cMvText& text, cPoint canvas) const {
  // Turns a canvas point into the coordinates the text's layout uses. The inverse matrix gives a
  // point relative to the text's position, and adding the position gives the layout point. If the
  // matrix only moves by a position of (100, 50), canvas (110, 60) becomes local (10, 10) and then
  // layout (110, 60). A matrix without an inverse leaves the canvas point as the local one.
  text.UpdateMatrix();
  cMatrix3 inverse;
  cPointF local{float(canvas.x), float(canvas.y)};
  if (cMatrix3::Invert(inverse, text.matrix)) local = inverse.Transform(local.x, local.y);
  return {std::int32_t(std::lround(local.x)) + text.transform.position.x,
          std::int32_t(std::lround(local.y)) + text.transform.position.y};
}

// Sets two forms of the caret: m_caretRect relative to the text's position before the matrix, and
// m_caretBox as the enclosing box on the canvas. It must run after each change to the caret, the
// text or its place. It repaints only the new box, so callers repaint the old one themselves.
void cTextTool::UpdateCaretPosition() {
  cMvText* text = GetActiveText();
  if (!text) return;
  const std::int64_t length = text->GetLength();
  std::int64_t index = std::int64_t(std::min<std::uint64_t>(m_caret == kUnset ? 0 : m_caret, std::uint64_t(length)));
  // During a composition the caret position stays at the start of the composed characters and the
  // IME's cursor is added only for display. Caret 3 with IME cursor 2 is shown at 5.
  index = std::clamp<std::int64_t>(index + m_imeCursor, 0, length);
  Morlaven::cTextCaret caret;
  if (!text->GetCaretRectClamped(index, caret)) return;
  const cPoint at = text->transform.position;
  const cRect r{caret.rect.left - at.x, caret.rect.top - at.y, caret.rect.right - at.x, caret.rect.bottom - at.y};
  // In text running from right to left the insertion point lies at the right edge of the caret's
  // rectangle.
  const std::int32_t x = caret.rightToLeft ? r.right : r.left;
  m_caretRect = {x, r.top, x + 1, r.bottom};
  text->UpdateMatrix();
  const cPointF a = text->matrix.Transform(float(x), float(r.top));
  const cPointF b = text->matrix.Transform(float(x), float(r.bottom));
  // The matrix may turn or mirror the line, so the minimum and maximum of both ends are taken. The
  // extra 1 gives an upright line a width: ends at (110, 55) and (110, 75) give the box {110, 55,
  // 111, 76}.
  m_caretBox = {std::int32_t(std::floor(std::min(a.x, b.x))), std::int32_t(std::floor(std::min(a.y, b.y))),
                std::int32_t(std::ceil(std::max(a.x, b.x))) + 1, std::int32_t(std::ceil(std::max(a.y, b.y))) + 1};
  if (m_caretTimer) {
    // A placed caret shows at once; the blink starts over.
    m_caretShown = 1;
    RepaintCaretBox(m_caretBox);
  }
}

// Callers take the selection's bounds before they change it and pass them in, so both the marks
// that vanish and those that appear are covered. The last argument is false here and for the caret
// box, where only marks over the text change, and true where the text's own pixels do.
void cTextTool::RepaintSelectionFrom(const cRect& before) {
  cRect area = before;
  Unite(area, GetSelectionBounds());
  if (RectIsEmpty(area)) return;
  cRect grown = Grown(area, 1);
  InvalidateRects(grown, {}, false);
}

void cTextTool::RepaintCaretBox(const cRect& box) {
  // A box that was never set has no width and is skipped. Boxes from UpdateCaretPosition are at
  // least 1 wide.
  if (RectIsEmpty(box) && box.left == box.right) return;
  cRect r = box;
  InvalidateRects(r, {-3, -2, 3, 3}, false);
}

// Gives one quadrilateral per selected paragraph in canvas coordinates, in the order top left, top
// right, bottom right, bottom left as seen before the matrix. Corners are used instead of
// rectangles because the matrix may turn the text.
std::vector<std::array<cPointF, 4>> cTextTool::GetSelectionQuads() {
  std::vector<std::array<cPointF, 4>> quads;
  cMvText* text = GetActiveText();
  if (!text || m_anchor == kUnset) return quads;
  const std::int64_t length = text->GetLength();
  const std::int64_t from = std::int64_t(std::min<std::uint64_t>(std::min(m_anchor, m_caret), std::uint64_t(length)));
  const std::int64_t to = std::int64_t(std::min<std::uint64_t>(std::max(m_anchor, m_caret), std::uint64_t(length)));
  if (from >= to) return quads;
  text->UpdateMatrix();
  const cPoint at = text->transform.position;
  std::int64_t start = 0;
  // Positions run through all paragraphs, with one position for each break. The paragraphs "ab",
  // "" and "cd" start at 0, 3 and 4.
  for (std::size_t k = 0; k < text->paragraphs.size(); ++k) {
    const std::int64_t end = start + text->paragraphs[k]->Length();
    const std::int64_t a = std::max(from, start), b = std::min(to, end);
    // For "ab", "", "cd" and the selection 1 to 5, the first and last paragraphs give ordinary
    // ranges, 1 to 2 and 4 to 5, and the empty one passes by the second condition with a = b = 3.
    // For the selection 2 to 4 the last paragraph has a = b = 4, which is not below the end, so it
    // gets no mark.
    if (a < b || (a == b && a >= from && a < to)) {
      Morlaven::cTextCaret first, last;
      text->GetCaretRect(a, first);
      text->GetCaretRect(b, last);
      // A selected paragraph break shows as a little box after the line.
      const std::int32_t right = a == b ? last.rect.right : last.rect.left;
      // The caret at the range's start can lie to the right of the one at its end, as in text
      // running from right to left, so the sides are put in order first.
      const float x0 = float(std::min(first.rect.left, right) - at.x), x1 = float(std::max(first.rect.left, right) - at.x);
      const float y0 = float(std::min(first.rect.top, last.rect.top) - at.y);
      const float y1 = float(std::max(first.rect.bottom, last.rect.bottom) - at.y);
      std::array<cPointF, 4> q{text->matrix.Transform(x0, y0), text->matrix.Transform(x1, y0),
                               text->matrix.Transform(x1, y1), text->matrix.Transform(x0, y1)};
      quads.push_back(q);
    }
    if (end >= to) break;
    start = end + 1;
  }
  return quads;
}

cRect cTextTool::GetSelectionBounds() {
  cRect bounds{};
  bool any = false;
  for (const auto& q : GetSelectionQuads()) {
    for (const cPointF& p : q) {
      const cRect r{std::int32_t(std::floor(p.x)), std::int32_t(std::floor(p.y)), std::int32_t(std::ceil(p.x)),
                    std::int32_t(std::ceil(p.y))};
      // The first corner is told by a flag and not by an empty rectangle. A corner on whole
      // coordinates gives a rectangle without width or height, which Unite would skip.
      if (!any)
        bounds = r;
      else
        bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                  std::max(bounds.bottom, r.bottom)};
      any = true;
    }
  }
  return bounds;
}

void cTextTool::RepaintText(cMvText& text) {
  if (!m_doc) return;
  // The enclosing groups are brought up to date from the inside out, stopping before the scene's
  // root, because their bounds follow those of the text.
  for (Morlaven::cMvGroup* g = text.parent; g && g != &m_doc->GetScene().root; g = g->parent) g->UpdateBounds();
  const cRect now = text.GetBounds(true);
  cRect area = now;
  // The area painted last time is included, so pixels are erased where the text has shrunk or
  // moved away. Edits call this before and after the change for the same reason.
  Unite(area, m_lastBounds);
  Unite(area, GetSelectionBounds());
  if (!RectIsEmpty(area)) InvalidateRects(area, {}, true);
  m_lastBounds = now;
}

void cTextTool::TakeStyleAt(cMvText& text, std::uint64_t index) {
  // New characters continue the style to the left of the caret: at caret 3 the style of character
  // 2 is taken, at caret 0 that of character 0. If there is no such character, m_font keeps its
  // value.
  const std::int64_t at = index > 0 ? std::int64_t(index) - 1 : 0;
  if (const cFontStyle* style = text.GetCharAttrAt(at)) m_font = *style;
  if (TextToolHooks().refreshPages) TextToolHooks().refreshPages();
  ShowFontColor();
}

void cTextTool::ShowFontColor() {
  if (TextToolHooks().showFontColor) TextToolHooks().showFontColor(m_font.Color);
}

cMvText* cTextTool::TextAtPoint(cPoint p) {
  if (!m_doc) return nullptr;
  // Topmost first: the last child of a list is drawn last.
  struct cWalk {
    cPoint p;
    cMvText* Find(cMvObject& holder) {
      for (auto it = holder.children.rbegin(); it != holder.children.rend(); ++it) {
        cMvObject* o = it->get();
        // A hidden or locked group is skipped with all that it holds, so its texts cannot be
        // picked even if they are visible and unlocked themselves.
        if (!o || !o->visible || o->locked) continue;
        // A group is searched without a hit test of its own, and a search without a result goes on
        // to the objects below it.
        if (o->TypeNumber() == Morlaven::kMvTypeGroup) {
          if (cMvText* found = Find(*o)) return found;
          continue;
        }
        // Objects of other types are passed over rather than ending the search, so a text lying
        // under one can still be picked.
        if (IsText(o) && o->HitTest(p, false)) return static_cast<cMvText*>(o);
      }
      return nullptr;
    }
  } walk{p};
  return walk.Find(m_doc->GetScene().root);
}

cPoint cTextTool::SnapExcluding(cPoint p, cMvObject* skip) {
  if (!m_view || !m_doc) return p;
  // The moved text itself is left out as a snapping target, since it would otherwise attract its
  // own position.
  const tSnapObjectList objects{skip};
  return SnapScenePoint(m_doc->GetScene(), m_view->GetToolSnapSwitches(), p, &objects);
}

// --- mouse ---

bool cTextTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  if (!m_view || !m_doc) return false;
  cPoint canvas;
  m_view->GetToolMapping().MapPoint(canvas, point, false);
  if (!(keys & kMkControl)) canvas = m_view->SnapToolPoint(canvas);
  // The caller's point is changed to canvas coordinates, and the move and release handlers do the
  // same.
  point = canvas;
  m_doc->ClearRegion();
  cMvText* hit = TextAtPoint(canvas);
  // The composition and the font step belong to the text that is current now, so they are closed
  // before the press can change the selection.
  CompleteComposition();
  RecordFontRun();
  std::uint32_t hints = 0x400;
  if (hit) {
    const bool other = hit != GetActiveText();
    if (other) {
      m_copied = 0;
      // Must run before the selection changes below, because DropEmptyNewText removes only a text
      // that is still current.
      if (!DropEmptyNewText()) RecordPendingNewText();
    }
    RepaintCaretBox(m_caretBox);
    RepaintText(*hit);
    const std::int64_t index = hit->CharIndexAtPoint(LayoutPoint(*hit, canvas));
    // An index below zero, when no character is found, becomes the start of the text.
    m_anchor = m_caret = std::uint64_t(std::max<std::int64_t>(index, 0));
    // State 1 makes the drag select characters, state 2 makes it move a new text, and 0 means that
    // the text was not clicked into.
    m_editState = 1;
    if (other) {
      m_doc->GetPathPoints().clear();
      m_doc->SelectionVector().clear();
      m_doc->SelectionVector().push_back(hit);
      m_lastBounds = hit->GetBounds(true);
      // This bit tells of a changed selection and is the one OnDocumentChanged reacts to. A press
      // inside the same text leaves it out.
      hints |= 0x20;
    }
    UpdateCaretPosition();
    TakeStyleAt(*hit, m_caret);
  } else if (!InsidePicture(canvas)) {
    // Nothing of a text placed off the picture would show, and the keys typed next
    // (a tool's letter) would go into it unseen: the press ends the editing instead.
    RepaintCaretBox(m_caretBox);
    if (!DropEmptyNewText()) RecordPendingNewText();
    if (GetActiveText()) {
      m_doc->GetPathPoints().clear();
      m_doc->SelectionVector().clear();
    }
    m_copied = 0;
    m_editState = 0;
    m_anchor = m_caret = 0;
    StopCaretTimer();
    UpdateViews(hints | 0x20);
    return true;
  } else {
    PlaceNewText(canvas);
    hints |= 0x20;
  }
  m_drag.active = 1;
  m_drag.start = m_drag.current = canvas;
  m_drag.moved = 0;
  CaptureToolMouse(m_drag.owner, true);
  UpdateViews(hints);
  return true;
}

bool cTextTool::InsidePicture(cPoint canvas) const {
  if (!m_doc) return false;
  const Morlaven::cMvScene& scene = m_doc->GetScene();
  // The right and lower edges are outside: a width of 100 accepts x from 0 to 99.
  return canvas.x >= 0 && canvas.y >= 0 && canvas.x < scene.width && canvas.y < scene.height;
}

// Reuses the current text if it has no characters, so repeated clicks move one empty text instead
// of piling up several. Otherwise a new text with the tool's alignment and font is inserted.
void cTextTool::PlaceNewText(cPoint canvas) {
  cMvText* text = GetActiveText();
  // A new text given only line breaks goes, as it would at the tool's end.
  if (text && text->GetLength() != 0 && DropEmptyNewText()) text = GetActiveText();
  if (!text || text->GetLength() != 0) {
    RecordPendingNewText();
    auto made = std::make_unique<cMvText>();
    made->AppendDefaultParagraph();
    made->name.Assign(GetUIText(IDS_TEXT_DEFAULT_NAME));
    made->paragraphs.front()->alignment = m_alignment;
    made->SetFirstParagraphAttr(m_font);
    // The pointer is kept before the ownership passes to the insert action below.
    text = made.get();
    // The new text goes directly above the current object within the same group. Without one it
    // goes to the end of the root's list, which is drawn last.
    cMvObject* anchor = m_doc->GetCurrentObject();
    Morlaven::cMvGroup* group = anchor ? anchor->parent : nullptr;
    std::size_t index = 0;
    if (group) {
      auto& list = group->children;
      for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == anchor) index = i + 1;
    } else {
      group = &m_doc->GetScene().root;
      index = group->children.size();
    }
    std::vector<std::unique_ptr<cMvObject>> objects;
    objects.push_back(std::move(made));
    m_newText = std::make_unique<cMvObjectInsertAction>(*m_doc, std::move(objects), *group, index);
    // The insertion runs at once but stays out of the history. RecordPendingNewText enters it
    // later, unless DropEmptyNewText takes the text away again.
    m_newText->Do();
    m_newTextObject = text;
    m_copied = 0;
    m_doc->SetModified(true);
  } else {
    RepaintCaretBox(m_caretBox);
  }
  m_anchor = m_caret = 0;
  text->SetPosition(canvas.x, canvas.y);
  text->Invalidate();
  // The drag that follows measures from this point. With m_lastBounds empty, the first repaint
  // covers no earlier place.
  m_newTextPoint = canvas;
  m_lastBounds = {};
  UpdateCaretPosition();
  if (ViewHasFocus())
    StartCaretTimer();
  else
    FocusView();
  m_editState = 2;
}

bool cTextTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  if (!m_view) return false;
  cPoint canvas;
  m_view->GetToolMapping().MapPoint(canvas, point, false);
  point = canvas;
  cMvText* text = GetActiveText();
  // Without a drag only the pointer position is kept, which OnSetCursor needs, and the cursor is
  // chosen anew.
  if (!m_drag.active || !text) {
    if (canvas != m_drag.current) m_drag.moved = 1;
    m_drag.current = canvas;
    if (!m_drag.active) OnSetCursor(nullptr, 0, 0);
    return true;
  }
  if (m_editState == 1) {
    // The old selection is measured before the caret moves. The anchor stays where the press put
    // it, so the selection can grow in both directions.
    cRect area = GetSelectionBounds();
    const std::int64_t index = text->CharIndexAtPoint(LayoutPoint(*text, canvas));
    m_caret = std::uint64_t(std::max<std::int64_t>(index, 0));
    RepaintSelectionFrom(area);
    RepaintCaretBox(m_caretBox);
    UpdateCaretPosition();
  } else if (m_editState == 2) {
    // The target is counted from the press and not from the last move, so a snapped position does
    // not add up over several moves. A text placed at (100, 80) and pressed there goes to (130,
    // 85) when the pointer is there.
    cPoint to{m_newTextPoint.x + canvas.x - m_drag.start.x, m_newTextPoint.y + canvas.y - m_drag.start.y};
    if (!GetToolHost().IsKeyDown(kKeyControl)) to = SnapExcluding(to, text);
    const cPoint old = text->transform.position;
    // The area starts with the old bounds and takes in the new ones after the move, so the text is
    // erased where it was and drawn where it is.
    cRect area = text->GetBounds(true);
    cRect mark{old.x, old.y, old.x, old.y};
    InvalidateRects(mark, {-8, -7, 8, 8}, false);
    RepaintCaretBox(m_caretBox);
    text->SetPosition(to.x, to.y);
    Unite(area, text->GetBounds(true));
    if (!RectIsEmpty(area)) InvalidateRects(area, {}, true);
    m_lastBounds = text->GetBounds(true);
    UpdateCaretPosition();
    RepaintCaretBox(m_caretBox);
  }
  if (canvas != m_drag.current) m_drag.moved = 1;
  m_drag.current = canvas;
  return true;
}

bool cTextTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  if (!m_view) return false;
  cPoint canvas;
  m_view->GetToolMapping().MapPoint(canvas, point, false);
  point = canvas;
  if (!m_drag.active || !GetActiveText()) return true;
  if (m_editState == 2) {
    cMvText* text = GetActiveText();
    // Computed again as in OnMouseMove, because the button may be released at a point for which no
    // move was reported.
    cPoint to{m_newTextPoint.x + canvas.x - m_drag.start.x, m_newTextPoint.y + canvas.y - m_drag.start.y};
    if (!GetToolHost().IsKeyDown(kKeyControl)) to = SnapExcluding(to, text);
    if (to != text->transform.position) {
      cRect area = text->GetBounds(true);
      text->SetPosition(to.x, to.y);
      Unite(area, text->GetBounds(true));
      if (!RectIsEmpty(area)) InvalidateRects(area, {}, true);
      UpdateCaretPosition();
    }
    UpdateViews(0x400);
  }
  m_drag.active = 0;
  CaptureToolMouse(m_drag.owner, false);
  m_view->KillToolTimer(kAutoScrollTimer);
  return true;
}

bool cTextTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  // Uses the last pointer position that the mouse handlers stored, not the arguments of this call.
  GetToolHost().SetCursor(TextAtPoint(m_drag.current) ? kCursorBeam : kCursorInsert);
  return true;
}

bool cTextTool::OnMouseWheel(std::uint32_t, std::int32_t, cPoint) {
  UpdateCaretPosition();
  return true;
}

// --- caret ---

void cTextTool::StartCaretTimer() {
  // May be called repeatedly: a running timer is left alone. Without the focus the caret does not
  // blink, and OnSetFocus calls this again.
  if (!m_view || !GetActiveText() || !ViewHasFocus() || m_caretTimer) return;
  m_view->SetToolTimer(kCaretTimer, kCaretMilliseconds);
  m_caretTimer = 1;
  m_caretShown = 1;
  RepaintCaretBox(m_caretBox);
}

void cTextTool::StopCaretTimer() {
  if (m_view && m_caretTimer) m_view->KillToolTimer(kCaretTimer);
  m_caretTimer = 0;
  // A caret that was visible at the last tick is erased, so none stays behind on the canvas.
  if (m_caretShown) {
    m_caretShown = 0;
    RepaintCaretBox(m_caretBox);
  }
}

bool cTextTool::OnTimer(std::uint32_t id) {
  if (id == kRowTimer) {
    StopRowTimer();
    // No hint bit: the view has drawn the characters already; the layer panel draws
    // its rows anew, and the tool, as the sender, is not told of its own edit.
    UpdateViews(0, static_cast<const cTool*>(this));
    return true;
  }
  // Timers other than the row and caret ones belong to the base class.
  if (id != kCaretTimer) return cTool::OnTimer(id);
  if (!GetActiveText()) return true;
  m_caretShown = m_caretShown ? 0 : 1;
  DrawCaretLine();
  return true;
}

void cTextTool::OnSetFocus(void*) {
  m_hasFocus = 1;
  if (GetActiveText() && !m_caretTimer) StartCaretTimer();
}

void cTextTool::OnKillFocus(void*) {
  m_hasFocus = 0;
  StopCaretTimer();
}

// --- typing ---

bool cTextTool::OnChar(std::uint32_t character, std::uint32_t, std::uint32_t) {
  cMvText* text = GetActiveText();
  if (!text || !m_doc) return false;
  const std::uint64_t length = TextLength();
  const std::uint64_t from = std::min(std::min(m_anchor, m_caret), length);
  const std::uint64_t to = std::min(std::max(m_anchor, m_caret), length);
  if (character == 8) {
    // Backspace: nothing to take away at the start of a text without a selection.
    if (length == 0 || (from == to && from == 0)) return true;
    cMvText* edited = BeginRunEdit();
    if (!edited) return true;
    RepaintCaretBox(m_caretBox);
    RepaintText(*edited);
    if (from < to) {
      edited->DeleteText(std::int64_t(from), std::int64_t(to));
      m_anchor = m_caret = from;
    } else {
      // Without a selection the character before the caret goes: at caret 3 the range 2 to 3 is
      // deleted and the caret ends at 2.
      edited->DeleteText(std::int64_t(from) - 1, std::int64_t(from));
      m_anchor = m_caret = from - 1;
    }
    edited->Invalidate();
    RepaintText(*edited);
    UpdateCaretPosition();
    return true;
  }
  if (character == 10 && GetToolHost().IsKeyDown(kKeyControl)) {
    // The pending steps are entered first, so that undoing takes back the split before the
    // insertion or the font change it followed.
    RecordPendingNewText();
    RecordFontRun();
    m_doc->AddAction(std::make_unique<cMvTextSplitAction>(*m_doc, text, std::int64_t(std::min(m_caret, length))),
                     GetUIText(IDS_ACTION_TEXT_SPLIT));
    // After the split the document's current object becomes the only selected one, and editing
    // goes on at its start as a new run.
    if (cMvObject* second = m_doc->GetCurrentObject()) {
      m_doc->SelectionVector().clear();
      m_doc->SelectionVector().push_back(second);
    }
    UpdateViews(0x420);
    m_anchor = m_caret = 0;
    m_copied = 0;
    m_lastBounds = {};
    if (cMvText* now = GetActiveText()) m_lastBounds = now->GetBounds(true);
    UpdateCaretPosition();
    return true;
  }
  // The Enter key arrives as a carriage return, while a paragraph break is a line feed in the
  // text.
  if (character == 13) character = 10;
  InsertText(std::u16string(1, char16_t(character)), false, 0);
  return true;
}

void cTextTool::InsertText(const std::u16string& characters, bool keepSelected, std::int64_t imeCursor) {
  cMvText* text = GetActiveText();
  if (!text) return;
  std::u16string chars = characters;
  // The text receives the string only up to its first zero character, since a plain pointer is
  // passed on. Cutting it here keeps InsertedLength in step with what is inserted.
  if (const std::size_t nul = chars.find(u'\0'); nul != std::u16string::npos) chars.resize(nul);
  // An empty string over an empty selection changes nothing and starts no run.
  if (chars.empty() && std::min(m_anchor, TextLength()) == std::min(m_caret, TextLength())) {
    m_imeCursor = imeCursor;
    UpdateCaretPosition();
    return;
  }
  text = BeginRunEdit();
  if (!text) return;
  ReplaceSelection(*text, chars, keepSelected, imeCursor);
}

void cTextTool::ReplaceSelection(cMvText& text, const std::u16string& chars, bool keepSelected,
                                 std::int64_t imeCursor) {
  // Replaces the selection, or inserts at the caret if there is none. What was drawn before is
  // noted first, then the text is changed, and finally either one line's ink or the whole text is
  // repainted.
  m_imeCursor = imeCursor;
  RepaintCaretBox(m_caretBox);
  const std::uint64_t length = std::uint64_t(std::max<std::int64_t>(text.GetLength(), 0));
  const std::uint64_t from = std::min(std::min(m_anchor, m_caret), length);
  const std::uint64_t to = std::min(std::max(m_anchor, m_caret), length);
  std::int64_t start = 0, endStart = 0;
  const std::int64_t k = text.FindParagraph(std::int64_t(from), start);
  // An edit inside one line may repaint that line only (see below).
  const bool oneLine = k >= 0 && text.FindParagraph(std::int64_t(to), endStart) == k &&
                       chars.find(u'\n') == std::u16string::npos && std::size_t(k) < text.drawn.size();
  const cRect before = text.GetBounds(true);
  text.UpdateMatrix();
  const cMatrix3 matrixBefore = text.matrix;
  const cPoint cornerBefore{text.bounds.left, text.bounds.top};
  // Copied before the edit, because the entry for this line describes the new ink afterwards and
  // the old ink would remain on the canvas.
  const cRect oldInk = oneLine ? text.drawn[std::size_t(k)].ink : cRect();
  const cRect oldSelection = GetSelectionBounds();
  if (!oneLine) RepaintText(text);
  // A selected paragraph break cannot be overwritten in place: it is replaced instead.
  const bool breakSelected = k < 0 || std::int64_t(from) - start >= text.paragraphs[std::size_t(k)]->Length();
  // One character replacing one other needs no deletion, so the paragraph's positions stay as they
  // are.
  if (to - from == 1 && chars.size() == 1 && chars[0] != u'\n' && !breakSelected) {
    text.ReplaceChar(std::int64_t(from), chars[0], &m_font);
  } else {
    text.DeleteText(std::int64_t(from), std::int64_t(to));
    if (!chars.empty()) text.InsertText(std::int64_t(from), chars.c_str(), &m_font);
  }
  const std::uint64_t inserted = InsertedLength(chars);
  m_anchor = m_caret = from + inserted;
  // A composed string stays selected so that the next one replaces it. Two characters put in at 3
  // leave the anchor at 5 and the caret at 3, which is also the base for the IME cursor.
  if (keepSelected) m_caret = from;
  text.Invalidate();
  // Only the line's ink changed on the canvas when every other pixel kept its place:
  // the same bounds, or bounds that grew or shrank at the right or bottom under the
  // same matrix (a line typed longer than the others). A style draws beyond the ink,
  // so a text with one repaints whole.
  text.UpdateMatrix();
  // Decides whether the pixels outside the edited line are still right on the canvas, in which
  // case the short repaint is enough.
  const bool samePlaces = text.GetBounds(true) == before || (text.bounds.left == cornerBefore.x &&
                                                             text.bounds.top == cornerBefore.y &&
                                                             text.matrix == matrixBefore);
  const bool styled = text.layerStyle.enabled && text.layerStyle.HasItems();
  if (oneLine && samePlaces && !styled && std::size_t(k) < text.drawn.size()) {
    // The groups holding the text follow its bounds.
    if (!(text.GetBounds(true) == before))
      for (Morlaven::cMvGroup* g = text.parent; m_doc && g && g != &m_doc->GetScene().root; g = g->parent)
        g->UpdateBounds();
    // Both the old and the new ink are needed: a narrower character has to erase the wider one it
    // replaces.
    cRect ink = oldInk;
    Unite(ink, text.drawn[std::size_t(k)].ink);
    if (!RectIsEmpty(ink)) {
      // Picture coordinates to local ones, then through the matrix to the canvas.
      const cRect local{ink.left + text.bounds.left, ink.top + text.bounds.top, ink.right + text.bounds.left,
                        ink.bottom + text.bounds.top};
      cRect area;
      cMatrix3::TransformRectBounds(area, text.matrix, local);
      area = Grown(area, 2);
      // The selection marks drawn before the edit may reach beyond the ink, so their area is
      // repainted as well.
      Unite(area, oldSelection);
      InvalidateRects(area, {}, true);
    }
    // RepaintText does this itself, but it does not run on this path, and the next full repaint
    // relies on the value.
    m_lastBounds = text.GetBounds(true);
  } else {
    RepaintText(text);
  }
  UpdateCaretPosition();
  TextEdited();
}

// With forward set, an empty selection deletes the character after the caret; without it, only
// selected text is deleted.
void cTextTool::DeleteSelectedText(bool forward) {
  cMvText* text = GetActiveText();
  if (!text) return;
  const std::uint64_t length = TextLength();
  const std::uint64_t from = std::min(std::min(m_anchor, m_caret), length);
  const std::uint64_t to = std::min(std::max(m_anchor, m_caret), length);
  // Nothing to delete: no run begins.
  if (from == to && (!forward || from >= length)) return;
  text = BeginRunEdit();
  if (!text) return;
  DeleteSelectionOrChar(*text, forward);
}

void cTextTool::DeleteSelectionOrChar(cMvText& text, bool forward) {
  const std::uint64_t length = std::uint64_t(std::max<std::int64_t>(text.GetLength(), 0));
  const std::uint64_t from = std::min(std::min(m_anchor, m_caret), length);
  const std::uint64_t to = std::min(std::max(m_anchor, m_caret), length);
  RepaintCaretBox(m_caretBox);
  RepaintText(text);
  if (from < to) {
    text.DeleteText(std::int64_t(from), std::int64_t(to));
    m_anchor = m_caret = from;
  } else if (forward && from < length) {
    // The caret keeps its position, since the characters after it move up to it.
    text.DeleteText(std::int64_t(from), std::int64_t(from) + 1);
  }
  text.Invalidate();
  RepaintText(text);
  UpdateCaretPosition();
  TextEdited();
}

bool cTextTool::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) {
  cToolHost& host = GetToolHost();
  cMvText* text = GetActiveText();
  switch (key) {
    case kKeyEscape:
      if (text) UpdateViews(0x10);
      host.ChangeTool(ID_TOOL_SELECT);
      host.UpdateCommandUI();
      return true;
    case kKeyEnd:
    case kKeyHome:
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown: {
      if (!text) return false;
      // Ctrl widens Home and End from the line to the whole text and has no effect on the arrow
      // keys.
      const bool ctrl = host.IsKeyDown(kKeyControl);
      std::int32_t kind = cMvText::kCaretLeft;
      switch (key) {
        case kKeyEnd: kind = ctrl ? cMvText::kCaretTextEnd : cMvText::kCaretLineEnd; break;
        case kKeyHome: kind = ctrl ? cMvText::kCaretTextStart : cMvText::kCaretLineStart; break;
        case kKeyLeft: kind = cMvText::kCaretLeft; break;
        case kKeyRight: kind = cMvText::kCaretRight; break;
        case kKeyUp: kind = cMvText::kCaretUp; break;
        default: kind = cMvText::kCaretDown; break;
      }
      // The old marks are noted before the caret moves, as both the selection and the caret box
      // have to be erased there.
      cRect area = GetSelectionBounds();
      const cRect oldBox = m_caretBox;
      const std::uint64_t length = TextLength();
      const std::int64_t moved = text->MoveCaret(std::int64_t(std::min(m_caret, length)), kind);
      m_caret = std::uint64_t(std::clamp<std::int64_t>(moved, 0, std::int64_t(length)));
      // Without Shift the anchor follows and the selection is gone. With Shift it stays: from
      // anchor 2 and caret 2, the right arrow moving to 3 selects one character.
      if (!host.IsKeyDown(kKeyShift)) m_anchor = m_caret;
      TakeStyleAt(*text, m_caret);
      RepaintSelectionFrom(area);
      RepaintCaretBox(oldBox);
      UpdateCaretPosition();
      RepaintCaretBox(m_caretBox);
      return true;
    }
    case kKeyDelete:
      DeleteSelectedText(true);
      UpdateViews(0x10);
      return true;
    default:
      return false;
  }
}

void cTextTool::OnDocumentChanged(const void*, std::uint32_t hints, void*) {
  // Only a change of the selection matters here; other updates must not end a typing run.
  if (!(hints & 0x20)) return;
  RecordFontRun();
  // The current object may be another one now, so the next edit has to take its own copy.
  m_copied = 0;
  cMvText* text = GetActiveText();
  if (!text) return;
  const std::uint64_t length = TextLength();
  // An empty text has no character to ask for a style, so the paragraph's own style is used. With
  // the caret at the end of a text that has characters, m_font stays as it is.
  if (length == 0) {
    if (!text->paragraphs.empty() && text->paragraphs.front()) m_font = text->paragraphs.front()->OwnStyle();
  } else if (m_caret < length) {
    if (const cFontStyle* style = text->GetCharAttrAt(std::int64_t(m_caret))) m_font = *style;
  }
  m_anchor = std::min(m_anchor, length);
  m_caret = std::min(m_caret, length);
  ShowFontColor();
}

// --- IME ---

bool cTextTool::OnImeComposition(std::uintptr_t wParam, std::intptr_t lParam) {
  if (!GetActiveText()) return false;
  const std::uint32_t flags = std::uint32_t(lParam);
  void* window = ViewWindow();
  cTextImeFacade& ime = GetTextImeFacade();
  // No flags means that the composition ended without a result. The composed characters are still
  // selected, so inserting an empty string removes them.
  if (flags == 0) {
    InsertText(u"", false, 0);
  } else {
    std::u16string s;
    // One message can carry both a finished string and a new composition. The finished string goes
    // first: it replaces the old composed characters, and the new ones then follow it.
    if (flags & TextIme::kResultStr) {
      if (ime.GetString(window, true, s)) InsertText(s, (flags & TextIme::kNoMoveCaret) != 0, 0);
    }
    if (flags & TextIme::kCompStr) {
      s.clear();
      ime.GetString(window, false, s);
      // An empty composition takes away the composed characters that are still selected. With no
      // selection nothing is deleted, since the call does not delete forward.
      if (s.empty()) {
        DeleteSelectedText(false);
      } else {
        const std::int32_t cursor = ime.GetCursorPos(window);
        // The string stays selected for the next message to replace, and a negative cursor
        // position counts as the start.
        InsertText(s, true, cursor < 0 ? 0 : cursor);
      }
    }
    if (flags & TextIme::kInsertChar)
      InsertText(std::u16string(1, char16_t(wParam)), (flags & TextIme::kNoMoveCaret) != 0, 0);
  }
  UpdateCaretPosition();
  return true;
}

// Carries the caret's rectangle from the layout through the text's matrix to the canvas, then to
// the view and the screen. The IME cursor is left out, so the window stays at the start of the
// composed characters.
void cTextTool::SetImePosition() {
  cMvText* text = GetActiveText();
  if (!text || !m_view) return;
  Morlaven::cTextCaret caret;
  if (!text->GetCaretRectClamped(std::int64_t(std::min(m_caret, TextLength())), caret)) return;
  const cPoint at = text->transform.position;
  text->UpdateMatrix();
  const cPointF a = text->matrix.Transform(float(caret.rect.left - at.x), float(caret.rect.top - at.y));
  const cPointF b = text->matrix.Transform(float(caret.rect.right - at.x), float(caret.rect.bottom - at.y));
  const cCoordMapping mapping = m_view->GetToolMapping();
  const cRect canvas{std::int32_t(std::floor(std::min(a.x, b.x))), std::int32_t(std::floor(std::min(a.y, b.y))),
                     std::int32_t(std::ceil(std::max(a.x, b.x))), std::int32_t(std::ceil(std::max(a.y, b.y)))};
  const cRect client = mapping.CanvasToClient(canvas);
  const cPoint topLeft = m_view->ClientToScreenPoint({client.left, client.top});
  const cPoint bottomRight = m_view->ClientToScreenPoint({client.right, client.bottom});
  GetTextImeFacade().PlaceCandidateWindow(ViewWindow(), topLeft,
                                          {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void cTextTool::BeginHanjaConversion() {
  cMvText* text = GetActiveText();
  if (!text) return;
  const std::uint64_t length = TextLength();
  const std::uint64_t start = std::min(std::min(m_anchor, m_caret), length);
  if (start >= length) return;
  cRect area = GetSelectionBounds();
  // Selects the single character after the caret, with the anchor behind it, so that whatever the
  // IME inserts next replaces that character.
  m_caret = std::min(m_caret, length);
  m_anchor = m_caret + 1;
  RepaintSelectionFrom(area);
  cTextImeFacade& ime = GetTextImeFacade();
  // Without an IME layout the character is only selected and nothing is converted.
  if (ime.IsImeLayout()) {
    Container::cWideString one;
    const std::uint64_t first = std::min(m_anchor, m_caret);
    text->GetText(std::int64_t(first), std::int64_t(first) + 1, one);
    if (one.GetLength() > 0) ime.ConvertHanja(ViewWindow(), one.c_str()[0]);
  }
}

// --- font, alignment, colour ---

void cTextTool::ApplyFontToSelection(std::uint32_t mask, bool record, const void* sender) {
  // Applies the masked fields of m_font, either as a finished step or as one value of a drag.
  // While a drag passes sizes 20, 21 and 22 with record false, only the first call makes a backup.
  // The final call with record true finds that backup and records it, so the drag is undone as one
  // step.
  cMvText* text = GetActiveText();
  if (!text || !m_doc) return;
  RepaintCaretBox(m_caretBox);
  cRect area = GetSelectionBounds();
  const cRect oldBox = m_caretBox;
  // A text still pending needs no backup, because its insertion step covers the change.
  if (!m_newText) {
    if (!m_fontRun) {
      auto backup = std::make_unique<cMvObjectBackupAction>(*m_doc, std::vector<cMvObject*>{text});
      if (record) {
        m_doc->AddAction(std::move(backup), GetUIText(IDS_ACTION_FONT));
      } else {
        // The first value of a drag: the text as it is now is the step's before-state.
        backup->Do();
        m_fontRun = std::move(backup);
      }
      // Later typing starts a run of its own after this step.
      m_copied = 0;
    }
    // Fetched again, because running the action may have changed what the document's current
    // object is.
    text = GetActiveText();
    if (!text) return;
  }
  const std::uint64_t length = TextLength();
  std::int64_t from = std::int64_t(std::min(std::min(m_anchor, m_caret), length));
  std::int64_t to = std::int64_t(std::min(std::max(m_anchor, m_caret), length));
  // A text picked as a layer but not clicked into is changed as a whole, as the
  // select tool changes it.
  if (m_editState == 0) from = 0, to = std::int64_t(length);
  // Marks the old bounds before the change, since a smaller font would otherwise leave pixels
  // outside the new ones.
  m_doc->AddDirtyRect(text->GetBounds(true));
  text->SetAttributeRange(from, to, m_font, mask);
  text->Invalidate();
  if (record) RecordFontRun();
  m_doc->SetModified(true);
  UpdateCaretPosition();
  StartCaretTimer();
  RepaintSelectionFrom(area);
  RepaintCaretBox(oldBox);
  RepaintText(*text);
  UpdateViews(0x400, sender);
}

void cTextTool::SetParagraphAlignment(std::int32_t alignment) {
  // Kept even without a text, because PlaceNewText gives it to the next new one.
  m_alignment = alignment;
  cMvText* text = GetActiveText();
  if (!text) return;
  const std::uint64_t length = TextLength();
  const std::int64_t from = std::int64_t(std::min(std::min(m_anchor, m_caret), length));
  const std::int64_t to = std::int64_t(std::min(std::max(m_anchor, m_caret), length));
  // Only a change is an edit of the run.
  bool changes = false;
  std::int64_t start = 0;
  for (const auto& p : text->paragraphs) {
    const std::int64_t end = start + p->Length();
    // Both ends count, so a bare caret is enough to touch its paragraph. With "ab" and "cd" and
    // the caret at 3, the first paragraph spans 0 to 2 and is left out, while the second spans 3
    // to 5 and is tested.
    if (start <= to && end >= from && p->alignment != alignment) changes = true;
    start = end + 1;
  }
  if (!changes) return;
  text = BeginRunEdit();
  if (!text) return;
  RepaintText(*text);
  text->SetAlignment(from, to, alignment);
  text->Invalidate();
  RepaintText(*text);
  UpdateCaretPosition();
  UpdateViews(0x400);
}

void cTextTool::SetSelectionColor(std::uint32_t argb) {
  // Set before any test, so characters typed next take the colour even if nothing is selected.
  m_font.Color = argb;
  cMvText* text = GetActiveText();
  if (!text) return;
  const std::uint64_t length = TextLength();
  const std::int64_t from = std::int64_t(std::min(std::min(m_anchor, m_caret), length));
  const std::int64_t to = std::int64_t(std::min(std::max(m_anchor, m_caret), length));
  if (from >= to) return;
  text = BeginRunEdit();
  if (!text) return;
  RepaintText(*text);
  cFontStyle color;
  color.Color = argb;
  // Only the colour field of the otherwise default style is applied; typeface, size and the rest
  // stay as they are in the selected characters.
  text->SetAttributeRange(from, to, color, cFontStyle::kFieldColor);
  text->Invalidate();
  RepaintText(*text);
  UpdateViews(0x400);
}

// --- clipboard ---

bool cTextTool::CopySelection() {
  cMvText* text = GetActiveText();
  if (!text) return false;
  const std::uint64_t length = TextLength();
  const std::int64_t from = std::int64_t(std::min(std::min(m_anchor, m_caret), length));
  const std::int64_t to = std::int64_t(std::min(std::max(m_anchor, m_caret), length));
  // An empty selection leaves the clipboard's content alone.
  if (from >= to) return false;
  Container::cWideString out;
  text->GetText(from, to, out);
  return GetTextClipboard().PutText(ViewWindow(), std::u16string(out.c_str() ? out.c_str() : u""));
}

bool cTextTool::Paste() {
  if (!GetActiveText()) return false;
  std::u16string text;
  if (!GetTextClipboard().GetText(ViewWindow(), text)) return false;
  // The inserted text replaces the selection and takes the style in m_font, as typed text does.
  InsertText(text, false, 0);
  return true;
}

bool cTextTool::CopyText() {
  // The result tells whether the command was this tool's to handle, not whether anything was
  // copied. The paste and delete commands below follow the same rule.
  if (!IsEditing()) return false;
  CopySelection();
  return true;
}

bool cTextTool::PasteText() {
  if (!IsEditing()) return false;
  Paste();
  return true;
}

bool cTextTool::DeleteText() {
  if (!IsEditing()) return false;
  // Only selected text goes; a bare caret deletes nothing here, unlike the Delete key.
  DeleteSelectedText(false);
  UpdateViews(0x10);
  return true;
}

bool cTextTool::SelectAllText() {
  cMvText* text = GetActiveText();
  if (!IsEditing() || !text) return false;
  cRect area = GetSelectionBounds();
  const cRect oldBox = m_caretBox;
  m_anchor = 0;
  m_caret = TextLength();
  // What comes next (a size, a colour) goes to the selected characters.
  if (m_editState == 0) m_editState = 1;
  RepaintSelectionFrom(area);
  RepaintCaretBox(oldBox);
  UpdateCaretPosition();
  RepaintCaretBox(m_caretBox);
  return true;
}

// --- entering from the select tool ---

void cTextTool::BeginEditAt(cMvText* text, cPoint canvasPoint) {
  if (!text || !m_doc) return;
  if (text != GetActiveText()) {
    // The pending step is entered before the selection leaves the text it belongs to.
    RecordPendingNewText();
    m_doc->SelectionVector().clear();
    m_doc->SelectionVector().push_back(text);
  }
  // Entering a text starts a new run, so the first edit takes its own copy even if this text was
  // edited before.
  m_copied = 0;
  m_editState = 1;
  const std::int64_t index = text->CharIndexAtPoint(LayoutPoint(*text, canvasPoint));
  m_anchor = m_caret = std::uint64_t(std::max<std::int64_t>(index, 0));
  m_lastBounds = text->GetBounds(true);
  TakeStyleAt(*text, m_caret);
  UpdateCaretPosition();
  StartCaretTimer();
  RepaintText(*text);
}

void cTextTool::BeginEditSelected(cMvText* text) {
  if (!text || !m_doc) return;
  if (text != GetActiveText()) {
    RecordPendingNewText();
    m_doc->SelectionVector().clear();
    m_doc->SelectionVector().push_back(text);
  }
  m_copied = 0;
  m_editState = 1;
  const std::int64_t length = text->GetLength();
  // The whole text is selected, so the first character typed replaces it all. The style shown is
  // that of the first character.
  m_anchor = 0;
  m_caret = std::uint64_t(std::max<std::int64_t>(length, 0));
  m_lastBounds = text->GetBounds(true);
  TakeStyleAt(*text, 0);
  UpdateCaretPosition();
  StartCaretTimer();
  RepaintText(*text);
}

// --- drawing ---

void cTextTool::DrawObject(Painter::cCanvas& target, cMvObject& object) {
  // The text tool paints nothing into the stroke picture: the edit target shows
  // as itself, limited by the region the way the base draws it.
  cTool::DrawObject(target, object);
}

// --- install ---

void InstallTextTool() {
  RegisterToolMaker(ToolKind::Text, [] {
    auto tool = std::make_unique<cTextTool>();
    // The tool is noted before its ownership passes to the caller.
    g_frameTextTool = tool.get();
    return std::unique_ptr<cTool>(std::move(tool));
  });
  // The hooks look the tool up when they are called and not when they are installed. Until a tool
  // has been made, or after it is destroyed, they do nothing, and objects that are not texts are
  // ignored.
  SetBeginTextEditHook([](cMvObject* text, cPoint canvasPoint) {
    if (g_frameTextTool && IsText(text)) g_frameTextTool->BeginEditAt(static_cast<cMvText*>(text), canvasPoint);
  });
  SetBeginTextEditSelectedHook([](cMvObject* text) {
    if (g_frameTextTool && IsText(text)) g_frameTextTool->BeginEditSelected(static_cast<cMvText*>(text));
  });
}
