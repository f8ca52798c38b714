/*
 * Supplies texts that the program makes itself, in two independent ways. BuiltInAppText is a plain
 * lookup from a number to a fixed literal and touches no table. AddAliasesAndFilters reads names
 * already in a cLanguage table, joins them with fixed file patterns and adds the results to the
 * same table under other numbers, so the language's texts have to be in the table before the call.
 * A filter is a run of "name(hint)|patterns|" entries, closed by one more bar.
 */
#include "app/core/app_texts.h"

#include "foundation/text_table.h"
#include "foundation/wide_string.h"
#include "resources/resource_ids.h"

// An empty string and null are different answers: the first means the number is known and its text
// is blank, the second that there is no built-in text. The pointers lead to literals, so they stay
// valid for the whole run and are not to be freed.
const char16_t* BuiltInAppText(std::int32_t number) {
  static constexpr const char16_t* kBitDigits[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7"};
  if (number == 0 || (number >= 1422 && number <= 1429) || (number >= 1771 && number <= 1779) ||
      (number >= 41206 && number <= 41208))
    return u"";
  // The 32 numbers are four runs of the digits 0 to 7, and the remainder restarts each run: 41035
  // gives "0", 41042 gives "7", 41043 gives "0" again and 41066 (31 % 8) gives "7".
  if (number >= 41035 && number <= 41066) return kBitDigits[(number - 41035) % 8];
  switch (number) {
    case 6: return u"Yes";
    case 7: return u"No";
    case 141: return u"\nMorlaven\nMorlaven\nMorlaven Files(*.tmv)\n.tmv\nMorlaven.Document\nMorlaven.Document";
    case 1010: return u"Yes to All";
    case 1011: return u"No to All";
    case 1826: return u"R:100, G:100, B:100";
    case 1871: return u"&B:";
    case 1877: return u"&G:";
    case 1878: return u"&H:";
    case 1879: return u"&L:";
    case 1881: return u"&R:";
    case 1886: return u"&S:";
    case 1891: return u"4:1:1";
    case 1892: return u"4:2:2";
    case 1893: return u"4:4:4";
    case 2218: return u"Copyright (C) Zelvik. All rights reserved.";
    case 2259: return u"https://www.zelvik.example/morlaven";
    case 2317: return u"X:";
    case 2319: return u"Y:";
    case 33183: return u"CAP";
    case 33184: return u"01234567890123456789";
    case 33185: return u"EXT";
    case 33186: return u"NUM";
    case 33187: return u"OVR";
    case 33188: return u"REC";
    case 33189: return u"SCRL";
    case 41304: return u"...";
    case 45276: return u"RGB";
    case 45578: return u"RGB";
    case 45329: return u"tmv";
    case 45471: return u"asl";
    case 45501: return u"en";
    case 45577: return u"HSB";
    case 45626: return u"ABCabc123@#$!?.";
    case 45678: return u"support@zelvik.example";
    default: return nullptr;
  }
}

namespace {

// One filter entry: text is the number of the format's name, pattern what follows that name, with
// the hint in brackets, a bar, the patterns to match and the closing bar.
struct cFormat {
  std::int32_t text;
  const char16_t* pattern;
};

// The order here is the order in the open and save filters. A new format also needs its patterns
// in the combined supported-images entry below, which is a separate literal.
constexpr cFormat kPictureFormats[] = {
    {IDS_PORTABLE_NETWORK_GRAPHIC, u"(*.png)|*.png|"},
    {IDS_JPEG_INTERCHANGE_FORMAT, u"(*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg|"},
    {IDS_GRAPHIC_INTERCHANGE_FORMAT, u"(*.gif)|*.Gif|"},
    {IDS_ALDUS_TAGGED_IMAGE_FILE_FORMAT, u"(*.tif;*.tiff)|*.tif;*.tiff|"},
    {IDS_TRUEVISION_TARGA_BITMAP_IMAGE, u"(*.tga)|*.tga|"},
    {IDS_WINDOWS_BITMAP_GRAPHIC, u"(*.bmp)|*.bmp|"},
    {IDS_WINDOWS_ICON, u"(*.ico)|*.ico|"},
    {IDS_JAPAN_PICTURE_FORMAT, u"(*.jpc)|*.Jpc|"},
    {IDS_JPEG_2000_JP2_FILE, u"(*.jp2)|*.jp2|"},
    {IDS_PC_PAINTBRUSH_FILE, u"(*.pcx)|*.pcx|"},
    {IDS_PORTABLE_GRAPHICS_FORMAT, u"(*.pgx)|*.pgx|"},
    {IDS_PORTABLE_ANYMAP_BITMAP_GRAPHIC_FILE, u"(*.pnm;*.pgm;*.ppm)|*.pnm;*.pgm;*.ppm|"},
    {IDS_SUN_RASTER_FORMAT, u"(*.ras)|*.ras|"},
    {IDS_SKA_IMAGE_FORMAT, u"(*.ska)|*.ska|"},
};

// A name the table lacks adds nothing. The entry then starts at its bracketed hint, and the bars
// still pair up because they come from the pattern.
void AppendText(Container::cWideString& out, const cLanguage& table, std::int32_t number) {
  if (const char16_t* text = table.GetText(number)) out.Append(text);
}

}  // namespace

void AddAliasesAndFilters(cLanguage& table) {
  table.AddText(IDS_X2_, table.GetText(IDS_X_));
  table.AddText(IDS_X3_, table.GetText(IDS_X_));
  table.AddText(IDS_Y2_, table.GetText(IDS_Y_));
  table.AddText(IDS_Y3_, table.GetText(IDS_Y_));

  // Built once, because the open and the save filter share this block.
  Container::cWideString pictures;
  for (const cFormat& format : kPictureFormats) {
    AppendText(pictures, table, format.text);
    pictures.Append(format.pattern);
  }
  Container::cWideString all;
  AppendText(all, table, IDS_ALL_FILES);
  // The first of the two closing bars ends the pattern and the second ends the whole list, so this
  // piece has to be appended last.
  all.Append(u"(*.*)|*.*||");

  Container::cWideString open;
  AppendText(open, table, IDS_SUPPORTED_IMAGES);
  // Starts with a bar because this entry has no bracketed hint: the name alone is shown, and one
  // choice covers the documents, the pictures and the metafiles.
  open.Append(
      u"|*.tmv;*.bmp;*.gif;*.ico;*.jpg;*.jpe;*.jpeg;*.jpc;*.jp2;*.pcx;*.pgx;*.png;*.pnm;*.pgm;*.ppm;*.ras;*.ska;"
      u"*.tga;*.tif;*.tiff;*.wmf|");
  AppendText(open, table, IDS_MORLAVEN_FILE);
  open.Append(u"(*.tmv)|*.tmv|");
  open.Append(pictures);
  AppendText(open, table, IDS_WINDOWS_METAFILE);
  open.Append(u"(*.wmf)|*.wmf|");
  open.Append(all);
  table.AddText(IDS_FILE_OPEN_FILTER, open.c_str());

  // Unlike the open filter, this one has neither the combined entry nor the metafile entry.
  Container::cWideString save;
  AppendText(save, table, IDS_MORLAVEN_FILE);
  save.Append(u"(*.tmv)|*.tmv|");
  save.Append(pictures);
  save.Append(all);
  table.AddText(IDS_FILE_SAVE_FILTER, save.c_str());

  Container::cWideString batch;
  AppendText(batch, table, IDS_MORLAVEN_BATCH_FILE);
  batch.Append(u"(*.mvbp)|*.mvbp|");
  batch.Append(all);
  table.AddText(IDS_BATCH_FILE_FILTER, batch.c_str());

  Container::cWideString filter;
  AppendText(filter, table, IDS_MORLAVEN_FILTER_FILE);
  filter.Append(u"(*.mvf)|*.mvf|");
  filter.Append(all);
  table.AddText(IDS_FILTER_FILE_FILTER, filter.c_str());

  Container::cWideString gradation;
  AppendText(gradation, table, IDS_GRADATION_FILE);
  gradation.Append(u"(*.asl)|*.asl|");
  gradation.Append(all);
  table.AddText(kGradationFilterText, gradation.c_str());
}
