// A memory manager for the benchmarks of Xerces users: every allocation of Xerces in the run
// counted, what it holds now and the most it held since the last Reset. Installed as the
// platform starts (CountedXerces), before anything else of the run starts it, so that every
// parser and document allocates through it.
#pragma once

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <atomic>
#include <cstdlib>
#include <new>

namespace qeltest {

class XercesMemory : public xercesc::MemoryManager {
public:
  void* allocate(XMLSize_t size) override {
    auto* block = static_cast<XMLSize_t*>(std::malloc(size + kHeader));
    if (block == nullptr) throw std::bad_alloc();
    *block = size;
    const size_t now = held_.fetch_add(size) + size;
    size_t top = peak_.load();
    while (now > top && !peak_.compare_exchange_weak(top, now)) {
    }
    return reinterpret_cast<char*>(block) + kHeader;
  }
  void deallocate(void* p) override {
    if (p == nullptr) return;
    auto* block = reinterpret_cast<XMLSize_t*>(static_cast<char*>(p) - kHeader);
    held_ -= *block;
    std::free(block);
  }
  xercesc::MemoryManager* getExceptionMemoryManager() override { return this; }

  // From now on the peak counts above what is held now (the grammars, say).
  void Reset() {
    base_ = held_.load();
    peak_ = base_;
  }
  double PeakMiB() const { return static_cast<double>(peak_.load() - base_) / (1024.0 * 1024.0); }

private:
  static constexpr size_t kHeader = 16;  // keeps the blocks' alignment
  std::atomic<size_t> held_{0}, peak_{0};
  size_t base_ = 0;
};

// The run's counting manager; the first call starts the platform on it.
inline XercesMemory& CountedXerces() {
  static XercesMemory* memory = [] {
    auto* m = new XercesMemory;
    xercesc::XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale, nullptr, nullptr, m);
    return m;
  }();
  return *memory;
}

}  // namespace qeltest
