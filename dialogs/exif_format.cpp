/*
 * Turns Exif tags into display text, guided by compact run tables. On first use the runs are
 * expanded into sorted descriptor lists for main and GPS tags, plus a list of named tags with a
 * parallel list of text ids; tag lookups are then binary searches. FormatExifValue picks the
 * descriptor list from the tag list's id, and the descriptor's kind selects the formatter.
 * HeldBytes bounds the data behind the text and rational formatters, and Decorate adds prefix and
 * unit.
 */
#include "dialogs/exif_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

// Both ends are included: {254, 259} covers six tags.
struct cTagRun {
  std::uint16_t first, last;
};
// The kind selects the branch in FormatExifValue and also indexes kKindFormats.
struct cKindRun {
  std::uint16_t first, last;
  std::uint8_t kind;
};
// Text ids run on with the values, so a value's id is firstId + (value - first). In {274, 1, 8,
// 46177} the value 3 gives 46179. A tag with gaps between its values has several runs.
struct cValueRun {
  std::uint16_t tag;
  std::uint32_t first, last;
  std::int32_t firstId;
};

// Tag numbers that have a name, ascending.
constexpr cTagRun kNamedTags[] = {{1, 1}, {2, 2}, {11, 11}, {254, 259}, {262, 266}, {269, 272}, {274, 274}, {277, 277}, {278, 278}, {280, 287}, {289, 293}, {296, 296}, {297, 297}, {300, 300}, {301, 301}, {305, 305}, {306, 306}, {315, 323}, {325, 328}, {330, 330}, {333, 333}, {334, 334}, {336, 347}, {351, 351}, {400, 405}, {433, 435}, {437, 437}, {512, 512}, {515, 515}, {517, 521}, {529, 532}, {559, 559}, {999, 999}, {4096, 4098}, {18246, 18249}, {32781, 32781}, {32931, 32934}, {32995, 32998}, {33405, 33405}, {33421, 33424}, {33432, 33432}, {33434, 33434}, {33437, 33437}, {33445, 33452}, {33550, 33550}, {33589, 33589}, {33590, 33590}, {33628, 33631}, {33723, 33723}, {33918, 33922}, {34016, 34032}, {34118, 34118}, {34152, 34152}, {34232, 34232}, {34264, 34264}, {34306, 34306}, {34310, 34310}, {34377, 34377}, {34675, 34675}, {34687, 34690}, {34732, 34732}, {34735, 34737}, {34850, 34850}, {34852, 34852}, {34853, 34853}, {34855, 34857}, {34859, 34859}, {34864, 34869}, {34908, 34910}, {34954, 34954}, {36864, 36864}, {36867, 36867}, {36868, 36868}, {37121, 37121}, {37122, 37122}, {37377, 37399}, {37434, 37436}, {37439, 37439}, {37500, 37500}, {37510, 37510}, {37520, 37522}, {37679, 37681}, {37724, 37724}, {40091, 40095}, {40960, 40964}, {41483, 41495}, {41728, 41730}, {41985, 41996}, {42016, 42016}, {42032, 42037}, {42112, 42112}, {42113, 42113}, {42240, 42240}, {44992, 44997}, {48129, 48132}, {48256, 48259}, {48324, 48324}, {48325, 48325}, {50215, 50218}, {50255, 50255}, {50560, 50560}, {50706, 50740}, {50752, 50752}, {50778, 50781}, {50784, 50784}, {50827, 50834}, {50879, 50879}, {50931, 50942}, {50964, 50975}, {50981, 50981}, {50982, 50982}, {51008, 51008}, {51009, 51009}, {51022, 51022}, {51041, 51041}, {51043, 51043}, {51044, 51044}, {51058, 51058}, {51081, 51081}, {51089, 51091}, {51105, 51105}, {51107, 51107}, {51108, 51108}, {51110, 51112}, {51125, 51125}, {65000, 65002}, {65024, 65024}, {65100, 65102}, {65105, 65112}};
// Descriptor kinds by tag run.
constexpr cKindRun kMainKinds[] = {{1, 1, 1}, {2, 2, 0}, {11, 11, 0}, {254, 254, 1}, {255, 255, 1}, {256, 259, 9}, {262, 266, 1}, {269, 272, 0}, {274, 274, 1}, {277, 277, 9}, {278, 278, 9}, {279, 279, 1}, {280, 283, 9}, {284, 284, 1}, {285, 285, 0}, {286, 286, 1}, {287, 287, 1}, {289, 293, 1}, {296, 296, 1}, {297, 297, 1}, {300, 300, 1}, {301, 301, 1}, {305, 305, 0}, {306, 306, 0}, {315, 315, 0}, {316, 316, 0}, {317, 317, 1}, {318, 318, 10}, {319, 319, 10}, {320, 323, 1}, {325, 328, 1}, {330, 330, 1}, {332, 334, 1}, {336, 336, 0}, {337, 347, 1}, {351, 351, 1}, {400, 405, 1}, {433, 435, 1}, {437, 437, 1}, {512, 512, 1}, {515, 515, 1}, {517, 521, 1}, {529, 529, 10}, {530, 530, 15}, {531, 531, 1}, {532, 532, 9}, {559, 559, 1}, {700, 700, 1}, {999, 999, 1}, {4096, 4096, 0}, {4097, 4097, 1}, {4098, 4098, 1}, {18246, 18246, 9}, {18247, 18247, 1}, {18248, 18248, 1}, {18249, 18249, 9}, {32781, 32781, 1}, {32931, 32934, 1}, {32995, 32998, 1}, {33405, 33405, 1}, {33421, 33424, 1}, {33432, 33432, 0}, {33434, 33434, 10}, {33437, 33437, 11}, {33445, 33452, 1}, {33550, 33550, 1}, {33589, 33589, 1}, {33590, 33590, 1}, {33628, 33631, 1}, {33723, 33723, 1}, {33918, 33922, 1}, {34016, 34032, 1}, {34118, 34118, 0}, {34152, 34152, 1}, {34232, 34232, 1}, {34264, 34264, 1}, {34306, 34306, 1}, {34310, 34310, 1}, {34377, 34377, 1}, {34675, 34675, 1}, {34687, 34690, 1}, {34732, 34732, 1}, {34735, 34737, 1}, {34850, 34850, 1}, {34852, 34852, 0}, {34853, 34853, 1}, {34855, 34855, 9}, {34856, 34856, 1}, {34857, 34857, 1}, {34859, 34859, 1}, {34864, 34864, 1}, {34865, 34865, 1}, {34866, 34866, 9}, {34867, 34867, 10}, {34868, 34868, 1}, {34869, 34869, 1}, {34908, 34910, 1}, {34954, 34954, 1}, {36864, 36864, 2}, {36867, 36867, 0}, {36868, 36868, 0}, {37121, 37121, 1}, {37122, 37122, 12}, {37377, 37377, 6}, {37378, 37378, 7}, {37379, 37379, 8}, {37380, 37380, 12}, {37381, 37381, 7}, {37382, 37382, 12}, {37383, 37385, 1}, {37386, 37386, 12}, {37387, 37389, 1}, {37390, 37390, 12}, {37391, 37391, 12}, {37392, 37392, 1}, {37393, 37393, 1}, {37394, 37394, 0}, {37395, 37395, 0}, {37396, 37396, 9}, {37397, 37399, 1}, {37434, 37436, 1}, {37439, 37439, 1}, {37500, 37500, 1}, {37510, 37510, 5}, {37520, 37522, 4}, {37679, 37681, 1}, {37724, 37724, 1}, {40091, 40095, 0}, {40960, 40960, 2}, {40961, 40961, 1}, {40962, 40962, 9}, {40963, 40963, 9}, {40964, 40964, 0}, {41483, 41485, 1}, {41486, 41486, 12}, {41487, 41487, 12}, {41488, 41495, 1}, {41728, 41728, 1}, {41729, 41729, 1}, {41730, 41730, 14}, {41985, 41987, 1}, {41988, 41988, 12}, {41989, 41989, 9}, {41990, 41996, 1}, {42016, 42016, 0}, {42032, 42032, 0}, {42033, 42033, 0}, {42034, 42034, 10}, {42035, 42037, 0}, {42112, 42112, 1}, {42113, 42113, 1}, {42240, 42240, 12}, {44992, 44997, 1}, {48129, 48132, 1}, {48256, 48259, 1}, {48321, 48321, 1}, {48323, 48325, 1}, {50215, 50218, 1}, {50255, 50255, 1}, {50341, 50341, 13}, {50560, 50560, 1}, {50706, 50706, 1}, {50707, 50707, 1}, {50708, 50708, 0}, {50709, 50709, 0}, {50710, 50722, 1}, {50723, 50723, 0}, {50724, 50724, 0}, {50725, 50734, 1}, {50735, 50735, 0}, {50736, 50741, 1}, {50752, 50752, 1}, {50778, 50781, 1}, {50784, 50784, 1}, {50827, 50834, 1}, {50879, 50879, 1}, {50898, 50898, 9}, {50899, 50899, 9}, {50931, 50933, 1}, {50934, 50934, 0}, {50935, 50935, 1}, {50936, 50936, 0}, {50937, 50941, 1}, {50942, 50942, 0}, {50964, 50964, 1}, {50965, 50965, 1}, {50966, 50968, 0}, {50969, 50969, 1}, {50970, 50970, 1}, {50971, 50971, 0}, {50972, 50975, 1}, {50981, 50981, 1}, {50982, 50982, 1}, {51008, 51008, 1}, {51009, 51009, 1}, {51022, 51022, 1}, {51041, 51041, 1}, {51043, 51043, 1}, {51044, 51044, 1}, {51058, 51058, 1}, {51081, 51081, 0}, {51089, 51091, 1}, {51105, 51105, 0}, {51107, 51107, 1}, {51108, 51108, 1}, {51110, 51112, 1}, {51125, 51125, 1}, {59932, 59932, 1}, {59933, 59933, 1}, {65000, 65002, 0}, {65024, 65024, 1}, {65100, 65102, 0}, {65105, 65112, 0}};
// GPS tags are numbered on their own and overlap the main tags: tag 2 is plain text in the main
// table but a number here. The two tables must therefore never be merged or searched for each
// other.
constexpr cKindRun kGpsKinds[] = {{0, 0, 3}, {1, 1, 0}, {2, 2, 12}, {3, 3, 0}, {4, 4, 12}, {5, 5, 1}, {6, 6, 12}, {7, 7, 12}, {8, 8, 0}, {9, 9, 1}, {10, 10, 1}, {11, 11, 12}, {12, 12, 1}, {13, 13, 12}, {14, 14, 1}, {15, 15, 12}, {16, 16, 1}, {17, 17, 12}, {18, 18, 0}, {19, 22, 1}, {23, 23, 0}, {24, 28, 1}, {29, 29, 0}, {30, 30, 1}, {31, 31, 1}};
// Value names: tag, first and last value, text of the first value.
constexpr cValueRun kMainValues[] = {{262, 0, 6, 46296}, {262, 8, 10, 46303}, {262, 32803, 32803, 46306}, {262, 32844, 32845, 46307}, {262, 34892, 34892, 46309}, {274, 1, 8, 46177}, {284, 1, 2, 46369}, {296, 0, 5, 46185}, {531, 1, 2, 46205}, {34850, 0, 8, 46209}, {34864, 0, 7, 46328}, {37121, 0, 6, 46287}, {37383, 0, 6, 46221}, {37383, 255, 255, 46228}, {37384, 0, 4, 46229}, {37384, 9, 24, 46234}, {37384, 255, 255, 46250}, {37385, 0, 1, 46251}, {37385, 5, 5, 46253}, {37385, 7, 7, 46254}, {37385, 9, 9, 46255}, {37385, 13, 13, 46256}, {37385, 15, 16, 46257}, {37385, 24, 25, 46259}, {37385, 29, 29, 46261}, {37385, 31, 32, 46262}, {37385, 65, 65, 46264}, {37385, 69, 69, 46265}, {37385, 71, 71, 46266}, {37385, 73, 73, 46267}, {37385, 77, 77, 46268}, {37385, 79, 79, 46269}, {37385, 89, 89, 46270}, {37385, 93, 93, 46271}, {37385, 95, 95, 46272}, {37392, 0, 5, 46185}, {37399, 1, 5, 46273}, {37399, 7, 8, 46278}, {40961, 0, 5, 46191}, {41488, 0, 5, 46185}, {41495, 1, 5, 46273}, {41495, 7, 8, 46278}, {41728, 0, 3, 46280}, {41729, 0, 1, 46201}, {41985, 0, 1, 46294}, {41986, 0, 2, 46218}, {41987, 0, 1, 46203}, {41990, 0, 3, 46197}, {41991, 0, 4, 46310}, {41992, 0, 2, 46315}, {41993, 0, 2, 46318}, {41994, 0, 2, 46321}, {41996, 0, 3, 46324}, {48325, 0, 3, 46336}, {50560, 0, 2, 46340}, {50711, 1, 9, 46343}, {50741, 0, 1, 46352}, {50941, 0, 3, 46354}, {50970, 0, 4, 46358}, {51107, 0, 1, 46363}, {51108, 0, 1, 46365}, {51110, 0, 1, 46367}, {65108, 0, 2, 46315}, {65109, 0, 2, 46318}, {65110, 0, 2, 46321}};
// For letter-valued tags the value is the character code: latitude reference N is 78 and S is 83.
constexpr cValueRun kGpsValues[] = {{1, 78, 78, 46403}, {1, 83, 83, 46404}, {3, 69, 69, 46405}, {3, 87, 87, 46406}, {5, 0, 1, 46407}, {9, 65, 65, 46409}, {9, 86, 86, 46410}, {10, 50, 51, 46427}, {12, 75, 75, 46411}, {12, 77, 77, 46412}, {12, 78, 78, 46413}, {14, 77, 77, 46414}, {14, 84, 84, 46415}, {16, 77, 77, 46416}, {16, 84, 84, 46417}, {19, 78, 78, 46418}, {19, 83, 83, 46419}, {21, 69, 69, 46420}, {21, 87, 87, 46421}, {23, 77, 77, 46422}, {23, 84, 84, 46423}, {25, 75, 75, 46424}, {25, 77, 77, 46425}, {25, 78, 78, 46426}};

