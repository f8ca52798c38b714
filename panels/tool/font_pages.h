#pragma once
// The text tool's font and paragraph pages: typeface (each face drawn in itself),
// size, width rate, kerning, tracking, styles; alignment and leading. Every change
// goes to the main window's ApplyFontChoice (ShapePageHooks().applyFontChoice).
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "panels/tool/object_pages.h"
#include "presets/preset_combo_win.h"
#include "raster/picture_list.h"
#include "toolkit/controls/combo_box.h"

class cFontStyle;

class cFontComboBox : public Window::cComboBox {
 public:
  ~cFontComboBox() override;
  void OnAttach(std::uint32_t extraStyle) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnDestroy() override;
  // The item fonts made so far are freed (a refill or the list's end).
  void FreeFonts();
  std::size_t CachedFontCount() const { return m_fonts.size(); }

  std::u16string sample;

 private:
  // Fonts of the faces drawn so far, kept per face and height until the list goes.
  std::map<std::u16string, void*> m_fonts;
};

class cFontComboProperty : public Window::cLabeledProperty {
 public:
  static constexpr std::int32_t kMenuButton = 41304;
  ~cFontComboProperty() override;
  bool Create(Window::cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cFontComboBox combo;
  Window::cButton button;
};

class cFontStyleProperty : public Window::cLabeledProperty {
 public:
  ~cFontStyleProperty() override;
  bool Create(Window::cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  std::array<cPictureButton, 4> buttons;  // bold, italic, underline, strike-out
};

class cParagraphAlignProperty : public Window::cLabeledProperty {
 public:
  ~cParagraphAlignProperty() override;
  bool Create(Window::cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  std::array<cPictureButton, 4> buttons;  // left, centre, right, both
};

// A number row whose label reaches to its box: "&Width Rate:" is a few pixels wider
// than the first column.
class cFontNumberProperty : public Window::cNumberProperty {
 public:
  void Layout(const cRect& rect) override;
};

class cFontDialog : public cAttrPageBase {
 public:
  enum : std::int32_t { kWidthRate = 41117, kKerning = 41112, kTracking = 41116 };
  cFontDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateValues() override;
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  void OnOK() override;
  void FillFontList();
  // The faces FillFontList put in the list, in list order.
  std::size_t FontCount();

  cMvPresetComboBoxProperty preset;
  cFontComboProperty typeface;
  Window::cNumberComboProperty size;
  cFontNumberProperty widthRate, kerning, tracking;
  cFontStyleProperty styles;
  cFontStyle* font = nullptr;
  Painter::cPictureList stylePictures;

 private:
  void Apply(std::uint32_t mask, bool record);
  // Typed sizes leave the box's text alone: rewriting it under the caret mangles the
  // digits still to come.
  void ApplySize(std::int32_t n, bool record, bool show = true);
  void ShowMenu();
  bool m_typingSize = false;
  bool m_fillPosted = false;
  bool m_fillTried = false;
};

class cParagraphDialog : public cAttrPageBase {
 public:
  enum : std::int32_t { kLeading = 41113 };
  cParagraphDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateValues() override;
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  void OnOK() override;
  void SetAlignment(std::int32_t alignment);

  cFontStyle* font = nullptr;
  cParagraphAlignProperty align;
  Window::cNumberProperty leading;
  Painter::cPictureList alignPictures;
};

cFontDialog* GetFontPage();
cParagraphDialog* GetParagraphPage();
