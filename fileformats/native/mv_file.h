#pragma once
// The native binary files: one short-lived object per file operation, made on the
// caller's stack with error 0, used for one Save or Load, then destroyed.
//
// Reading is strict: an empty file, a header, a record version, a count, a string
// or any field that cannot be read, an unknown kind, a block that breaks the
// picture limits or groups nested deeper than kMaxGroupDepth make LoadDocument
// answer false with error 2 (the caller discards what was built). Only the Exif
// record's comment is optional at its end. Counts and lengths are checked against
// what the rest of the file holds before anything is allocated for them.
//
// Saving goes through Storage::cAtomicFile: the bytes reach a temporary file
// beside the target, which replaces the target only when every write, the flush
// and the close succeeded. A save that fails for any reason (a folder that
// cannot be written, a full disk, an object or style item without a record)
// answers false and leaves the old file byte for byte as it was.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/file.h"
#include "foundation/wide_string.h"
#include "document/group_nesting.h"
#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/frame_item.h"
#include "document/styles/shadow_items.h"
#include "document/styles/style.h"
#include "raster/picture.h"

namespace Painter {
class cSolidFill;
class cStrokeStyle;
class cGradation;
class cGradationFill;
}  // namespace Painter
namespace PictureFile {
class cExifInfo;
struct cExifTagList;
struct cPictureInfo;
}  // namespace PictureFile
class cFontStyle;

namespace Morlaven {

class cFilter;
class cImageBrush;
struct cBatchFilterEntry;
class cBatchJob;

// The 8-byte header of a native file: a zero-padded magic and the file version.
// Records held in the file read it to choose their layout.
struct cNativeHeader {
  char magic[4] = {};
  std::uint32_t version = 0;
};

class cMvObject;
class cMvGroup;
class cMvPicture;
class cMvGraphic;
class cMvImage;
class cMvBackground;
class cMvShape;
class cMvStockShape;
class cMvPath;
class cMvText;
class cMvScene;
struct cMvGuides;
struct cTextAttributeEntry;
class cTextParagraph;

// Packs one plane with the native run-length code (runs of 2 to 129 as c = n - 2,
// literals of 1 to 128 as c = -n). out holds at least length + (length + 1) / 2
// bytes; the result is the number written, never more than that.
std::size_t PackRunLength(std::uint8_t* out, const std::uint8_t* in, std::size_t length);
// Unpacks exactly planeLength bytes into plane from packedLength packed bytes.
// False for a packet that runs past the packed bytes or past the plane; the
// part of a plane that the packets do not fill is set to zeros.
bool UnpackRunLength(std::uint8_t* plane, std::size_t planeLength, const std::uint8_t* packed,
                     std::size_t packedLength);

class cMvFile : public Storage::cFile {
 public:
  enum Mode : std::int32_t { kModeNone = 0, kModeRead = 1, kModeWrite = 2 };
  enum Error : std::int32_t { kErrorNone = 0, kErrorOpen = 1, kErrorFormat = 2, kErrorVersion = 3 };

  static constexpr std::uint32_t kDocumentVersion = 1;
  // Deepest nesting of groups read or written below the root: the reader recurses
  // per group, and the writer never writes what the reader would refuse.
  static constexpr int kMaxGroupDepth = kMaxGroupNesting;

  cMvFile() = default;
  ~cMvFile() override;

  // --- file-level operations ---
  // Writes the header and the scene. False, with the old file untouched, when
  // the file cannot be written or an object or item has no record.
  bool SaveDocument(const char16_t* path, cMvScene& scene);
  // Reads a document into a new, empty scene. False with error 1 (cannot open),
  // 2 (bad format or damaged) or 3 (newer version); on error 2 the scene holds
  // whatever was read before the damage and the caller discards it.
  bool LoadDocument(const char16_t* path, cMvScene& scene);

  // --- container ---
  // Reads a record version: a uint16, or the 16-byte tag in the legacy layout.
  bool ReadRecordVersion(std::uint16_t& version);
  // Bytes from the position to the end of the file being read.
  std::uint64_t Remaining();
  // The bytes of pictures the last read counted against pixelByteBudget.
  std::uint64_t PixelBytesTaken() const { return mPixelBytesTaken; }

