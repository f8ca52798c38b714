#pragma once
// A scanner or camera for tests: property storages that answer from a map and log
// their writes, and items that feed their pages to the callback in bands, the way the
// service does (data header, bands, a new-page message between pages, termination).
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "dialogs/acquisition.h"

namespace FakeWia {

using namespace WiaWrap;

struct cWrite {
  std::uint32_t id;
  cWiaPropValue value;
  std::uint32_t nameBase;
};

class cFakeProperties : public cWiaProperties {
 public:
  std::map<std::uint32_t, cWiaPropValue> values;
  std::vector<cWrite>* writes = nullptr;
  HResult writeResult = kSOk;

  HResult Read(std::uint32_t id, cWiaPropValue& value) override {
    const auto it = values.find(id);
    if (it == values.end()) return kEFail;
    value = it->second;
    return kSOk;
  }
  HResult Write(std::uint32_t id, const cWiaPropValue& value, std::uint32_t nameBase) override {
    if (writes) writes->push_back({id, value, nameBase});
    if (writeResult == kSOk) values[id] = value;
    return writeResult;
  }
};

// What every item of one fake device records.
struct cLog {
  std::vector<cWrite> writes;
  std::vector<cWiaTransferInfo> transfers;
  std::vector<HResult> answers;  // the callback's answer to every message
};

class cFakeItem : public cWiaItem {
 public:
  explicit cFakeItem(cLog& log) : m_log(log) { properties.writes = &log.writes; }

  cFakeProperties properties;
  bool hasProperties = true;
  bool canTransfer = true;
  cGuid format = kWiaImgFmtMemoryBmp;
  std::vector<std::vector<std::uint8_t>> pages;
  std::size_t band = 65536;
  // Announces the first page's size in the data header.
  bool announce = true;
  // Called before each band (page, band index).
  std::function<void(std::size_t, std::size_t)> beforeBand;
  HResult transferResult = kSOk;  // answered instead of transferring when a failure

  // A bitmap item that prefers format and has the given buffer size.
  static std::unique_ptr<cFakeItem> Bitmap(cLog& log, std::vector<std::vector<std::uint8_t>> pages,
                                           const cGuid& format = kWiaImgFmtMemoryBmp) {
    auto item = std::make_unique<cFakeItem>(log);
    item->pages = std::move(pages);
    item->format = format;
    item->properties.values[kWiaIpaPreferredFormat] = cWiaPropValue::Clsid(format);
    item->properties.values[kWiaIpaBufferSize] = cWiaPropValue::Long(65536);
    return item;
  }

  cWiaProperties* Properties() override { return hasProperties ? &properties : nullptr; }
  bool CanTransfer() override { return canTransfer; }

  HResult GetBandedData(const cWiaTransferInfo& info, CDataCallback& callback) override {
    m_log.transfers.push_back(info);
    if (Failed(transferResult)) return transferResult;
    cWiaDataCallbackHeader header;
    header.size = sizeof header;
    header.format = format;
    header.bufferSize = announce && !pages.empty() ? std::int32_t(pages[0].size()) : 0;
    header.pageCount = std::int32_t(pages.size());
    HResult hr = Send(callback, kItMsgDataHeader, 0, 0, 0, std::int32_t(sizeof header),
                      reinterpret_cast<std::uint8_t*>(&header));
    if (hr != kSOk) return hr;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      if (p > 0 && (hr = Send(callback, kItMsgNewPage, 0, 0, 0, 0, nullptr)) != kSOk) return hr;
      std::vector<std::uint8_t>& page = pages[p];
      for (std::size_t at = 0, b = 0; at < page.size(); at += band, ++b) {
        if (beforeBand) beforeBand(p, b);
        const std::size_t length = std::min(band, page.size() - at);
        const std::int32_t percent = std::int32_t((at + length) * 100 / page.size());
        hr = Send(callback, kItMsgData, 1, percent, std::int32_t(at), std::int32_t(length), page.data() + at);
        if (hr != kSOk) return hr;
      }
    }
    return Send(callback, kItMsgTermination, 0, 100, 0, 0, nullptr);
  }

 private:
  HResult Send(CDataCallback& callback, std::int32_t message, std::int32_t status, std::int32_t percent,
               std::int32_t offset, std::int32_t length, std::uint8_t* buffer) {
    const HResult hr = callback.BandedDataCallback(message, status, percent, offset, length, 0, 0, buffer);
    m_log.answers.push_back(hr);
    return hr;
  }
  cLog& m_log;
};

class cFakeSystem : public cWiaSystem {
 public:
  cLog log;
  HResult selectResult = kSOk;
  HResult dialogResult = kSOk;
  std::unique_ptr<cFakeItem> root = std::make_unique<cFakeItem>(log);
  std::vector<std::unique_ptr<cFakeItem>> items;
  std::vector<Window::cWindow*> parents;

  HResult SelectDevice(Window::cWindow* parent, std::unique_ptr<cWiaItem>& out) override {
    parents.push_back(parent);
    if (selectResult != kSOk) return selectResult;
    out = std::move(root);
    return kSOk;
  }
  HResult DeviceDialog(Window::cWindow* parent, cWiaItem&, std::vector<std::unique_ptr<cWiaItem>>& out) override {
    parents.push_back(parent);
    if (dialogResult != kSOk) return dialogResult;
    for (auto& item : items) out.push_back(std::move(item));
    items.clear();
    return kSOk;
  }
};

// A version-1 DIB (40-byte header, bottom-up unless height is negative) whose pixel
// bytes count up from seed; height 0 makes a scroll-fed page of `lines` lines.
inline std::vector<std::uint8_t> MakeDib(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                                         std::int32_t lines = -1, std::uint8_t seed = 0) {
  const std::uint32_t line = ((std::uint32_t(width) * bitCount + 31) / 32) * 4;
  const std::uint32_t table = bitCount <= 8 ? 4u << bitCount : 0;
  const std::uint32_t rows = lines >= 0 ? std::uint32_t(lines) : std::uint32_t(height < 0 ? -height : height);
  std::vector<std::uint8_t> dib(40 + table + line * rows);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(dib.data() + at, &v, 4); };
  put32(0, 40);
  put32(4, std::uint32_t(width));
  put32(8, std::uint32_t(height));
  dib[12] = 1;
  dib[14] = std::uint8_t(bitCount);
  for (std::size_t i = 40; i < dib.size(); ++i) dib[i] = std::uint8_t(seed + i);
  return dib;
}

}  // namespace FakeWia
