/*
 * Replaces the global operator new and delete so that every block they handle updates one shared
 * tally of held bytes. Allocation raises the peak, release lowers only the held amount, and a
 * reset moves the base and the peak to what is held.
 */
#include "heap_peak.h"

#include <cstdlib>
#include <new>

namespace bench {
namespace {

struct HeapUse {
  size_t held = 0;
  size_t peak = 0;
  size_t base = 0;
};
HeapUse gHeap;

// Each block carries its size in front, so delete knows what it gives back.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = size;
  // Counts the requested size only, without the header.
  gHeap.held += size;
  if (gHeap.held > gHeap.peak) gHeap.peak = gHeap.held;
  // A header of the maximum alignment keeps the caller's pointer as aligned as malloc's.
  return block + kHeader;
}

void Release(void* pointer) {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  gHeap.held -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void ResetHeapPeak() {
  gHeap.base = gHeap.held;
  gHeap.peak = gHeap.held;
}

// With 100 bytes held at the reset and a peak of 250, this gives 150.
size_t HeapPeakSinceReset() { return gHeap.peak - gHeap.base; }

}  // namespace bench

void* operator new(size_t size) { return bench::Allocate(size); }
void* operator new[](size_t size) { return bench::Allocate(size); }
void operator delete(void* pointer) noexcept { bench::Release(pointer); }
void operator delete[](void* pointer) noexcept { bench::Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { bench::Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { bench::Release(pointer); }
