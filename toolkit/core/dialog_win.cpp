/*
 * Runs dialogs made from resource templates or from a bare in-memory header, and supplies a window
 * class that stands in for the system's drop-down combo box. DoModal and CreateModeless put the
 * object in the pending slot, let PrepareTemplate rewrite a copy of the template if wanted, and
 * call the system. DialogProc binds the pending object at WM_INITDIALOG and from then on passes
 * messages to WindowProc, which sorts them out to the handlers. The rewritten template and the
 * records of left-out controls stay in the dialog, so MakeLeftOutControl can build such a control
 * later. Commands and state queries go on from a dialog to its visible child dialogs.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/application.h"
#include "foundation/text_table.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Window {

namespace {

// Empty until SetDialogControlHooks fills it; a hook may be null, so its callers test it first.
cDialogControlHooks g_hooks;

// The dialog whose WM_COMMAND is being dispatched, and whether its base OnCommand ran.
struct cCommandDispatch {
  // Compared by address and never followed, so it may outlive the dialog it names.
  const cWindow* dialog = nullptr;
  // Set by cDialog::OnCommand when it runs for that same dialog; a child dialog's OnCommand,
  // reached through the walk, leaves it alone.
  bool baseRan = false;
};
cCommandDispatch g_commandDispatch;

// Both sizes hold for a 64-bit build. The tip control tells the record's layout from cbSize, so a
// shorter structure from other header settings should stop the build here.
static_assert(sizeof(TTTOOLINFOW) == 72, "the tool record the tip control reads");
static_assert(sizeof(RAWINPUTHEADER) == 24, "the raw input header size");

HWND HandleOf(const cWindow* object) { return object ? object->GetHandle() : nullptr; }

// The casts to short keep the sign, as a point can lie left of or above the origin: a low word of
// 0xFFFB is -5, not 65531.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

COLORREF ColorRefOf(const Skin::cSkin* skin, int index) { return GDI::ToColorRef(skin->GetColor(index)); }

std::u16string ClassNameOf(HWND window) {
  // A failed call answers 0 and gives an empty name, which matches none of the class names
  // compared with here.
  wchar_t name[257] = {};
  const int length = GetClassNameW(window, name, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(name), length > 0 ? std::size_t(length) : 0);
}

// Ignores case, as window class names do.
bool SameName(const std::u16string& name, const wchar_t* other) {
  return lstrcmpiW(reinterpret_cast<const wchar_t*>(name.c_str()), other) == 0;
}

// The language resource module when it holds the template, else the program.
HINSTANCE TemplateModule(std::int32_t id) {
  if (Application::cWinApp* app = Application::g_app) {
    HINSTANCE language = app->GetResourceModule().GetHandle();
    // Decided for each template id, so a language module may hold some of the dialogs while the
    // program supplies the rest.
    if (language != nullptr && FindResourceW(language, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG)))
      return language;
  }
  return GetToolkitInstance();
}

// Messages before WM_INITDIALOG never reach an object; WM_INITDIALOG binds the pending one.
INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // These two see messages that come before an object is bound as well, so they stand ahead of the
  // lookup.
  NoteStateRefreshChange(window, message, wParam, lParam);
  NoteShowing(window, message, wParam, lParam);
  // A label's access key: the dialog manager focuses the label, then moves on to the next
  // tab stop after the focus. The label keeps the focus until then, so the move lands on
  // the control it names rather than the one after.
  if (message == WM_NEXTDLGCTL && LOWORD(lParam) != 0 && wParam != 0) {
    // With a nonzero low word of lParam, wParam is the handle of the control to focus; otherwise
    // it would be a direction, which is left to the dialog manager.
    HWND target = reinterpret_cast<HWND>(wParam);
    if (IsChild(window, target) && dynamic_cast<cStatic*>(cWindow::FromHandle(target)) != nullptr) {
      // Must be alive while SetFocus runs, since the label takes the focus inside that call.
      const cHoldLabelFocus hold;
      SetFocus(target);
      // TRUE tells the dialog manager that the message is done, so it does not move the focus a
      // second time; the message's own result goes in this slot.
      SetWindowLongPtrW(window, DWLP_MSGRESULT, 0);
      return TRUE;
    }
  }
  cWindow* object = cWindow::FromHandle(window);
  if (object == nullptr) {
    // FALSE leaves the message to the dialog manager's default handling.
    if (message != WM_INITDIALOG || GetPendingObject() == nullptr) return FALSE;
    object = BindPendingObject(window);
    if (object == nullptr) return FALSE;
  }
  // The answer is a dialog procedure's: nonzero for handled, FALSE for default handling, except
  // where a message such as WM_CTLCOLORDLG returns its value directly.
  return object->WindowProc(message, wParam, lParam);
}

// --- the drop-down list class ---

// The height the system's combo box of the style takes with the font, read from one made
// for it once per font and style (each of those makes a list window, a few milliseconds
// under Wine); 0 when none can be made.
int SystemComboHeight(HWND parent, DWORD style, DWORD exStyle, int width, int height, HFONT font) {
  // The font part is compared byte by byte, so unused bytes in it must be zero or equal fonts
  // would miss each other.
  struct cKey {
    LOGFONTW font;
    bool hasFont;
    DWORD style, exStyle;
  };
  struct cMeasured {
    cKey key;
    int height;
  };
  // Lives as long as the program and grows by one entry for each new mix of font and style.
  static std::vector<cMeasured> measured;
  cKey key{};
  // GetObjectW answers the number of bytes it wrote; anything but a whole LOGFONTW counts as no
  // font.
  key.hasFont = font != nullptr && GetObjectW(font, sizeof key.font, &key.font) == sizeof key.font;
  // The bits that can change how the system sizes the box; not its place, state or tab stop.
  key.style = style & ~DWORD(WS_VISIBLE | WS_DISABLED | WS_TABSTOP | WS_GROUP);
  key.exStyle = exStyle;
  // The face name's buffer past its end is whatever the font's maker left there.
  if (key.hasFont) {
    // For "Arial" the length is 5, so places 5 to 31 of the 32 are cleared.
    const std::size_t length = wcsnlen(key.font.lfFaceName, LF_FACESIZE);
    std::fill(key.font.lfFaceName + length, key.font.lfFaceName + LF_FACESIZE, L'\0');
  } else {
    // Clears what a failed read may have left, so that two keys without a font compare equal.
    key.font = LOGFONTW{};
  }
  // The width and height are not part of the key: the closed height of a drop-down box follows its
  // font and style, and the height given at its making is for the dropped list.
  for (const cMeasured& m : measured)
    if (m.key.hasFont == key.hasFont && m.key.style == key.style && m.key.exStyle == key.exStyle &&
        std::memcmp(&m.key.font, &key.font, sizeof key.font) == 0)
      return m.height;
  // The probe is never visible, and the extra style keeps the parent from being told of its making
  // and destruction.
  HWND probe = CreateWindowExW(exStyle | WS_EX_NOPARENTNOTIFY, L"ComboBox", L"", (style | WS_CHILD) & ~DWORD(WS_VISIBLE),
                               0, 0, width, height, parent, nullptr, GetToolkitInstance(), nullptr);
  // A failure is not remembered, so the next box tries again; the 0 makes FitDropList leave the
  // size as it is.
  if (probe == nullptr) return 0;
  if (font != nullptr) SendMessageW(probe, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Screen coordinates, of which just the difference between bottom and top is used.
  RECT rect{};
  GetWindowRect(probe, &rect);
  DestroyWindow(probe);
  measured.push_back(cMeasured{key, int(rect.bottom - rect.top)});
  return measured.back().height;
}

// The low four bits of the style hold the kind as a number, not as flags: CBS_DROPDOWN is 2 and
// CBS_DROPDOWNLIST is 3, so the kind has to be compared whole.
constexpr DWORD kKindMask = 0x0F;
// The edit part's id and the style flag the system's combo box gives it.
constexpr int kEditPartId = 1001;
constexpr DWORD kEditOfCombo = 0x200;

// Read from the window's style on the spot, so it also serves during WM_CREATE, before the edit
// part exists.
bool HasEditPart(HWND window) { return (DWORD(GetWindowLongPtrW(window, GWL_STYLE)) & kKindMask) == CBS_DROPDOWN; }

// As the system's combo box does on its making and on a new font: the box keeps its
// width and takes the height of its closed face. A box with an edit part closes to the
// height of a drop-down list's (the probe for it would make the list window too).
void FitDropList(HWND window, HFONT font) {
  RECT rect{};
  GetWindowRect(window, &rect);
  DWORD style = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
  // Changes the local copy from kind 2 to kind 3 for the measuring; the window's own style stays.
  if ((style & kKindMask) == CBS_DROPDOWN) style = (style & ~kKindMask) | CBS_DROPDOWNLIST;
  const int height = SystemComboHeight(GetParent(window), style, DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                                       rect.right - rect.left, rect.bottom - rect.top, font);
  // A 0 means nothing could be measured. A height that already fits is left alone, which spares a
  // needless WM_SIZE.
  if (height > 0 && height != rect.bottom - rect.top)
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where the system's combo box puts its edit part: inside its two-pixel frame, left of
// the drop-down button (a scroll bar's width), one pixel in from both.
void PlaceEditPart(HWND window) {
  HWND edit = GetDlgItem(window, kEditPartId);
  // There is none in a drop-down list, nor yet when FitDropList resizes the box during WM_CREATE
  // and WM_SIZE comes here.
  if (edit == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  const int inset = 3;
  const int right = client.right - GetSystemMetrics(SM_CXVSCROLL) - inset;
  // With a client area of 100 by 21 and a 17-pixel scroll bar, right is 80 and the edit part is 77
  // wide and 15 high. The lower bound of 0 covers a box smaller than its frame and button.
  SetWindowPos(edit, nullptr, inset, inset, std::max(0, right - inset), std::max(0, int(client.bottom) - 2 * inset),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The edit part as the system's combo box makes it; the toolkit's combo box binds it.
void MakeEditPart(HWND window) {
  // The box's style decides the edit part's: the flags for scrolling, case and character
  // conversion have edit control counterparts with other values, so they are carried over one by
  // one.
  const DWORD box = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
  DWORD style = WS_CHILD | WS_VISIBLE | ES_NOHIDESEL | ES_LEFT | kEditOfCombo;
  if (box & CBS_AUTOHSCROLL) style |= ES_AUTOHSCROLL;
  if (box & CBS_LOWERCASE) style |= ES_LOWERCASE;
  if (box & CBS_UPPERCASE) style |= ES_UPPERCASE;
  if (box & CBS_OEMCONVERT) style |= ES_OEMCONVERT;
  // A box made disabled gets no WM_ENABLE for it, so the state has to be copied at the making.
  if (box & WS_DISABLED) style |= WS_DISABLED;
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
  // Made with no size; PlaceEditPart then finds it by its id and gives it its place, or does
  // nothing if the making failed.
  CreateWindowExW(0, L"Edit", L"", style, 0, 0, 0, 0, window, reinterpret_cast<HMENU>(std::intptr_t(kEditPartId)),
                  instance, nullptr);
  PlaceEditPart(window);
}

// Looks after the box's size, its edit part and that part's colours, and paints nothing itself.
// Messages that end in break go on to DefWindowProcW.
LRESULT CALLBACK DropListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      // The system's combo box shows no scroll bars or border of its own window.
      const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
      // Done before the system first works out the client area, so no room is set aside for bars
      // or a border. The message still goes to DefWindowProcW, whose answer lets the making
      // continue.
      SetWindowLongPtrW(window, GWL_STYLE, style & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL | WS_BORDER));
      break;
    }
    case WM_CREATE:
      // No font has been sent yet, so the box is measured with the system's default. The height
      // must be settled before the edit part is placed inside it.
      FitDropList(window, nullptr);
      if (HasEditPart(window)) MakeEditPart(window);
      return 0;
    case WM_SETFONT:
      FitDropList(window, reinterpret_cast<HFONT>(wParam));
      // A drop-down list has no edit part and is finished after the fit.
      if (HWND edit = GetDlgItem(window, kEditPartId)) {
        SendMessageW(edit, WM_SETFONT, wParam, lParam);
        PlaceEditPart(window);
      }
      return 0;
    case WM_SIZE:
      PlaceEditPart(window);
      return 0;
    case WM_ENABLE:
      // Enabling or disabling a window does not change its children's own state, so the edit part
      // is told separately.
      if (HWND edit = GetDlgItem(window, kEditPartId)) EnableWindow(edit, BOOL(wParam));
      return 0;
    case WM_CTLCOLOREDIT:
    // A disabled or read-only edit control asks for its colours with this message instead of
    // WM_CTLCOLOREDIT.
    case WM_CTLCOLORSTATIC:
      // The system's combo box hands its edit part's colours to its own parent.
      return SendMessageW(GetParent(window), message, wParam, lParam);
    case WM_ERASEBKGND:
      // Claims the background as erased, so it is not filled before the face is drawn over it.
      return 1;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Clears the pending slot when the creation call returns, whatever happened inside.
struct cPendingScope {
  // The slot must hold the object before the system call starts, because WM_INITDIALOG arrives
  // inside that call. If no window comes of it, a pointer left behind would be bound to the next
  // dialog made.
  explicit cPendingScope(cWindow* object) : m_object(object) { SetPendingObject(object); }
  ~cPendingScope() {
    // Another dialog made in the meantime may have put its own object there, and that one must
    // stay.
    if (GetPendingObject() == m_object) SetPendingObject(nullptr);
  }
  cWindow* m_object;
};

// Visible children in Z order, up to the first one without an object; read once a
// window during a state refresh.
template <typename Visit>
bool WalkVisibleChildren(HWND parent, Visit visit) {
  std::vector<HWND> children;
  // During a refresh the handles come as a list. Each is turned into an object just before its
  // visit, and one without an object is passed over rather than ending the walk.
  if (StateRefreshChildren(parent, children)) {
    for (HWND child : children)
      if (cWindow* object = cWindow::FromHandle(child))
        if (visit(object)) return true;
    return false;
  }
  // The next sibling is read from the child just visited, so a visitor that answers false must
  // leave that window in existence.
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    cWindow* object = cWindow::FromHandle(child);
    // This ends the walk, while a hidden child is merely skipped: siblings further down the Z
    // order are not visited.
    if (object == nullptr) break;
    if (!IsWindowVisible(child)) continue;
    if (visit(object)) return true;
  }
  return false;
}

}  // namespace

bool RegisterDropListClass() {
  // Runs once, and the answer is kept even when it is false; PrepareTemplate then leaves combo
  // boxes with the system's class.
  static const bool registered = [] {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    // Global: a template's controls are made with the template module's instance.
    // The system combo box's class style but double clicks: its own procedure took
    // those, and a second press here is a press.
    WNDCLASSEXW system = {};
    system.cbSize = sizeof(system);
    // Without the system's class information the style starts from 0, and the new class has
    // CS_GLOBALCLASS alone.
    const UINT systemStyle = GetClassInfoExW(nullptr, L"ComboBox", &system) ? system.style : 0;
    windowClass.style = (systemStyle & ~UINT(CS_DBLCLKS | CS_GLOBALCLASS)) | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = DropListProc;
    windowClass.hInstance = GetToolkitInstance();
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = reinterpret_cast<const wchar_t*>(kDropListClass);
    // A class of this name that is already registered serves as well, so that error counts as
    // success.
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// Copies the table, so the caller need not keep it; null takes the hooks away.
void SetDialogControlHooks(const cDialogControlHooks* hooks) { g_hooks = hooks ? *hooks : cDialogControlHooks{}; }

cDialog::cDialog() : m_layout(nullptr, 0) {}
cDialog::~cDialog() = default;

void cDialog::UpdateTexts() {
  // While m_madeWithTexts is set the window already has its texts from the template, and walking
  // the controls would be wasted. WM_INITDIALOG clears the mark, so a later call does the walk.
  if (g_language != nullptr && !m_madeWithTexts) SetControlTexts();
}

bool cDialog::UpdateTextsWhenShown() { return true; }

void cDialog::RecalcLayout() {
  if (m_handle == nullptr) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  cLayout::Arrange(&m_layout, GDI::FromRECT(client), 0);
}

bool cDialog::PreTranslateMessage(tagMSG* message) {
  // True means that the message has been dealt with, dispatching included, and the message loop
  // must not dispatch it again.
  return m_handle != nullptr && IsDialogMessageW(m_handle, message) != FALSE;
}

void cDialog::OnEndSession(bool, std::int32_t) {
  // Unless overridden, this ends the loop that DoModal is waiting in; a modeless dialog is left as
  // it is.
  if (m_modal) OnCancel();
}

void cDialog::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  // A press on the dialog's bare surface does not move the focus, so an open drop-down has to be
  // closed by hand.
  if (g_hooks.closeDropDown != nullptr) {
    if (cWindow* focus = GetFocusObject()) g_hooks.closeDropDown(focus);
  }
  cWindow::OnLButtonDown(keys, point);
}

void cDialog::SetToolTip(cToolTip* toolTip) {
  m_toolTip = toolTip;
  // Null just drops the pointer; tools already given to the earlier tip control are not taken out.
  if (toolTip != nullptr) AddToolTips();
}

namespace {
// A dialog used as a pane inside another has no WS_POPUP, so its OK or Cancel ends nothing. For
// one run by DoModal the result given here is what DoModal returns.
void EndIfPopup(HWND window, INT_PTR result) {
  if (window != nullptr && (GetWindowLongPtrW(window, GWL_STYLE) & WS_POPUP)) EndDialog(window, result);
}
}  // namespace

void cDialog::OnOK() { EndIfPopup(m_handle, IDOK); }
void cDialog::OnCancel() { EndIfPopup(m_handle, IDCANCEL); }
void cDialog::OnYes() { EndIfPopup(m_handle, IDYES); }
void cDialog::OnNo() { EndIfPopup(m_handle, IDNO); }

void cDialog::SetCaptionText() {
  // The template's id is also the id of its caption text, and a negative one means there is no
  // such text. A text missing from the language blanks the caption instead of leaving the old one.
  if (m_templateId < 0 || g_language == nullptr || m_handle == nullptr) return;
  Container::cWideString caption;
  if (!GetUITextPlain(m_templateId, caption)) caption.Assign(u"");
  SetTextWhenChanged(m_handle, caption.c_str());
}

bool cDialog::OnInitDialog() {
  SetCaptionText();
  // May come before the objects are attached, because AddToolTips goes by window class and id and
  // needs no objects.
  SetToolTip(GetSharedToolTip());
  AttachChildControls();
  // True lets the dialog manager give the focus to the first control that takes it.
  return true;
}

// True means that m_keptTemplate holds the template to use; false means the resource is to be used
// as it stands. The steps run in a fixed order: controls left out, then drop-down classes, then
// texts.
bool cDialog::PrepareTemplate(std::int32_t templateId) {
  // A dialog object may be opened again, so nothing of its last opening may remain.
  m_keptTemplate.clear();
  m_leftOut.clear();
  m_madeWithTexts = false;
  // The class must exist before a template names it, as a dialog with an unknown control class
  // normally fails to open.
  const bool ownDropLists = m_ownDropLists && RegisterDropListClass();
  const bool texts = m_textsInTemplate && g_language != nullptr;
  // With nothing to change, the resource is neither loaded nor copied here.
  if (m_leaveOut.empty() && !ownDropLists && !texts) return false;
  HINSTANCE module = TemplateModule(templateId);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(templateId), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return false;
  // If this step fails the later ones are not tried either, and the dialog opens whole with no
  // left-out records.
  if (!m_leaveOut.empty() && !LeaveControlsOut(static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found),
                                               m_leaveOut, m_keptTemplate, m_leftOut)) {
    m_keptTemplate.clear();
    m_leftOut.clear();
    return false;
  }
  // Each step works on the last one's template, or the resource's when none changed it.
  auto change = [&](auto step) {
    // A buffer of its own, since the source may be m_keptTemplate itself, which must stay
    // unchanged while the step reads it.
    std::vector<std::uint8_t> changed;
    const bool fromKept = !m_keptTemplate.empty();
    const std::uint8_t* source = fromKept ? m_keptTemplate.data() : static_cast<const std::uint8_t*>(bytes);
    const std::size_t size = fromKept ? m_keptTemplate.size() : SizeofResource(module, found);
    // A step that answers false changes nothing and the template before it stands; for the class
    // step that is the usual outcome in a dialog without combo boxes.
    if (step(source, size, changed)) m_keptTemplate = std::move(changed);
  };
  if (ownDropLists)
    change([](const std::uint8_t* source, std::size_t size, std::vector<std::uint8_t>& changed) {
      return ReplaceDropListClass(source, size, kDropListClass, changed);
    });
  if (texts)
    change([&](const std::uint8_t* source, std::size_t size, std::vector<std::uint8_t>& changed) {
      // As SetCaptionText and SetControlTexts would set them.
      Container::cWideString caption;
      if (!GetUITextPlain(templateId, caption)) caption.Assign(u"");
      const std::u16string title(caption.c_str(), std::size_t(caption.GetLength()));
      auto textOf = [this](const cTemplateControl& control, std::u16string& text) {
        // An ordinal of 0 means that the class is given by name, so both spellings of a button or
        // a label are recognised.
        const bool named = control.classOrdinal == 0;
        const bool button = control.classOrdinal == 0x80 || (named && SameName(control.className, L"Button"));
        const bool label = control.classOrdinal == 0x82 || (named && SameName(control.className, L"Static"));
        // A label with no id of its own has -1, which reads here as 0xFFFF or 0xFFFFFFFF; either
        // is shut out.
        if ((!button && !label) || control.id >= 0xFFFF) return false;
        Container::cWideString language;
        // A control whose text the language lacks keeps the one in the template.
        if (!GetUIText(ControlTextId(std::int32_t(control.id)), language)) return false;
        text.assign(language.c_str(), std::size_t(language.GetLength()));
        return true;
      };
      // The mark keeps UpdateTexts from setting the same texts again at WM_INITDIALOG. If this
      // fails it stays false and the texts are set by the walk.
      m_madeWithTexts = ReplaceTemplateTexts(source, size, &title, textOf, changed);
      return m_madeWithTexts;
    });
  // One successful step is enough; the others may have left the template as it was.
  return !m_keptTemplate.empty();
}

LResult cDialog::DoModal(std::int32_t templateId, cWindow* owner) {
  cPendingScope pending(this);
  HWND ownerHandle = HandleOf(owner);
  // The system hides a minimised window's owned windows with it, so the dialog would run unseen.
  if (ownerHandle != nullptr && IsIconic(ownerHandle)) ShowWindow(ownerHandle, SW_RESTORE);
  m_templateId = templateId;
  // Read by OnEndSession, and true for as long as the system's dialog loop runs.
  m_modal = 1;
  // Returns when the dialog ends, with the value given to EndDialog or the system's own failure
  // value. Members are written afterwards, so the object must outlive the loop.
  const INT_PTR result =
      PrepareTemplate(templateId)
          ? DialogBoxIndirectParamW(TemplateModule(templateId),
                                    reinterpret_cast<const DLGTEMPLATE*>(m_keptTemplate.data()), ownerHandle,
                                    DialogProc, 0)
          : DialogBoxParamW(TemplateModule(templateId), MAKEINTRESOURCEW(templateId), ownerHandle, DialogProc, 0);
  // WM_INITDIALOG clears this too, but it never comes when the dialog cannot be made.
  m_madeWithTexts = false;
  m_modal = 0;
  return result;
}

bool cDialog::CreateModeless(std::int32_t templateId, WindowHandle parent) {
  cPendingScope pending(this);
  m_templateId = templateId;
  if (PrepareTemplate(templateId)) {
    // OnInitDialog has already run when this call returns, as WM_INITDIALOG is sent during the
    // making.
    const bool made = CreateDialogIndirectParamW(TemplateModule(templateId),
                                                 reinterpret_cast<const DLGTEMPLATE*>(m_keptTemplate.data()), parent,
                                                 DialogProc, 0) != nullptr;
    m_madeWithTexts = false;
    return made;
  }
  return CreateDialogParamW(TemplateModule(templateId), MAKEINTRESOURCEW(templateId), parent, DialogProc, 0) !=
         nullptr;
}

bool cDialog::LeftOutRect(std::uint32_t id, cRect& rect) const {
  // The conversion below depends on the dialog's font, so it needs the living window.
  if (m_handle == nullptr) return false;
  for (const cTemplateControl& c : m_leftOut) {
    if (c.id != id) continue;
    // The template gives a place and a size, so the far corner is formed before the conversion.
    // With base units of 6 by 13, an x of 40 becomes 60 pixels and a y of 16 becomes 26.
    RECT r{c.x, c.y, c.x + c.cx, c.y + c.cy};
    MapDialogRect(m_handle, &r);
    rect = cRect(r.left, r.top, r.right, r.bottom);
    return true;
  }
  return false;
}

// Null for an id that was not left out or a window that could not be made. The record stays in
// m_leftOut, so a second call makes a second window; the caller has to remember the first.
WindowHandle cDialog::MakeLeftOutControl(std::uint32_t id, WindowHandle after) {
  const cTemplateControl* control = nullptr;
  for (const cTemplateControl& c : m_leftOut)
    if (c.id == id) control = &c;
  cRect rect;
  if (control == nullptr || !LeftOutRect(id, rect)) return nullptr;
  // As the dialog manager makes a template's control: a child that tells its parent
  // nothing of its making, here hidden until the dialog shows it.
  static const wchar_t* const kClassNames[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox"};
  const std::uint16_t ordinal = control->classOrdinal;
  // Ordinal 0x80 is entry 0, Button, and 0x85 is entry 5, ComboBox; another nonzero ordinal is
  // passed on as a class atom. A left-out combo box gets the system's class, because its record
  // was taken before PrepareTemplate's class step.
  const wchar_t* className = ordinal >= 0x80 && ordinal <= 0x85 ? kClassNames[ordinal - 0x80]
                             : ordinal ? reinterpret_cast<const wchar_t*>(std::uintptr_t(ordinal))
                                       : reinterpret_cast<const wchar_t*>(control->className.c_str());
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(m_handle, GWLP_HINSTANCE));
  HWND window = CreateWindowExW(control->exStyle | WS_EX_NOPARENTNOTIFY, className,
                                reinterpret_cast<const wchar_t*>(control->text.c_str()),
                                (control->style | WS_CHILD) & ~DWORD(WS_VISIBLE), rect.left, rect.top, rect.Width(),
                                rect.Height(), m_handle, reinterpret_cast<HMENU>(std::uintptr_t(control->id)),
                                instance ? instance : GetToolkitInstance(), nullptr);
  if (window == nullptr) return nullptr;
  // The dialog manager does this for the controls it makes; without it the control would show the
  // system's default font.
  SendMessageW(window, WM_SETFONT, WPARAM(SendMessageW(m_handle, WM_GETFONT, 0, 0)), FALSE);
  // The Z order is also the tab order and the order of the child walks, so the caller names the
  // control to follow; null puts the new one last.
  SetWindowPos(window, after ? HWND(after) : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return window;
}

bool cDialog::HasTemplate(std::int32_t templateId) {
  // Looks in the module DoModal and CreateModeless would use, so the answer holds for them as
  // well.
  return FindResourceW(TemplateModule(templateId), MAKEINTRESOURCEW(templateId),
                       reinterpret_cast<LPCWSTR>(RT_DIALOG)) != nullptr;
}

bool cDialog::CreateFromTemplate(std::uint32_t exStyle, const char16_t* caption, std::uint32_t style,
                                 const cRect& rect, cWindow* parent, std::int32_t templateId) {
  // OnInitDialog sets the caption from this id when a language is loaded, so a given caption lasts
  // only with a negative id.
  m_templateId = templateId;
  // Lets the Tab key and access keys of the outer dialog go into this pane's controls as if they
  // were its own.
  if (dynamic_cast<cDialog*>(parent) != nullptr && !(style & WS_POPUP)) {
    exStyle |= WS_EX_CONTROLPARENT;
    style |= DS_CONTROL;
  }
  const std::u16string title(caption ? caption : u"");
  // Header (18 bytes), menu and class (2 x 2), the caption and its NUL; WORD-aligned.
  std::vector<WORD> block(9 + 2 + title.size() + 1, 0);
  auto* header = reinterpret_cast<DLGTEMPLATE*>(block.data());
  // The style must not include DS_SETFONT: the system would then read font fields after the
  // caption, and the block has none.
  header->style = style;
  header->dwExtendedStyle = exStyle;
  header->cdit = 0;
  header->x = static_cast<short>(rect.left);
  header->y = static_cast<short>(rect.top);
  header->cx = static_cast<short>(rect.Width());
  header->cy = static_cast<short>(rect.Height());
  // Words 0 to 8 are the header, 9 and 10 are zero for no menu and the default class, and the
  // caption starts at 11. "Log" makes a block of 15 words, with its end mark at 14.
  for (std::size_t i = 0; i < title.size(); ++i) block[11 + i] = title[i];
  HWND window = nullptr;
  {
    cPendingScope pending(this);
    window = CreateDialogIndirectParamW(GetToolkitInstance(), header, HandleOf(parent), DialogProc, 0);
  }
  if (window == nullptr) return false;
  // The header's numbers were taken as dialog units, while the rectangle is in pixels, so the
  // window is put right afterwards.
  MoveWindow(window, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
  return true;
}

void cDialog::AttachChildControls() {
  if (m_handle == nullptr) return;
  for (HWND child = GetWindow(m_handle, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    // A control bound earlier, say by a derived dialog, keeps its object.
    if (FromHandle(child) != nullptr) continue;
    const std::u16string name = ClassNameOf(child);
    const auto style = static_cast<std::uint32_t>(GetWindowLongPtrW(child, GWL_STYLE));
    cWindow* object = nullptr;
    if (SameName(name, L"Static")) {
      // Takes plain text, simple and etched statics; icons, bitmaps and owner-drawn ones stay
      // without an object here.
      const std::uint32_t type = style & SS_TYPEMASK;
      if (type <= SS_RIGHT || type == SS_SIMPLE || (type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME))
        object = new cStatic;
    } else if (SameName(name, L"Button")) {
      // The group box is 7, between BS_AUTO3STATE at 6 and BS_USERBUTTON at 8, so the ranges below
      // step round it. Owner-drawn buttons, at 11, fall outside and get no object.
      const std::uint32_t type = style & BS_TYPEMASK;
      if (type == BS_GROUPBOX) {
        object = new cGroupBox;
      } else if (type <= BS_AUTO3STATE || (type >= BS_USERBUTTON && type <= BS_PUSHBOX)) {
        object = new cButton;
      }
    }
    if (object == nullptr) continue;
    // No pointer is kept here: a bound object is left to its auto-delete setting, and one that
    // could not be bound is deleted at once.
    object->SetAutoDelete(true);
    if (!object->Subclass(child, 0)) delete object;
  }
}

void cDialog::SetControlTexts() {
  SetCaptionText();
  if (m_handle == nullptr) return;
  for (HWND child = GetWindow(m_handle, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    // Ids 0 to 0xFFFE pass. The cast turns negative ids into large numbers, so the one comparison
    // shuts them out too.
    if (id == -1 || static_cast<unsigned>(id) >= 0xFFFF) continue;
    const std::u16string name = ClassNameOf(child);
    cWindow* object = FromHandle(child);
    // Asks for the object as well as the class name, so a toolkit button or label counts even on a
    // window of another class.
    const bool ours = dynamic_cast<cButton*>(object) != nullptr || dynamic_cast<cStatic*>(object) != nullptr;
    if (!ours && !SameName(name, L"Static") && !SameName(name, L"Button")) continue;
    if (!ShowsLanguageText(child)) continue;
    Container::cWideString text;
    if (!GetUIText(ControlTextId(id), text)) continue;
    // A text the language leaves as it was is neither set nor painted again (a language
    // switch walks hundreds of controls).
    if (!SetTextWhenChanged(child, text.c_str())) continue;
    // A picture static draws its canvas alone: its new text changes nothing on the screen.
    if (dynamic_cast<cPictureStatic*>(object) != nullptr) continue;
    // Only marks the area for painting; the erase removes what a longer old text would leave
    // beside a shorter new one.
    RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  }
}

void cDialog::AddToolTips() {
  if (m_toolTip == nullptr || m_toolTip->GetHandle() == nullptr || m_handle == nullptr) return;
  for (HWND child = GetWindow(m_handle, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    // Leaves out 0, negative ids and 0xFFFF, which name no text of a control.
    if (id < 1 || id > 0xFFFE) continue;
    const std::u16string name = ClassNameOf(child);
    const bool known = SameName(name, L"Button") || SameName(name, L"ComboBox") || SameName(name, L"Static") ||
                       SameName(name, reinterpret_cast<const wchar_t*>(kDropListClass));
    // A control of another class still counts if it says that it behaves as a button.
    if (!known && !(SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) continue;
    char16_t text[512];
    const char16_t* whole = GetUITextOrEmpty(id);
    FormatCommandTextWithShortcut(text, std::size(text), whole ? whole : u"", nullptr);
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    // The tool is the child window itself, and the tip control watches that window's mouse
    // messages on its own, so the dialog has nothing to relay.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = child;
    info.uId = reinterpret_cast<UINT_PTR>(child);
    GetClientRect(child, &info.rect);
    info.hinst = GetToolkitInstance();
    info.lpszText = reinterpret_cast<wchar_t*>(text);
    SendMessageW(m_toolTip->GetHandle(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

bool cDialog::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  if (g_commandDispatch.dialog == this) g_commandDispatch.baseRan = true;
  // BN_CLICKED is 0, the code that menu choices and the dialog manager's Enter and Esc carry too,
  // so those reach the same four handlers.
  if (code == BN_CLICKED) {
    switch (id) {
      // Returns straight after the handler, which may have closed the dialog.
      case IDOK: OnOK(); return true;
      case IDCANCEL: OnCancel(); return true;
      case IDYES: OnYes(); return true;
      case IDNO: OnNo(); return true;
      default: break;
    }
  }
  // Other commands are offered to the visible child dialogs in Z order until one answers true.
  return WalkVisibleChildren(m_handle, [&](cWindow* child) {
    auto* dialog = dynamic_cast<cDialog*>(child);
    return dialog != nullptr && dialog->OnCommand(id, code, sender);
  });
}

bool cDialog::OnUpdateControl(cControlModifier* modifier) {
  // The same walk as OnCommand's: the first child dialog that knows the control settles its state.
  return WalkVisibleChildren(m_handle, [&](cWindow* child) {
    auto* dialog = dynamic_cast<cDialog*>(child);
    return dialog != nullptr && dialog->OnUpdateControl(modifier);
  });
}

void cDialog::UpdateControlStates(cWindow* target) {
  if (target == nullptr || m_handle == nullptr) return;
  // Must be alive during the walk, as it lets WalkVisibleChildren work from child lists read once,
  // also in the nested calls.
  cStateRefreshScope refresh;
  cModifier modifier(this);
  WalkVisibleChildren(m_handle, [&](cWindow* child) {
    if (dynamic_cast<cButton*>(child) != nullptr) {
      // One modifier serves the whole walk, with the id changed for each button before the target
      // is asked.
      modifier.id = GetDlgCtrlID(child->GetHandle());
      target->OnUpdateControl(&modifier);
    } else {
      child->UpdateControlStates(target);
    }
    // False keeps the walk going, since here no child may end it for the others.
    return false;
  });
}

LResult cDialog::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  const auto keys = static_cast<std::uint32_t>(wParam);
  switch (message) {
    case WM_CREATE:
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return TRUE;
    case WM_MOVE: {
      POINT point = PointOf(lParam);
      OnMove(&point);
      return TRUE;
    }
    case WM_SIZE:
      OnSize(keys, LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_PAINT:
      return OnPaint() ? TRUE : FALSE;
    case WM_CLOSE:
      OnClose();
      return TRUE;
    case WM_ERASEBKGND: {
      GDI::cDC dc(reinterpret_cast<HDC>(wParam), false);
      return OnEraseBackground(&dc) ? TRUE : FALSE;
    }
    case WM_ENDSESSION:
      OnEndSession(wParam != 0, static_cast<std::int32_t>(lParam));
      return FALSE;
    case WM_SHOWWINDOW:
      OnShowWindow(wParam != 0, static_cast<std::uint32_t>(lParam));
      return TRUE;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // A zero wParam means a menu sent this; otherwise it is the id of a control.
      if (wParam == 0 && DrawMenuItemPicture(item)) return TRUE;
      cWindow* owner = (wParam != 0 && item != nullptr) ? FromHandle(item->hwndItem) : nullptr;
      if (owner != nullptr) {
        // The control's object draws itself; the dialog steps in when there is none.
        owner->OnDrawItem(keys, item);
      } else {
        OnDrawItem(keys, item);
      }
      return TRUE;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (wParam == 0 && MeasureMenuItemPicture(item)) return TRUE;
      if (wParam != 0 && item != nullptr) {
        // Unlike the drawing record, this one has no window handle, so the control is found by its
        // id.
        cWindow* owner = FromHandle(GetDlgItem(m_handle, int(item->CtlID)));
        if (owner != nullptr && owner->OnMeasureItem(keys, item)) return TRUE;
      }
      return OnMeasureItem(keys, item) ? TRUE : FALSE;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      LResult result = 0;
      // The dialog comes first, then the object of the control that sent the message, which need
      // not be a button or label.
      bool handled = OnNotify(header, &result);
      if (!handled && header != nullptr) {
        cWindow* sender = FromHandle(header->hwndFrom);
        if (sender != nullptr && sender != this) handled = sender->OnNotify(header, &result);
      }
      if (!handled) return FALSE;
      // A dialog procedure's return only says that the message was handled; the sender gets its
      // answer from this slot.
      SetWindowLongPtrW(m_handle, DWLP_MSGRESULT, result);
      return TRUE;
    }
    case WM_CONTEXTMENU: {
      POINT point = PointOf(lParam);
      OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), &point);
      return TRUE;
    }
    case WM_NCDESTROY:
      OnNcDestroy();
      return TRUE;
    case WM_INPUT: {
      UINT size = 0;
      auto input = reinterpret_cast<HRAWINPUT>(lParam);
      // Called without a buffer it answers 0 and fills in the size; the second call must then give
      // exactly that many bytes, or the input is dropped.
      if (GetRawInputData(input, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0 || size == 0) return TRUE;
      std::vector<std::uint8_t> buffer(size);
      if (GetRawInputData(input, RID_INPUT, buffer.data(), &size, sizeof(RAWINPUTHEADER)) == size)
        OnRawInput(reinterpret_cast<RAWINPUT*>(buffer.data()));
      return TRUE;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: {
      const std::uint32_t repeat = LOWORD(lParam), flags = HIWORD(lParam);
      if (message == WM_KEYDOWN) {
        OnKeyDown(keys, repeat, flags);
      } else {
        OnKeyUp(keys, repeat, flags);
      }
      return TRUE;
    }
    case WM_INITDIALOG: {
      const bool answer = OnInitDialog();
      // Comes after OnInitDialog, so controls that an override adds there get their texts as well.
      UpdateTexts();
      // Later walks (a language change) set the texts again.
      m_madeWithTexts = false;
      return answer ? TRUE : FALSE;
    }
    case WM_COMMAND: {
      cWindow* sender = FromHandle(reinterpret_cast<HWND>(lParam));
      const std::uint32_t id = LOWORD(wParam), code = HIWORD(wParam);
      // The control's own object has the first say, and when it answers true the dialog's
      // OnCommand does not run.
      if (sender != nullptr && sender != this && sender->OnCommand(id, code, sender)) return TRUE;
      // An override that answers false still gets the base handling (OK, Cancel,
      // child dialogs), once. The marks live outside the object, which a handler may
      // have destroyed, and are restored for a command sent from inside the handler.
      const cCommandDispatch outer = g_commandDispatch;
      g_commandDispatch = {this, false};
      // Kept outside the object, because m_handle cannot be read once a handler has destroyed it.
      HWND window = m_handle;
      const bool handled = OnCommand(id, code, sender);
      const bool baseRan = g_commandDispatch.baseRan;
      g_commandDispatch = outer;
      if (handled) return TRUE;
      // An override that called the base has baseRan true and is finished. One that did not goes
      // on below, but only if the window still belongs to this object.
      if (baseRan || FromHandle(window) != this) return FALSE;
      // Named with its class to get past the override, which has already run.
      return cDialog::OnCommand(id, code, sender) ? TRUE : FALSE;
    }
    case WM_SYSCOMMAND:
      OnSysCommand(keys, lParam);
      // FALSE lets the system carry out the command, such as moving or closing.
      return FALSE;
    case WM_TIMER:
      return OnTimer(keys, lParam) ? TRUE : FALSE;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      cWindow* control = FromHandle(reinterpret_cast<HWND>(lParam));
      // A scroll bar of the dialog's own window comes with no control and goes straight to the
      // dialog's handlers.
      if (control != nullptr) {
        if (message == WM_VSCROLL && g_hooks.numberEditOfSpin != nullptr) {
          // A spin control's step goes to the number field it belongs to, ahead of the general
          // scroll target.
          if (cWindow* edit = g_hooks.numberEditOfSpin(control)) {
            edit->OnVScroll(LOWORD(wParam), HIWORD(wParam), control);
            return TRUE;
          }
        }
        if (g_hooks.scrollTarget != nullptr) {
          if (HWND target = g_hooks.scrollTarget(control)) {
            SendMessageW(target, message, wParam, lParam);
            return TRUE;
          }
        }
      }
      if (message == WM_HSCROLL) {
        OnHScroll(LOWORD(wParam), HIWORD(wParam), control);
      } else {
        OnVScroll(LOWORD(wParam), HIWORD(wParam), control);
      }
      return TRUE;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      POINT point = PointOf(lParam);
      if (message == WM_MOUSEMOVE) OnMouseMove(keys, &point);
      else if (message == WM_LBUTTONDOWN) OnLButtonDown(keys, &point);
      else if (message == WM_LBUTTONUP) OnLButtonUp(keys, &point);
      else if (message == WM_MBUTTONDOWN) OnMButtonDown(keys, &point);
      else OnMButtonUp(keys, &point);
      return TRUE;
    }
    case WM_MOUSEWHEEL: {
      // In screen coordinates, unlike the points of the button and move messages above.
      POINT point = PointOf(lParam);
      return OnMouseWheel(LOWORD(wParam), HIWORD(wParam), &point) ? TRUE : FALSE;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // Without a skin the system's own colours are used. With one, the brush is returned
      // directly, not through DWLP_MSGRESULT, and it remains the skin's.
      if (m_skin == nullptr) return FALSE;
      HDC dc = reinterpret_cast<HDC>(wParam);
      switch (message) {
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
          SetTextColor(dc, ColorRefOf(m_skin, Skin::WindowTextColor));
          SetBkColor(dc, ColorRefOf(m_skin, Skin::WindowBackColor));
          return reinterpret_cast<LResult>(m_skin->WindowBrush.handle);
        case WM_CTLCOLORBTN:
          SetTextColor(dc, ColorRefOf(m_skin, Skin::WindowTextColor));
          SetBkColor(dc, ColorRefOf(m_skin, Skin::WindowBackColor));
          return reinterpret_cast<LResult>(m_skin->PressedBrush.handle);
        case WM_CTLCOLORSCROLLBAR:
          return reinterpret_cast<LResult>(m_skin->WindowBrush.handle);
        // Disabled and read-only edit fields ask with this message too, so they take the face
        // colours rather than the window ones.
        case WM_CTLCOLORSTATIC:
          SetTextColor(dc, ColorRefOf(m_skin, Skin::FaceTextColor));
          SetBkColor(dc, ColorRefOf(m_skin, Skin::FaceColor));
          return reinterpret_cast<LResult>(m_skin->FaceBrush.handle);
        default:
          return reinterpret_cast<LResult>(m_skin->FaceBrush.handle);
      }
    }
    default:
      return FALSE;
  }
}

}  // namespace Window
