#include "automation/search/search_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace qs::search_kernels {
namespace {

// The prefilter's wide version against its plain one, around the allowances where the wide
// version changes how it keeps its totals (bytes below 255, words from there) and where its
// 16-probe batches end.
TEST(GreySurvivorsTest, TheWideVersionAgreesWithThePlainOneAtEveryAllowance) {
  if (!UsingAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937 next(7);
  constexpr int kBlocks = 4;
  constexpr std::ptrdiff_t kStride = 32 * kBlocks + 64;
  constexpr int kRows = 40;
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(kStride * kRows));
  // Few levels, so that many positions sit near every allowance.
  for (std::uint8_t& value : plane) value = static_cast<std::uint8_t>(next() % 4 * 60);
  for (const int allowance : {0, 1, 15, 16, 17, 100, 253, 254, 255, 256, 300, 600, 1500}) {
    for (int blocks = 1; blocks <= kBlocks; ++blocks) {
      const int probe_count = 400 + allowance * 2 / 3 + static_cast<int>(next() % 300);
      std::vector<GreyProbe> probes;
      for (int i = 0; i < probe_count; ++i) {
        const auto low = static_cast<std::uint32_t>(next() % 200);
        const std::uint32_t high = low + static_cast<std::uint32_t>(next() % 120);
        probes.push_back(
            {static_cast<std::ptrdiff_t>(next() % kRows / 2) * kStride + static_cast<std::ptrdiff_t>(next() % 64),
             low * 0x01010101u, (high > 255 ? 255 : high) * 0x01010101u});
      }
      std::uint32_t wide[kBlocks];
      std::uint32_t plain[kBlocks];
      for (int b = 0; b < blocks; ++b) wide[b] = plain[b] = b == 1 ? 0x0F0FF0F0u : 0xFFFFFFFFu;
      AllowAvx2(true);
      GreySurvivors(plane.data(), probes.data(), probe_count, allowance, wide, blocks);
      AllowAvx2(false);
      GreySurvivors(plane.data(), probes.data(), probe_count, allowance, plain, blocks);
      AllowAvx2(true);
      for (int b = 0; b < blocks; ++b) {
        EXPECT_EQ(wide[b], plain[b]) << "allowance " << allowance << ", " << blocks << " blocks, block " << b;
      }
    }
  }
}

}  // namespace
}  // namespace qs::search_kernels
