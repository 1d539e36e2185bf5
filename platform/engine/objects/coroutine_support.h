// The standard library's coroutine support under one name, engine::coro:
// <coroutine> where the library has it, else its older experimental form (the
// browser toolchain's library has only that one).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
namespace coro = std;
}
#else
#include <experimental/coroutine>
namespace engine {
namespace coro = std::experimental;
}
#endif