// Ids of names that are never shown, left out of the run of tag name ids.
constexpr std::int32_t kUnusedNameIds[] = {45766, 45770, 45779, 45800, 45832, 45833, 45845, 45916,
                                           45932, 45995, 46025, 46048, 46049, 46050, 46051, 46059,
                                           46096, 46112, 46113, 46154, 46159, 46160, 46161};

// Descriptors store positions in this array and in kUnits, so new entries belong at the end.
// Position 0 means none, which Decorate tests by the index and not by the text.
constexpr const char16_t* kPrefixes[] = {u"", u"Ver.", u"+", u"-", u"[", u"{", u"(", u"<", u"F"};
constexpr const char16_t* kUnits[] = {u"",   u"EV", u"bps", u"bpp", u"px", u"dpi", u"ppi", u"°",  u"′",
                                      u"″",  u"mm", u"m",   u"cm",  u"km/h", u"s", u"Tv",  u"Av", u"min",
                                      u"%",  u"μm", u"CH",  u"]",   u"}",  u")",   u">"};
// One entry per kind, 0 to 15. The strings serve ExifValueFormat, while the array's size is the
// limit InRange sets on a kind. A new kind needs an entry here or its tags are no longer
// formatted.
constexpr const char16_t* kKindFormats[] = {u"%s", u"%s", u"", u"", u"", u"", u"", u"", u"",
                                            u"%d", u"%d/%d", u"%0.1f", u"%0.2f", u"%d", u"", u""};

