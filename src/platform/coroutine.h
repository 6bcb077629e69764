#pragma once
// C++20 coroutines from <coroutine>; a standard library that has them only as
// <experimental/coroutine> (the libc++ of Debian's emscripten) lends its names to std.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
