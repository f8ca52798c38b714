#pragma once
// The texts of the About and credits dialogs, and the seam through which their
// buttons and link reach the web.
#include <cstdint>
#include <functional>
#include <string>

// "v1.2.3.4" from the product version's two words, each half a signed 16-bit number.
std::u16string FormatVersionText(std::uint32_t versionMS, std::uint32_t versionLS);
// The product link: the address text with "pro" appended.
std::u16string AboutLinkTarget(const char16_t* productUrl);
// The libraries line with the product's full name: "Zelvik Morlaven" becomes
// "Zelvik MorlavenPro", else the Korean spelling does; other texts stay.
std::u16string LibraryLine(std::u16string text);
// The built-in credits (CR LF lines).
const char16_t* BuiltInCredits();

// What the About dialog's buttons and link call; filled by the application's
// web commands. Empty hooks leave the buttons grey and the link plain.
struct cAboutWebLinks {
  std::function<void()> openUpdatesPage;
  std::function<void()> openSupportPage;
  // The configured web address the product link is built on; empty: no link. The
  // link itself opens through the link control's opener, as every link does.
  std::function<std::u16string()> webAddress;
};
cAboutWebLinks& AboutWebLinks();