// The tables, built once.
struct cTables {
  std::vector<cExifDescriptor> main, gps;
  std::vector<std::uint16_t> named;
  std::vector<std::int32_t> nameIds;

  cTables() {
    // The counter is wider than the tag type, so even a run ending at 65535 would finish instead
    // of wrapping to 0.
    for (const cTagRun& run : kNamedTags)
      for (std::uint32_t t = run.first; t <= run.last; ++t) named.push_back(std::uint16_t(t));
    // Name ids are dealt out in tag order: tag 1 gets 45748, tag 2 gets 45749, tag 11 gets 45750
    // and tag 254 gets 45751. Adding or removing a tag in kNamedTags therefore shifts the id of
    // every later one, unless the texts or kUnusedNameIds change with it.
    std::int32_t id = 45748;
    for (std::uint16_t t : named) {
      // This tag and 65000 have names outside the running order. Both ids are in kUnusedNameIds,
      // so the run cannot hand them out a second time, and skipping the increment leaves the
      // following tags' ids unaffected.
      if (t == 42032) {
        nameIds.push_back(46161);
        continue;
      }
      if (t == 65000) {
        nameIds.push_back(46025);
        continue;
      }
      while (std::find(std::begin(kUnusedNameIds), std::end(kUnusedNameIds), id) != std::end(kUnusedNameIds)) ++id;
      nameIds.push_back(id++);
    }
    // Prefix and unit start at 0, none, and are filled in below for the few tags that have them.
    for (const cKindRun& run : kMainKinds)
      for (std::uint32_t t = run.first; t <= run.last; ++t) main.push_back({std::uint16_t(t), run.kind, 0, 0});
    for (const cKindRun& run : kGpsKinds)
      for (std::uint32_t t = run.first; t <= run.last; ++t) gps.push_back({std::uint16_t(t), run.kind, 0, 0});
    const auto byTag = [](const cExifDescriptor& a, const cExifDescriptor& b) { return a.tag < b.tag; };
    // FindIn's binary search depends on this order; sorting here means the run tables need not be
    // kept ascending.
    std::sort(main.begin(), main.end(), byTag);
    std::sort(gps.begin(), gps.end(), byTag);
    // Changes every descriptor with that tag and does nothing when the list lacks it, so a unit
    // for a tag missing from the kind table has no effect.
    const auto set = [&](std::vector<cExifDescriptor>& list, std::uint16_t tag, int prefix, int unit) {
      for (cExifDescriptor& d : list)
        if (d.tag == tag) {
          d.prefix = std::uint8_t(prefix);
          d.unit = std::uint8_t(unit);
        }
    };
    // Numbers are positions in kPrefixes and kUnits: unit 4 shows an image width as "4000 px", and
    // prefix 8 shows an aperture as "F 2.8".
    for (std::uint16_t t : {256, 257, 40962, 40963}) set(main, t, 0, 4);
    set(main, 258, 0, 2);
    set(main, 259, 0, 3);
    set(main, 33434, 0, 9);
    set(main, 33437, 8, 0);
    set(main, 37380, 0, 1);
    set(main, 37386, 0, 10);
    set(main, 41989, 0, 10);
    set(main, 40960, 1, 0);
    set(gps, 6, 0, 11);
    set(gps, 15, 0, 7);
  }
};

