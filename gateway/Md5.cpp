/*
 * Turns a byte stream into an MD5 digest block by block. Update counts bits and parks an
 * incomplete block in m_buffer, Transform folds full 64-byte blocks into m_state, and Final sends
 * the padding and the bit count through Update before it writes the state out. CFileDigest sits on
 * top: LoadFile measures the file, gets memory from AllocBuffer, reads the bytes and lets
 * ComputeDigest run a local CMd5 over them. AllocBuffer clears the digest on success, so the order
 * of these steps decides which digest survives a failure.
 */
#include "gateway/Md5.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr std::uint32_t RotateLeft(std::uint32_t x, int s) { return std::rotl(x, s); }

// The auxiliary functions F, H and I in forms with the fewest operations after b is known.
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// The message word and constant are added first: they do not wait for b, c and d, which keeps
// the dependency chain between steps short.
#define VELMORA_MD5_STEP(f, a, b, c, d, x, s, ac) \
    a += (x) + std::uint32_t(ac);                 \
    a += f(b, c, d);                              \
    a = RotateLeft(a, s) + b;

// G as the sum of its two disjoint halves: the half without b is ready before b is.
#define VELMORA_MD5_STEP_G(a, b, c, d, x, s, ac) \
    a += (x) + std::uint32_t(ac);                \
    a += c & ~d;                                 \
    a += b & d;                                  \
    a = RotateLeft(a, s) + b;

// Reads four bytes as a word, low byte first on either kind of host: 01 02 03 04 gives 0x04030201.
// The memcpy matters because p can have any alignment, since Transform also reads straight from
// the caller's data.
std::uint32_t LoadLittle(const std::uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    } else {
        // Each byte is widened to unsigned before its shift; a plain byte would be promoted to
        // int, and a high bit moved up by 24 would land in the sign.
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
}

}  // namespace

CMd5::CMd5() { Init(); }

CMd5::~CMd5() = default;

void CMd5::Init()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    // The count also fixes the fill level of m_buffer, so zero here means that the buffer is
    // empty.
    m_count[0] = m_count[1] = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_padding, 0, sizeof m_padding);
    // The padding is one 0x80 byte followed by zeros, and Final takes as long a prefix of it as it
    // needs.
    m_padding[0] = 0x80;
}

void CMd5::Update(const std::uint8_t* data, std::uint32_t length)
{
    if (length == 0)
        return;
    // Bytes waiting in m_buffer, 0 to 63, derived from the bit count: after 70 bytes the count is
    // 560, and 560 >> 3 = 70, masked to 6.
    std::uint32_t index = (m_count[0] >> 3) & 0x3f;
    const std::uint32_t bitsLow = length << 3;
    m_count[0] += bitsLow;
    // An unsigned sum smaller than one of its addends has wrapped, so a carry goes into the high
    // word.
    if (m_count[0] < bitsLow)
        ++m_count[1];
    // These are the top three bits that the shift by 3 pushed out of bitsLow. For 0x20000000 bytes
    // bitsLow is 0 and this adds 1, which is 2^32 bits.
    m_count[1] += length >> 29;

    const std::uint32_t partLength = 64 - index;
    std::uint32_t i = 0;
    // With 60 bytes waiting and 200 new ones, 4 complete the buffered block, 3 blocks (192 bytes)
    // are hashed directly from data, and the last 4 go to the start of the buffer.
    if (length >= partLength) {
        if (index != 0) {
            std::memcpy(&m_buffer[index], data, partLength);
            Transform(m_buffer, 1);
            i = partLength;
        }
        const std::uint32_t blocks = (length - i) / 64;
        Transform(data + i, blocks);
        i += blocks * 64;
        index = 0;
    }
    // At most 63 bytes are left in the buffer when this is done, so it never holds a full block
    // between calls.
    std::memcpy(&m_buffer[index], data + i, length - i);
}

