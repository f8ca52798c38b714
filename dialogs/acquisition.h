#pragma once
// Scanner and camera pages through the image acquisition service, the platform-free
// part: the bitmap header arithmetic, the band callback that assembles each page into
// a BMP file in memory, the property readers, and the service's device manager,
// dialogs, items, properties and transfer behind cWiaSystem (the real one is COM,
// in wia_system_win.cpp; tests feed pages from a fake device).
//
// Everything a device sends is outside input: the header functions answer 0 (or
// false) for any header they do not know, compute in 64 bits, and a page never
// grows past kMaxImageStreamBytes (E_OUTOFMEMORY beyond).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Window {
class cWindow;
}

namespace WiaWrap {

// COM result codes, as the service gives them.
using HResult = std::int32_t;
constexpr HResult kSOk = 0;
constexpr HResult kSFalse = 1;
constexpr HResult kENoInterface = HResult(0x80004002u);
constexpr HResult kEPointer = HResult(0x80004003u);
constexpr HResult kEFail = HResult(0x80004005u);
constexpr HResult kEOutOfMemory = HResult(0x8007000Eu);
constexpr HResult kEInvalidArg = HResult(0x80070057u);
constexpr bool Failed(HResult hr) { return hr < 0; }

// Same layout as the platform's GUID.
struct cGuid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};
  friend bool operator==(const cGuid&, const cGuid&) = default;
};
static_assert(sizeof(cGuid) == 16);

extern const cGuid kIidUnknown;
extern const cGuid kIidWiaDataCallback;
extern const cGuid kWiaImgFmtMemoryBmp;
extern const cGuid kWiaImgFmtBmp;
extern const cGuid kWiaImgFmtJpeg;

// Parses "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (hex digits of either case); false
// for anything else, leaving guid as it was.
bool ParseGuidText(const std::u16string& text, cGuid& guid);

// Property numbers and values the acquisition uses.
constexpr std::uint32_t kWiaDipDevType = 5;
constexpr std::uint32_t kWiaDpsDocumentHandlingSelect = 3088;
constexpr std::uint32_t kWiaDpsPages = 3096;
constexpr std::uint32_t kWiaDpsNameBase = 3074;
constexpr std::uint32_t kWiaIpaPreferredFormat = 4105;
constexpr std::uint32_t kWiaIpaFormat = 4106;
constexpr std::uint32_t kWiaIpaTymed = 4108;
constexpr std::uint32_t kWiaIpaBufferSize = 4118;
constexpr std::uint32_t kWiaIpaNameBase = 4098;
constexpr std::int32_t kTymedCallback = 128;
constexpr std::int32_t kScannerDeviceType = 1;
constexpr std::int32_t kFeederBit = 1;

// Variant types of property values.
enum : std::uint16_t {
  kVtEmpty = 0,
  kVtI2 = 2,
  kVtI4 = 3,
  kVtR4 = 4,
  kVtR8 = 5,
  kVtBstr = 8,
  kVtI1 = 16,
  kVtUi1 = 17,
  kVtUi2 = 18,
  kVtUi4 = 19,
  kVtInt = 22,
  kVtUint = 23,
  kVtLpstr = 30,
  kVtLpwstr = 31,
  kVtClsid = 72,
};

// One property value as the device stores it: the numeric types keep the variant's
// first 8 bytes of value (little-endian, as in memory), texts and GUIDs their own.
struct cWiaPropValue {
  std::uint16_t type = kVtEmpty;
  std::uint64_t bits = 0;
  cGuid guid;
  std::u16string wide;  // kVtLpwstr, kVtBstr
  std::string narrow;   // kVtLpstr

  static cWiaPropValue Long(std::int32_t value);
  static cWiaPropValue Clsid(const cGuid& value);
};