// Built at the first call, once even if several threads arrive together, and never changed
// afterwards. Descriptor pointers and references handed out stay valid until the program ends.
const cTables& Tables() {
  static const cTables tables;
  return tables;
}

const cExifDescriptor* FindIn(const std::vector<cExifDescriptor>& list, std::uint16_t tag) {
  // The search stops at the first descriptor not below the tag, which may be a higher one, so the
  // tag is compared again before it is returned.
  const auto it = std::lower_bound(list.begin(), list.end(), tag,
                                   [](const cExifDescriptor& d, std::uint16_t t) { return d.tag < t; });
  return it != list.end() && it->tag == tag ? &*it : nullptr;
}

// Each byte becomes the code unit of the same value, as in Latin-1, so byte 0xB0 turns into the
// degree sign. Without the unsigned cast a signed char would extend it to 0xFFB0. UTF-8 text must
// go through Utf8ToUtf16 instead.
std::u16string Widen(const char* text) {
  std::u16string out;
  for (; *text; ++text) out += char16_t(static_cast<unsigned char>(*text));
  return out;
}

// A missing text becomes an empty string, so callers can append or search the result without a
// null test.
std::u16string Text(std::int32_t id) {
  const char16_t* text = GetUIText(id);
  return text ? text : u"";
}

