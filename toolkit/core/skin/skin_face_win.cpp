/*
 * Chooses the font face for a language's texts by testing which faces hold its characters.
 * LanguageSample reduces the text to its distinct visible characters, and PickTextFace counts how
 * many of them a face draws, with the registry's linked faces from LinkedFaces added. The
 * installed faces are enumerated and counted the same way when the preferred face misses more than
 * one character in a hundred. The counting shares one information context, which PickTextFace
 * creates and deletes; each helper that selects a font into it puts the old one back.
 */
#include <windows.h>

#include "toolkit/core/skin/skin_face_win.h"

#include <algorithm>
#include <cstring>

#include "toolkit/core/skin/skin.h"

namespace Skin {

namespace {

const char16_t* AsChar16(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }
const wchar_t* AsWide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// The registry's text value under HKLM, or empty.
std::u16string ReadMachineValue(const wchar_t* key, const std::u16string& name, DWORD type, DWORD& gotType) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return {};
  DWORD bytes = 0;
  std::u16string value;
  // The first query passes no buffer and yields only the type and the size in bytes. A plain
  // REG_SZ is accepted beside the type asked for.
  if (RegQueryValueExW(handle, AsWide(name.c_str()), nullptr, &gotType, nullptr, &bytes) == ERROR_SUCCESS &&
      (gotType == type || gotType == REG_SZ) && bytes >= sizeof(char16_t)) {
    value.resize(bytes / sizeof(char16_t));
    if (RegQueryValueExW(handle, AsWide(name.c_str()), nullptr, &gotType,
                         reinterpret_cast<BYTE*>(value.data()), &bytes) != ERROR_SUCCESS)
      value.clear();
  }
  RegCloseKey(handle);
  return value;
}

// Marks the sample's characters that the face holds itself.
void MarkHeld(HDC dc, const std::u16string& face, std::u16string_view sample, std::vector<bool>& held) {
  LOGFONTW description{};
  description.lfHeight = -12;
  description.lfCharSet = DEFAULT_CHARSET;
  // The name is cut to 31 characters; the zeroed structure supplies the closing NUL.
  const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  std::memcpy(description.lfFaceName, face.data(), n * sizeof(char16_t));
  HFONT font = CreateFontIndirectW(&description);
  if (!font) return;
  HGDIOBJ old = SelectObject(dc, font);
  std::vector<WORD> glyphs(sample.size());
  // GetGlyphIndicesW looks at the selected font alone, without linked faces, and gives 0xFFFF for
  // a missing glyph. Entries of held are only ever set to true, so calls for several faces add up.
  if (!sample.empty() &&
      GetGlyphIndicesW(dc, AsWide(sample.data()), int(sample.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) !=
          GDI_ERROR)
    for (std::size_t i = 0; i < sample.size(); ++i)
      if (glyphs[i] != 0xFFFF) held[i] = true;
  // GDI does not delete a font that is still selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(font);
}

// The name the system gives the face when it makes a font of it (a substitute's target).
std::u16string RealisedFace(HDC dc, const std::u16string& face) {
  LOGFONTW description{};
  description.lfHeight = -12;
  description.lfCharSet = DEFAULT_CHARSET;
  const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  std::memcpy(description.lfFaceName, face.data(), n * sizeof(char16_t));
  HFONT font = CreateFontIndirectW(&description);
  if (!font) return face;
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t got[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, got);
  SelectObject(dc, old);
  DeleteObject(font);
  return got[0] ? std::u16string(AsChar16(got)) : face;
}

// The sample's characters the face draws, with the faces linked under it.
std::size_t CountDrawn(HDC dc, const std::u16string& face, std::u16string_view sample) {
  std::vector<bool> held(sample.size(), false);
  MarkHeld(dc, face, sample, held);
  std::vector<std::u16string> links = LinkedFaces(face);
  const std::u16string realised = RealisedFace(dc, face);
  // The links are keyed by face name, so a substitute's name may have none while its target has
  // some. Both lists are tried.
  if (realised != face)
    for (std::u16string& link : LinkedFaces(realised)) links.push_back(std::move(link));
  for (const std::u16string& link : links) {
    if (std::find(held.begin(), held.end(), false) == held.end()) break;
    MarkHeld(dc, link, sample, held);
  }
  return std::size_t(std::count(held.begin(), held.end(), true));
}

bool HasHangul(std::u16string_view sample) {
  // Hangul syllables, Jamo and compatibility Jamo.
  return std::any_of(sample.begin(), sample.end(), [](char16_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
  });
}

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM out) {
  // The enumeration can report one face several times, once per character set, hence the search
  // for duplicates. Returning 1 keeps it going.
  auto* faces = reinterpret_cast<std::vector<std::u16string>*>(out);
  const std::u16string face = AsChar16(font->lfFaceName);
  // Vertical faces ("@...") and bitmap faces cannot stand in for the interface's face.
  if (!face.empty() && face[0] != u'@' && (type & TRUETYPE_FONTTYPE) &&
      std::find(faces->begin(), faces->end(), face) == faces->end())
    faces->push_back(face);
  return 1;
}

// A face is kept while it misses at most one character in a hundred of the sample.
bool DrawsEnough(std::size_t drawn, std::size_t total) { return (total - drawn) * 100 <= total; }

}  // namespace

