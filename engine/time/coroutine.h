#pragma once
// The coroutine handle and the ready-made awaiters under our own names.
// Standard libraries that predate C++20's <coroutine> (the one the web
// build's toolchain ships) keep the same types in <experimental/coroutine>;
// the compiler finds either, so routines are written once against these names.
#if __has_include(<coroutine>)
#include <coroutine>
namespace ss::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ss::co
#else
#include <experimental/coroutine>
namespace ss::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ss::co
#endif
