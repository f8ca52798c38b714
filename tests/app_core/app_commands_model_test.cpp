// The application commands' decisions: new-picture names and the untitled counter,
// the layer a background colour makes, the frame title's length, the help links'
// addresses with their values percent-encoded and their host checked, and the Exif
// software tag's place and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileformats/exif/exif_info.h"
#include "settings/app_commands_model.h"

using namespace AppCommands;

TEST(NewPictureNames, TheProposalConsumesItsNumberAnOwnNameDoesNot) {
  // The counter holds the last number used, so 3 proposes 4. This call gets a plain value and uses
  // nothing up; only ResolvePictureName moves the counter.
  EXPECT_EQ(ProposedPictureName(u"Untitled", 3), u"Untitled 4");
  const struct {
    std::u16string entered;
    std::u16string name;
    std::int32_t counter;
  } cases[] = {
      {u"Untitled 4", u"Untitled 4", 4},  // the proposal accepted
      {u"UNTITLED 4", u"UNTITLED 4", 4},  // ASCII letters without case
      {u"Beach", u"Beach", 3},            // the user's own name
      {u"Untitled 5", u"Untitled 5", 3},  // not the proposal
      {u"", u"Untitled 4", 4},            // empty: the next untitled name
      {u"  \t ", u"Untitled 4", 4},       // blanks only, the same
  };
  for (const auto& c : cases) {
    // Each row starts again from 3, because ResolvePictureName advances the counter through its
    // reference; without the reset an accepted proposal would shift the rows after it.
    std::int32_t counter = 3;
    EXPECT_EQ(ResolvePictureName(c.entered, u"Untitled", counter), c.name);
    EXPECT_EQ(counter, c.counter);
  }
  // An own name leaves the next proposal where it was.
  std::int32_t counter = 3;
  ResolvePictureName(u"Beach", u"Untitled", counter);
  EXPECT_EQ(ProposedPictureName(u"Untitled", counter), u"Untitled 4");
}

TEST(NewPictureLayer, AlphaDecidesBackgroundImageAndPixels) {
  // The top byte is the alpha. At 0x00 the layer is an ordinary image with nothing painted in it,
  // even though the colour bytes below are white.
  EXPECT_EQ(LayerFor(0x00FFFFFFu), NewLayer::Image);
  EXPECT_FALSE(LayerHasPixels(0x00FFFFFFu));
  EXPECT_EQ(LayerFor(0x80FF0000u), NewLayer::Image);
  EXPECT_TRUE(LayerHasPixels(0x80FF0000u));
  EXPECT_EQ(LayerFor(0xFFFFFFFFu), NewLayer::Background);
  EXPECT_TRUE(LayerHasPixels(0xFFFFFFFFu));
  // Only full alpha makes a background: 0xFE, one step below, is still an image, and 0x01, the
  // smallest alpha above zero, already counts as pixels.
  EXPECT_EQ(LayerFor(0xFE000000u), NewLayer::Image);
  EXPECT_TRUE(LayerHasPixels(0x01000000u));
}

TEST(NewPictureTitle, TheFrameShowsTheFirstTwentyUnits) {
  EXPECT_EQ(FrameTitle(u"abcdefghijklmnopqrstuvwxy"), u"abcdefghijklmnopqrst");  // 25 -> 20
  EXPECT_EQ(FrameTitle(u"abcdefghijklmnopqrst"), u"abcdefghijklmnopqrst");
  EXPECT_EQ(FrameTitle(u"Untitled 4"), u"Untitled 4");
}

