// The C++20 coroutine names the frame tasks use. The browser build's standard library keeps
// them in <experimental/coroutine> under std::experimental; this brings them into std there
// so the same task code builds with every compiler the game is built with.
#pragma once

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
