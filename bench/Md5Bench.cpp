// MD5 of 64 MiB: our digest against OpenSSL's.
#include "gateway/Md5.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

namespace {

const std::vector<std::uint8_t>& Data()
{
    // Filled once, on the first call; both benchmarks call this before their timed loops, so the
    // filling is not measured and both digest the same bytes.
    static const std::vector<std::uint8_t> data = [] {
        std::vector<std::uint8_t> d(std::size_t(64) << 20);
        // The xorshift state must not start at zero, or it would stay zero; the fixed seed repeats
        // the same data in each run.
        std::uint32_t x = 2463534242u;
        for (auto& b : d) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = std::uint8_t(x);
        }
        return d;
    }();
    return data;
}

void BM_Md5_Velmora(benchmark::State& state)
{
    const auto& data = Data();
    std::uint8_t digest[16];
    for (auto _ : state) {
        CMd5 md5;
        // 64 << 20 is 67,108,864 bytes, which fits the 32-bit length; the cast would truncate 4
        // GiB or more.
        md5.Update(data.data(), static_cast<std::uint32_t>(data.size()));
        md5.Final(digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

void BM_Md5_OpenSSL(benchmark::State& state)
{
    const auto& data = Data();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        // The one-shot call sets up its own context each round, matching the fresh CMd5 per round
        // above.
        EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

}  // namespace

BENCHMARK(BM_Md5_OpenSSL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5_Velmora)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
