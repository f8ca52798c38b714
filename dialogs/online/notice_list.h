#pragma once
// The home page's notice list: a scrolling window of items (a title over a line of
// content); a click on a title opens the notice's link in the browser.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/online/online_protocol.h"
#include "toolkit/frames/scroll_wnd.h"

namespace Online {

class cNoticeList : public Window::cScrollWnd {
 public:
  static constexpr const char16_t* kClassName = u"NoticeList";
  struct cItem {
    std::u16string title, content, link;
    std::uint8_t state = 0;  // bit 0: selected
  };

  cNoticeList();
  ~cNoticeList() override;

  // Appends without relayout or repaint (the caller invalidates).
  cItem* AddItem(const std::u16string& title, const std::u16string& content, const std::u16string& link);
  std::size_t GetItemCount() const { return m_items.size(); }
  const cItem& GetItem(std::size_t index) const { return m_items[index]; }
  cNoticeGeometry GetGeometry() const { return m_geometry; }
  // In content coordinates; the item spans the client width.
  cRect ItemRect(std::size_t index) const;
  cRect TitleRect(std::size_t index) const;
  cRect ContentRect(std::size_t index) const;
  // The first item whose rectangle holds the content point; -1 for none.
  std::int64_t HitTest(cPoint content) const;
  cPoint ToContent(cPoint client) const;
  void UpdateScrollArea();

  bool parentPaintsBackground = false;
  // Opens a link the browser may take; the product's opens it with the shell's
  // "open". Links that are no plain web address never get here.
  std::function<void(const std::u16string& link)> openLink;

  const char16_t* GetClassName() const override { return kClassName; }
  void RecalcLayout() override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnAttach(std::uint32_t extraStyle) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void OnStyleChanged(std::int32_t which, tagSTYLESTRUCT* styles) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnPaint() override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;

 private:
  void MeasureLineHeight();
  void DrawItemTexts(void* dc, std::size_t index, const cRect& title, const cRect& content);

  std::vector<cItem> m_items;
  std::int64_t m_pressed = -1;
  cNoticeGeometry m_geometry = NoticeGeometry(16);
  bool m_inLayout = false;
};

// Registers "NoticeList" with the toolkit's shared window procedure.
std::uint32_t RegisterNoticeListClass();

}  // namespace Online
