#pragma once
// Labels, tips and access keys from the process-wide UI text table. A text holds up to
// three parts split by '|': label, description, tool tip. The access key of a label
// always comes from the fallback language, so translated labels without that Latin
// letter still keep their key as a bracketed mark.
#include <cstddef>
#include <cstdint>

#include "foundation/wide_string.h"

class cAcceleratorTable;  // toolkit/core/accelerator_table.h

// The whole text of an id: "" when the table lacks it, null when no table is loaded.
const char16_t* GetUITextOrEmpty(std::int32_t id);
// The label with the fallback's access key placed; false when the text is missing or empty.
bool GetUIText(std::int32_t id, Container::cWideString& out);
// The label without access-key marks ("&&" reads as one '&', a bracketed "(&K)" goes whole);
// false when missing or empty.
bool GetUITextPlain(std::int32_t id, Container::cWideString& out);
// The label with its access key (empty when the id has no text), then, when the table
// has a shortcut for the id, a TAB and the key text: a menu item's text. False only
// when no text table is loaded.
bool GetUITextWithShortcut(std::int32_t id, Container::cWideString& out, const cAcceleratorTable* table);
// The tool-tip part with the access key placed when the fallback knows the id.
bool GetUIToolTipText(std::int32_t id, Container::cWideString& out);

// A command's tip for a tool or button: the part after the second '|' (the first when
// there is one, the whole text when there is none) without '&' marks, then " (" key
// text ")" when an accelerator entry is given. At most capacity - 1 units and a NUL
// are written; capacity 0 writes nothing. Always true.
struct cAccelEntry;
bool FormatCommandTextWithShortcut(char16_t* out, std::size_t capacity, const char16_t* text,
                                   const cAccelEntry* entry);

// The upper-cased letter after the first single '&' of the text; 0 when there is none.
char16_t FindAccessKey(const char16_t* text, std::size_t length);
// Copies the text and marks the key once: before the first letter equal to it, else as
// "(&K)" before a final ':' or '.' or a closing "...", else appended. Key 0, or a text
// holding its own mark, copies plainly.
void ApplyAccessKey(Container::cWideString& out, const char16_t* text, std::size_t length, char16_t key);