void CMd5::Update(const void* data, std::size_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    // A step of 2^30 fits in 32 bits and is a multiple of 64, so the fill level of the buffer is
    // the same at the start of every step.
    constexpr std::size_t kStep = std::size_t(1) << 30;
    while (length > 0) {
        const std::size_t n = length < kStep ? length : kStep;
        // The byte pointer together with the 32-bit length selects the other overload, which does
        // the work.
        Update(p, static_cast<std::uint32_t>(n));
        p += n;
        length -= n;
    }
}

void CMd5::Final(std::uint8_t digest[16])
{
    std::uint8_t bits[8];
    // The count must be encoded before the padding goes in, because Update adds the padding to
    // m_count as well.
    Encode(bits, m_count, 2);
    const std::uint32_t index = (m_count[0] >> 3) & 0x3f;
    // Pads to 56 bytes within a block, leaving 8 for the bit count. At least one byte is needed
    // for the 0x80: 55 waiting bytes take 1, while 56 take 64 and spill into another block. The
    // result is thus 1 to 64 and stays within m_padding.
    const std::uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    Update(m_padding, padLength);
    // These 8 bytes complete the block, so Update runs the last Transform and m_state is final
    // before it is encoded.
    Update(bits, std::uint32_t(8));
    Encode(digest, m_state, 4);
    Init();
}