// The bytes a tag holds: its data buffer, else the four inline bytes, never
// more than its count claims. A value too long for the inline bytes lives in
// the buffer only; without one the tag holds nothing.
std::span<const std::uint8_t> HeldBytes(const PictureFile::cExifTag& tag) {
  const std::uint64_t claimed = tag.ValueSize();
  if (!tag.data.empty())
    return {tag.data.data(), std::size_t(std::min<std::uint64_t>(claimed, tag.data.size()))};
  if (claimed > 4) return {};
  return {tag.value, std::size_t(claimed)};
}

// Copying avoids a misaligned read. The bytes are taken in the machine's own order, so they must
// already be in it.
std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Prefix, blank, the number text, blank, unit.
std::u16string Decorate(const cExifDescriptor& d, const std::u16string& body) {
  std::u16string out;
  if (d.prefix) (out += kPrefixes[d.prefix]) += u' ';
  out += body;
  if (d.unit) (out += u' ') += kUnits[d.unit];
  return out;
}

// Has to hold before Decorate or kKindFormats is used, as those index the arrays without a check.
bool InRange(const cExifDescriptor& d) {
  return d.prefix < std::size(kPrefixes) && d.unit < std::size(kUnits) && d.kind < std::size(kKindFormats);
}

// Tells three cases apart: a negative id means the tag has no value table and gives a fixed text,
// 0 means the table lacks this value and gives the "not set" text, and any other id is the value's
// name.
std::u16string ValueName(bool gps, std::uint16_t tag, std::uint32_t value) {
  const std::int32_t id = ExifValueNameId(gps, tag, value);
  if (id < 0) return u"처리 요망";
  return Text(id ? id : IDS_EXIF_VALUES_NOT_SET);
}

// The text up to the first zero.
std::string_view UpToZero(std::span<const std::uint8_t> bytes) {
  // Without a zero the whole span is taken. The view points into the tag's own storage, is not
  // zero-terminated and must not outlive the tag.
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
  return {reinterpret_cast<const char*>(bytes.data()), std::size_t(end - bytes.begin())};
}

std::u16string Utf16UpToZero(std::span<const std::uint8_t> bytes) {
  std::u16string out;
  // Units are read low byte first, and a single byte left at the end is ignored.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
    if (!unit) break;
    out += unit;
  }
  return out;
}

// Doubles hold every 32-bit numerator and denominator exactly, signed or not. A zero denominator
// gives a quotient of 0 instead of a division by zero.
struct cRational {
  double numerator, denominator;
  float Quotient() const { return denominator == 0 ? 0.0f : float(numerator) / float(denominator); }
};

// The rationals the tag holds (signed for SRATIONAL).
std::vector<cRational> Rationals(const PictureFile::cExifTag& tag) {
  std::vector<cRational> out;
  // Types 5 and 10 are Exif's RATIONAL and SRATIONAL, eight bytes per value; other types give an
  // empty list.
  if (tag.type != 5 && tag.type != 10) return out;
  const auto bytes = HeldBytes(tag);
  // Only complete pairs are read: 20 bytes give two values and the last four bytes are dropped.
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    const std::uint32_t n = Load32(bytes.data() + i), dn = Load32(bytes.data() + i + 4);
    // The sign matters before the conversion to double: 0xFFFFFFFF over 3 is -1/3 for type 10, but
    // 4294967295/3 for type 5.
    if (tag.type == 10)
      out.push_back({double(std::int32_t(n)), double(std::int32_t(dn))});
    else
      out.push_back({double(n), double(dn)});
  }
  return out;
}

