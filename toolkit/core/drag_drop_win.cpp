/*
 * Implements the OLE side of dragging file lists: a data object that hands out paths as CF_HDROP,
 * an enumerator of its formats, a drop source and a refusing drop target. Paths collected by
 * AddFile become a fresh memory block on each GetData call, so the data object keeps no block of
 * its own between calls. EnumFormatEtc passes the single offered format to cEnumFormatEtc, which
 * works on deep copies and so does not depend on the data object's lifetime. The drop source and
 * target keep no state besides their reference count.
 */
#include "toolkit/core/drag_drop_win.h"

#include <cstring>

#include "toolkit/core/exchange_blocks.h"
#include "toolkit/core/global_memory_win.h"

namespace Window {

namespace {

// A copy of the entry whose target-device record, when it has one, is the copy's own
// (the whole record as its size field says, never less than the header).
FORMATETC CopyFormat(const FORMATETC& source) {
  FORMATETC copy = source;
  if (source.ptd != nullptr) {
    // A size field below the header size is raised to it: with a 16-byte header and tdSize 4, 16
    // bytes are allocated, 4 copied and 12 left zero.
    const DWORD size = source.ptd->tdSize < sizeof(DVTARGETDEVICE) ? DWORD(sizeof(DVTARGETDEVICE)) : source.ptd->tdSize;
    copy.ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(size));
    // On a failed allocation the copy's ptd stays null rather than pointing at the source's
    // record, so no record is freed twice.
    if (copy.ptd != nullptr) {
      std::memset(copy.ptd, 0, size);
      std::memcpy(copy.ptd, source.ptd, source.ptd->tdSize < size ? source.ptd->tdSize : size);
    }
  }
  return copy;
}

// Interface names the base to cast to, so the caller gets a pointer with that interface's method
// table. A successful answer carries a reference the caller must release; a refusal nulls the
// output.
template <typename Interface, typename Object>
HRESULT AnswerInterface(Object* object, REFIID iid, REFIID own, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, own)) {
    *out = static_cast<Interface*>(object);
    object->AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

}  // namespace

// --- data object ---

cFilesDataObject::cFilesDataObject() {
  m_format = FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL};
  m_medium = STGMEDIUM{};
  m_medium.tymed = TYMED_HGLOBAL;
}

cFilesDataObject::~cFilesDataObject() { ReleaseStgMedium(&m_medium); }

HRESULT cFilesDataObject::QueryInterface(REFIID iid, void** out) {
  return AnswerInterface<IDataObject>(this, iid, IID_IDataObject, out);
}
ULONG cFilesDataObject::AddRef() { return ULONG(InterlockedIncrement(&m_references)); }
ULONG cFilesDataObject::Release() {
  // The count is kept in a local because the member is gone after delete this.
  const LONG left = InterlockedDecrement(&m_references);
  if (left == 0) delete this;
  return ULONG(left);
}

// Neither lindex nor ptd is compared. A request for TYMED_HGLOBAL | TYMED_ISTREAM (1 | 4 = 5)
// matches, since 5 & 1 is not 0.
bool cFilesDataObject::Matches(const FORMATETC* format) const {
  return format != nullptr && format->cfFormat == m_format.cfFormat && format->dwAspect == m_format.dwAspect &&
         (format->tymed & m_format.tymed) != 0;
}

HRESULT cFilesDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!Matches(format)) return DV_E_FORMATETC;
  if (medium == nullptr) return E_INVALIDARG;
  const std::uint64_t size = DropFilesBlockSize(m_files);
  // Matters where SIZE_T is 32 bits: the cast below would cut the size and the fill would run past
  // the block.
  if (size > SIZE_T(-1)) return E_OUTOFMEMORY;
  HGLOBAL block = AllocGlobalBlock(GMEM_MOVEABLE | GMEM_SHARE, SIZE_T(size));
  if (block == nullptr) return E_OUTOFMEMORY;
  auto* bytes = static_cast<std::uint8_t*>(LockGlobalBlock(block));
  if (bytes == nullptr) {
    FreeGlobalBlock(block);
    return E_OUTOFMEMORY;
  }
  FillDropFilesBlock(m_files, bytes);
  GlobalUnlock(block);
  medium->tymed = m_medium.tymed;
  // With no release object, ReleaseStgMedium in the receiver frees the block itself. The medium is
  // written only after everything has succeeded.
  medium->pUnkForRelease = nullptr;
  medium->hGlobal = block;
  return S_OK;
}

HRESULT cFilesDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return DV_E_FORMATETC; }

HRESULT cFilesDataObject::QueryGetData(FORMATETC* format) { return Matches(format) ? S_OK : DV_E_FORMATETC; }

HRESULT cFilesDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  // The COM contract wants ptd nulled even when the call is not implemented.
  if (out != nullptr) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT cFilesDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

// The new enumerator's initial reference passes to the caller.
HRESULT cFilesDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
  if (direction != DATADIR_GET) return E_NOTIMPL;
  if (out == nullptr) return E_INVALIDARG;
  *out = new cEnumFormatEtc(&m_format, 1);
  return S_OK;
}

