#pragma once
// The child process behind the deep-chain rows: `vorn_bench --deep-child
// LEVELS both|query ours|BASELINE-PATH` builds the chain, makes the calls
// under its caps and prints one line of results.

namespace bench {

constexpr const char* kDeepChildFlag = "--deep-child";

int deepChildMain(int argc, char** argv);

}  // namespace bench
