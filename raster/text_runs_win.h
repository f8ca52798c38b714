#pragma once
// Text holding letters beyond the basic plane (emoji, rarer scripts) drawn with a face
// that has them. Wine's font linking looks letters up one UTF-16 unit at a time, so
// such a letter draws as two boxes unless the face in the DC holds it. Draw splits
// the text into runs: letters of the basic plane stay with the DC's face (and its linked
// faces); each letter beyond it goes to the first face that holds it, of the same
// height, on the same baseline. The faces tried are the DC's own, the faces linked
// under it (SystemLink), then the system's emoji and symbol faces.
#include <windows.h>

namespace TextRuns {

// True when the text holds a surrogate pair: only then does Draw draw runs itself.
bool NeedsRuns(const wchar_t* text, int length);

// DrawTextW's contract, with length -1 for a terminated text and the return value the
// height of the text. A text without surrogate pairs goes to DrawTextW unchanged. Of a
// text with them, these flags are kept: DT_LEFT/DT_CENTER/DT_RIGHT, DT_TOP/DT_VCENTER/
// DT_BOTTOM (with DT_SINGLELINE), DT_SINGLELINE, DT_WORDBREAK (breaks at spaces, a word
// wider than the box at a letter), DT_END_ELLIPSIS/DT_PATH_ELLIPSIS/DT_WORD_ELLIPSIS (all
// cut the line's end with "..."), DT_CALCRECT, DT_NOPREFIX (else "&" is dropped and
// "&&" is one "&"), DT_NOCLIP, DT_EXPANDTABS (a tab is a space); other flags are ignored.
// A letter no face holds draws with the DC's face. Returns 0 when the DC has no font.
int Draw(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format);

// The width of a one-line text as Draw lays it out (prefixes as DT_NOPREFIX says).
int Width(HDC dc, const wchar_t* text, int length, UINT format);

}  // namespace TextRuns