  // Writes: the bytes go to the open sink (an atomic file or memory); a failure
  // is remembered and fails the save.
  void Put(const void* data, std::size_t size);
  void PutU8(std::uint8_t v) { Put(&v, 1); }
  void PutU16(std::uint16_t v);
  void PutU32(std::uint32_t v);
  void PutI32(std::int32_t v) { PutU32(static_cast<std::uint32_t>(v)); }
  void PutF32(float v);
  void PutString(const Container::cWideString& text);
  // Begins writing into memory (tests and benchmarks of single records).
  void BeginMemoryWrite();
  const std::vector<std::uint8_t>& MemoryBytes() const { return mOut; }
  // Opens a file for reading single records (LoadDocument's first step; tests).
  // The caller sets the legacy flag for records of the legacy layout.
  bool BeginRead(const char16_t* path);

  // --- records: document (fileformats/native/document_format.cpp) ---
  bool WriteScene(cMvScene& scene);
  bool ReadScene(cMvScene& scene);
  void WriteGuides(const cMvGuides& guides);
  bool ReadGuides(cMvGuides& guides);
  void WriteExif(const PictureFile::cExifInfo& info);
  bool ReadExif(PictureFile::cExifInfo& info);
  void WriteExifTags(const PictureFile::cExifTagList& list);
  bool ReadExifTags(PictureFile::cExifTagList& list);
  bool WriteObject(cMvObject& object);
  // A new object of the stored kind, read; null with false on failure.
  bool ReadObject(std::unique_ptr<cMvObject>& object);
  bool ReadObjectType(std::int32_t& kind);
  void WriteObjectHeader(const cMvObject& object);
  bool ReadObjectHeader(cMvObject& object);
  bool WriteGroup(cMvGroup& group);
  bool ReadGroup(cMvGroup& group);
  void WritePictureObject(const cMvPicture& object, bool withPixels);
  bool ReadPictureObject(cMvPicture& object, bool withPixels);
  bool ReadGraphicPicture(cMvPicture& object);
  bool WriteGraphic(cMvGraphic& graphic);
  bool ReadGraphic(cMvGraphic& graphic);
  bool ReadLegacyGraphic(cMvGraphic& graphic);
  bool WriteImage(cMvImage& image);
  bool ReadImage(cMvImage& image);
  bool WriteBackground(cMvBackground& background);
  bool ReadBackground(cMvBackground& background);

  // --- records: picture blocks (fileformats/native/picture_block.cpp) ---
  // A block of version 2, compression 1. A picture of 32 bits a pixel is stored
  // with its own format word and its four bytes as they are; any other depth as
  // its 32-bit copy (format 0x12000).
  void WritePictureBlock(const Painter::cPicture& picture);
  // Reads a block of version 0, 1 or 2, compression 0 or 1, into a picture of the
  // stored size and format word (0x12000 for version 0). A block without pixels
  // answers true with the picture empty, whatever its format word. False for a
  // short read, a version above 2, pixels in a format other than 32 bits, a size
  // that cannot be made or a packed plane that breaks the limits; the picture is
  // then empty.
  bool ReadPictureBlock(Painter::cPicture& picture);
  // Writes a block with raw planes (compression 0), as older writers could; a
  // picture not of 32 bits a pixel is written as an empty block.
  void WriteRawPictureBlock(const Painter::cPicture& picture);

  // --- records: shapes, paths, texts, fills (fileformats/native/shape_records.cpp) ---
  bool WriteShape(cMvShape& shape);
  bool ReadShape(cMvShape& shape);
  bool WriteStockShape(cMvStockShape& shape);
  bool ReadStockShape(cMvStockShape& shape);
  bool WritePath(cMvPath& path);
  bool ReadPath(cMvPath& path);
  bool WriteText(cMvText& text);
  bool ReadText(cMvText& text);
  void WriteParagraph(const cMvText& text, const cTextParagraph& paragraph);
  bool ReadParagraph(cMvText& text, cTextParagraph& paragraph,
                     const std::vector<cTextAttributeEntry*>& table);
  void WriteCharFormatTable(const cMvText& text);
  bool ReadCharFormatTable(cMvText& text, std::vector<cTextAttributeEntry*>& table);
  void WriteCharFormat(const cTextAttributeEntry& entry);
  bool ReadCharFormat(cTextAttributeEntry& entry);
  void WriteFill(const Painter::cSolidFill& fill);
  bool ReadFill(Painter::cSolidFill& fill);
  void WriteShapeExtra(const Painter::cStrokeStyle& stroke);
  bool ReadShapeExtra(Painter::cStrokeStyle& stroke);
  void WriteGradation(const Painter::cGradation& gradation);
  bool ReadGradation(Painter::cGradation& gradation);
  void WriteGradationItem(const Painter::cGradationFill& fill);
  bool ReadGradationItem(Painter::cGradationFill& fill);