// A format with a single conversion ignores b. Output longer than 95 characters is cut off.
std::u16string Printf(const char* format, double a, double b = 0) {
  char line[96];
  std::snprintf(line, sizeof line, format, a, b);
  return Widen(line);
}

// Formats rationals one by one, joined with commas, and sets ok to false only when the tag's type
// does not suit the kind. A rational tag without a complete value still succeeds, with empty text.
std::u16string Numbers(const cExifDescriptor& d, const PictureFile::cExifTag& tag, bool& ok) {
  ok = true;
  const std::vector<cRational> parts = Rationals(tag);
  if (tag.type == 5 || tag.type == 10) {
    std::u16string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const cRational& r = parts[i];
      if (i) out += u',';
      // Tested before the zero case, so a fraction of 0/5 stays "0/5", while the other kinds show
      // a bare 0 without prefix or unit. An exposure of 1/200 reads "1/200 ″", and kind 9 cuts 7/2
      // down to 3.
      if (d.kind == 10)
        out += Decorate(d, Printf("%.0f/%.0f", r.numerator, r.denominator));
      else if (r.numerator == 0)
        out += u"0";
      else if (d.kind == 9)
        out += Decorate(d, Printf("%.0f", r.denominator == 0 ? 0.0 : std::trunc(r.numerator / r.denominator)));
      else
        out += Decorate(d, Printf(d.kind == 11 ? "%0.1f" : "%0.2f", double(r.Quotient())));
    }
    // Two or more values are bracketed, each with its own prefix and unit; a single value stands
    // alone.
    return parts.size() >= 2 ? u"[" + out + u"]" : out;
  }
  // Whole numbers are accepted for kind 9 only and read as signed 32-bit; the other kinds need a
  // rational type.
  if (d.kind == 9) return Decorate(d, Printf("%.0f", double(std::int32_t(tag.Value32()))));
  ok = false;
  return {};
}

std::u16string CfaPattern(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return u"포맷 설정이 이상합니다.";
  // Width and height are two-byte numbers, high byte first. A set top bit counts as 0, otherwise
  // only the low byte is used, so neither size exceeds 255.
  const std::size_t width = bytes[0] >= 0x80 ? 0 : bytes[1];
  const std::size_t height = bytes[2] >= 0x80 ? 0 : bytes[3];
  static constexpr const char16_t* kLetters[] = {u"R", u"G", u"B", u"C", u"M", u"Y", u"W"};
  // The bytes 0,2,0,2,0,1,1,2 give "[R,G],[G,B]". An entry of 7 or more leaves its place empty
  // between the commas.
  std::u16string out;
  std::size_t at = 4;
  // Only the entries the data holds are printed.
  for (std::size_t row = 0; row < height && at < bytes.size(); ++row) {
    if (row) out += u',';
    out += u'[';
    for (std::size_t col = 0; col < width && at < bytes.size(); ++col, ++at) {
      if (col) out += u',';
      if (bytes[at] < std::size(kLetters)) out += kLetters[bytes[at]];
    }
    out += u']';
  }
  return out;
}

std::optional<std::u16string> GpsCoordinate(const PictureFile::cExifTagList& list,
                                            const PictureFile::cExifTag& tag) {
  if (tag.type != 5) return std::nullopt;
  const std::vector<cRational> parts = Rationals(tag);
  // Degrees and minutes are required; missing seconds count as 0.
  if (parts.size() < 2) return std::nullopt;
  float degrees = parts[0].Quotient(), minutes = parts[1].Quotient();
  float seconds = parts.size() > 2 ? parts[2].Quotient() : 0.0f;
  char letter = 0;
  // The hemisphere letter sits in the tag numbered one lower: 1 for latitude 2, 3 for longitude 4,
  // and 19 and 21 for the destination tags 20 and 22.
  if (const PictureFile::cExifTag* ref = list.Find(std::uint16_t(tag.tag - 1)))
    if (!HeldBytes(*ref).empty()) letter = char(HeldBytes(*ref)[0]);
  // 37, 33 and 36 give 0.01 + 0.55 + 37 = 37.56 degrees, shown negative for S or W.
  float decimal = (seconds / 3600.0f + minutes / 60.0f) + degrees;
  if (letter == 'S' || letter == 'W') decimal = -decimal;
  // Some values carry the seconds as a fraction of the minutes: 33.5 minutes become 33 minutes and
  // 30 seconds. The decimal value is already computed and keeps the full fraction.
  if (seconds == 0.0f) {
    seconds = (minutes - std::floor(minutes)) * 60.0f;
    minutes = std::floor(minutes);
  }
  char line[128];
  // Without a reference the letter is left out and the sign kept.
  if (letter > ' ' && letter < 127)
    std::snprintf(line, sizeof line, "%0.0f\xB0 %0.0f' %0.1f\" %c (%0.6f)", double(degrees), double(minutes),
                  double(seconds), letter, double(decimal));
  else
    std::snprintf(line, sizeof line, "%0.0f\xB0 %0.0f' %0.1f\" (%0.6f)", double(degrees), double(minutes),
                  double(seconds), double(decimal));
  std::u16string out = Widen(line);
  // Widen takes single bytes only, so the line is built with plain quote marks and these are
  // exchanged for prime signs afterwards.
  std::replace(out.begin(), out.end(), u'\'', u'′');
  std::replace(out.begin(), out.end(), u'"', u'″');
  return out;
}

}  // namespace

