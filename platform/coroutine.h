#pragma once
// <coroutine>, or where the standard library has only the Coroutines TS (libc++ 13, as in
// emscripten's), its names in std.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using experimental::coroutine_handle;
using experimental::suspend_always;
using experimental::suspend_never;
}  // namespace std
#endif
