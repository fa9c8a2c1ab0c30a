#pragma once
// Whether the build runs on a sanitizer's allocator: the sanitizers bring allocators of their
// own, which stand in for the C library's functions, so that the library's heap is not the
// program's there. TOVRIN_OWN_ALLOCATOR is defined in such a build.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TOVRIN_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TOVRIN_OWN_ALLOCATOR 1
#endif
