// The drag-and-drop COM objects called directly, as a receiver and DoDragDrop would.
// A real drag is not automated: it needs a mouse the tests cannot hold down.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include <gtest/gtest.h>

#include <string>

#include "toolkit/core/drag_drop_win.h"
#include "toolkit/core/global_memory_win.h"

using Window::cDropSource;
using Window::cDropTarget;
using Window::cEnumFormatEtc;
using Window::cFilesDataObject;

namespace {

using namespace std::string_literals;

// Zeroed in SetUp and raised by the destructors of the four counting subclasses, so a test can
// tell exactly which Release destroyed an object.
int g_deleted = 0;

class cCountedData : public cFilesDataObject {
 protected:
  ~cCountedData() override { ++g_deleted; }
};
class cCountedSource : public cDropSource {
 protected:
  ~cCountedSource() override { ++g_deleted; }
};
class cCountedTarget : public cDropTarget {
 public:
  ~cCountedTarget() override { ++g_deleted; }
};
class cCountedEnum : public cEnumFormatEtc {
 public:
  using cEnumFormatEtc::cEnumFormatEtc;

 protected:
  ~cCountedEnum() override { ++g_deleted; }
};

// The index of -1 asks for the whole content. Each call returns a fresh structure, so a test can
// change its copy, as the target-device test does with ptd.
FORMATETC HDrop() { return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

class DragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SUCCEEDED also accepts S_FALSE, which OleInitialize returns when the thread is already
    // initialised. RegisterDragDrop needs OleInitialize; CoInitialize alone is not enough.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    g_deleted = 0;
  }
  void TearDown() override {
    // TearDown runs even when a failed ASSERT has left the test body early, so an allocator
    // installed by one test cannot reach the next.
    Window::SetGlobalMemorySource(nullptr);
    OleUninitialize();
  }
};

}  // namespace

TEST_F(DragDropTest, ThreeFilesGiveTheDropFilesBlock) {
  auto* data = new cFilesDataObject;
  data->AddFile(u"C:\\pictures\\one.jpg");
  data->AddFile(u"C:\\two.png");
  data->AddFile(u"Z:\\x");
  FORMATETC format = HDrop();
  EXPECT_EQ(data->QueryGetData(&format), S_OK);
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  EXPECT_EQ(medium.tymed, DWORD(TYMED_HGLOBAL));
  // A null pUnkForRelease means the receiver owns the block, and ReleaseStgMedium below frees it
  // directly.
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  ASSERT_NE(medium.hGlobal, nullptr);
  // The three paths in characters, without terminators: 33 in all.
  const std::size_t lengths = 19 + 10 + 4;
  // A 20-byte DROPFILES header, 33 characters and 3 terminators at two bytes each (72), and 2
  // bytes for the null that ends the list: 94.
  EXPECT_EQ(GlobalSize(medium.hGlobal), 22 + 2 * (lengths + 3));
  const auto* drop = static_cast<const DROPFILES*>(GlobalLock(medium.hGlobal));
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->pFiles, 20u);
  EXPECT_EQ(drop->pt.x, 0);
  EXPECT_EQ(drop->pt.y, 0);
  EXPECT_FALSE(drop->fNC);
  EXPECT_TRUE(drop->fWide);
  const auto* names = reinterpret_cast<const char16_t*>(reinterpret_cast<const std::uint8_t*>(drop) + 20);
  // The s suffix keeps the embedded nulls; a plain literal would be cut at the first one. The
  // length is 33 characters, one null after each name and the closing null, 37 in all.
  EXPECT_EQ(std::u16string(names, lengths + 4), u"C:\\pictures\\one.jpg\0C:\\two.png\0Z:\\x\0\0"s);
  GlobalUnlock(medium.hGlobal);
  // The shell reads it back as three names.
  auto hdrop = static_cast<HDROP>(medium.hGlobal);
  // The index 0xFFFFFFFF asks for the number of names instead of a name.
  EXPECT_EQ(DragQueryFileW(hdrop, 0xFFFFFFFF, nullptr, 0), 3u);
  wchar_t second[MAX_PATH] = {};
  DragQueryFileW(hdrop, 1, second, MAX_PATH);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(second)), u"C:\\two.png");
  ReleaseStgMedium(&medium);
  // A count of zero shows that GetData left no reference to the object behind.
  EXPECT_EQ(data->Release(), 0u);
}