std::vector<std::u16string> LinkedFaces(const std::u16string& face) {
  DWORD type = 0;
  const std::u16string value =
      ReadMachineValue(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink", face, REG_MULTI_SZ, type);
  std::vector<std::u16string> faces;
  // Entries "FILE.TTF,Face[,scaling]", one per NUL-ended string.
  std::size_t start = 0;
  while (start < value.size()) {
    std::size_t end = value.find(u'\0', start);
    if (end == std::u16string::npos) end = value.size();
    const std::u16string_view entry(value.data() + start, end - start);
    const std::size_t comma = entry.find(u',');
    if (comma != std::u16string_view::npos) {
      // "MALGUN.TTF,Malgun Gothic,128,96" gives "Malgun Gothic": the text after the first comma,
      // up to the next one if there is one.
      std::u16string_view name = entry.substr(comma + 1);
      name = name.substr(0, name.find(u','));
      if (!name.empty()) faces.emplace_back(name);
    }
    // Steps over the NUL. The empty string that closes the list has no comma and adds nothing.
    start = end + 1;
  }
  return faces;
}

std::u16string LanguageSample(std::u16string_view text) {
  std::u16string sample;
  for (char16_t c : text)
    // Surrogates, controls and spaces say nothing of a face.
    if (c > 0x20 && c != 0x7F && (c < 0xD800 || c > 0xDFFF)) sample.push_back(c);
  // unique drops only neighbours that are equal, so the sort must come first: "abba c" becomes
  // "abc".
  std::sort(sample.begin(), sample.end());
  sample.erase(std::unique(sample.begin(), sample.end()), sample.end());
  return sample;
}

std::u16string PickTextFace(const std::u16string& face, std::u16string_view sample) {
  if (sample.empty()) return face;
  HDC dc = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) return face;
  std::u16string best = face;
  std::size_t bestDrawn = CountDrawn(dc, face, sample);
  // With 250 characters, 2 missing keep the face (200 <= 250) and 3 start the search (300 > 250).
  // Below 100 characters a single miss starts it.
  if (!DrawsEnough(bestDrawn, sample.size())) {
    // The installed faces of the sample's script, in the system's order.
    std::vector<std::u16string> faces;
    LOGFONTW any{};
    any.lfCharSet = HasHangul(sample) ? HANGUL_CHARSET : DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &any, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    for (const std::u16string& candidate : faces) {
      if (candidate == face) continue;
      const std::size_t drawn = CountDrawn(dc, candidate, sample);
      // Strictly more, so on a tie the earlier face stays, and the preferred face stays when none
      // beats it.
      if (drawn > bestDrawn) {
        best = candidate;
        bestDrawn = drawn;
      }
      if (bestDrawn == sample.size()) break;
    }
  }
  DeleteDC(dc);
  return best;
}

}  // namespace Skin