  // --- records: layer styles (fileformats/native/style_records.cpp) ---
  bool WriteStyle(const Style::cStyle& style);
  bool ReadStyle(Style::cStyle& style);
  // The kind number, then the record; false (nothing written) for a class
  // without a record.
  bool WriteStyleItem(const Style::cStyle::cItem& item);
  // A new item of the stored kind with its construction values, then its
  // record; an unknown kind sets error 2. The item is handed over even when
  // its record fails.
  bool ReadStyleItem(std::unique_ptr<Style::cStyle::cItem>& item);
  bool ReadStyleTag(std::int32_t& kind);
  void WriteOutlineItem(const Style::cStyle::cOutline& item);
  bool ReadOutlineItem(Style::cStyle::cOutline& item);
  void WriteDropShadowItem(const Style::cStyle::cDropShadow& item);
  bool ReadDropShadowItem(Style::cStyle::cDropShadow& item);
  void WriteInnerShadowItem(const Style::cStyle::cInnerShadow& item);
  bool ReadInnerShadowItem(Style::cStyle::cInnerShadow& item);
  void WriteOuterGlowItem(const Style::cStyle::cOuterGlow& item);
  bool ReadOuterGlowItem(Style::cStyle::cOuterGlow& item);
  void WriteInnerGlowItem(const Style::cStyle::cInnerGlow& item);
  bool ReadInnerGlowItem(Style::cStyle::cInnerGlow& item);
  void WriteBevelAndEmbossItem(const Style::cStyle::cBevelAndEmboss& item);
  bool ReadBevelAndEmbossItem(Style::cStyle::cBevelAndEmboss& item);
  void WriteGlassShadowItem(const Style::cStyle::cGlassShadow& item);
  bool ReadGlassShadowItem(Style::cStyle::cGlassShadow& item);
  void WriteFrameItem(const Style::cStyle::cFrame& item);
  bool ReadFrameItem(Style::cStyle::cFrame& item);
  void WriteColorFillItem(const Style::cStyle::cColorFill& item);
  bool ReadColorFillItem(Style::cStyle::cColorFill& item);
  void WriteGradationFillItem(const Style::cStyle::cGradationFillStyle& item);
  bool ReadGradationFillItem(Style::cStyle::cGradationFillStyle& item);
  void WriteTextureItem(const Style::cStyle::cTexture& item);
  bool ReadTextureItem(Style::cStyle::cTexture& item);
  void WriteRoundItem(const Style::cStyle::cRound& item);
  bool ReadRoundItem(Style::cStyle::cRound& item);
  void WriteBorderItem(const Style::cStyle::cBorder& item);
  bool ReadBorderItem(Style::cStyle::cBorder& item);

  // --- records: filters and filter-settings files (fileformats/native/filter_records.cpp) ---
  static constexpr std::uint32_t kFilterSettingsVersion = 2;
  // The record of the filter's class, or the number 88 without a body for a class
  // without one (the group filter, the looks).
  bool WriteFilter(const cFilter& filter, const cNativeHeader& header);
  // Reads a record into a filter of the class it names (either number of an alias
  // pair); false for another class or a number without a record, 88 answers true
  // and changes nothing. Values read are clamped to the filter's ranges.
  bool ReadFilterSettings(cFilter& filter, const cNativeHeader& header);
  // Replaces the entry's filter by a new one of the stored class, read; false and
  // no filter for a number without a class (88 too).
  bool ReadBatchFilter(cBatchFilterEntry& entry, const cNativeHeader& header);
  // A settings file: error 1 cannot open, 2 empty, bad magic or a record that
  // does not fit the filter, 3 newer version.
  bool LoadFilterSettings(cFilter& filter, const char16_t* path);
  bool SaveFilterSettings(const cFilter& filter, const char16_t* path);