// An item's property storage.
class cWiaProperties {
 public:
  virtual ~cWiaProperties() = default;
  // The value of one property; a failure code when it cannot be read.
  virtual HResult Read(std::uint32_t id, cWiaPropValue& value) = 0;
  // Writes one property; nameBase is the first id of the property names' block.
  virtual HResult Write(std::uint32_t id, const cWiaPropValue& value, std::uint32_t nameBase) = 0;
};

// Reads a numeric property into a 32-bit value: the small integer types widened
// (VT_I1 signed), the 32-bit ones as they are, VT_R4 and VT_R8 with 0.5 added and
// truncated (saturated to the 32-bit range, NaN 0); any other type E_FAIL, and a
// missing storage or value E_POINTER. value is written only on success.
HResult ReadWiaLongProperty(cWiaProperties* storage, std::uint32_t id, std::int32_t* value);
// Reads a GUID property: VT_CLSID as it is, VT_LPWSTR and VT_BSTR parsed, VT_LPSTR
// parsed from its first 38 characters; anything else (or text that is no GUID) E_FAIL.
HResult ReadWiaGuidProperty(cWiaProperties* storage, std::uint32_t id, cGuid* value);

// ---------------------------------------------------------------- bitmap headers

// The largest DIB the header functions accept; larger totals answer 0.
constexpr std::uint64_t kMaxDibBytes = 0x7FFFFFFF;

// The DIB starts with its header size: 12 (core), 40, 108 or 124 (information
// headers); bit counts 1, 4, 8, 16, 24 and 32 only. bytes is how much of dib may be
// read; a header that does not fit in it, an unknown size or bit count, or a negative
// width answer 0. Totals above kMaxDibBytes answer 0.
std::uint32_t DibTotalSize(const std::uint8_t* dib, std::size_t bytes);
// Header, colour table and (for a 40-byte BI_BITFIELDS header) the masks, plus a
// profile that lies before the pixels; 0 as DibTotalSize.
std::uint32_t DibBitsOffset(const std::uint8_t* dib, std::size_t bytes);
// Gives a DIB whose stored height is 0 the height its data holds: available is the
// size of the DIB's data (header, table and pixels). Core headers get a positive
// 16-bit height, information headers biSizeImage and a negative (top-down) height.
// false, changing nothing, when the height is not 0, the header is unknown, the line
// width is 0, available is smaller than the header and table, or the height does not fit.
bool DibRepairHeight(std::uint8_t* dib, std::size_t bytes, std::uint64_t available);

// ---------------------------------------------------------------- pages

constexpr std::uint64_t kMaxImageStreamBytes = std::uint64_t(1) << 30;

// One page in memory. Bytes not written read as zero; growth and shrinking cost
// what was written, not the size.
class cImageStream {
 public:
  // The largest page; the fuzz targets lower it.
  static inline std::uint64_t byteLimit = kMaxImageStreamBytes;

  cImageStream() = default;
  cImageStream(cImageStream&& other) noexcept;
  cImageStream& operator=(cImageStream&& other) noexcept;
  cImageStream(const cImageStream&) = delete;
  cImageStream& operator=(const cImageStream&) = delete;
  ~cImageStream();

  // Sets the size, keeping the bytes below it; E_OUTOFMEMORY above byteLimit or when
  // memory runs out (then nothing changes).
  HResult SetSize(std::uint64_t size);
  // Copies length bytes to at; nothing when they do not fit in the size.
  void Write(std::size_t at, const std::uint8_t* bytes, std::size_t length);
  std::uint8_t* Data() { return m_data; }
  const std::uint8_t* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }

 private:
  std::uint8_t* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
  std::size_t m_written = 0;  // the end of what Write put in
};

using ProgressFunction = HResult (*)(std::int32_t status, std::int32_t percent, void* context);

// Band messages.
enum : std::int32_t {
  kItMsgDataHeader = 1,
  kItMsgData = 2,
  kItMsgStatus = 3,
  kItMsgTermination = 4,
  kItMsgNewPage = 5,
};

// What the device sends first: same layout as the platform's header.
struct cWiaDataCallbackHeader {
  std::int32_t size = 0;
  cGuid format;
  std::int32_t bufferSize = 0;
  std::int32_t pageCount = 0;
};
static_assert(sizeof(cWiaDataCallbackHeader) == 28);

