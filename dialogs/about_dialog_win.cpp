// The system header first: the toolkit names its bitmap loader through its macro.
#include <windows.h>

#include "dialogs/about_dialog.h"

#include "dialogs/about_texts.h"
#include "dialogs/web_link.h"
#include "foundation/application.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "foundation/wide_string.h"
#include "raster/gdi_win.h"
#include "settings/update_schedule.h"
#include "toolkit/core/skin/skin.h"

using Application::g_app;
#include "resources/resource_ids.h"

namespace {

// The cast works because wchar_t on Windows is a 16-bit UTF-16 unit, the same size as char16_t.
void SetText(HWND dialog, int id, const std::u16string& text) {
  SetDlgItemTextW(dialog, id, reinterpret_cast<const wchar_t*>(text.c_str()));
}

// The product link from the configured web address; empty when there is none
// or it is no web address.
std::u16string ConfiguredLink() {
  const cAboutWebLinks& links = AboutWebLinks();
  // Calling an empty std::function throws, so the hook is tested before it is used.
  if (!links.webAddress) return {};
  const std::u16string address = links.webAddress();
  // An empty address has to stop here: AboutLinkTarget appends its suffix even to empty text and
  // would return "pro".
  if (address.empty()) return {};
  const std::u16string link = AboutLinkTarget(address.c_str());
  return IsWebLink(link) ? link : std::u16string();
}

}  // namespace

Container::cWideString BannerVersionText() {
  Container::cWideString text;
  if (!g_app) return text;
  const Container::cWideString version = g_app->GetVersionText();
  std::int32_t parts[4] = {};
  // All four parts are parsed but two are shown, so parts 2, 5, 1, 0 give "ver. 2.5".
  if (version.GetLength() == 0 || !ParseVersionText(version.c_str(), parts)) return text;
  text.Format(u"ver. %d.%d", parts[0], parts[1]);
  return text;
}

void DrawBannerVersion(GDI::cPictureDC& banner, const Container::cWideString& text) {
  if (text.GetLength() == 0 || !banner.hdc) return;
  LOGFONTW font{};
  // The skin supplies the typeface, and the fallback fills in when there is no skin or its face
  // name is blank. Height and width are set afterwards, so the skin's own font size has no
  // influence on the plate.
  if (Skin::cSkin* skin = Skin::GetCurrentSkin()) font = skin->BaseLogFont;
  if (font.lfFaceName[0] == 0) Skin::FallbackLogFont(font);
  // A negative height asks for 20 pixels of character height, without the internal leading that a
  // positive value would include.
  font.lfHeight = -20;
  font.lfWidth = 20 / 2;
  HFONT handle = CreateFontIndirectW(&font);
  HGDIOBJ old = SelectObject(banner.hdc, handle);
  SetBkMode(banner.hdc, TRANSPARENT);
  SetTextColor(banner.hdc, RGB(0x33, 0x33, 0x33));
  TextOutW(banner.hdc, 335, 110, AsWchar(text.c_str()), int(text.GetLength()));
  // A font must not be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(banner.hdc, old);
  DeleteObject(handle);
  // GDI may batch its calls. WriteBannerVersion reads the pixels directly after this returns, so
  // the text must have reached the bitmap by then.
  GdiFlush();
}

void WriteBannerVersion(Painter::cPicture& banner, const Container::cWideString& text) {
  if (text.GetLength() == 0 || !banner.pixels || banner.width <= 0 || banner.height <= 0) return;
  GDI::cPictureDC picture;
  // If no device context can be made, the banner stays as it was, without a version.
  if (!picture.Create(SIZE{banner.width, banner.height})) return;
  picture.picture.CopyRect(cPoint{0, 0}, banner, cRect(0, 0, banner.width, banner.height));
  DrawBannerVersion(picture, text);
  Painter::cPicture& drawn = picture.picture;
  // Byte 3 is alpha. It is set over the whole picture, so the result is opaque whatever alpha the
  // source had.
  for (std::int32_t y = 0; y < drawn.height; ++y)
    for (std::int32_t x = 0; x < drawn.width; ++x) drawn.PixelAt(x, y)[3] = 255;
  // The banner may share its buffer with the loaded bitmap: write into a fresh one.
  banner.Free();
  // The drawn pixels belong to the local picture, which ends with this function, so the banner
  // needs its own copy.
  banner.CreateCopy(drawn);
}

cAboutDialog::cAboutDialog() = default;
cAboutDialog::~cAboutDialog() = default;