  // --- records: batch job (fileformats/native/batch_job.cpp) ---
  bool WriteBatchProject(const cBatchJob& job, const cNativeHeader& header);
  // Every field checked: a short read, a piece count other than 5, a filter
  // count or string longer than the bytes left, or a filter record that does
  // not read answers false (error 2) with the job untouched; on success the job
  // takes everything read (the sample path and remove-Exif stay).
  bool ReadBatchProject(cBatchJob& job, const cNativeHeader& header);
  // A project file ("mvbp", version 2): the insert scene's record, then the job.
  // Written atomically; false leaves the old file as it was.
  bool SaveBatchProject(const char16_t* path, cMvScene& scene, const cBatchJob& job);
  // Error 1 cannot open, 2 empty, short, damaged, names that would leave the
  // output folder or an output format other than png, jpg, bmp, gif, tga,
  // 3 newer version. Scene and job change only when the whole file read.
  bool LoadBatchProject(const char16_t* path, cMvScene& scene, cBatchJob& job);

  // --- preset set files (fileformats/native/set_files.cpp) ---
  // Saves write the whole list atomically; loads append the items read whole and
  // answer false (error 2) at the first record cut short or an empty file.
  bool SaveBrushSet(const std::vector<std::unique_ptr<cImageBrush>>& set, const char16_t* path);
  bool LoadBrushSet(std::vector<std::unique_ptr<cImageBrush>>& set, const char16_t* path);
  bool SaveStyleSet(const std::vector<std::unique_ptr<Style::cStyle>>& set, const char16_t* path);
  bool LoadStyleSet(std::vector<std::unique_ptr<Style::cStyle>>& set, const char16_t* path);
  bool SaveGradationSet(const std::vector<std::unique_ptr<Painter::cGradationFill>>& set,
                        const char16_t* path);
  bool LoadGradationSet(std::vector<std::unique_ptr<Painter::cGradationFill>>& set,
                        const char16_t* path);
  // Stock shapes and paths; any other class is counted and writes nothing.
  bool SaveShapeSet(const std::vector<std::unique_ptr<cMvShape>>& set, const char16_t* path);
  bool LoadShapeSet(std::vector<std::unique_ptr<cMvShape>>& set, const char16_t* path);
  bool SaveFontSet(const std::vector<std::unique_ptr<cFontStyle>>& set, const char16_t* path);
  bool LoadFontSet(std::vector<std::unique_ptr<cFontStyle>>& set, const char16_t* path);
  bool SaveFrameSet(const std::vector<std::unique_ptr<Style::cStyle::cFrame>>& set,
                    const char16_t* path);
  bool LoadFrameSet(std::vector<std::unique_ptr<Style::cStyle::cFrame>>& set, const char16_t* path);
  void WriteBrush(const cImageBrush& brush);
  bool ReadBrush(cImageBrush& brush);
  void WriteFontItem(const cFontStyle& font);
  bool ReadFontItem(cFontStyle& font);

  // --- documents as pictures (fileformats/native/document_picture.cpp) ---
  // The canvas size of a document and format 0x12000; no error code is set.
  bool ReadDocumentInfo(PictureFile::cPictureInfo& info, const char16_t* path);
  // A document of one image layer holding the picture.
  bool SavePictureAsDocument(const Painter::cPicture& picture, const char16_t* path);

  // Writes header and body through an atomic file; false leaves the old file as it was.
  bool SaveAtomically(const char16_t* path, const cNativeHeader& header,
                      const std::function<bool()>& body);
  // Opens for reading and reads the header: error 1 cannot open, 2 empty or short
  // header or a magic other than the given one, 3 a version above highest.
  bool BeginFile(const char16_t* path, const char magic[4], std::uint32_t highest,
                 cNativeHeader& header);

  // What lies behind error 2 of a document read, for the message: nothing more (the
  // header is not a document's), the file ends early or a count runs past its end,
  // a picture past the limits, memory, or a canvas size outside 1..kMaxPictureSide.
  enum Cause : std::int32_t { kCauseNone = 0, kCauseCutShort = 1, kCauseTooLarge = 2, kCauseMemory = 3, kCauseCanvas = 4 };

