// The acquisition service through the platform's WIA COM interfaces.
#include <windows.h>

#include <objbase.h>
#include <wia.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "dialogs/acquisition_dialog.h"
#include "toolkit/core/window.h"

using namespace WiaWrap;

namespace {

cGuid GuidOf(const GUID& g) {
  cGuid out;
  out.data1 = g.Data1;
  out.data2 = g.Data2;
  out.data3 = g.Data3;
  std::copy(std::begin(g.Data4), std::end(g.Data4), out.data4);
  return out;
}

HWND HandleOf(Window::cWindow* window) { return window ? window->GetHandle() : nullptr; }

// The device's view of the program's callback: forwards every call to the
// platform-free callback and holds one reference to it.
class cComDataCallback final : public IWiaDataCallback {
 public:
  explicit cComDataCallback(CDataCallback& core) : m_core(core) { m_core.AddRef(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    const cGuid asked = GuidOf(iid);
    void* core = nullptr;
    // The core decides which interfaces are known, but the caller receives this wrapper. An
    // interface the core accepts must therefore be one that an IWiaDataCallback pointer can serve.
    const HResult hr = m_core.QueryInterface(asked, &core);
    if (Failed(hr)) {
      *object = nullptr;
      return hr;
    }
    // The successful query left a reference on the core. The caller gets the wrapper instead, so
    // that reference is given back and one on the wrapper is taken.
    m_core.Release();
    *object = static_cast<IWiaDataCallback*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    // The destructor is private, so the object ends only here and has to be created with new.
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE BandedDataCallback(LONG message, LONG status, LONG percent, LONG offset, LONG length,
                                               LONG reserved, LONG reservedLength, BYTE* buffer) override {
    return m_core.BandedDataCallback(message, status, percent, offset, length, reserved, reservedLength, buffer);
  }

 private:
  // Gives back the reference taken in the constructor.
  ~cComDataCallback() { m_core.Release(); }
  CDataCallback& m_core;
  // Starts at one for the creator. GetBandedData releases that one after the transfer, and
  // references held by the device can keep the object alive beyond it.
  std::atomic<ULONG> m_references{1};
};

// Properties are named by number, never by string.
PROPSPEC PropertyById(std::uint32_t id) {
  PROPSPEC property{};
  property.ulKind = PRSPEC_PROPID;
  property.propid = id;
  return property;
}

class cComProperties final : public cWiaProperties {
 public:
  explicit cComProperties(IWiaPropertyStorage* storage) : m_storage(storage) {}

  HResult Read(std::uint32_t id, cWiaPropValue& value) override {
    PROPSPEC property = PropertyById(id);
    PROPVARIANT variant;
    PropVariantInit(&variant);
    const HRESULT hr = m_storage->ReadMultiple(1, &property, &variant);
    // ReadMultiple answers S_FALSE, a success code, for a property that does not exist. It is
    // turned into E_FAIL so that a plain failure test catches it.
    if (hr != S_OK) {
      PropVariantClear(&variant);
      return FAILED(hr) ? hr : E_FAIL;
    }
    value = cWiaPropValue{};
    value.type = variant.vt;
    // Copies the raw bytes of the union. For pointer types they are an address that
    // PropVariantClear frees below, which is why GUIDs and texts are copied into members of their
    // own.
    std::memcpy(&value.bits, &variant.hVal, sizeof value.bits);
    if (variant.vt == VT_CLSID && variant.puuid) value.guid = GuidOf(*variant.puuid);
    if (variant.vt == VT_LPWSTR && variant.pwszVal)
      value.wide = reinterpret_cast<const char16_t*>(variant.pwszVal);
    // A BSTR carries its length and may contain zero characters, so it is copied by length and not
    // up to the first zero.
    if (variant.vt == VT_BSTR && variant.bstrVal)
      value.wide.assign(reinterpret_cast<const char16_t*>(variant.bstrVal), SysStringLen(variant.bstrVal));
    if (variant.vt == VT_LPSTR && variant.pszVal) value.narrow = variant.pszVal;
    PropVariantClear(&variant);
    return kSOk;
  }

  HResult Write(std::uint32_t id, const cWiaPropValue& value, std::uint32_t nameBase) override {
    PROPSPEC property = PropertyById(id);
    PROPVARIANT variant;
    PropVariantInit(&variant);
    GUID guid;
    if (value.type == kVtClsid) {
      // Relies on cGuid having the same size and layout as the platform's GUID.
      std::memcpy(&guid, &value.guid, sizeof guid);
      variant.vt = VT_CLSID;
      variant.puuid = &guid;
    } else if (value.type == kVtI4) {
      variant.vt = VT_I4;
      // Only the low 32 bits are written, read as signed: 0xFFFFFFFF becomes -1.
      variant.lVal = LONG(std::uint32_t(value.bits));
    } else {
      // Just GUIDs and 32-bit integers can be written; other types are refused before the device
      // is asked.
      return E_INVALIDARG;
    }
    // The variant points at a local GUID: never cleared.
    return m_storage->WriteMultiple(1, &property, &variant, nameBase);
  }

 private:
  // Borrowed: the reference belongs to the cComWiaItem that created this object.
  IWiaPropertyStorage* m_storage;
};

class cComWiaItem final : public cWiaItem {
 public:
  // Takes over the caller's reference without adding one. If the item offers no property storage,
  // Properties() returns null.
  explicit cComWiaItem(IWiaItem* item) : m_item(item) {
    IWiaPropertyStorage* storage = nullptr;
    if (SUCCEEDED(m_item->QueryInterface(IID_IWiaPropertyStorage, reinterpret_cast<void**>(&storage))) && storage) {
      m_storage = storage;
      m_properties = std::make_unique<cComProperties>(storage);
    }
  }
  ~cComWiaItem() override {
    // The properties use the storage pointer, so they go before it is released.
    m_properties.reset();
    if (m_storage) m_storage->Release();
    m_item->Release();
  }

  cWiaProperties* Properties() override { return m_properties.get(); }

  bool CanTransfer() override {
    IWiaDataTransfer* transfer = Transfer();
    // Only the existence of the interface matters; after the release the pointer is compared with
    // null and not used.
    if (transfer) transfer->Release();
    return transfer != nullptr;
  }

  HResult GetBandedData(const cWiaTransferInfo& info, CDataCallback& callback) override {
    IWiaDataTransfer* transfer = Transfer();
    if (!transfer) return E_NOINTERFACE;
    WIA_DATA_TRANSFER_INFO wia{};
    wia.ulSize = info.size;
    wia.ulSection = info.section;
    wia.ulBufferSize = info.bufferSize;
    wia.bDoubleBuffer = info.doubleBuffer;
    cComDataCallback* com = new cComDataCallback(callback);
    const HRESULT hr = transfer->idtGetBandedData(&wia, com);
    com->Release();
    transfer->Release();
    return hr;
  }

  IWiaItem* Item() { return m_item; }

 private:
  // Returns a new reference that the caller must release, or null when the item cannot transfer
  // data.
  IWiaDataTransfer* Transfer() {
    IWiaDataTransfer* transfer = nullptr;
    if (FAILED(m_item->QueryInterface(IID_IWiaDataTransfer, reinterpret_cast<void**>(&transfer)))) return nullptr;
    return transfer;
  }

  IWiaItem* m_item;
  IWiaPropertyStorage* m_storage = nullptr;
  std::unique_ptr<cComProperties> m_properties;
};

class cComWiaSystem final : public cWiaSystem {
 public:
  HResult SelectDevice(Window::cWindow* parent, std::unique_ptr<cWiaItem>& root) override {
    IWiaDevMgr* manager = nullptr;
    // The device manager lives in a service process, hence the local server context. COM must
    // already be initialised on this thread.
    HRESULT hr = CoCreateInstance(CLSID_WiaDevMgr, nullptr, CLSCTX_LOCAL_SERVER, IID_IWiaDevMgr,
                                  reinterpret_cast<void**>(&manager));
    if (FAILED(hr)) return hr;
    if (!manager) return E_FAIL;
    IWiaItem* item = nullptr;
    hr = manager->SelectDeviceDlg(HandleOf(parent), 0, 0, nullptr, &item);
    manager->Release();
    // S_FALSE means the user cancelled and is passed on as it is, so callers must compare with
    // S_OK. S_OK without an item becomes a failure.
    if (hr != S_OK || !item) {
      if (item) item->Release();
      return hr == S_OK ? E_FAIL : hr;
    }
    root = std::make_unique<cComWiaItem>(item);
    return S_OK;
  }

  HResult DeviceDialog(Window::cWindow* parent, cWiaItem& root,
                       std::vector<std::unique_ptr<cWiaItem>>& items) override {
    // An item made by another cWiaSystem has no platform item behind it and is refused.
    auto* com = dynamic_cast<cComWiaItem*>(&root);
    if (!com) return E_INVALIDARG;
    LONG count = 0;
    IWiaItem** chosen = nullptr;
    const HRESULT hr = com->Item()->DeviceDlg(HandleOf(parent), 0, 0, &count, &chosen);
    // Each item is either wrapped, which hands over its reference, or released. The array is a
    // separate allocation and is freed afterwards.
    for (LONG i = 0; chosen && i < count; ++i) {
      if (!chosen[i]) continue;
      if (hr == S_OK)
        items.push_back(std::make_unique<cComWiaItem>(chosen[i]));
      else
        chosen[i]->Release();
    }
    if (chosen) CoTaskMemFree(chosen);
    return hr;
  }
};

}  // namespace

cWiaSystem& SystemWiaDevices() {
  // Built on the first call and shared by all callers; it keeps no state between calls.
  static cComWiaSystem system;
  return system;
}