bool cAboutDialog::OnInitDialog() {
  m_banner.Subclass(GetDlgItem(m_handle, IDC_ABOUT_BANNER), 0);
  m_version.Subclass(GetDlgItem(m_handle, IDC_ABOUT_VERSION), 0);
  m_linkStatic.Subclass(GetDlgItem(m_handle, IDS_PRODUCT_URL), 0);
  m_ok.Subclass(GetDlgItem(m_handle, IDOK), 0);
  Window::cDialog::OnInitDialog();
  // m_link is set only here, so the link's target and the text that UpdateTexts shows come from
  // the same string.
  m_link = ConfiguredLink();
  m_linkStatic.SetTarget(m_link.c_str());
  // The static's type is a number held in the SS_TYPEMASK bits, not a set of flags, so the old
  // type is cleared before SS_BITMAP goes in.
  if (HWND banner = m_banner.GetHandle())
    SetWindowLongW(banner, GWL_STYLE, (GetWindowLongW(banner, GWL_STYLE) & ~SS_TYPEMASK) | SS_BITMAP);
  // The resized picture static draws its canvas.
  if (m_banner.LoadBitmap(1299)) {
    m_banner.GetCanvas() = m_banner.GetPicture();
    WriteBannerVersion(m_banner.GetCanvas(), BannerVersionText());
  }
  if (g_app) {
    HINSTANCE module = static_cast<HINSTANCE>(g_app->GetResourceModule().GetHandle());
    HICON icon = module ? static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(100), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))
                        : nullptr;
    // The resource module's icon wins; the program's own icon 100 is tried when that module or its
    // icon cannot be loaded.
    if (!icon)
      icon = static_cast<HICON>(LoadImageW(static_cast<HINSTANCE>(g_app->GetExecutableModule().GetHandle()), MAKEINTRESOURCEW(100),
                                           IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    if (icon) SendDlgItemMessageW(m_handle, IDC_ABOUT_ICON, STM_SETICON, WPARAM(icon), 0);
  }
  RefreshButtons();
  return true;
}

// Sets the buttons once as the dialog opens. OnUpdateControl answers from the same two hooks, so a
// change to either condition belongs in both places.
void cAboutDialog::RefreshButtons() {
  const cAboutWebLinks& links = AboutWebLinks();
  EnableWindow(GetDlgItem(m_handle, IDC_CHECK_UPDATE), links.openUpdatesPage ? TRUE : FALSE);
  EnableWindow(GetDlgItem(m_handle, IDC_VISIT_SUPPORT), links.openSupportPage ? TRUE : FALSE);
}

bool cAboutDialog::OnUpdateControl(Window::cControlModifier* modifier) {
  const cAboutWebLinks& links = AboutWebLinks();
  if (modifier->id == IDC_CHECK_UPDATE) {
    modifier->Enable(bool(links.openUpdatesPage));
    return true;
  }
  if (modifier->id == IDC_VISIT_SUPPORT) {
    modifier->Enable(bool(links.openSupportPage));
    return true;
  }
  return Window::cDialog::OnUpdateControl(modifier);
}

void cAboutDialog::UpdateTexts() {
  // The general texts go in first, so whatever they put in the three controls below is replaced.
  if (g_language) SetControlTexts();
  if (!g_app) return;
  tagVS_FIXEDFILEINFO info{};
  // With no version resource in either module, the name and the link text are left alone too, not
  // just the version.
  if (!g_app->GetResourceModule().GetVersionInfo(info) && !g_app->GetExecutableModule().GetVersionInfo(info)) return;
  SetText(m_handle, IDC_ABOUT_NAME, u"Zelvik MorlavenPro");
  SetText(m_handle, IDC_ABOUT_VERSION, FormatVersionText(info.dwProductVersionMS, info.dwProductVersionLS));
  SetText(m_handle, IDS_PRODUCT_URL, m_link);
}

bool cAboutDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // Other notifications from the same controls, such as focus changes, go to the base class.
  if (code != BN_CLICKED) return Window::cDialog::OnCommand(id, code, sender);
  const cAboutWebLinks& links = AboutWebLinks();
  switch (id) {
    case IDC_CHECK_UPDATE:
      // A click on a button whose hook is empty does nothing but still counts as handled.
      if (links.openUpdatesPage) links.openUpdatesPage();
      return true;
    case IDC_VISIT_SUPPORT:
      if (links.openSupportPage) links.openSupportPage();
      return true;
    case IDC_COPYRIGHTS: ShowCopyrightDialog(); return true;
    default: return Window::cDialog::OnCommand(id, code, sender);
  }
}

void cAboutDialog::ShowCopyrightDialog() {
  cCopyrightDialog dialog;
  dialog.DoModal(IDD_COPYRIGHT, this);
}

bool cCopyrightDialog::OnInitDialog() {
  Window::cDialog::OnInitDialog();
  CenterOn(nullptr);
  // The credits are a text to read: the dialog's own first focus would select the whole
  // box and scroll it to its end.
  if (HWND ok = GetDlgItem(m_handle, IDOK)) {
    ::SetFocus(ok);
    // False tells the dialog manager that the focus is already set; true would let it move the
    // focus to its own choice.
    return false;
  }
  return true;
}

void cCopyrightDialog::UpdateTexts() {
  if (g_language) SetControlTexts();
  SetText(m_handle, IDS_LIBRARY_, LibraryLine(GetUIText(IDS_LIBRARY_)));
  Container::cWideString credits;
  bool read = false;
  if (g_app) {
    Container::cWideString path(g_app->GetExecutableFolder().c_str());
    path.Append(u"\\Copyright.txt");
    read = ReadTextFile(credits, path.c_str());
  }
  SetDlgItemTextW(m_handle, IDC_COPYRIGHT_TEXT,
                  reinterpret_cast<const wchar_t*>(read ? credits.c_str() : BuiltInCredits()));
  if (HWND box = GetDlgItem(m_handle, IDC_COPYRIGHT_TEXT)) {
    // This puts the caret at the start without selecting anything. Setting the selection does not
    // scroll by itself, so the second message brings the caret into view.
    SendMessageW(box, EM_SETSEL, 0, 0);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
  }
}

void RunAboutDialog(Window::cWindow* owner) {
  cAboutDialog dialog;
  dialog.DoModal(IDD_APP_ABOUT, owner);
}