const cExifDescriptor* FindExifDescriptor(std::uint16_t tag) { return FindIn(Tables().main, tag); }
const cExifDescriptor* FindExifGpsDescriptor(std::uint16_t tag) { return FindIn(Tables().gps, tag); }

std::size_t ExifDescriptorCount(bool gps) { return gps ? Tables().gps.size() : Tables().main.size(); }
// The index must be below ExifDescriptorCount for the same list; it is not checked.
const cExifDescriptor& ExifDescriptorAt(bool gps, std::size_t index) {
  return gps ? Tables().gps[index] : Tables().main[index];
}

// Gives the pattern rather than a value: tag 33437 yields "F %0.1f". Out-of-range descriptors
// yield empty text.
std::u16string ExifValueFormat(const cExifDescriptor& d) {
  if (!InRange(d)) return {};
  return Decorate(d, kKindFormats[d.kind]);
}

// The position in the named list is also the position in nameIds, so both lists must keep equal
// length and order. 0 means the tag has no name.
std::int32_t ExifTagNameId(std::uint16_t tag) {
  const cTables& t = Tables();
  const auto it = std::lower_bound(t.named.begin(), t.named.end(), tag);
  return it != t.named.end() && *it == tag ? t.nameIds[std::size_t(it - t.named.begin())] : 0;
}

// Names from tag 4 to 28 follow each other, so tag 28 gives 46375 + 24 = 46399. Tags 1, 3 and 29
// have no name here and give 0, as does any tag above 31.
std::int32_t ExifGpsTagNameId(std::uint16_t tag) {
  if (tag == 0) return 46371;
  if (tag == 2) return 46373;
  if (tag >= 4 && tag <= 28) return 46375 + (tag - 4);
  if (tag == 30) return 46401;
  if (tag == 31) return 46402;
  return 0;
}

const char16_t* ExifTagName(std::uint16_t tag) {
  const std::int32_t id = ExifTagNameId(tag);
  return id ? GetUIText(id) : nullptr;
}

const char16_t* ExifGpsTagName(std::uint16_t tag) {
  const std::int32_t id = ExifGpsTagNameId(tag);
  return id ? GetUIText(id) : nullptr;
}

std::size_t ExifNamedTagCount() { return Tables().named.size(); }
std::uint16_t ExifNamedTagAt(std::size_t index) { return Tables().named[index]; }

// Returns the text id, 0 when the tag has a table but not this value, or -1 when it has none. For
// tag 37384 the value 9 gives 46234, while 5 falls between the runs 0-4 and 9-24 and gives 0.
std::int32_t ExifValueNameId(bool gps, std::uint16_t tag, std::uint32_t value) {
  bool hasTable = false;
  const auto look = [&](const auto& runs) -> std::int32_t {
    for (const cValueRun& run : runs) {
      // A run of the right tag that misses the value does not end the search, because a later run
      // may hold it.
      if (run.tag != tag) continue;
      hasTable = true;
      if (value >= run.first && value <= run.last) return run.firstId + std::int32_t(value - run.first);
    }
    return 0;
  };
  const std::int32_t id = gps ? look(kGpsValues) : look(kMainValues);
  return hasTable ? id : -1;
}

