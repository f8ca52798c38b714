// A dialog template with controls left out: the rest byte for byte as a template written
// without them, the left-out controls' records as written, and damaged templates refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/dialog_template.h"

namespace {

using Window::cTemplateControl;

// Writes the extended template form field by field (little-endian words; each control
// on a four-byte boundary), with the controls given.
struct cWriter {
  std::vector<std::uint8_t> bytes;
  void Word(std::uint16_t w) {
    bytes.push_back(std::uint8_t(w & 0xFF));
    bytes.push_back(std::uint8_t(w >> 8));
  }
  void Dword(std::uint32_t d) {
    Word(std::uint16_t(d & 0xFFFF));
    Word(std::uint16_t(d >> 16));
  }
  void String(const std::u16string& s) {
    for (char16_t c : s) Word(std::uint16_t(c));
    Word(0);
  }
};

struct cControlRecord {
  cTemplateControl control;
  std::vector<std::uint8_t> extra;
};

std::vector<std::uint8_t> Template(const std::vector<cControlRecord>& controls, bool withFont = true) {
  cWriter w;
  w.Word(1);
  w.Word(0xFFFF);
  w.Dword(0);                                            // help id
  w.Dword(0x80);                                         // extended style
  w.Dword(0x80C80000u | (withFont ? 0x40u : 0u));        // style, DS_SETFONT
  w.Word(std::uint16_t(controls.size()));
  for (std::int16_t v : {0, 0, 270, 195}) w.Word(std::uint16_t(v));
  w.Word(0);            // no menu
  w.Word(0);            // the dialog class
  w.String(u"Color");   // title
  if (withFont) {
    w.Word(8);
    w.Word(400);
    w.Word(0x0100);     // not italic, character set 1
    w.String(u"MS Shell Dlg");
  }
  for (const cControlRecord& record : controls) {
    while (w.bytes.size() % 4) w.bytes.push_back(0);
    const cTemplateControl& c = record.control;
    w.Dword(c.helpId);
    w.Dword(c.exStyle);
    w.Dword(c.style);
    for (std::int16_t v : {c.x, c.y, c.cx, c.cy}) w.Word(std::uint16_t(v));
    w.Dword(c.id);
    if (c.classOrdinal) {
      w.Word(0xFFFF);
      w.Word(c.classOrdinal);
    } else {
      w.String(c.className);
    }
    if (c.text.empty()) w.Word(0);
    else w.String(c.text);
    w.Word(std::uint16_t(record.extra.size()));
    w.bytes.insert(w.bytes.end(), record.extra.begin(), record.extra.end());
  }
  return w.bytes;
}

cControlRecord Control(std::uint32_t id, std::uint16_t ordinal, const std::u16string& className,
                     const std::u16string& text, std::int16_t x, std::vector<std::uint8_t> extra = {}) {
  cControlRecord record;
  record.control.helpId = id * 3;
  record.control.exStyle = 0x200;
  record.control.style = 0x50010000u | id;
  record.control.x = x;
  record.control.y = std::int16_t(x + 1);
  record.control.cx = 50;
  record.control.cy = -3;
  record.control.id = id;
  record.control.classOrdinal = ordinal;
  record.control.className = className;
  record.control.text = text;
  record.extra = std::move(extra);
  return record;
}

void ExpectSame(const cTemplateControl& a, const cTemplateControl& b) {
  EXPECT_EQ(a.helpId, b.helpId);
  EXPECT_EQ(a.exStyle, b.exStyle);
  EXPECT_EQ(a.style, b.style);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.cx, b.cx);
  EXPECT_EQ(a.cy, b.cy);
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.classOrdinal, b.classOrdinal);
  EXPECT_TRUE(a.className == b.className);
  EXPECT_TRUE(a.text == b.text);
}

TEST(DialogTemplate, LeftOutControlsAreTakenOutAndTheRestStaysByteForByte) {
  // Odd-length texts and names move the following control's four-byte boundary.
  const std::vector<cControlRecord> all = {
      Control(1477, 0x82, u"", u"", 14),
      Control(1723, 0x85, u"", u"", 83, {7, 9}),
      Control(1722, 0, u"MvList", u"Palette", 84),
      Control(2170, 0x82, u"", u"&Color:", 180),
      Control(1725, 0x84, u"", u"", 139),
      Control(1, 0x80, u"", u"OK", 140, {1, 2, 3}),
  };
  const struct {
    std::vector<std::uint32_t> ids;
  } cases[] = {{{}}, {{1723}}, {{1723, 1722, 1725}}, {{1477}}, {{1}}, {{1477, 1723, 1722, 2170, 1725, 1}}, {{999}}};
  const std::vector<std::uint8_t> whole = Template(all);
  for (const auto& c : cases) {
    std::vector<cControlRecord> keptRecords, leftRecords;
    for (const cControlRecord& record : all) {
      bool out = false;
      for (std::uint32_t id : c.ids) out = out || id == record.control.id;
      (out ? leftRecords : keptRecords).push_back(record);
    }
    std::vector<std::uint8_t> kept;
    std::vector<cTemplateControl> left;
    ASSERT_TRUE(Window::LeaveControlsOut(whole.data(), whole.size(), c.ids, kept, left));
    EXPECT_EQ(kept, Template(keptRecords)) << c.ids.size() << " ids";
    ASSERT_EQ(left.size(), leftRecords.size());
    for (std::size_t i = 0; i < left.size(); ++i) ExpectSame(left[i], leftRecords[i].control);
  }
  // Without a font the header is shorter.
  const std::vector<std::uint8_t> plain = Template(all, false);
  std::vector<std::uint8_t> kept;
  std::vector<cTemplateControl> left;
  ASSERT_TRUE(Window::LeaveControlsOut(plain.data(), plain.size(), {1722}, kept, left));
  EXPECT_EQ(kept, Template({all[0], all[1], all[3], all[4], all[5]}, false));
}

TEST(DialogTemplate, ATemplateCutShortOrOfTheOldFormIsRefused) {
  const std::vector<std::uint8_t> whole = Template({Control(1477, 0x82, u"", u"", 14), Control(1, 0x80, u"", u"OK", 140)});
  std::vector<std::uint8_t> kept = {42};
  std::vector<cTemplateControl> left(1);
  for (std::size_t size : {std::size_t(0), std::size_t(3), std::size_t(30), whole.size() - 1}) {
    EXPECT_FALSE(Window::LeaveControlsOut(whole.data(), size, {1477}, kept, left)) << size;
    EXPECT_EQ(kept, std::vector<std::uint8_t>{42}) << "nothing written";
    EXPECT_EQ(left.size(), 1u);
  }
  std::vector<std::uint8_t> old = whole;
  old[2] = 0;  // not the extended form's signature
  old[3] = 0;
  EXPECT_FALSE(Window::LeaveControlsOut(old.data(), old.size(), {1477}, kept, left));
  EXPECT_FALSE(Window::LeaveControlsOut(nullptr, 100, {1477}, kept, left));
}

}  // namespace