  std::int32_t mode = kModeNone;
  std::int32_t error = kErrorNone;
  std::int32_t cause = kCauseNone;
  // The canvas size read, for kCauseCanvas.
  std::int32_t canvasWidth = 0, canvasHeight = 0;
  bool legacy = false;
  // When not 0, pictures and canvases of more bytes than this are refused as bad
  // format (the fuzz target keeps its runs small with it).
  static std::uint64_t pixelByteLimit;
  // When not 0, a read whose pictures and canvas together pass this many bytes is
  // refused as too large (a preview's budget; counted per file object).
  std::uint64_t pixelByteBudget = 0;
  // When set, LoadDocument makes no composite for the canvas and hands each layer
  // other than a group to it as soon as the layer is read, bottom first, with
  // whether the composite shows it (it and every group around it visible). The
  // callee frees the layer's pixels: pixelByteBudget then counts one layer at a time.
  std::function<void(cMvObject& layer, bool shown)> layerRead;
  // When set, LoadDocument makes no composite for the canvas (the caller composes
  // the layers in pieces of its own).
  bool noComposite = false;
  // Where an image's picture block lies in the file, its pixels not read.
  struct cDeferredPicture {
    cMvImage* image = nullptr;
    std::int32_t width = 0, height = 0, format = 0;
    // Version 2 blocks: four planes (blue, green, red, alpha), packed (compression 1)
    // or raw; older ones: rows of four bytes a pixel from planeAt[0].
    bool planar = true, packed = true;
    std::int64_t planeAt[4] = {};
    std::uint64_t planeBytes[4] = {};
  };
  // When not 0, an image's own picture of more than this many bytes is not read
  // with the document: its block is checked and passed over, the image's picture
  // left empty, and where it lies is added here (pixelByteBudget counts none of it).
  std::uint64_t deferPixelBytes = 0;
  std::vector<cDeferredPicture> deferredPictures;

 private:
  // Counts from the file: false when count elements of at least unit bytes each
  // cannot fit in the rest of the file.
  bool CountFits(std::uint64_t count, std::uint64_t unit);
  bool PixelsAllowed(std::int64_t width, std::int64_t height);
  // A shape whose rendered picture would pass the pixel limit is refused before it is made.
  bool RenderBoxAllowed(cMvShape& shape);
  bool ReadNamedTag(char name[17]);
  bool ReadPlanes(Painter::cPicture& picture, std::uint8_t compression);
  // Passes over the rest of a block for mDeferFor (deferredPictures); false as a read.
  bool DeferPictureBlock(Painter::cPicture& picture, std::uint16_t version, std::int32_t w, std::int32_t h,
                         std::int32_t format);
  void FlushOut();

  std::uint64_t mPixelBytesTaken = 0;
  Storage::cAtomicFile* mSink = nullptr;
  std::vector<std::uint8_t> mOut;
  bool mMemory = false;
  bool mWriteFailed = false;
  std::uint64_t mSize = 0;
  int mGroupDepth = 0;
  int mHiddenGroups = 0;  // hidden groups around the record being read
  cMvImage* mDeferFor = nullptr;  // the image whose own block is read next
};

// Rows of a picture block passed over by a document read (cMvFile::deferredPictures),
// read from the top as they are wanted: each plane unpacked as it streams from the
// file, a small buffer a plane, so no picture of the block's size is held.
class cPictureBlockRows {
 public:
  // From the document's path; false when it cannot be opened.
  bool Open(const char16_t* path, const cMvFile::cDeferredPicture& block);
  // The next `count` rows (of four bytes a pixel, the block's width) into rows spaced
  // `stride` bytes apart. False for a packet that runs past its plane or a file that
  // ends early.
  bool ReadRows(std::uint8_t* rows, std::ptrdiff_t stride, std::int32_t count);
  std::int32_t NextRow() const { return m_next; }
  // What it holds beside the rows read: its buffers.
  static constexpr std::uint64_t kBufferBytes = 4 * (std::uint64_t(64) << 10);

 private:
  struct cPlane {
    std::int64_t at = 0;          // next packed byte in the file
    std::uint64_t left = 0;       // packed bytes not yet taken into the buffer
    std::vector<std::uint8_t> buffer;
    std::size_t pos = 0, size = 0;
    std::uint32_t run = 0, literal = 0;  // bytes left of the current packet
    std::uint8_t value = 0;
    std::uint64_t produced = 0;  // plane bytes given so far
  };
  bool Fill(cPlane& plane);
  bool Take(cPlane& plane, std::uint8_t* out, std::size_t n);

  Storage::cFile m_file;
  cMvFile::cDeferredPicture m_block;
  cPlane m_planes[4];
  std::vector<std::uint8_t> m_row;
  std::int32_t m_next = 0;
};

}  // namespace Morlaven
