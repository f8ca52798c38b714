#pragma once
// The COM objects of OLE drag and drop of file lists. A drag out of the program makes
// a cDropSource and a cFilesDataObject, adds the full paths, runs DoDragDrop (copy or
// move) and releases both. Windows that take drops register a cDropTarget; the base
// refuses everything and the program's targets derive from it.
//
// Every object starts with one reference (its maker's), changes the count only with
// interlocked increments and decrements, and deletes itself when Release brings it to
// 0. QueryInterface answers IUnknown and the object's own interface, nothing else.
#include <windows.h>
#include <objidl.h>
#include <oleidl.h>

#include <string>
#include <vector>

namespace Window {

// Offers one format: CF_HDROP in global memory for the content view.
class cFilesDataObject : public IDataObject {
 public:
  cFilesDataObject();
  cFilesDataObject(const cFilesDataObject&) = delete;
  cFilesDataObject& operator=(const cFilesDataObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // A new DROPFILES block of the names (the receiver owns it); DV_E_FORMATETC for a
  // format other than the offered one, E_OUTOFMEMORY when the block cannot be made.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;

  // Appends a copy of the full path.
  void AddFile(const char16_t* path);
  const std::vector<std::u16string>& GetFiles() const { return m_files; }
  LONG GetReferenceCount() const { return m_references; }

 protected:
  // Only Release deletes the object.
  virtual ~cFilesDataObject();
  // Whether a requested format is the offered one: cfFormat and dwAspect equal, tymed
  // sharing a bit.
  bool Matches(const FORMATETC* format) const;

  LONG m_references = 1;
  FORMATETC m_format;
  STGMEDIUM m_medium;
  std::vector<std::u16string> m_files;
};

class cEnumFormatEtc : public IEnumFORMATETC {
 public:
  // Copies of the entries (with their target-device records), position 0.
  cEnumFormatEtc(const FORMATETC* entries, ULONG count);
  cEnumFormatEtc(const cEnumFormatEtc&) = delete;
  cEnumFormatEtc& operator=(const cEnumFormatEtc&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // E_INVALIDARG for 0 wanted or no array; S_OK when all wanted were copied, else
  // S_FALSE. Each copied entry owns a copy of its target-device record.
  HRESULT STDMETHODCALLTYPE Next(ULONG wanted, FORMATETC* out, ULONG* fetched) override;
  // S_FALSE when the position passes the entry count.
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  // E_INVALIDARG for a null out or an empty enumerator.
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override;

  ULONG GetPosition() const { return m_position; }
  LONG GetReferenceCount() const { return m_references; }

 protected:
  virtual ~cEnumFormatEtc();

  LONG m_references = 1;
  ULONG m_position = 0;
  ULONG m_count = 0;
  FORMATETC* m_entries = nullptr;
};

// Ends the drag on release of the left button (drop) or on Escape (cancel).
class cDropSource : public IDropSource {
 public:
  cDropSource() = default;
  cDropSource(const cDropSource&) = delete;
  cDropSource& operator=(const cDropSource&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

  LONG GetReferenceCount() const { return m_references; }

 protected:
  virtual ~cDropSource() = default;

  LONG m_references = 1;
};

// Refuses every drop: the effect is always DROPEFFECT_NONE.
class cDropTarget : public IDropTarget {
 public:
  cDropTarget() = default;
  cDropTarget(const cDropTarget&) = delete;
  cDropTarget& operator=(const cDropTarget&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  // Slot 7: Release calls it at 0.
  virtual ~cDropTarget() = default;

  LONG GetReferenceCount() const { return m_references; }

 protected:
  LONG m_references = 1;
};

}  // namespace Window
