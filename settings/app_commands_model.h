#pragma once
// The application commands' decisions that need no window: the names of new
// pictures and the untitled counter, the layer a background colour gives, the
// frame title's length, the web addresses of the help links (percent-encoded, to the
// configured host only) and the Exif software text.
#include <cstdint>
#include <string>
#include <string_view>

namespace PictureFile {
class cExifInfo;
}

namespace AppCommands {

// "<untitled> <counter + 1>": the name the new-picture dialog proposes.
std::u16string ProposedPictureName(std::u16string_view untitled, std::int32_t counter);
// The name the new picture takes after the dialog: blank (spaces and tabs only) takes
// the next untitled name and consumes its number; the proposal itself (ASCII letters
// without case) consumes it too; a name of the user's own leaves the counter.
std::u16string ResolvePictureName(std::u16string_view entered, std::u16string_view untitled, std::int32_t& counter);

// What a new picture's layer is for its background colour (0xAARRGGBB): an opaque
// colour makes a background, any other an image; a fully transparent one leaves the
// layer without pixels.
enum class NewLayer { Background, Image };
constexpr NewLayer LayerFor(std::uint32_t argb) { return (argb >> 24) == 255 ? NewLayer::Background : NewLayer::Image; }
constexpr bool LayerHasPixels(std::uint32_t argb) { return (argb >> 24) != 0; }

// The editing frame's window text: the title's first 20 units.
constexpr std::size_t kFrameTitleLength = 20;
std::u16string FrameTitle(std::u16string_view title);

// Percent-encoding of UTF-8: letters, digits and "-._~" stay, every other byte
// becomes %XX (capitals). Unpaired surrogates become U+FFFD.
std::string PercentEncode(std::u16string_view text);

// The help links. The site and the sister site are settings ("Services"); each is
// "http://host" or "https://host" with an optional port and nothing else.
enum class WebLink { OnlineManual, QuickStartGuide, Support, DesignCenter, SisterSite, ProductHome, Updates };
struct cLinkValues {
  std::u16string site, sisterSite;  // the settings
  std::u16string name;              // the application key name
  std::u16string version;           // "a-b-c-d", or empty
  std::u16string languageTag;       // IDS_LANG_TAG
  std::uint32_t locale = 0;         // the user's default locale identifier
};
// The origin ("scheme://host[:port]") of a setting, or empty when it is not an http(s)
// origin of letters, digits, '.' and '-' with at most a decimal port.
std::string SiteOrigin(std::u16string_view setting);
// The whole address of the link, every value percent-encoded; empty when the link's
// site setting is not a valid origin.
std::string WebAddress(WebLink link, const cLinkValues& values);
// "a.b.c.d" -> "a-b-c-d" (the links' form); empty stays empty.
std::u16string LinkVersionText(std::u16string_view dotted);

// Exif software tag (305): "Zelvik Morlaven Pro a.b.c.d", or the product text alone
// without a version (null).
constexpr std::string_view kExifProduct = "Zelvik Morlaven Pro";
std::string ExifSoftwareText(const std::int32_t* version);
constexpr std::uint16_t kTagSoftware = 305;
constexpr std::uint16_t kTagModel = 272;
// Inserts tag 305 when absent (before the first 272, else first) and sets its text;
// an existing one keeps its place. Returns the record's layout result.
bool StampExifSoftwareTag(PictureFile::cExifInfo& record, const std::int32_t* version);

}  // namespace AppCommands