// Receives the bands of every page of one acquisition and hands each finished page
// to the caller's count and array. Reference counted: made with new (count 1), gone
// at the last Release.
class CDataCallback {
 public:
  CDataCallback(ProgressFunction progress, void* context, std::int32_t* pageCount,
                std::vector<cImageStream>* pages);
  CDataCallback(const CDataCallback&) = delete;
  CDataCallback& operator=(const CDataCallback&) = delete;

  // The object for IUnknown and IWiaDataCallback (with a reference), E_POINTER
  // without object, else E_NOINTERFACE and *object null.
  HResult QueryInterface(const cGuid& iid, void** object);
  std::uint32_t AddRef();
  std::uint32_t Release();

  // One message of the transfer. Answers the progress function's error or S_FALSE
  // (which cancels), E_OUTOFMEMORY for a band outside the page or a page too large,
  // E_INVALIDARG for a header or band without its bytes; else S_OK.
  HResult BandedDataCallback(std::int32_t message, std::int32_t status, std::int32_t percent, std::int32_t offset,
                             std::int32_t length, std::int32_t reserved, std::int32_t reservedLength,
                             std::uint8_t* buffer);
  // Makes the page's stream when there is none and sets its size.
  HResult ResizeImageStream(std::uint64_t size);
  // Hands the current page to the caller (the stream is then gone, the data size 0).
  HResult KeepImageStream();

  bool IsBitmapTransfer() const { return m_bitmap; }
  std::uint32_t HeaderSize() const { return m_headerSize; }
  std::uint32_t DataSize() const { return m_dataSize; }
  bool HasStream() const { return m_hasStream; }

 private:
  ~CDataCallback() = default;
  HResult FinishPage();

  std::atomic<std::int32_t> m_references{1};
  bool m_bitmap = false;
  std::uint32_t m_headerSize = 0;
  std::uint32_t m_dataSize = 0;
  bool m_hasStream = false;
  cImageStream m_stream;
  ProgressFunction m_progress;
  void* m_context;
  std::int32_t* m_pageCount;
  std::vector<cImageStream>* m_pages;
};

// ---------------------------------------------------------------- the service

struct cWiaTransferInfo {
  std::uint32_t size = 28;
  std::uint32_t section = 0;
  std::uint32_t bufferSize = 0;
  std::int32_t doubleBuffer = 0;
  std::uint32_t reserved[3] = {};
};

class cWiaItem {
 public:
  virtual ~cWiaItem() = default;  // releases the item
  // The item's property storage, null when it has none.
  virtual cWiaProperties* Properties() = 0;
  // Whether the item offers the data transfer.
  virtual bool CanTransfer() = 0;
  // Runs the banded transfer into callback; S_FALSE when the callback cancelled.
  virtual HResult GetBandedData(const cWiaTransferInfo& info, CDataCallback& callback) = 0;
};

class cWiaSystem {
 public:
  virtual ~cWiaSystem() = default;
  // Creates the device manager and runs its device choice over parent: the device's
  // root item. A failure, or S_FALSE when the user cancelled or there is no device.
  virtual HResult SelectDevice(Window::cWindow* parent, std::unique_ptr<cWiaItem>& root) = 0;
  // The device's own dialog: the chosen items in order; a failure or S_FALSE.
  virtual HResult DeviceDialog(Window::cWindow* parent, cWiaItem& root,
                               std::vector<std::unique_ptr<cWiaItem>>& items) = 0;
};

// Asks a scanner with a feeder for all its pages; errors are ignored.
void AskFeederForAllPages(cWiaItem& root);
// Prepares one chosen item for a callback transfer in its preferred format: its
// properties, the transfer's info. A failure ends the acquisition.
HResult PrepareItemTransfer(cWiaItem& item, cWiaTransferInfo& info);

}  // namespace WiaWrap