HRESULT cFilesDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT cFilesDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT cFilesDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

// A null path is stored as an empty string, because a u16string cannot be built from a null
// pointer.
void cFilesDataObject::AddFile(const char16_t* path) { m_files.emplace_back(path ? path : u""); }

// --- format enumerator ---

cEnumFormatEtc::cEnumFormatEtc(const FORMATETC* entries, ULONG count) {
  // Leaves a valid empty enumerator: Next yields nothing and Clone refuses.
  if (entries == nullptr || count == 0) return;
  m_entries = new FORMATETC[count];
  m_count = count;
  for (ULONG i = 0; i < count; ++i) m_entries[i] = CopyFormat(entries[i]);
}

cEnumFormatEtc::~cEnumFormatEtc() {
  // FORMATETC has no destructor, so each record must be freed before the array that points to it.
  for (ULONG i = 0; i < m_count; ++i) {
    if (m_entries[i].ptd != nullptr) CoTaskMemFree(m_entries[i].ptd);
  }
  delete[] m_entries;
}

HRESULT cEnumFormatEtc::QueryInterface(REFIID iid, void** out) {
  return AnswerInterface<IEnumFORMATETC>(this, iid, IID_IEnumFORMATETC, out);
}
ULONG cEnumFormatEtc::AddRef() { return ULONG(InterlockedIncrement(&m_references)); }
ULONG cEnumFormatEtc::Release() {
  const LONG left = InterlockedDecrement(&m_references);
  if (left == 0) delete this;
  return ULONG(left);
}

// Hands out copies from the current position on. With one entry, Next(3) copies 1 and returns
// S_FALSE; a further call copies 0.
HRESULT cEnumFormatEtc::Next(ULONG wanted, FORMATETC* out, ULONG* fetched) {
  if (wanted == 0 || out == nullptr) return E_INVALIDARG;
  ULONG copied = 0;
  while (m_position < m_count && copied < wanted) out[copied++] = CopyFormat(m_entries[m_position++]);
  if (fetched != nullptr) *fetched = copied;
  return copied == wanted ? S_OK : S_FALSE;
}

HRESULT cEnumFormatEtc::Skip(ULONG count) {
  // Saturates rather than wrapping round to the start.
  m_position = count > ULONG(-1) - m_position ? ULONG(-1) : m_position + count;
  // Landing exactly on the end still succeeds: with one entry, Skip(1) from 0 gives S_OK and
  // Skip(2) gives S_FALSE. A position past the end stays there until Reset, and Next then copies
  // nothing.
  return m_position > m_count ? S_FALSE : S_OK;
}

HRESULT cEnumFormatEtc::Reset() {
  m_position = 0;
  return S_OK;
}

HRESULT cEnumFormatEtc::Clone(IEnumFORMATETC** out) {
  if (out == nullptr || m_count == 0) return E_INVALIDARG;
  auto* clone = new cEnumFormatEtc(m_entries, m_count);
  // The constructor starts at 0, so the position is carried over separately; from here the two
  // enumerators advance independently.
  clone->m_position = m_position;
  *out = clone;
  return S_OK;
}

// --- drop source ---

HRESULT cDropSource::QueryInterface(REFIID iid, void** out) {
  return AnswerInterface<IDropSource>(this, iid, IID_IDropSource, out);
}
ULONG cDropSource::AddRef() { return ULONG(InterlockedIncrement(&m_references)); }
ULONG cDropSource::Release() {
  const LONG left = InterlockedDecrement(&m_references);
  if (left == 0) delete this;
  return ULONG(left);
}

HRESULT cDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  // Escape is tested first, so it cancels even if the button is released at the same moment.
  if (escapePressed) return DRAGDROP_S_CANCEL;
  if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT cDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// --- drop target ---

HRESULT cDropTarget::QueryInterface(REFIID iid, void** out) {
  return AnswerInterface<IDropTarget>(this, iid, IID_IDropTarget, out);
}
ULONG cDropTarget::AddRef() { return ULONG(InterlockedIncrement(&m_references)); }
ULONG cDropTarget::Release() {
  const LONG left = InterlockedDecrement(&m_references);
  // The virtual destructor lets this delete derived targets correctly.
  if (left == 0) delete this;
  return ULONG(left);
}

HRESULT cDropTarget::DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) {
  // On entry the effect holds what the source allows, so it must be overwritten to refuse. The
  // data object is not kept, which leaves DragLeave nothing to release.
  if (effect != nullptr) *effect = DROPEFFECT_NONE;
  return S_OK;
}

HRESULT cDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  if (effect != nullptr) *effect = DROPEFFECT_NONE;
  return S_OK;
}

HRESULT cDropTarget::DragLeave() { return S_OK; }

// A derived target that accepts in DragEnter or DragOver must override this too, or the drop still
// reports no effect.
HRESULT cDropTarget::Drop(IDataObject*, DWORD, POINTL, DWORD* effect) {
  if (effect != nullptr) *effect = DROPEFFECT_NONE;
  return S_OK;
}

}  // namespace Window
