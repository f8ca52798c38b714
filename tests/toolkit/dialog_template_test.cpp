// A dialog template with controls left out: the rest byte for byte as a template written
// without them, the left-out controls' records as written, and damaged templates refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/core/dialog_template.h"

namespace {

using Window::cTemplateControl;

// Writes the extended template form field by field (little-endian words; each control
// on a four-byte boundary), with the controls given.
struct cWriter {
  std::vector<std::uint8_t> bytes;
  // Low byte first: 0x0100 becomes the bytes 00 01.
  void Word(std::uint16_t w) {
    bytes.push_back(std::uint8_t(w & 0xFF));
    bytes.push_back(std::uint8_t(w >> 8));
  }
  // Low word first, so 0x80C80040 becomes 40 00 C8 80.
  void Dword(std::uint32_t d) {
    Word(std::uint16_t(d & 0xFFFF));
    Word(std::uint16_t(d >> 16));
  }
  // Units followed by a zero word: "OK" takes six bytes, and an empty string is the zero word
  // alone.
  void String(const std::u16string& s) {
    for (char16_t c : s) Word(std::uint16_t(c));
    Word(0);
  }
};

// Holds what a test needs to write a control, including two things ExpectSame does not compare:
// the creation data and a text given as a resource ordinal. Those are checked through the
// template's bytes.
struct cControlRecord {
  cTemplateControl control;
  std::vector<std::uint8_t> extra;
  // 0 means that the control's text is written as a string; any other value takes the text's
  // place.
  std::uint16_t textOrdinal = 0;  // a picture's resource in place of a text
};

// Builds both the input and the expected output, so the functions under test are measured against
// bytes they had no part in making. With a font the title starts at byte 30, "Color" ends at 42
// and the font fields end at 74, which puts the first control at 76; without a font it starts at
// 44.
std::vector<std::uint8_t> Template(const std::vector<cControlRecord>& controls, bool withFont = true,
                                   const std::u16string& title = u"Color") {
  cWriter w;
  w.Word(1);
  // The signature of the extended form, in bytes 2 and 3. The refusal tests zero these two bytes.
  w.Word(0xFFFF);
  w.Dword(0);                                            // help id
  w.Dword(0x80);                                         // extended style
  // The style bit tells a reader whether font fields follow the title, so the bit and the fields
  // below must be switched together.
  w.Dword(0x80C80000u | (withFont ? 0x40u : 0u));        // style, DS_SETFONT
  // The count has to follow the number of records, so a rewritten template with controls removed
  // must change this word as well as drop their bytes.
  w.Word(std::uint16_t(controls.size()));
  for (std::int16_t v : {0, 0, 270, 195}) w.Word(std::uint16_t(v));
  w.Word(0);            // no menu
  w.Word(0);            // the dialog class
  w.String(title);
  if (withFont) {
    w.Word(8);
    w.Word(400);
    w.Word(0x0100);     // not italic, character set 1
    w.String(u"MS Shell Dlg");
  }
  // Padding goes before a control and never after the last one, so a template ends right behind
  // the last control's creation data. The boundary is measured from the start of the template.
  for (const cControlRecord& record : controls) {
    while (w.bytes.size() % 4) w.bytes.push_back(0);
    const cTemplateControl& c = record.control;
    w.Dword(c.helpId);
    w.Dword(c.exStyle);
    w.Dword(c.style);
    for (std::int16_t v : {c.x, c.y, c.cx, c.cy}) w.Word(std::uint16_t(v));
    w.Dword(c.id);
    // A class is either the marker 0xFFFF with an ordinal, four bytes in all, or a NUL-terminated
    // name. A classOrdinal of 0 selects the name.
    if (c.classOrdinal) {
      w.Word(0xFFFF);
      w.Word(c.classOrdinal);
    } else {
      w.String(c.className);
    }
    if (record.textOrdinal) {
      w.Word(0xFFFF);
      w.Word(record.textOrdinal);
    } else if (c.text.empty()) {
      w.Word(0);
    } else {
      w.String(c.text);
    }
    // The size is in bytes and may be odd; the padding before the next control evens it out.
    w.Word(std::uint16_t(record.extra.size()));
    w.bytes.insert(w.bytes.end(), record.extra.begin(), record.extra.end());
  }
  return w.bytes;
}

// Derives most fields from the id and x, so that controls differ from each other and a mixed-up
// record shows. For id 1 the help id is 3 and the style 0x50010001.
cControlRecord Control(std::uint32_t id, std::uint16_t ordinal, const std::u16string& className,
                     const std::u16string& text, std::int16_t x, std::vector<std::uint8_t> extra = {}) {
  cControlRecord record;
  record.control.helpId = id * 3;
  record.control.exStyle = 0x200;
  record.control.style = 0x50010000u | id;
  record.control.x = x;
  record.control.y = std::int16_t(x + 1);
  record.control.cx = 50;
  // A negative height shows whether the field is read back as a signed word.
  record.control.cy = -3;
  record.control.id = id;
  record.control.classOrdinal = ordinal;
  record.control.className = className;
  record.control.text = text;
  record.extra = std::move(extra);
  return record;
}

// One expectation for each field, so a failure names the field that differs.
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
  // Covers no ids, the first control, the last, several in between, every control, and an id that
  // no control has. The last of these must give the template back unchanged.
  const struct {
    std::vector<std::uint32_t> ids;
  } cases[] = {{{}}, {{1723}}, {{1723, 1722, 1725}}, {{1477}}, {{1}}, {{1477, 1723, 1722, 2170, 1725, 1}}, {{999}}};
  const std::vector<std::uint8_t> whole = Template(all);
  for (const auto& c : cases) {
    // Splits the records in template order, which is therefore the order expected of the left-out
    // controls too.
    std::vector<cControlRecord> keptRecords, leftRecords;
    for (const cControlRecord& record : all) {
      bool out = false;
      for (std::uint32_t id : c.ids) out = out || id == record.control.id;
      (out ? leftRecords : keptRecords).push_back(record);
    }
    std::vector<std::uint8_t> kept;
    std::vector<cTemplateControl> left;
    ASSERT_TRUE(Window::LeaveControlsOut(whole.data(), whole.size(), c.ids, kept, left));
    // Comparing whole templates also checks the count and the padding. Control 1477 ends at byte
    // 108 and 1723 at 142, so 1722 starts at 144; with 1723 left out it must start at 108.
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
  // Marker contents: a refused call has to leave both outputs exactly as they were.
  std::vector<std::uint8_t> kept = {42};
  std::vector<cTemplateControl> left(1);
  // Nothing at all, a cut inside the signature, a cut just before the title at byte 30, and a loss
  // of the very last byte, which belongs to the last control's creation data size.
  for (std::size_t size : {std::size_t(0), std::size_t(3), std::size_t(30), whole.size() - 1}) {
    EXPECT_FALSE(Window::LeaveControlsOut(whole.data(), size, {1477}, kept, left)) << size;
    EXPECT_EQ(kept, std::vector<std::uint8_t>{42}) << "nothing written";
    EXPECT_EQ(left.size(), 1u);
  }
  std::vector<std::uint8_t> old = whole;
  // The length and the rest stay good, so the signature alone must cause the refusal.
  old[2] = 0;  // not the extended form's signature
  old[3] = 0;
  EXPECT_FALSE(Window::LeaveControlsOut(old.data(), old.size(), {1477}, kept, left));
  EXPECT_FALSE(Window::LeaveControlsOut(nullptr, 100, {1477}, kept, left));
}

// A combo box record of the kind and owner-draw bits given.
cControlRecord Combo(std::uint32_t id, std::uint16_t ordinal, const std::u16string& className, std::uint32_t kind,
                     std::int16_t x, std::vector<std::uint8_t> extra = {}) {
  cControlRecord record = Control(id, ordinal, className, u"", x, std::move(extra));
  // Replaces the style from Control, which mixes the id into the low bits; here those bits must
  // hold the combo's kind and nothing else.
  record.control.style = 0x50210000u | kind;  // WS_VSCROLL | WS_TABSTOP and the kind
  return record;
}

// Gives the record a class name in place of its ordinal. Clearing the ordinal is needed because
// Template writes the name only when it is 0.
cControlRecord OfClass(cControlRecord record, const std::u16string& className) {
  record.control.classOrdinal = 0;
  record.control.className = className;
  return record;
}

TEST(DialogTemplate, PlainDropDownCombosTakeTheClassAndEveryOtherControlStaysByteForByte) {
  // Odd-length class names and texts move the next control's four-byte boundary.
  const cControlRecord label = Control(2170, 0x82, u"", u"&Color:", 180);
  const cControlRecord dropList = Combo(1723, 0x85, u"", 0x3, 83, {7, 9});
  const cControlRecord namedDropList = Combo(1724, 0, u"ComboBox", 0x3, 90);
  // Checks two things at once: the class name matches whatever its case, and the sort bit 0x100
  // does not keep a combo from being replaced.
  const cControlRecord upperDropList = Combo(1728, 0, u"COMBOBOX", 0x103, 91);  // sorted
  const cControlRecord withEdit = Combo(1725, 0x85, u"", 0x2, 84);
  const cControlRecord simple = Combo(1726, 0x85, u"", 0x1, 85);
  // 0x13 is the drop-down list kind 0x3 with the owner-draw bit 0x10. The low bits alone would
  // match, so the owner-draw bits have to be looked at as well.
  const cControlRecord ownerDrawn = Combo(1727, 0x85, u"", 0x13, 86);
  const cControlRecord ownerDrawnWithEdit = Combo(1732, 0x85, u"", 0x22, 92);
  const cControlRecord namedWithEdit = Combo(1733, 0, u"ComboBox", 0x42, 93);  // with CBS_AUTOHSCROLL
  const cControlRecord ownerDrawnVariable = Combo(1729, 0x85, u"", 0x23, 87);
  // The kind bits mean a combo only together with the combo class, so this record must pass
  // through untouched.
  const cControlRecord listBox = Combo(1730, 0x83, u"", 0x3, 88);  // a list box with the same low bits
  // Begins with the combo box's class name but is another class, so a comparison by prefix would
  // be wrong.
  const cControlRecord otherClass = Combo(1731, 0, u"ComboBoxEx32", 0x3, 89);
  const cControlRecord ok = Control(1, 0x80, u"", u"OK", 140, {1, 2, 3});
  // The new name takes 14 bytes with its NUL. It replaces a 4-byte ordinal or the 18 bytes of
  // "ComboBox", so controls both grow and shrink.
  const std::u16string kClass = u"MvDrop";  // even length beside the odd-length default
  const struct {
    const char* name;
    std::vector<cControlRecord> given, expected;
  } cases[] = {
      {"drop-down lists by ordinal and by name",
       {label, dropList, namedDropList, upperDropList, ok},
       {label, OfClass(dropList, kClass), OfClass(namedDropList, kClass), OfClass(upperDropList, kClass), ok}},
      {"drop-downs with an edit part by ordinal and by name",
       {withEdit, label, namedWithEdit, ok},
       {OfClass(withEdit, kClass), label, OfClass(namedWithEdit, kClass), ok}},
      {"the other kinds and classes stay",
       {dropList, simple, ownerDrawn, ownerDrawnVariable, ownerDrawnWithEdit, listBox, otherClass, ok},
       {OfClass(dropList, kClass), simple, ownerDrawn, ownerDrawnVariable, ownerDrawnWithEdit, listBox, otherClass,
        ok}},
      {"the last control", {ok, label, dropList}, {ok, label, OfClass(dropList, kClass)}},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> given = Template(c.given);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(Window::ReplaceDropListClass(given.data(), given.size(), kClass, out)) << c.name;
    // Creation data and the controls in between are part of this comparison, so a record moved to
    // a new offset must still carry its bytes, such as the 7 and 9 of dropList.
    EXPECT_EQ(out, Template(c.expected)) << c.name;
    // The result reads back as a template whose controls are the expected ones.
    std::vector<std::uint8_t> kept;
    std::vector<cTemplateControl> all;
    std::vector<std::uint32_t> ids;
    // Asking for every id to be left out makes LeaveControlsOut return all the controls, which
    // turns it into a reader for the result.
    for (const cControlRecord& record : c.expected) ids.push_back(record.control.id);
    ASSERT_TRUE(Window::LeaveControlsOut(out.data(), out.size(), ids, kept, all)) << c.name;
    ASSERT_EQ(all.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < all.size(); ++i) ExpectSame(all[i], c.expected[i].control);
  }
  // Without a font the header is shorter.
  const std::vector<std::uint8_t> plain = Template({label, dropList, ok}, false);
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(Window::ReplaceDropListClass(plain.data(), plain.size(), u"MvDropList", out));
  EXPECT_EQ(out, Template({label, OfClass(dropList, u"MvDropList"), ok}, false));
}

TEST(DialogTemplate, ATemplateWithoutPlainDropDownCombosOrDamagedIsLeftAlone) {
  // A simple combo and an owner-drawn one with an edit part: neither is replaced, and with nothing
  // to replace the function returns false instead of copying.
  const std::vector<std::uint8_t> none =
      Template({Control(1477, 0x82, u"", u"", 14), Combo(1725, 0x85, u"", 0x1, 84), Combo(1726, 0x85, u"", 0x12, 85),
                Control(1, 0x80, u"", u"OK", 140)});
  // Has a combo that would be replaced, so the failures below come from the damage and not from a
  // lack of work.
  const std::vector<std::uint8_t> whole = Template({Control(1477, 0x82, u"", u"", 14), Combo(1723, 0x85, u"", 0x3, 83)});
  std::vector<std::uint8_t> out = {42};
  EXPECT_FALSE(Window::ReplaceDropListClass(none.data(), none.size(), u"MvDropList", out));
  for (std::size_t size : {std::size_t(0), std::size_t(3), std::size_t(30), whole.size() - 1})
    EXPECT_FALSE(Window::ReplaceDropListClass(whole.data(), size, u"MvDropList", out)) << size;
  std::vector<std::uint8_t> old = whole;
  old[2] = 0;  // not the extended form's signature
  old[3] = 0;
  EXPECT_FALSE(Window::ReplaceDropListClass(old.data(), old.size(), u"MvDropList", out));
  EXPECT_FALSE(Window::ReplaceDropListClass(nullptr, 100, u"MvDropList", out));
  // A sound template with an empty class name is refused too.
  EXPECT_FALSE(Window::ReplaceDropListClass(whole.data(), whole.size(), u"", out));
  EXPECT_EQ(out, std::vector<std::uint8_t>{42}) << "nothing written";
}

// Works on a copy and leaves textOrdinal alone, so it suits controls whose text is a string.
cControlRecord WithText(cControlRecord record, const std::u16string& text) {
  record.control.text = text;
  return record;
}

// The language's texts written into a template: each control's text and the title take the
// answer's length, odd or even, and the next control's four-byte boundary moves with it.
TEST(DialogTemplate, TextsAndTheTitleAreReplacedAndEveryOtherByteStays) {
  const cControlRecord label = Control(2170, 0x82, u"", u"&Color:", 180);
  // Its text grows from nothing, and the byte 5 behind it must move along unchanged.
  const cControlRecord empty = Control(2171, 0x82, u"", u"", 181, {5});
  const cControlRecord named = Control(2172, 0, u"Button", u"Check", 182);
  const cControlRecord list = Combo(1723, 0x85, u"", 0x3, 83, {7, 9});
  cControlRecord picture = Control(2173, 0x82, u"", u"", 183);
  // The ordinal takes the place of the text. The map below still has an answer for id 2173, so
  // asking for this control by mistake would change the bytes and be noticed.
  picture.textOrdinal = 105;
  const cControlRecord ok = Control(1, 0x80, u"", u"OK", 140, {1, 2, 3});
  // The answers: a text for some ids, none for the rest.
  const std::map<std::uint32_t, std::u16string> language = {
      {2170, u"\uC0C9(&C):"}, {2171, u"Long text"}, {2172, u"Ab"}, {1723, u"List"}, {2173, u"Icon"}, {1, u"OK"}};
  // Two units, so the title takes 6 bytes where "Color" takes 12. With a font the header then ends
  // at byte 68, already on a boundary, and the first control moves from 76 to 68.
  const std::u16string korean = u"\uC635\uC158";
  const struct {
    const char* name;
    std::vector<cControlRecord> given, expected;
    // Null keeps the title that the template has.
    const std::u16string* title;
    std::u16string expectedTitle;
  } cases[] = {
      {"texts longer, shorter, from empty, by name",
       {label, empty, named, ok},
       {WithText(label, u"\uC0C9(&C):"), WithText(empty, u"Long text"), WithText(named, u"Ab"), ok},
       nullptr, u"Color"},
      {"the title alone", {ok}, {ok}, &korean, korean},
      {"the title and the last control", {ok, named}, {ok, WithText(named, u"Ab")}, &korean, korean},
      // The callback is not asked for a picture's ordinal: it keeps its resource.
      {"a picture and a list",
       {picture, list, label},
       {picture, WithText(list, u"List"), WithText(label, u"\uC0C9(&C):")},
       nullptr,
       u"Color"},
  };
  // Both header forms, because the font fields between the title and the first control change
  // where the padding falls.
  for (const bool withFont : {true, false}) {
    for (const auto& c : cases) {
      const std::vector<std::uint8_t> given = Template(c.given, withFont);
      std::vector<std::uint32_t> asked;
      std::vector<std::uint8_t> out;
      ASSERT_TRUE(Window::ReplaceTemplateTexts(
          given.data(), given.size(), c.title,
          [&](const cTemplateControl& control, std::u16string& text) {
            // Notes each question before answering, so the check below sees the controls asked
            // about, in order and with repeats.
            asked.push_back(control.id);
            const auto found = language.find(control.id);
            if (found == language.end()) return false;
            text = found->second;
            return true;
          },
          out))
          << c.name;
      EXPECT_EQ(out, Template(c.expected, withFont, c.expectedTitle)) << c.name << (withFont ? "" : ", no font");
      // The expected questions: the controls whose text is a string, once each and in template
      // order.
      std::vector<std::uint32_t> withStrings;
      for (const cControlRecord& record : c.given)
        if (!record.textOrdinal) withStrings.push_back(record.control.id);
      EXPECT_EQ(asked, withStrings) << c.name;
    }
  }
}

TEST(DialogTemplate, ATemplateWhoseTextsStayIsCopiedAndADamagedOneRefused) {
  const std::vector<std::uint8_t> whole =
      Template({Control(2170, 0x82, u"", u"&Color:", 180), Control(1, 0x80, u"", u"OK", 140)});
  // Answers with the text the control already has, which must count as no change.
  const auto same = [](const cTemplateControl& control, std::u16string& text) {
    text = control.text;
    return true;
  };
  // Would change each text it is asked about, so a damaged template that slipped through would
  // leave a visible result in out.
  const auto changed = [](const cTemplateControl&, std::u16string& text) {
    text = u"Other";
    return true;
  };
  const std::u16string title = u"Color";
  std::vector<std::uint8_t> out = {42};
  // Texts that stay: the template as it was (the dialog then knows its texts are right).
  ASSERT_TRUE(Window::ReplaceTemplateTexts(whole.data(), whole.size(), nullptr, same, out)) << "same texts";
  EXPECT_EQ(out, whole);
  // Reset before each call, so that a copy left by the call before cannot pass for this one's
  // result.
  out = {42};
  ASSERT_TRUE(Window::ReplaceTemplateTexts(whole.data(), whole.size(), &title, same, out)) << "same title";
  EXPECT_EQ(out, whole);
  out = {42};
  // A callback that gives no answer still yields true and a full copy, unlike
  // ReplaceDropListClass, which returns false when it has nothing to replace.
  ASSERT_TRUE(Window::ReplaceTemplateTexts(whole.data(), whole.size(), nullptr,
                                           [](const cTemplateControl&, std::u16string&) { return false; }, out))
      << "no answers";
  EXPECT_EQ(out, whole);
  out = {42};
  for (std::size_t size : {std::size_t(0), std::size_t(3), std::size_t(30), whole.size() - 1})
    EXPECT_FALSE(Window::ReplaceTemplateTexts(whole.data(), size, nullptr, changed, out)) << size;
  std::vector<std::uint8_t> old = whole;
  old[2] = 0;  // not the extended form's signature
  old[3] = 0;
  EXPECT_FALSE(Window::ReplaceTemplateTexts(old.data(), old.size(), nullptr, changed, out));
  EXPECT_FALSE(Window::ReplaceTemplateTexts(nullptr, 100, nullptr, changed, out));
  // Checked once after the whole row of refusals: none of them may have touched the marker.
  EXPECT_EQ(out, std::vector<std::uint8_t>{42}) << "nothing written";
}

}  // namespace
