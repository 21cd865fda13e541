/* A tiny check harness for the C test programs. */
#ifndef VORN_C_CHECK_H
#define VORN_C_CHECK_H

#include <stdio.h>

/* Counts the checks of one test program in two static counters. CHECK adds to one of them and
   carries on after a failure, so a run reports every failed check it reaches; c_check_report,
   called last, turns the counts into main's exit status. */
static int c_check_passed = 0;
static int c_check_failed = 0;

/* The do-while makes the macro a single statement, usable as an unbraced loop body. */
#define CHECK(condition)                                                   \
  do {                                                                     \
    if (condition) {                                                       \
      ++c_check_passed;                                                    \
    } else {                                                               \
      ++c_check_failed;                                                    \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
    }                                                                      \
  } while (0)

static int c_check_report(void) {
  printf("%d passed, %d failed\n", c_check_passed, c_check_failed);
  return c_check_failed == 0 ? 0 : 1;
}

#endif
