#pragma once

// Virtual-key codes the tests press or expect, by name: the codes scripts and settings store.
namespace qs::test {

inline constexpr int kEnter = 0x0D;
inline constexpr int kF9 = 0x78;

}  // namespace qs::test
