#pragma once
// A dialog template (the extended form a resource script's DIALOGEX compiles to) with
// some of its controls left out, and those controls' records, so that a dialog can make
// a control itself when it first needs it instead of paying for its window at opening.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Window {

// One control of the template as the template gives it.
struct cTemplateControl {
  std::uint32_t helpId = 0, exStyle = 0, style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::uint32_t id = 0;
  std::u16string className;                   // empty when the class is an ordinal
  std::uint16_t classOrdinal = 0;             // 0x80 button .. 0x85 combo box; 0 for a name
  std::u16string text;
};

// The template without the controls whose ids are listed (copied byte for byte
// otherwise, the count of controls lowered), and the records of those left out in
// template order. False, with nothing written, for a template that is not of the
// extended form or ends early.
bool LeaveControlsOut(const std::uint8_t* bytes, std::size_t size, const std::vector<std::uint32_t>& ids,
                      std::vector<std::uint8_t>& kept, std::vector<cTemplateControl>& leftOut);

// The template with every plain drop-down combo box (a "ComboBox" of the drop-down list
// kind or the drop-down kind with an edit part, not owner-drawn) made of the named class
// instead, copied byte for byte otherwise. The system's combo box makes a list window of its own that a combo box
// drawing its own drop-down never shows. False, with nothing written, when the template
// has no such control, is not of the extended form or ends early.
bool ReplaceDropListClass(const std::uint8_t* bytes, std::size_t size, const std::u16string& className,
                          std::vector<std::uint8_t>& out);

// The template with its title and some controls' texts replaced, copied byte for byte
// otherwise: `title` (when given) becomes the dialog's title, and `textOf` is asked for
// each control whose text is a string (not an ordinal) and answers true with the text to
// put in its place. Text a dialog would set right after its making is then there from
// the making. False, with nothing written, when the template is not of the extended form
// or ends early (a template whose texts all stay is written as it was).
bool ReplaceTemplateTexts(const std::uint8_t* bytes, std::size_t size, const std::u16string* title,
                          const std::function<bool(const cTemplateControl&, std::u16string&)>& textOf,
                          std::vector<std::uint8_t>& out);

}  // namespace Window