// Keeps the chaining values in locals across all blocks and stores them once at the end. A count
// of 0 leaves the state as it was, which Update relies on when no full block follows the buffered
// one.
void CMd5::Transform(const std::uint8_t* blocks, std::size_t count)
{
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (; count > 0; --count, blocks += 64) {
        std::uint32_t x[16];
        Decode(x, blocks, 16);
        // The values from before the block are added back after the four rounds, modulo 2^32; the
        // next block starts from those sums.
        const std::uint32_t aa = a, bb = b, cc = c, dd = d;

        // The registers change roles instead of being moved: steps update a, d, c, b in turn, so
        // every four steps the names line up again. Each step uses the result of the one before
        // it, so the order is fixed. The first round takes the words in order, the later ones in
        // strides of 5, 3 and 7 modulo 16.
        VELMORA_MD5_STEP(F, a, b, c, d, x[0], 7, 0xd76aa478)
        VELMORA_MD5_STEP(F, d, a, b, c, x[1], 12, 0xe8c7b756)
        VELMORA_MD5_STEP(F, c, d, a, b, x[2], 17, 0x242070db)
        VELMORA_MD5_STEP(F, b, c, d, a, x[3], 22, 0xc1bdceee)
        VELMORA_MD5_STEP(F, a, b, c, d, x[4], 7, 0xf57c0faf)
        VELMORA_MD5_STEP(F, d, a, b, c, x[5], 12, 0x4787c62a)
        VELMORA_MD5_STEP(F, c, d, a, b, x[6], 17, 0xa8304613)
        VELMORA_MD5_STEP(F, b, c, d, a, x[7], 22, 0xfd469501)
        VELMORA_MD5_STEP(F, a, b, c, d, x[8], 7, 0x698098d8)
        VELMORA_MD5_STEP(F, d, a, b, c, x[9], 12, 0x8b44f7af)
        VELMORA_MD5_STEP(F, c, d, a, b, x[10], 17, 0xffff5bb1)
        VELMORA_MD5_STEP(F, b, c, d, a, x[11], 22, 0x895cd7be)
        VELMORA_MD5_STEP(F, a, b, c, d, x[12], 7, 0x6b901122)
        VELMORA_MD5_STEP(F, d, a, b, c, x[13], 12, 0xfd987193)
        VELMORA_MD5_STEP(F, c, d, a, b, x[14], 17, 0xa679438e)
        VELMORA_MD5_STEP(F, b, c, d, a, x[15], 22, 0x49b40821)

        VELMORA_MD5_STEP_G(a, b, c, d, x[1], 5, 0xf61e2562)
        VELMORA_MD5_STEP_G(d, a, b, c, x[6], 9, 0xc040b340)
        VELMORA_MD5_STEP_G(c, d, a, b, x[11], 14, 0x265e5a51)
        VELMORA_MD5_STEP_G(b, c, d, a, x[0], 20, 0xe9b6c7aa)
        VELMORA_MD5_STEP_G(a, b, c, d, x[5], 5, 0xd62f105d)
        VELMORA_MD5_STEP_G(d, a, b, c, x[10], 9, 0x02441453)
        VELMORA_MD5_STEP_G(c, d, a, b, x[15], 14, 0xd8a1e681)
        VELMORA_MD5_STEP_G(b, c, d, a, x[4], 20, 0xe7d3fbc8)
        VELMORA_MD5_STEP_G(a, b, c, d, x[9], 5, 0x21e1cde6)
        VELMORA_MD5_STEP_G(d, a, b, c, x[14], 9, 0xc33707d6)
        VELMORA_MD5_STEP_G(c, d, a, b, x[3], 14, 0xf4d50d87)
        VELMORA_MD5_STEP_G(b, c, d, a, x[8], 20, 0x455a14ed)
        VELMORA_MD5_STEP_G(a, b, c, d, x[13], 5, 0xa9e3e905)
        VELMORA_MD5_STEP_G(d, a, b, c, x[2], 9, 0xfcefa3f8)
        VELMORA_MD5_STEP_G(c, d, a, b, x[7], 14, 0x676f02d9)
        VELMORA_MD5_STEP_G(b, c, d, a, x[12], 20, 0x8d2a4c8a)

        VELMORA_MD5_STEP(H, a, b, c, d, x[5], 4, 0xfffa3942)
        VELMORA_MD5_STEP(H, d, a, b, c, x[8], 11, 0x8771f681)
        VELMORA_MD5_STEP(H, c, d, a, b, x[11], 16, 0x6d9d6122)
        VELMORA_MD5_STEP(H, b, c, d, a, x[14], 23, 0xfde5380c)
        VELMORA_MD5_STEP(H, a, b, c, d, x[1], 4, 0xa4beea44)
        VELMORA_MD5_STEP(H, d, a, b, c, x[4], 11, 0x4bdecfa9)
        VELMORA_MD5_STEP(H, c, d, a, b, x[7], 16, 0xf6bb4b60)
        VELMORA_MD5_STEP(H, b, c, d, a, x[10], 23, 0xbebfbc70)
        VELMORA_MD5_STEP(H, a, b, c, d, x[13], 4, 0x289b7ec6)
        VELMORA_MD5_STEP(H, d, a, b, c, x[0], 11, 0xeaa127fa)
        VELMORA_MD5_STEP(H, c, d, a, b, x[3], 16, 0xd4ef3085)
        VELMORA_MD5_STEP(H, b, c, d, a, x[6], 23, 0x04881d05)
        VELMORA_MD5_STEP(H, a, b, c, d, x[9], 4, 0xd9d4d039)
        VELMORA_MD5_STEP(H, d, a, b, c, x[12], 11, 0xe6db99e5)
        VELMORA_MD5_STEP(H, c, d, a, b, x[15], 16, 0x1fa27cf8)
        VELMORA_MD5_STEP(H, b, c, d, a, x[2], 23, 0xc4ac5665)

        VELMORA_MD5_STEP(I, a, b, c, d, x[0], 6, 0xf4292244)
        VELMORA_MD5_STEP(I, d, a, b, c, x[7], 10, 0x432aff97)
        VELMORA_MD5_STEP(I, c, d, a, b, x[14], 15, 0xab9423a7)
        VELMORA_MD5_STEP(I, b, c, d, a, x[5], 21, 0xfc93a039)
        VELMORA_MD5_STEP(I, a, b, c, d, x[12], 6, 0x655b59c3)
        VELMORA_MD5_STEP(I, d, a, b, c, x[3], 10, 0x8f0ccc92)
        VELMORA_MD5_STEP(I, c, d, a, b, x[10], 15, 0xffeff47d)
        VELMORA_MD5_STEP(I, b, c, d, a, x[1], 21, 0x85845dd1)
        VELMORA_MD5_STEP(I, a, b, c, d, x[8], 6, 0x6fa87e4f)
        VELMORA_MD5_STEP(I, d, a, b, c, x[15], 10, 0xfe2ce6e0)
        VELMORA_MD5_STEP(I, c, d, a, b, x[6], 15, 0xa3014314)
        VELMORA_MD5_STEP(I, b, c, d, a, x[13], 21, 0x4e0811a1)
        VELMORA_MD5_STEP(I, a, b, c, d, x[4], 6, 0xf7537e82)
        VELMORA_MD5_STEP(I, d, a, b, c, x[11], 10, 0xbd3af235)
        VELMORA_MD5_STEP(I, c, d, a, b, x[2], 15, 0x2ad7d2bb)
        VELMORA_MD5_STEP(I, b, c, d, a, x[9], 21, 0xeb86d391)

        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    m_state[0] = a;
    m_state[1] = b;
    m_state[2] = c;
    m_state[3] = d;
}

#undef VELMORA_MD5_STEP
#undef VELMORA_MD5_STEP_G

// Writes 4 * words bytes, low byte first: 0x67452301 becomes 01 23 45 67. Since m_count has its
// low word first, two words come out as one 64-bit little-endian number.
void CMd5::Encode(std::uint8_t* out, const std::uint32_t* in, std::size_t words)
{
    for (std::size_t i = 0; i < words; ++i) {
        out[4 * i] = std::uint8_t(in[i]);
        out[4 * i + 1] = std::uint8_t(in[i] >> 8);
        out[4 * i + 2] = std::uint8_t(in[i] >> 16);
        out[4 * i + 3] = std::uint8_t(in[i] >> 24);
    }
}

void CMd5::Decode(std::uint32_t* out, const std::uint8_t* in, std::size_t words)
{
    for (std::size_t i = 0; i < words; ++i)
        out[i] = LoadLittle(in + 4 * i);
}

CFileDigest::CFileDigest() { std::memset(m_digest, 0, sizeof m_digest); }

CFileDigest::~CFileDigest() = default;

bool CFileDigest::LoadFile(const std::string& path)
{
    // Dropping the old bytes first means that every early return below leaves the object without
    // bytes.
    FreeBuffer();
    // The deleter closes the file on every return path and is not called when fopen gave null.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file.get());
    // ftell reports failure as -1, and Length() is 32 bits wide, so larger sizes are refused
    // before any memory is requested.
    if (size < 0 || static_cast<unsigned long>(size) > std::numeric_limits<std::uint32_t>::max())
        return false;
    // An empty file must return here: AllocBuffer would clear the digest and ComputeDigest answers
    // false for length 0.
    if (size == 0)
        return true;
    if (std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    std::uint8_t kept[16];
    // AllocBuffer zeroes the digest once it has the memory, so the old value is saved for the
    // short-read path. If AllocBuffer itself fails, the digest is still untouched.
    std::memcpy(kept, m_digest, sizeof kept);
    if (!AllocBuffer(static_cast<std::uint32_t>(size)))
        return false;
    // A read that ends early (the file shrank, or it is not a regular file) must not leave the
    // zero-filled rest of the buffer to be sent as if it were the file.
    if (std::fread(m_buffer.data(), 1, m_buffer.size(), file.get()) != m_buffer.size()) {
        FreeBuffer();
        std::memcpy(m_digest, kept, sizeof kept);
        return false;
    }
    return ComputeDigest(m_buffer.data(), Length());
}

// The bytes may come from anywhere; m_buffer is neither used nor changed here.
bool CFileDigest::ComputeDigest(const std::uint8_t* data, std::uint32_t length)
{
    if (data == nullptr || length == 0)
        return false;
    CMd5 md5;
    md5.Update(data, length);
    md5.Final(m_digest);
    return true;
}

bool CFileDigest::AllocBuffer(std::uint32_t length)
{
    try {
        m_buffer.assign(length, 0);
    } catch (const std::bad_alloc&) {
        FreeBuffer();
        return false;
    }
    // Cleared only after the allocation succeeded, because LoadFile counts on a failure leaving
    // the digest alone.
    std::memset(m_digest, 0, sizeof m_digest);
    return true;
}

void CFileDigest::FreeBuffer()
{
    m_buffer.clear();
    // clear() alone keeps the capacity; this asks the vector to give the memory back.
    m_buffer.shrink_to_fit();
}