TEST_F(DragDropTest, OtherFormatsAreRefused) {
  auto* data = new cFilesDataObject;
  data->AddFile(u"C:\\a");
  // QueryGetData and GetData must give the same answer for each row. The three refused rows each
  // differ from the accepted request in one field: format, aspect or medium.
  struct Case {
    FORMATETC format;
    HRESULT answer;
  } cases[] = {
      {HDrop(), S_OK},
      {{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_ISTREAM}, S_OK},  // shares a bit
      {{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
      {{CF_HDROP, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
      {{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_FORMATETC},
  };
  for (Case& c : cases) {
    EXPECT_EQ(data->QueryGetData(&c.format), c.answer);
    STGMEDIUM medium{};
    const HRESULT got = data->GetData(&c.format, &medium);
    EXPECT_EQ(got, c.answer);
    // Only a successful call hands over a block that has to be released.
    if (got == S_OK) ReleaseStgMedium(&medium);
  }
  FORMATETC format = HDrop();
  STGMEDIUM medium{};
  EXPECT_EQ(data->GetDataHere(&format, &medium), DV_E_FORMATETC);
  FORMATETC canonical = HDrop();
  // A junk pointer goes in, so the null check below proves that the call wrote the field. COM
  // wants ptd cleared even when the method is not implemented.
  canonical.ptd = reinterpret_cast<DVTARGETDEVICE*>(1);
  EXPECT_EQ(data->GetCanonicalFormatEtc(&format, &canonical), E_NOTIMPL);
  EXPECT_EQ(canonical.ptd, nullptr);
  EXPECT_EQ(data->SetData(&format, &medium, FALSE), E_NOTIMPL);
  DWORD connection = 0;
  EXPECT_EQ(data->DAdvise(&format, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->DUnadvise(0), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
  IEnumFORMATETC* formats = nullptr;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
  // The supported direction with no place for the result is an argument error, unlike the
  // unsupported direction above.
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, nullptr), E_INVALIDARG);
  data->Release();
}

TEST_F(DragDropTest, FailedAllocationIsOutOfMemory) {
  // Only the allocation fails; locking and freeing still go to the real functions, so the error
  // can come from that one step.
  static const Window::cGlobalMemorySource noMemory{[](UINT, SIZE_T) -> HGLOBAL { return nullptr; },
                                                     [](HGLOBAL block) { return GlobalLock(block); },
                                                     [](HGLOBAL block) { return GlobalFree(block); }};
  auto* data = new cFilesDataObject;
  data->AddFile(u"C:\\a");
  // Installed after AddFile and removed right after the checks, so GetData is the call that meets
  // the failing allocator.
  Window::SetGlobalMemorySource(&noMemory);
  FORMATETC format = HDrop();
  STGMEDIUM medium{};
  EXPECT_EQ(data->GetData(&format, &medium), E_OUTOFMEMORY);
  EXPECT_EQ(medium.hGlobal, nullptr);
  Window::SetGlobalMemorySource(nullptr);
  data->Release();
}

TEST_F(DragDropTest, EnumeratorTable) {
  FORMATETC entries[3] = {HDrop(), {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
                          {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}};
  auto* formats = new cEnumFormatEtc(entries, 3);
  // Each step: the operation, its argument, the answer, how many came out, the first
  // one's format and the position after it.
  enum Op { kNext, kSkip, kReset };
  // The rows run in order on one enumerator, so each starts at the position the previous one left.
  // From position 1 a request for 5 finds two entries, returns S_FALSE and stops at 3. Skipping 1
  // from 3 also returns S_FALSE but moves to 4.
  struct Step {
    Op op;
    ULONG n;
    HRESULT answer;
    ULONG fetched;
    CLIPFORMAT first;
    ULONG position;
  } steps[] = {
      {kNext, 1, S_OK, 1, CF_HDROP, 1},
      {kNext, 5, S_FALSE, 2, CF_TEXT, 3},
      {kNext, 1, S_FALSE, 0, 0, 3},
      {kReset, 0, S_OK, 0, 0, 0},
      {kSkip, 2, S_OK, 0, 0, 2},
      {kNext, 1, S_OK, 1, CF_DIB, 3},
      {kReset, 0, S_OK, 0, 0, 0},
      {kSkip, 3, S_OK, 0, 0, 3},   // at the end, not beyond
      {kSkip, 1, S_FALSE, 0, 0, 4},
      {kNext, 0, E_INVALIDARG, 0, 0, 4},
  };
  for (const Step& s : steps) {
    FORMATETC out[5] = {};
    // The odd starting value shows that Next writes the count even when it delivers nothing, as in
    // the third row.
    ULONG fetched = 99;
    HRESULT answer = S_OK;
    // A request for zero entries passes no counter and must be refused without moving the
    // position.
    if (s.op == kNext) answer = formats->Next(s.n, out, s.n ? &fetched : nullptr);
    if (s.op == kSkip) answer = formats->Skip(s.n);
    if (s.op == kReset) answer = formats->Reset();
    EXPECT_EQ(answer, s.answer) << int(s.op) << " " << s.n;
    if (s.op == kNext && s.n != 0) {
      EXPECT_EQ(fetched, s.fetched);
      if (s.fetched) {
        EXPECT_EQ(out[0].cfFormat, s.first);
      }
    }
    EXPECT_EQ(formats->GetPosition(), s.position);
  }
  EXPECT_EQ(formats->Next(1, nullptr, nullptr), E_INVALIDARG);
  // Fetched may be left out when one is wanted.
  formats->Reset();
  FORMATETC one{};
  EXPECT_EQ(formats->Next(1, &one, nullptr), S_OK);
  // A clone starts where the original stands and walks on its own.
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(formats->Clone(&clone), S_OK);
  FORMATETC next{};
  EXPECT_EQ(clone->Next(1, &next, nullptr), S_OK);
  EXPECT_EQ(next.cfFormat, CF_TEXT);
  // The clone read the second entry, yet the original still stands after its first.
  EXPECT_EQ(formats->GetPosition(), 1u);
  EXPECT_EQ(formats->Clone(nullptr), E_INVALIDARG);
  clone->Release();
  formats->Release();
  // An enumerator without entries can be built, but cloning it is refused.
  auto* empty = new cEnumFormatEtc(nullptr, 0);
  IEnumFORMATETC* none = nullptr;
  EXPECT_EQ(empty->Clone(&none), E_INVALIDARG);
  empty->Release();
}

TEST_F(DragDropTest, EnumeratorOwnsTargetDeviceCopies) {
  // A target-device record longer than its header keeps all its bytes.
  const DWORD size = 40;
  auto* device = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(size));
  std::memset(device, 0x5A, size);
  // Set after the fill, which would otherwise overwrite the size the enumerator needs for its
  // copy.
  device->tdSize = size;
  FORMATETC entry = HDrop();
  entry.ptd = device;
  auto* formats = new cEnumFormatEtc(&entry, 1);
  // Freed before the first Next, so the entry that comes out must rest on the enumerator's own
  // copy.
  CoTaskMemFree(device);
  FORMATETC out{};
  ASSERT_EQ(formats->Next(1, &out, nullptr), S_OK);
  ASSERT_NE(out.ptd, nullptr);
  EXPECT_EQ(out.ptd->tdSize, size);
  // The byte at offset 39 lies beyond the declared structure, so a copy of sizeof(DVTARGETDEVICE)
  // bytes would miss it.
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(out.ptd)[size - 1], 0x5A);
  CoTaskMemFree(out.ptd);  // the receiver's copy
  formats->Release();
}

TEST_F(DragDropTest, EnumeratorFromTheDataObject) {
  auto* data = new cFilesDataObject;
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC out[2] = {};
  ULONG fetched = 0;
  // Two are asked for and one exists, so the answer is S_FALSE with a count of 1.
  EXPECT_EQ(formats->Next(2, out, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(out[0].cfFormat, CF_HDROP);
  EXPECT_EQ(out[0].dwAspect, DWORD(DVASPECT_CONTENT));
  // The object lists index 0, although it also accepts requests with -1, as HDrop makes them.
  EXPECT_EQ(out[0].lindex, 0);
  EXPECT_EQ(out[0].tymed, DWORD(TYMED_HGLOBAL));
  EXPECT_EQ(out[0].ptd, nullptr);
  formats->Release();
  data->Release();
}

TEST_F(DragDropTest, DropSourceEndsOnReleaseOrEscape) {
  auto* source = new cDropSource;
  // Escape wins whatever the buttons say. Without it only the left button's bit counts: other
  // buttons and modifier keys neither keep the drag going nor stop it.
  struct Case {
    BOOL escape;
    DWORD keys;
    HRESULT answer;
  } cases[] = {
      {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
      {TRUE, 0, DRAGDROP_S_CANCEL},
      {FALSE, MK_LBUTTON, S_OK},
      {FALSE, MK_LBUTTON | MK_RBUTTON, S_OK},
      {FALSE, MK_LBUTTON | MK_SHIFT, S_OK},
      {FALSE, 0, DRAGDROP_S_DROP},
      {FALSE, MK_RBUTTON, DRAGDROP_S_DROP},  // the right button alone: the left one came up
      {FALSE, MK_CONTROL, DRAGDROP_S_DROP},
  };
  for (const Case& c : cases) EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.answer) << c.keys;
  for (DWORD effect : {DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_MOVE})
    EXPECT_EQ(source->GiveFeedback(effect), DRAGDROP_S_USEDEFAULTCURSORS);
  source->Release();
}

TEST_F(DragDropTest, BaseTargetRefusesEveryDrop) {
  auto* target = new cDropTarget;
  const POINTL point{10, 10};
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(nullptr, MK_LBUTTON, point, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  // Refilled before each call, because the previous one cleared it and the check for
  // DROPEFFECT_NONE would then prove nothing.
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->DragOver(MK_LBUTTON, point, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  EXPECT_EQ(target->DragLeave(), S_OK);
  effect = DROPEFFECT_MOVE;
  EXPECT_EQ(target->Drop(nullptr, 0, point, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  // A window can register it.
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(RegisterDragDrop(window, target), S_OK);
  EXPECT_EQ(RevokeDragDrop(window), S_OK);
  DestroyWindow(window);
  // Registration takes a reference and revoking gives it back, so only the maker's is left.
  EXPECT_EQ(target->GetReferenceCount(), 1);
  target->Release();
}

TEST_F(DragDropTest, InterfacesAndReferenceCounts) {
  IUnknown* objects[] = {new cCountedData, new cCountedSource, new cCountedTarget,
                         new cCountedEnum(nullptr, 0)};
  // In the same order as the objects above, since both arrays are read with one index.
  const IID* own[] = {&IID_IDataObject, &IID_IDropSource, &IID_IDropTarget, &IID_IEnumFORMATETC};
  for (int i = 0; i < 4; ++i) {
    IUnknown* object = objects[i];
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, &out), S_OK);
    // COM identity: asking for IUnknown must give the object's one IUnknown pointer.
    EXPECT_EQ(out, object);
    EXPECT_EQ(object->QueryInterface(*own[i], &out), S_OK);
    out = reinterpret_cast<void*>(1);
    // The data object is asked for IDropSource because it does support IDataObject; the other
    // three are asked for IDataObject.
    EXPECT_EQ(object->QueryInterface(i == 0 ? IID_IDropSource : IID_IDataObject, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // The maker's reference and two from QueryInterface.
    EXPECT_EQ(object->AddRef(), 4u);
    EXPECT_EQ(object->Release(), 3u);
    EXPECT_EQ(object->Release(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    // The earlier objects are gone and this one still lives on its last reference.
    EXPECT_EQ(g_deleted, i);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(g_deleted, i + 1);
  }
}

TEST_F(DragDropTest, CountsStayExactUnderThreads) {
  auto* data = new cCountedData;
  // Four threads make 20000 balanced pairs each. A count that was not atomic could lose an update
  // and end away from 1, or reach zero early and destroy the object.
  auto hammer = [](void* object) -> DWORD {
    auto* d = static_cast<IDataObject*>(object);
    for (int i = 0; i < 20000; ++i) {
      d->AddRef();
      d->Release();
    }
    return 0;
  };
  HANDLE threads[4];
  // Converted to IDataObject before it becomes a void pointer, because the thread casts it back to
  // exactly that type.
  for (HANDLE& t : threads) t = CreateThread(nullptr, 0, hammer, static_cast<IDataObject*>(data), 0, nullptr);
  WaitForMultipleObjects(4, threads, TRUE, INFINITE);
  for (HANDLE t : threads) CloseHandle(t);
  EXPECT_EQ(data->GetReferenceCount(), 1);
  EXPECT_EQ(g_deleted, 0);
  data->Release();
  EXPECT_EQ(g_deleted, 1);
}
