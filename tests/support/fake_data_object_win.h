#pragma once
// A data object as another program hands one over in a drag or on the clipboard: one
// block of one format (a fresh copy for every GetData), counting what is asked of it.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace FakeData {

class cDataObject : public IDataObject {
 public:
  cDataObject(CLIPFORMAT format, std::vector<std::uint8_t> block) : m_format(format), m_block(std::move(block)) {}
  virtual ~cDataObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id == IID_IUnknown || id == IID_IDataObject) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, m_block.size());
    if (!memory) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(memory), m_block.data(), m_block.size());
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    ++gets;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    ++queries;
    return format->cfFormat == m_format && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

  int gets = 0;
  int queries = 0;

 private:
  CLIPFORMAT m_format;
  std::vector<std::uint8_t> m_block;
  ULONG m_references = 1;
};

// A DROPFILES header and the wide names, each with its NUL, then the final NUL.
inline std::vector<std::uint8_t> DropBlock(const std::vector<std::wstring>& names) {
  DROPFILES header = {};
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  std::vector<std::uint8_t> block(reinterpret_cast<const std::uint8_t*>(&header),
                                  reinterpret_cast<const std::uint8_t*>(&header) + sizeof(header));
  for (const std::wstring& name : names) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.c_str());
    block.insert(block.end(), bytes, bytes + (name.size() + 1) * sizeof(wchar_t));
  }
  block.push_back(0);
  block.push_back(0);
  return block;
}

// The block of the names cut before its closing empty name: the system's reader would
// walk past its end.
inline std::vector<std::uint8_t> TruncatedDropBlock(const std::vector<std::wstring>& names) {
  std::vector<std::uint8_t> block = DropBlock(names);
  block.resize(block.size() - 6);
  return block;
}

inline cDataObject Files(const std::vector<std::wstring>& names) { return cDataObject(CF_HDROP, DropBlock(names)); }

inline cDataObject PlainText(const std::wstring& text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.c_str());
  return cDataObject(CF_UNICODETEXT, std::vector<std::uint8_t>(bytes, bytes + (text.size() + 1) * 2));
}

}  // namespace FakeData
