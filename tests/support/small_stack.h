#pragma once
// Runs a function on a thread whose stack is small, so that code which
// recurses once per nesting level cannot pass by luck on a big main stack.

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX  // keep std::min and std::max usable in the tests
#endif
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace vorn_test {

constexpr std::size_t kSmallStackBytes = 256 * 1024;

namespace detail {
struct SmallStackJob {
  std::function<void()> body;
  std::exception_ptr failure;
};

inline void runJob(SmallStackJob* job) {
  try {
    job->body();
  } catch (...) {
    job->failure = std::current_exception();
  }
}

#if defined(_WIN32)
// A thread start routine has the stdcall convention, which a lambda does not
// convert to.
inline DWORD WINAPI smallStackThreadMain(LPVOID arg) {
  runJob(static_cast<SmallStackJob*>(arg));
  return 0;
}
#endif
}  // namespace detail

// Runs `body` to completion on a thread with a stack of `stackBytes`;
// rethrows what it threw. GoogleTest assertions inside `body` work as usual.
inline void runOnSmallStack(std::function<void()> body,
                            std::size_t stackBytes = kSmallStackBytes) {
  detail::SmallStackJob job{std::move(body), nullptr};
#if defined(_WIN32)
  HANDLE thread = CreateThread(nullptr, stackBytes, detail::smallStackThreadMain, &job,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) throw std::runtime_error("CreateThread failed");
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
#else
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t thread;
  int rc = pthread_create(
      &thread, &attr,
      [](void* arg) -> void* {
        detail::runJob(static_cast<detail::SmallStackJob*>(arg));
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) throw std::runtime_error("pthread_create failed");
  pthread_join(thread, nullptr);
#endif
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace vorn_test
