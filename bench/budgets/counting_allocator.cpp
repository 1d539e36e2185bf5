/*
 * Routes heap calls through one counter and on to the C library's allocator, printing a call stack
 * for each allocation while a trace is on. The C functions and the operators reach `Count`
 * directly or through `New` and `Aligned`, and `Count` hands the size to `Trace`. Releases are not
 * counted, so the total only grows and a caller compares two readings of it. The counter and the
 * traced frame number are shared by all threads, while the guard against re-entry is per thread.
 */
#include "bench/budgets/counting_allocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <new>

// The C library's own entry points, under the names it exports beside the
// standard ones. This program replaces the standard ones so that every heap
// call is counted: operator new, and the C allocations of the libraries
// beneath the engine (the physics library's among them).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
// Initialised at compile time, so it is ready for allocations made before `main`. Relaxed order is
// enough, because no other data is published through it.
std::atomic<uint64_t> g_allocations{0};
std::atomic<int> g_traceFrame{-1};
thread_local bool t_tracing = false;

// While a frame is traced, writes its number, the size and the call stack of
// each allocation to stderr (module offsets, for addr2line).
void Trace(std::size_t size) {
  const int frame = g_traceFrame.load(std::memory_order_relaxed);
  if (frame < 0 || t_tracing) return;
  // `backtrace` may allocate, which leads back into `malloc` and `Count`. The flag makes that
  // inner call return at once; without it the tracer would count and trace itself.
  t_tracing = true;
  char line[64];
  // Formatted on the stack and written straight to the descriptor, with no stream buffer to
  // allocate. The longest possible line is 59 characters, so it fits.
  const int n = std::snprintf(line, sizeof line, "allocation in frame %d, %zu bytes\n", frame, size);
  if (n > 0) (void)!::write(2, line, static_cast<size_t>(n));
  void* stack[32];
  ::backtrace_symbols_fd(stack, ::backtrace(stack, 32), 2);
  t_tracing = false;
}

void Count(std::size_t size) {
  if (t_tracing) return;  // the tracer's own allocations
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
}

void* Aligned(std::size_t alignment, std::size_t size) {
  Count(size);
  // A size of zero is raised to one so that a null result means failure. The count and the trace
  // still see the size asked for.
  return __libc_memalign(alignment, size ? size : 1);
}

void* New(std::size_t size) {
  Count(size);
  // Calls the C library's entry point, not the `malloc` defined below, which would count the same
  // allocation twice.
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* NewAligned(std::size_t size, std::align_val_t alignment) {
  if (void* p = Aligned(static_cast<std::size_t>(alignment), size)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace budgets {
uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
void TraceAllocations(int frame) { g_traceFrame.store(frame, std::memory_order_relaxed); }
}  // namespace budgets

extern "C" {
void* malloc(std::size_t size) {
  Count(size);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  // One call counts as one allocation, even when the block shrinks or stays in place.
  Count(size);
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) { return Aligned(alignment, size); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return Aligned(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* p = Aligned(alignment, size);
  // Failure is reported by the return value, and `*out` is left untouched.
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t size) { return New(size); }
void* operator new[](std::size_t size) { return New(size); }
void* operator new(std::size_t size, std::align_val_t a) { return NewAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return NewAligned(size, a); }
// The nothrow forms hand a null pointer back to the caller where `New` would throw.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Count(size);
  return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Count(size);
  return __libc_malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
// The size and alignment arguments of these overloads are ignored: `__libc_free` needs only the
// pointer, also for blocks from `__libc_memalign`.
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