// No value means the tag cannot be formatted: its list or tag is unknown, or its type or length
// does not suit the kind. Empty text is a separate result, for tags that are recognised but have
// nothing to show.
std::optional<std::u16string> FormatExifValue(const PictureFile::cExifTagList& list,
                                              const PictureFile::cExifTag& tag) {
  const bool gps = list.id == 10;
  const cExifDescriptor* d = nullptr;
  if (gps) {
    // Coordinates and the time are handled before the descriptor lookup, so their GPS descriptors
    // do not decide how the value is shown. A coordinate needs the whole list to find its
    // hemisphere letter.
    if (tag.tag == 2 || tag.tag == 4 || tag.tag == 20 || tag.tag == 22) return GpsCoordinate(list, tag);
    if (tag.tag == 7) {
      std::u16string out;
      const std::vector<cRational> parts = tag.type == 5 ? Rationals(tag) : std::vector<cRational>{};
      for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += u':';
        // Single digits are padded with a blank, not a zero: 10, 5 and 30 give "10: 5:30".
        out += Printf("%2.0f", double(parts[i].Quotient()));
      }
      return out;
    }
    d = FindExifGpsDescriptor(tag.tag);
  } else if (list.id == 0 || list.id == 1 || list.id == 11) {
    d = FindExifDescriptor(tag.tag);
  }
  if (!d || !InRange(*d)) return std::nullopt;
  const std::span<const std::uint8_t> bytes = HeldBytes(tag);
  switch (d->kind) {
    case 0:
      // Type 2 text is read as UTF-8, while type 1, plain bytes, is read as UTF-16.
      if (tag.type == 2) return Utf8ToUtf16(UpToZero(bytes));
      if (tag.type == 1) return Utf16UpToZero(bytes);
      return std::nullopt;
    case 1:
      // One or two values are looked up together as a single 32-bit number. With another count and
      // no buffer, the four inline bytes are named one by one and joined without a separator; a
      // buffer gives empty text.
      if (tag.count == 1 || tag.count == 2) return Decorate(*d, ValueName(gps, tag.tag, tag.Value32()));
      if (tag.data.empty()) {
        std::u16string out;
        for (std::size_t i = 0; i < 4; ++i) out += ValueName(gps, tag.tag, tag.value[i]);
        return out;
      }
      return std::u16string();
    case 2: {
      if (bytes.size() < 4) return std::nullopt;
      // Two ASCII digits become one number, so "0230" gives "2.30" and "0100" gives "1.0". The
      // characters are not tested for being digits.
      const auto two = [&](std::size_t i) { return double((bytes[i] - '0') * 10 + (bytes[i + 1] - '0')); };
      return Printf("%.0f.%.0f", two(0), two(2));
    }
    case 3: {
      // Reads the four inline bytes as numbers and leaves out zeros in the last two: 2, 3, 0, 0
      // gives "2.3".
      std::u16string out = Printf("%.0f.%.0f", double(tag.value[0]), double(tag.value[1]));
      if (tag.value[2]) out += Printf("%.0f", double(tag.value[2]));
      if (tag.value[3]) out += Printf("%.0f", double(tag.value[3]));
      return out;
    }
    case 4: {
      // The copy gives atoi the closing zero that the view lacks. The digits are hundredths of a
      // second: "45" gives 0.45, and text without leading digits gives 0.
      const std::string text(UpToZero(bytes));
      return Printf("%0.2f", double(std::atoi(text.c_str())) / 100.0) + u"″";
    }
    case 5: {
      // The first eight bytes name the character code and are never shown. "UNICODE" with a
      // closing zero selects UTF-16, and any other code is read as UTF-8.
      if (bytes.size() <= 8) return std::u16string();
      const std::span<const std::uint8_t> rest = bytes.subspan(8);
      if (std::memcmp(bytes.data(), "UNICODE", 7) == 0 && bytes[7] == 0) return Utf16UpToZero(rest);
      return Utf8ToUtf16(UpToZero(rest));
    }
    case 6:
    case 7:
    case 8: {
      const std::vector<cRational> parts = Rationals(tag);
      if (parts.empty()) return std::nullopt;
      const float v = parts[0].Quotient();
      // The stored values are base-2 logarithms. A shutter value of 8 shows 2^8 as 1/256.00, and
      // an aperture value of 4 gives 1.4142^4, shown as F4.0.
      if (d->kind == 6) return Printf("%0.2f Tv (1/%0.2f\")", double(v), std::pow(2.0, double(v)));
      if (d->kind == 7) return Printf("%0.1f Av (F%0.1f)", double(v), std::pow(1.4142, double(v)));
      return Printf("%0.2f", double(v));
    }
    case 9:
    case 10:
    case 11:
    case 12: {
      bool ok = false;
      std::u16string out = Numbers(*d, tag, ok);
      if (!ok) return std::nullopt;
      return out;
    }
    case 13: {
      std::u16string format = Text(IDS_EXIF_BINARY_DATA);
      const std::u16string number = Printf("%.0f", double(tag.data.size()));
      // The number replaces the %d by hand, so the translated text is never used as a printf
      // format and may lack the placeholder. The number counts the data buffer only, so a value
      // held inline shows 0.
      const std::size_t at = format.find(u"%d");
      if (at != std::u16string::npos) format.replace(at, 2, number);
      return format;
    }
    case 14: return CfaPattern(bytes);
    default: return std::u16string();
  }
}
