/*
 * Builds and replaces what a skin draws with: its colour set, brushes, font family, text styles
 * and picture. LoadPicture and ApplyColor both go through SetColors, which remakes the brushes
 * every time but creates fonts only when the normal or second one is missing. SetFont and
 * SetSecondFont replace the fonts and measure them again, and FitFontsToText uses them to change
 * the typeface while windows are still using the old fonts. One current skin is shared through a
 * global pointer, which ApplySkinBaseColors recolours in place.
 */
#include <windows.h>

#include "toolkit/core/skin/skin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "foundation/application.h"
#include "toolkit/core/skin/skin_face_win.h"

namespace Skin {

namespace {

// Borrowed, not owned: nothing here deletes the skin, so whoever does must first set another one
// or null.
cSkin* g_currentSkin = nullptr;

HBRUSH MakeSolidBrush(Painter::Color color) { return CreateSolidBrush(GDI::ToColorRef(color)); }

// A brush made from another's description; null when the other has none.
HGDIOBJ CopyBrush(const GDI::cBrush& source) {
  if (!source.handle) return nullptr;
  LOGBRUSH description{};
  // GetObjectW returns the number of bytes written, so any other size means the description is
  // incomplete.
  if (GetObjectW(source.handle, sizeof(description), &description) != sizeof(description)) return nullptr;
  return CreateBrushIndirect(&description);
}

void ReplaceHandle(GDI::cGdiObject& object, HGDIOBJ handle) {
  // The object owns its handle, so the old one is deleted. Passing the handle it already holds
  // would leave it with a deleted one.
  if (object.handle) DeleteObject(object.handle);
  object.handle = handle;
}

// tmHeight (+ tmExternalLeading) of the font on the screen; the height guessed from
// the description when there is no screen DC.
std::int32_t MeasureFont(HFONT font, const LOGFONTW& description, bool withLeading) {
  HDC screen = GetDC(nullptr);
  // An lfHeight of -12 gives 12 * 12 / 10 = 14.
  if (!screen) return std::abs(description.lfHeight) * 12 / 10;
  HGDIOBJ old = SelectObject(screen, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  const BOOL ok = GetTextMetricsW(screen, &metrics);
  // The font has to leave the DC before the DC is released, as it belongs to the caller.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  if (!ok) return std::abs(description.lfHeight) * 12 / 10;
  return metrics.tmHeight + (withLeading ? metrics.tmExternalLeading : 0);
}

float EscapementRadians(std::int32_t escapement) {
  // LOGFONT counts tenths of a degree: -900 is -90 degrees, about -1.571 radians.
  return float((escapement / 10.0) * 3.141592653589793 / 180);
}

}  // namespace

void FallbackLogFont(LOGFONTW& out) {
  std::memset(&out, 0, sizeof(out));
  // A negative lfHeight asks for a character height without internal leading.
  out.lfHeight = -12;
  std::wcscpy(out.lfFaceName, L"MS Shell Dlg");
}

// Sets colours and the picture format only; brushes and fonts come with the first SetColors.
cSkin::cSkin() : SkinColors(DefaultSkinColors()) { SkinPicture.format = Painter::Argb32; }

// The default constructor runs first, so CopyFrom finds initialised handles to replace.
cSkin::cSkin(CopyTag, const cSkin& other) : cSkin() { CopyFrom(other); }

cSkin::~cSkin() = default;

// The caller owns the new skin and has to delete it.
cSkin* cSkin::Clone() const { return new cSkin(CopyTag{}, *this); }

void cSkin::CopyFrom(const cSkin& other) {
  // Needed for more than speed: the brushes are deleted below before they are copied, so a
  // self-copy would lose them.
  if (&other == this) return;
  SkinVersion = other.SkinVersion;
  SkinColors = other.SkinColors;
  PictureId = other.PictureId;
  BaseLogFont = other.BaseLogFont;
  SystemLogFont = other.SystemLogFont;
  FontHeight = other.FontHeight;
  FontHeightLarge = other.FontHeightLarge;
  FontHeightRounded = other.FontHeightRounded;
  SecondLogFont = other.SecondLogFont;
  SecondFontHeight = other.SecondFontHeight;
  MarginX = other.MarginX;
  MarginY = other.MarginY;
  SkinFlags = other.SkinFlags;
  for (std::size_t i = 0; i < SkinFonts.size(); ++i) SkinFonts[i].Assign(other.SkinFonts[i]);
  SecondFont.Assign(other.SecondFont);
  SkinTextStyles = other.SkinTextStyles;
  ReplaceHandle(WindowBrush, nullptr);
  // Each skin gets brushes of its own, so that deleting them in one leaves the other's intact.
  WindowBrush.handle = CopyBrush(other.WindowBrush);
  ReplaceHandle(FaceBrush, nullptr);
  FaceBrush.handle = CopyBrush(other.FaceBrush);
  ReplaceHandle(PressedBrush, nullptr);
  PressedBrush.handle = CopyBrush(other.PressedBrush);
  WindowBrushColor = other.WindowBrushColor;
  FaceBrushColor = other.FaceBrushColor;
  PressedBrushColor = other.PressedBrushColor;
  SkinPicture.Assign(other.SkinPicture);
}

void cSkin::DeleteBrushes() {
  ReplaceHandle(WindowBrush, nullptr);
  ReplaceHandle(FaceBrush, nullptr);
  ReplaceHandle(PressedBrush, nullptr);
}

// A null pointer selects colours derived from the current system colours.
void cSkin::SetColors(const cSkinColorSet* colors) {
  DeleteBrushes();
  if (colors)
    SkinColors = *colors;
  else
    SetSystemSkinColors(SkinColors);
  CreateFonts();
  // The brush colours are recorded beside the handles, so they always describe the brushes made
  // just below.
  FaceBrushColor = SkinColors[FaceColor];
  PressedBrushColor = SkinColors[FacePressedColor];
  WindowBrushColor = SkinColors[WindowBackColor];
  FaceBrush.handle = MakeSolidBrush(FaceBrushColor);
  PressedBrush.handle = MakeSolidBrush(PressedBrushColor);
  WindowBrush.handle = MakeSolidBrush(WindowBrushColor);
}

void cSkin::CreateFonts() {
  // Lets SetColors run repeatedly without discarding fonts chosen earlier through SetFont.
  if (SkinFonts[FontNormal].handle && SecondFont.handle) return;
  NONCLIENTMETRICSW metrics{};
  OSVERSIONINFOW version{};
  // GetVersionExW fails unless the size is filled in beforehand.
  version.dwOSVersionInfoSize = sizeof(version);
  // The padded-border field exists from Windows 6.0 on; older systems refuse the longer record.
  const bool vista = GetVersionExW(&version) && version.dwMajorVersion >= 6;
  metrics.cbSize = vista ? 504 : 500;
  LOGFONTW description;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
    description = metrics.lfMessageFont;
  else
    FallbackLogFont(description);
  // Kept apart from BaseLogFont because FitFontsToText starts from the system's typeface even
  // after the base has changed.
  SystemLogFont = description;
  // Only the missing one is created; an existing font stays as it is.
  if (!SkinFonts[FontNormal].handle) SetFont(description);
  if (!SecondFont.handle) SetSecondFont(description);
}

void cSkin::SetFont(const LOGFONTW& logFont) {
  const LOGFONTW base = logFont;  // the argument may be BaseLogFont itself
  for (GDI::cFont& font : SkinFonts) ReplaceHandle(font, nullptr);
  BaseLogFont = base;
  const LONG h = base.lfHeight;
  struct Variant {
    LONG height;
    LONG weight;  // 0: the base's
    BYTE italic;
    LONG escapement;
  };
  // Zero in weight, italic or escapement keeps the base's value. A base height of -12 gives -14
  // for 6/5, -9 for 3/4 and -36 for the triple size, as integer division cuts towards zero.
  const Variant variants[kSkinFontCount] = {
      {h, 0, 0, 0},          {h * 6 / 5, 0, 0, 0},     {h * 3 / 4, 0, 0, 0},
      {h, 700, 0, 0},        {h, 0, 1, 0},             {h, 700, 1, 0},
      {h, 0, 0, -900},       {h * 6 / 5, 0, 0, -900},  {h * 3, 0, 0, 0},
  };
  for (int i = 0; i < kSkinFontCount; ++i) {
    LOGFONTW d = base;
    d.lfHeight = variants[i].height;
    if (variants[i].weight) d.lfWeight = variants[i].weight;
    if (variants[i].italic) d.lfItalic = 1;
    if (variants[i].escapement) d.lfEscapement = variants[i].escapement;
    SkinFonts[std::size_t(i)].handle = CreateFontIndirectW(&d);
  }

  const auto face = reinterpret_cast<const char16_t*>(base.lfFaceName);
  for (cFontStyle& style : SkinTextStyles) {
    // Resetting first matters on repeated calls: otherwise style 3 would stay bold after a change
    // from a bold base to a normal one.
    style = cFontStyle();
    style.Typeface = face;
  }
  SkinTextStyles[0].Size = SkinTextStyles[0].Width = float(std::abs(h));
  SkinTextStyles[1].Size = SkinTextStyles[1].Width = float(std::abs(h * 6 / 5));
  SkinTextStyles[2].Size = float(std::abs(h));
  SkinTextStyles[2].Width = float(std::abs(base.lfWidth));
  SkinTextStyles[2].Style = cFontStyle::kBold;
  // Style 2 follows the base's own rotation, while style 3 is fixed at -90 degrees.
  SkinTextStyles[2].angle = EscapementRadians(base.lfEscapement);
  SkinTextStyles[3].Size = float(std::abs(h));
  SkinTextStyles[3].Width = float(std::abs(base.lfWidth));
  if (base.lfWeight >= 700) SkinTextStyles[3].Style = cFontStyle::kBold;
  SkinTextStyles[3].angle = EscapementRadians(-900);

  // Must follow the creation loop, since it measures the new normal font.
  FontHeight = MeasureFont(SkinFonts[FontNormal].Get(), base, true);
  FontHeightLarge = FontHeight * 5 / 4;
  // Rounds up to a multiple of 8: 16 stays 16, 17 becomes 24.
  FontHeightRounded = (FontHeight + 7) & ~7;
}

void cSkin::SetSecondFont(const LOGFONTW& logFont) {
  const LOGFONTW description = logFont;
  ReplaceHandle(SecondFont, nullptr);
  SecondLogFont = description;
  SecondFont.handle = CreateFontIndirectW(&SecondLogFont);
  // Measured without external leading, unlike FontHeight.
  SecondFontHeight = MeasureFont(SecondFont.Get(), SecondLogFont, false);
}

namespace {

struct FontSwap {
  // Index i in both arrays means the same font before and after; the extra last slot is for the
  // second font.
  std::array<HGDIOBJ, kSkinFontCount + 1> from{}, to{};
};

void SwapWindowFont(HWND window, const FontSwap& swap) {
  const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
  // A window that uses the system's default font reports null and is left alone.
  if (!font) return;
  for (std::size_t i = 0; i < swap.from.size(); ++i)
    if (swap.from[i] == font && swap.to[i]) {
      // Stops at the first match, so the successor just set isn't looked up again.
      SendMessageW(window, WM_SETFONT, WPARAM(swap.to[i]), TRUE);
      return;
    }
}

BOOL CALLBACK SwapChildFont(HWND window, LPARAM swap) {
  SwapWindowFont(window, *reinterpret_cast<const FontSwap*>(swap));
  return TRUE;
}

BOOL CALLBACK SwapTopFont(HWND window, LPARAM swap) {
  SwapWindowFont(window, *reinterpret_cast<const FontSwap*>(swap));
  // EnumChildWindows also visits the children of children, so the child callback needs no
  // recursion.
  EnumChildWindows(window, SwapChildFont, swap);
  return TRUE;
}

}  // namespace

// Returns true only when the typeface was replaced. Without a normal font, or when the picked face
// is already the base's, nothing changes.
bool cSkin::FitFontsToText(std::u16string_view sample) {
  if (!SkinFonts[FontNormal].handle) return false;
  // Picking from the system's face rather than the current one lets a later sample lead back to
  // it.
  const LOGFONTW& system = SystemLogFont.lfFaceName[0] ? SystemLogFont : BaseLogFont;
  const std::u16string face = PickTextFace(reinterpret_cast<const char16_t*>(system.lfFaceName), sample);
  if (face == reinterpret_cast<const char16_t*>(BaseLogFont.lfFaceName)) return false;
  LOGFONTW base = BaseLogFont, second = SecondLogFont;
  // At most 31 characters are copied, so the zeroed last element always ends the name.
  const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  for (LOGFONTW* d : {&base, &second}) {
    std::memset(d->lfFaceName, 0, sizeof d->lfFaceName);
    std::memcpy(d->lfFaceName, face.data(), n * sizeof(char16_t));
  }
  // The old fonts stay alive until every window that holds one has its successor.
  FontSwap swap;
  for (int i = 0; i < kSkinFontCount; ++i) {
    swap.from[std::size_t(i)] = SkinFonts[std::size_t(i)].handle;
    // Emptying the handle keeps SetFont from deleting a font that windows still hold; from now on
    // only swap.from refers to it.
    SkinFonts[std::size_t(i)].handle = nullptr;
  }
  swap.from[kSkinFontCount] = SecondFont.handle;
  SecondFont.handle = nullptr;
  SetFont(base);
  SetSecondFont(second);
  for (int i = 0; i < kSkinFontCount; ++i) swap.to[std::size_t(i)] = SkinFonts[std::size_t(i)].handle;
  swap.to[kSkinFontCount] = SecondFont.handle;
  // Reaches only top-level windows of the calling thread and their children, so this belongs on
  // the thread that owns the windows using these fonts.
  EnumThreadWindows(GetCurrentThreadId(), SwapTopFont, reinterpret_cast<LPARAM>(&swap));
  for (HGDIOBJ old : swap.from)
    if (old) DeleteObject(old);
  return true;
}

// The result concerns the picture alone: on false, the new colours, brushes and PictureId are
// already in place.
bool cSkin::LoadPicture(const Application::cWinApp& app, const cSkinColorSet* colors, std::int32_t pictureId) {
  SetColors(colors);
  PictureId = pictureId;
  // Freed before the module is looked up, so an unknown id doesn't leave the former picture
  // behind.
  SkinPicture.Free();
  const Application::cModule* module = app.BitmapModule(pictureId);
  return module && module->LoadBitmapPicture(SkinPicture, pictureId);
}

bool cSkin::ApplyColor(const Application::cWinApp& app, const cSkinBaseColors* base, std::int32_t pictureId) {
  if (!base) return LoadPicture(app, nullptr, pictureId);
  // Starts from the defaults, so an entry that the derivation doesn't write still has a defined
  // colour.
  cSkinColorSet set = DefaultSkinColors();
  DeriveSkinColors(set, *base);
  return LoadPicture(app, &set, pictureId);
}

cSkinBaseColors SystemSkinBaseColors() {
  cSkinBaseColors base;
  base.Face = FromColorRef(GetSysColor(COLOR_BTNFACE));
  base.Caption = FromColorRef(GetSysColor(COLOR_ACTIVECAPTION));
  base.SelectedBack = FromColorRef(GetSysColor(COLOR_HIGHLIGHT));
  // Filled with a constant, where the other three read the current system colours.
  base.ControlLine = kControlLineSystemColor;
  return base;
}

void SetSystemSkinColors(cSkinColorSet& set) { DeriveSkinColors(set, SystemSkinBaseColors()); }

cSkin* GetCurrentSkin() { return g_currentSkin; }
void SetCurrentSkin(cSkin* skin) { g_currentSkin = skin; }

// Changes colours and brushes but, unlike ApplyColor, leaves the picture and its id alone. Without
// a current skin it does nothing.
void ApplySkinBaseColors(const cSkinBaseColors* base) {
  cSkin* skin = g_currentSkin;
  if (!skin) return;
  if (!base) {
    skin->SetColors(nullptr);
    return;
  }
  cSkinColorSet set = DefaultSkinColors();
  DeriveSkinColors(set, *base);
  skin->SetColors(&set);
}

}  // namespace Skin