TEST(WebLinks, ValuesArePercentEncoded) {
  const struct {
    std::u16string text;
    // The value's UTF-8 bytes, with those outside the unreserved set written as %XX. U+00E9 gives
    // the two bytes C3 A9; U+1F600, a surrogate pair in the input, gives four. A lone surrogate
    // has no UTF-8 form, so U+FFFD is encoded in its place.
    std::string encoded;
  } cases[] = {
      {u"MorlavenPro", "MorlavenPro"}, {u"a-b.c_d~e", "a-b.c_d~e"}, {u"a b", "a%20b"},
      {u"\"", "%22"},                  {u"&", "%26"},               {u"=?/#%+", "%3D%3F%2F%23%25%2B"},
      {u"\u00e9", "%C3%A9"},           {u"\ud55c", "%ED%95%9C"},    {u"\U0001F600", "%F0%9F%98%80"},
      {std::u16string(1, char16_t(0xD800)), "%EF%BF%BD"},  // an unpaired surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.text), c.encoded);
}

TEST(WebLinks, OnlyAnHttpOriginOfTheSettingIsUsed) {
  const struct {
    std::u16string setting;
    // Empty means the setting is refused as a whole. An accepted origin has its scheme in lower
    // case, its host's case as entered and a lone trailing slash removed. A longer path, a user
    // name, or a port such as 80a or 123456 causes a refusal, not a trim.
    std::string origin;
  } cases[] = {
      {u"https://www.example.com", "https://www.example.com"},
      {u"http://example.com:8080/", "http://example.com:8080"},
      {u"HTTPS://Example.COM", "https://Example.COM"},
      {u"", ""},
      {u"www.example.com", ""},
      {u"ftp://example.com", ""},
      {u"file://c:/x", ""},
      {u"javascript:alert(1)", ""},
      {u"https://example.com/path", ""},
      {u"https://exa mple.com", ""},
      {u"https://example.com\" /c calc", ""},
      {u"https://user@example.com", ""},
      {u"https://example.com:80a", ""},
      {u"https://example.com:123456", ""},
      {u"https://", ""},
      {u"https://.example.com", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SiteOrigin(c.setting), c.origin) << std::string(c.setting.begin(), c.setting.end());
}

TEST(WebLinks, ExactAddressesOfEveryLink) {
  cLinkValues v;
  v.site = u"https://www.example.com";
  v.sisterSite = u"http://sister.example.org";
  v.name = u"MorlavenPro";
  v.version = u"1-2-3-4";
  v.languageTag = u"en";
  // Of these links only Updates carries the locale, as decimal text; the language tag goes to
  // OnlineManual, QuickStartGuide and Updates.
  v.locale = 1033;
  const struct {
    WebLink link;
    std::string address;
  } cases[] = {
      {WebLink::OnlineManual, "https://www.example.com/tutorial/?name=MorlavenPro&version=1-2-3-4&lang=en"},
      {WebLink::QuickStartGuide,
       "https://www.example.com/docs/manual/quickstart/?name=MorlavenPro&version=1-2-3-4&lang=en"},
      {WebLink::Support, "https://www.example.com/support/?name=MorlavenPro&version=1-2-3-4"},
      {WebLink::DesignCenter, "https://www.example.com/design/?name=MorlavenPro&version=1-2-3-4"},
      {WebLink::SisterSite, "http://sister.example.org/?name=MorlavenPro&version=1-2-3-4"},
      {WebLink::ProductHome, "https://www.example.com/products/morlavenpro/?name=MorlavenPro&version=1-2-3-4"},
      {WebLink::Updates, "https://www.example.com/updates.php?locale=1033&app=MorlavenPro&version=1-2-3-4&lang=en"},
  };
  for (const auto& c : cases) EXPECT_EQ(WebAddress(c.link, v), c.address);
  // A crafted language file cannot add quotes, spaces or parameters.
  v.languageTag = u"en\" --x &y=1";
  // The reserved characters stay inside the value of lang: the quote becomes %22, a space %20, &
  // becomes %26 and = becomes %3D, so y=1 does not turn into a parameter of its own.
  EXPECT_EQ(WebAddress(WebLink::OnlineManual, v),
            "https://www.example.com/tutorial/?name=MorlavenPro&version=1-2-3-4&lang=en%22%20--x%20%26y%3D1");
  // Without a site (the default) there is no address; the sister site stands alone.
  v.site.clear();
  EXPECT_EQ(WebAddress(WebLink::Support, v), "");
  EXPECT_EQ(WebAddress(WebLink::SisterSite, v), "http://sister.example.org/?name=MorlavenPro&version=1-2-3-4");
  EXPECT_EQ(LinkVersionText(u"1.2.3.4"), u"1-2-3-4");
  EXPECT_EQ(LinkVersionText(u""), u"");
}

namespace {

// Type 3 is Exif's SHORT, so a tag 305 built here starts out as one number and has to be rewritten
// before it can hold text.
PictureFile::cExifTag Tag(std::uint16_t number) {
  PictureFile::cExifTag tag;
  tag.tag = number;
  tag.type = 3;
  tag.count = 1;
  return tag;
}

std::vector<std::uint16_t> Numbers(const PictureFile::cExifTagList& list) {
  std::vector<std::uint16_t> out;
  for (const auto& t : list.tags) out.push_back(t.tag);
  return out;
}

// An Exif entry keeps up to four bytes in its own value field and longer data outside it. Taking
// the count as a byte length is right only for one-byte types such as ASCII text.
std::string TextOf(const PictureFile::cExifTag& tag) {
  if (tag.count <= 4) return std::string(reinterpret_cast<const char*>(tag.value), tag.count);
  return std::string(tag.data.begin(), tag.data.end());
}

}  // namespace

TEST(ExifSoftwareTag, InsertedBeforeTheModelOrFirstAndAnExistingOneKeepsItsPlace) {
  const std::int32_t version[4] = {1, 2, 30, 4};
  {
    PictureFile::cExifInfo record;
    record.ifd0.tags = {Tag(256), Tag(271), Tag(272), Tag(274)};
    EXPECT_TRUE(StampExifSoftwareTag(record, version));
    // Tag 305 lands directly before 272, the camera model, although that breaks the ascending
    // order of the numbers.
    EXPECT_EQ(Numbers(record.ifd0), (std::vector<std::uint16_t>{256, 271, 305, 272, 274}));
    EXPECT_EQ(TextOf(*record.ifd0.Find(305)), "Zelvik Morlaven Pro 1.2.30.4");
    EXPECT_EQ(record.ifd0.Find(305)->type, 2);
  }
  {
    PictureFile::cExifInfo record;
    record.ifd0.tags = {Tag(256), Tag(257)};
    EXPECT_TRUE(StampExifSoftwareTag(record, version));
    // With no tag 272 to stand before, the new tag goes to the very front, ahead of the lower
    // number 256.
    EXPECT_EQ(Numbers(record.ifd0), (std::vector<std::uint16_t>{305, 256, 257}));
  }
  {
    PictureFile::cExifInfo record;
    record.ifd0.tags = {Tag(256), Tag(272), Tag(274), Tag(305), Tag(306)};
    EXPECT_TRUE(StampExifSoftwareTag(record, nullptr));
    // An existing 305 is neither moved before 272 nor added a second time; only its contents
    // change.
    EXPECT_EQ(Numbers(record.ifd0), (std::vector<std::uint16_t>{256, 272, 274, 305, 306}));
    EXPECT_EQ(TextOf(*record.ifd0.Find(305)), "Zelvik Morlaven Pro");
    // The count is the length of the text alone, 6 + 1 + 8 + 1 + 3 = 19, with no terminating zero.
    // The null version left out the number and the space before it.
    EXPECT_EQ(record.ifd0.Find(305)->count, 19u);
  }
}
